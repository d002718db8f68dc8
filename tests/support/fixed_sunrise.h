#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "support/counting_ephemeris.h"

namespace kelvora::test {

// An ephemeris whose Sun rises at 06:12:40 Indian time (00:42:40 UT) every day, none with `polar`;
// it keeps the start of every search. Install it with `EphemerisOverride`.
struct FixedSunrise {
    CountingEphemeris ephemeris {nullptr};
    std::vector<double> starts;
    bool polar = false;

    FixedSunrise()
    {
        ephemeris.riseTransitAnswer = [this](double julianDay, int body, int, int event) -> std::optional<double> {
            starts.push_back(julianDay);
            EXPECT_EQ(body, ephemeris_body::sun);
            EXPECT_EQ(event, rise_event::rise | rise_event::noRefraction);
            if (polar) {
                return std::nullopt;
            }
            // A hair past the second, so that the cut clock reads it whole.
            const double sunrise = std::floor(julianDay + 0.5) - 0.5 + (42 * 60 + 40) / 86400.0 + 1e-9;
            return sunrise > julianDay ? sunrise : sunrise + 1;
        };
    }
};

} // namespace kelvora::test
