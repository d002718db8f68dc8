#pragma once

#include <cmath>
#include <optional>

#include "support/counting_ephemeris.h"

namespace kelvora::test {

// A detached ephemeris double whose Sun and Moon move at constant speeds from given longitudes at
// a reference Julian day, so that boundaries fall on exactly known moments. Every rising or
// setting comes `riseAfterDays` after the start of its search (none when unset). Install
// `counting`.
struct LinearEphemeris {
    LinearEphemeris(double referenceJulianDay, double sun0, double sunPerDay, double moon0, double moonPerDay)
    {
        counting.calcBodyAnswer = [=](int body, int, double julianDayUt) {
            const double days = julianDayUt - referenceJulianDay;
            BodyPosition position;
            position.longitude = body == ephemeris_body::sun ? sun0 + sunPerDay * days : moon0 + moonPerDay * days;
            position.longitude -= 360.0 * std::floor(position.longitude / 360.0);
            return position;
        };
        counting.ayanamsaAnswer = [](double) { return 0.0; };
        counting.riseTransitAnswer = [this](double julianDayUt, int, int, int event) -> std::optional<double> {
            lastEvent = event;
            if (!riseAfterDays) {
                return std::nullopt;
            }
            return julianDayUt + *riseAfterDays;
        };
    }
    LinearEphemeris(const LinearEphemeris&) = delete; // the answers point at this one
    LinearEphemeris& operator=(const LinearEphemeris&) = delete;

    CountingEphemeris counting {nullptr};
    std::optional<double> riseAfterDays = 0.25;
    int lastEvent = 0;
};

} // namespace kelvora::test
