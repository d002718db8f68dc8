#include "low/view/panel.h"
