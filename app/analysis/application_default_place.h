#pragma once

#include "analysis/chart_analysis.h"

namespace kelvora {

// The default place of the program: the place of the settings' city, set by the start-up once the
// places database answered; `fallbackDefaultPlace()` until then. UI thread only.
DefaultPlace applicationDefaultPlace();
void setApplicationDefaultPlace(const DefaultPlace& place);

// The places database's lookup that gives charts their place text, set by the start-up once the
// database is open; empty until then. UI thread only.
PlaceLookup applicationPlaceLookup();
void setApplicationPlaceLookup(PlaceLookup lookup);

} // namespace kelvora
