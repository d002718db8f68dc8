#include <QtWidgets/QWidget>

#include "low/view/panel.h"
