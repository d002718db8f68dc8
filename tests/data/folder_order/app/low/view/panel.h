#include "high/thing.h"
