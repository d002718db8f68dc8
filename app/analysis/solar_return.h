#pragma once

#include "common/moment.h"
#include "settings/app_settings.h"

namespace kelvora {

// The moment of the annual chart of year `year` after the birth, as a wall time of the birth
// place: `birthLocal` is the birth wall time held as a moment (its UTC fields read as the place's
// clock), `totalOffset` the chart's zone plus daylight offsets. Year 0 is the birth itself. With
// "useMeanSolarReturn" each year adds 365.25875 days; otherwise it is the moment the Sun comes
// back to its birth longitude (sidereal by the settings), searched within ten days of
// year x 365.25636 days. A negative year fails with ArgumentError "Must be non-negative"; a return
// outside that bracket with StateError "Solar return is outside the anniversary bracket".
Moment findSolarReturn(Moment birthLocal, int year, Microseconds totalOffset, const AppSettings& settings);

} // namespace kelvora
