#include "side/part.h"
