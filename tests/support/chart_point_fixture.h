/*
 * Builds minimal bodies and house cusps from plain lists of longitudes, numbering each by its
 * place in the list. An empty list gives an empty result.
 */
#pragma once

#include <vector>

#include "astro/chart_point.h"

namespace kelvora::test {

// Bodies 0, 1, 2 … at the given sidereal longitudes.
inline std::vector<ChartPoint> bodiesAt(const std::vector<double>& longitudes)
{
    std::vector<ChartPoint> bodies;
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
        // Only the index and longitude are set here; the other fields keep the defaults of
        // ChartPoint.
        ChartPoint point;
        point.index = static_cast<int>(i);
        point.longitude = longitudes[i];
        bodies.push_back(point);
    }
    return bodies;
}

// House cusps 0, 1, 2 … at the given sidereal longitudes.
inline std::vector<HouseCusp> cuspsAt(const std::vector<double>& longitudes)
{
    std::vector<HouseCusp> cusps;
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
        HouseCusp cusp;
        cusp.index = static_cast<int>(i);
        cusp.kpCusp = longitudes[i];
        cusps.push_back(cusp);
    }
    return cusps;
}

} // namespace kelvora::test
