#include <gtest/gtest.h>

#include "charts/ephemeris.h"

using namespace kelvora;

namespace {

constexpr int kFlags = ephemeris_flag::swissEphemeris;

// The library's own search run straight through: each search a day after the last maximum, until
// one finds none or one past the end.
std::vector<LocalEclipse> searchedOneByOne(bool lunar, double from, double until, const GeoPosition& place)
{
    std::vector<LocalEclipse> found;
    for (int i = 0; i < 8; ++i) {
        const auto eclipse
            = lunar ? ephemeris().lunarEclipseAt(from, kFlags, place) : ephemeris().solarEclipseAt(from, kFlags, place);
        if (!eclipse || eclipse->times[0] == 0 || eclipse->times[0] > until) {
            break;
        }
        found.push_back(*eclipse);
        from = eclipse->times[0] + 1.0;
    }
    return found;
}

struct EclipseCase {
    const char* what;
    GeoPosition place;
    Moment from;
    Moment until;
    int lunarSeen;
    int solarSeen;
};

} // namespace

// The syzygies that rule out an eclipse at the place must never rule out one the library sees:
// eclipses seen high in the sky, at sunrise or sunset, at moonrise, from the far south and north,
// and ones the library finds under the horizon (the Earth taken as transparent) or not at all.
TEST(LocalEclipses, SkippingHopelessSyzygiesFindsWhatTheLibraryFinds)
{
    const GeoPosition ujjain {75.7885, 23.1765, 0};
    const GeoPosition dallas {-96.797, 32.7767, 0};
    const GeoPosition boston {-71.0589, 42.3601, 0};
    const GeoPosition sydney {151.2093, -33.8688, 0};
    const GeoPosition tromso {18.9553, 69.6492, 0};
    const EclipseCase cases[] = {
        {"April 2024 at Ujjain: both under the horizon", ujjain, momentOfUtc(2024, 3, 1), momentOfUtc(2024, 5, 1), 0,
            0},
        {"April 2024 at Dallas: penumbral and total", dallas, momentOfUtc(2024, 3, 1), momentOfUtc(2024, 5, 1), 1, 1},
        {"all of 2024 at Dallas", dallas, momentOfUtc(2024, 1, 1), momentOfUtc(2025, 1, 1), 2, 1},
        {"September 2025 at Ujjain: total lunar, solar in the south", ujjain, momentOfUtc(2025, 8, 15),
            momentOfUtc(2025, 10, 15), 1, 0},
        {"October 2022 at Ujjain: solar at sunset, lunar at moonrise", ujjain, momentOfUtc(2022, 10, 10),
            momentOfUtc(2022, 11, 20), 1, 1},
        {"March 2025 at Boston: solar at sunrise", boston, momentOfUtc(2025, 3, 20), momentOfUtc(2025, 4, 5), 0, 1},
        {"April 2023 at Sydney", sydney, momentOfUtc(2023, 4, 1), momentOfUtc(2023, 5, 10), 1, 1},
        {"August 2026 at Tromso", tromso, momentOfUtc(2026, 8, 1), momentOfUtc(2026, 9, 5), 1, 1},
        {"October 2022 at 90°E: the Sun sets two minutes into the eclipse", {90.0, 22.5, 0}, momentOfUtc(2022, 10, 20),
            momentOfUtc(2022, 11, 1), 0, 1},
        {"November 2022 at 51.5°E: the Moon rises half a minute before the end", {51.5, 22.5, 0},
            momentOfUtc(2022, 11, 1), momentOfUtc(2022, 11, 15), 1, 0},
        {"November 2022 at 51°E: the Moon rises after the end", {51.0, 22.5, 0}, momentOfUtc(2022, 11, 1),
            momentOfUtc(2022, 11, 15), 0, 0},
        {"a quiet summer at Ujjain", ujjain, momentOfUtc(2024, 6, 1), momentOfUtc(2024, 8, 31), 0, 0},
    };
    for (const EclipseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double from = julianDayOfMoment(c.from);
        const double until = julianDayOfMoment(c.until);
        for (const bool lunar : {true, false}) {
            const auto expected = searchedOneByOne(lunar, from, until, c.place);
            const auto found = ephemeris().eclipsesUntil(lunar, from, until, kFlags, c.place, 8);
            ASSERT_EQ(found.size(), expected.size()) << (lunar ? "lunar" : "solar");
            EXPECT_EQ(static_cast<int>(found.size()), lunar ? c.lunarSeen : c.solarSeen) << (lunar ? "lunar" : "solar");
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].times, expected[i].times);
            }
        }
    }
}
