#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include <QString>

#include "common/errors.h"
#include "vedic/chart_kind.h"

namespace kelvora::test {

// Sun to Fortuna in body order; Uranus, Neptune, Pluto and Fortuna are not grahas.
// Signs: Su 4, Mo 8, Ma 2, Me 4, Ju 9, Ve 1, Sa 11, Ra 2, Ke 8, Ur 1, Ne 12, Pl 10, Fo 7.
// A body (or, with a label, a marker) as the placements read it.
inline ChartPoint placedBody(int index, double longitude, bool isGraha, const QString& label = {})
{
    ChartPoint point;
    point.index = index;
    point.longitude = longitude;
    point.isGraha = isGraha;
    point.label = label;
    return point;
}

inline std::vector<ChartPoint> fixtureBodies()
{
    const double longitudes[] = {100.0, 215.5, 45.0, 95.5, 253.0, 12.0, 300.0, 40.0, 220.0, 5.0, 330.0, 275.0, 181.0};
    std::vector<ChartPoint> bodies;
    for (int i = 0; i < 13; ++i) {
        bodies.push_back(placedBody(i, longitudes[i], i <= 8));
    }
    return bodies;
}

// Equal houses of 30° from the ascendant, each bhava starting 15° before its cusp.
inline std::vector<HouseCusp> fixtureCusps(double ascendant)
{
    std::vector<HouseCusp> cusps;
    for (int i = 0; i < 12; ++i) {
        HouseCusp cusp;
        cusp.index = i;
        cusp.kpCusp = std::fmod(ascendant + 30.0 * i, 360.0);
        cusp.bhavaStart = std::fmod(cusp.kpCusp + 345.0, 360.0);
        cusps.push_back(cusp);
    }
    return cusps;
}

// The message of the ArgumentError that `call` throws, or "" when it throws none.
inline QString argumentErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ArgumentError& e) {
        return e.message();
    }
    return {};
}

} // namespace kelvora::test
