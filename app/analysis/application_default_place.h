#pragma once

#include "analysis/chart_analysis.h"

namespace kelvora {

// The default place of the program: the place of the settings' city, set by the start-up once the
// places database answered; `fallbackDefaultPlace()` until then. UI thread only.
DefaultPlace applicationDefaultPlace();
void setApplicationDefaultPlace(const DefaultPlace& place);

} // namespace kelvora
