#pragma once

#include "analysis/chart_analysis.h"
#include "charts/date_time_fields.h"

namespace kelvora {

// The default place of the program: the place of the settings' city, set by the start-up once the
// places database answered; `fallbackDefaultPlace()` until then. UI thread only.
DefaultPlace applicationDefaultPlace();
void setApplicationDefaultPlace(const DefaultPlace& place);

// The clock at the default place at the present instant (`presentInstant`): in its zone, or in the
// computer's own when it has no zone or one the time-zone database does not know. "Today" of the
// screens that start from the present.
LocalDateTime nowAtApplicationDefaultPlace();

// The places database's lookup that gives charts their place text, set by the start-up once the
// database is open; empty until then. UI thread only.
PlaceLookup applicationPlaceLookup();
void setApplicationPlaceLookup(PlaceLookup lookup);

} // namespace kelvora
