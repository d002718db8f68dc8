#pragma once

#include "dialogs/place_search.h"

namespace kelvora {

class ScreenRegistry;

// Registers the seven astronomy tools under "ayanamsaCalculator", "ghatiCalculator",
// "siderealTimeCalculator", "lunarEclipses", "solarEclipses", "localSolarEclipses" and
// "risingSetting"; their city fields search with `search`. Each opens as a modal dialog over the
// asking window, with the default place of the moment it opens.
void installAstronomyScreens(ScreenRegistry& registry, PlaceSearch search);

} // namespace kelvora
