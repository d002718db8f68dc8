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
inline std::vector<PlacementBody> fixtureBodies()
{
    const double longitudes[] = {100.0, 215.5, 45.0, 95.5, 253.0, 12.0, 300.0, 40.0, 220.0, 5.0, 330.0, 275.0, 181.0};
    std::vector<PlacementBody> bodies;
    for (int i = 0; i < 13; ++i) {
        bodies.push_back({i, longitudes[i], i <= 8, QString()});
    }
    return bodies;
}

// Equal houses of 30° from the ascendant, each bhava starting 15° before its cusp.
inline std::vector<CuspPosition> fixtureCusps(double ascendant)
{
    std::vector<CuspPosition> cusps;
    for (int i = 0; i < 12; ++i) {
        const double cusp = std::fmod(ascendant + 30.0 * i, 360.0);
        cusps.push_back({cusp, std::fmod(cusp + 345.0, 360.0)});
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
