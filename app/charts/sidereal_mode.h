#pragma once

#include "charts/ephemeris.h"
#include "settings/app_settings.h"

namespace kelvora {

// The library's sidereal mode of an ayanamsa setting. `custom` is the user-defined mode with its
// reference moment in UT: the user's start date at 0 h (Gregorian) and the ayanamsa at it.
// `sayana` gives the user-defined mode with nothing set; its positions stay tropical through
// `positionFlags`.
SiderealMode siderealModeOf(
    AyanamsaType type, int startYear = 0, int startMonth = 1, int startDay = 1, double startAyanamsa = 0);
SiderealMode siderealModeOf(const AppSettings& settings);

// Sets the mode of the settings on the calling thread's ephemeris, without restoring it; a
// calculation that must leave the mode as it found it uses `SiderealModeGuard(siderealModeOf(...))`.
void applySiderealMode(const AppSettings& settings);

// Data files, plus sidereal positions unless the ayanamsa is `sayana`.
int positionFlags(AyanamsaType type);
int positionFlags(const AppSettings& settings);

} // namespace kelvora
