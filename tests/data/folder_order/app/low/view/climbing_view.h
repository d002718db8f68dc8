#include "high/view/window.h"
