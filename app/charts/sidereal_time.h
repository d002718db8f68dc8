#pragma once

#include "common/moment.h"

namespace kelvora {

// Local sidereal time in hours [0, 24) at a universal moment and an east longitude in degrees:
// Greenwich sidereal time of the Swiss Ephemeris plus longitude / 15. The day is read with the
// Gregorian flag after 14 October 1582 and the Julian one up to it; milliseconds are dropped.
double localSiderealTime(Moment universal, double eastLongitude);

} // namespace kelvora
