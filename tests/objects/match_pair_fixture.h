#pragma once

#include <gtest/gtest.h>

#include "astro/chart_point.h"
#include "objects/chakras/koota_table.h"

namespace kelvora::test {

// The Moon (body 1) at a sidereal longitude.
inline ChartPoint moonAt(double longitude)
{
    ChartPoint moon;
    moon.index = 1;
    moon.longitude = longitude;
    return moon;
}

// Ravi and Sita with their Moons at the given longitudes.
inline MatchPair pairOf(double boyMoon, double girlMoon)
{
    return {QStringLiteral("Ravi"), QStringLiteral("Sita"), {ChartPoint {}, moonAt(boyMoon)},
        {ChartPoint {}, moonAt(girlMoon)}};
}

inline double nakshatraMiddle(int nakshatra)
{
    return (nakshatra + 0.5) * 360.0 / 27.0;
}

// The first quarter-middle whose class `of` gives `value`.
template <typename F> double moonWith(F of, int value)
{
    for (int q = 0; q < 108; ++q) {
        const double longitude = (q + 0.5) * 360.0 / 108.0;
        if (of(longitude) == value) {
            return longitude;
        }
    }
    ADD_FAILURE() << "no Moon with class " << value;
    return 0.0;
}

} // namespace kelvora::test
