#include "low/other.h"
