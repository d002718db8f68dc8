#include "low/ok.h"
