#include <gtest/gtest.h>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "analysis/chart_reductions.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;

namespace {

// Sun .. Saturn occupy Aries, Cancer, Capricorn and Aquarius; the nodes, the outer planets and
// Fortuna stand in Scorpio, which stays unoccupied.
std::vector<ChartPoint> occupyingPoints()
{
    const double longitudes[] = {5, 95, 275, 305, 6, 96, 276, 215, 215, 215, 215, 215, 215};
    std::vector<ChartPoint> points;
    for (int j = 0; j < 13; ++j) {
        ChartPoint point;
        point.index = j;
        point.longitude = longitudes[j];
        points.push_back(point);
    }
    return points;
}

SignPointsRow row(std::array<int, 12> points)
{
    return SignPointsRow {points};
}

} // namespace

TEST(TrikonaReduction, EachTriplicityLosesItsLeast)
{
    const auto reduced = trikonaReduction({row({4, 3, 1, 6, 2, 3, 2, 6, 5, 7, 1, 0})});
    // Fire 4, 2, 5 (least 2); earth 3, 3, 7 (3); air 1, 2, 1 (1); water 6, 6, 0 (0).
    EXPECT_EQ(reduced[0], row({2, 0, 0, 6, 0, 0, 1, 6, 3, 4, 0, 0}));
}

TEST(EkadhipatiyaReduction, PairsOfOneLordByOccupation)
{
    const auto points = occupyingPoints();
    // Ari Tau Gem Can Leo Vir Lib Sco Sag Cap Aqu Pis
    const auto reduced = ekadhipatiyaReduction(
        {row({3, 4, 3, 6, 1, 5, 4, 5, 0, 2, 7, 4}), row({5, 2, 1, 0, 8, 1, 3, 3, 3, 2, 2, 3})}, points);
    // Aries occupied 3 < Scorpio 5: Scorpio 2. Taurus and Libra empty and equal: both 0. Gemini and
    // Virgo empty, 3 and 5: both 3. Sagittarius 0: the pair stays. Capricorn and Aquarius both
    // occupied: unchanged. Cancer and Leo as they are.
    EXPECT_EQ(reduced[0], row({3, 0, 3, 6, 1, 3, 0, 2, 0, 2, 7, 4}));
    // Aries occupied 5 >= Scorpio 3: Scorpio 0. Taurus 2, Libra 3: both 2. Gemini and Virgo 1,
    // Sagittarius and Pisces 3, each pair empty and equal: 0.
    EXPECT_EQ(reduced[1], row({5, 2, 0, 0, 8, 0, 2, 0, 0, 2, 2, 0}));
}

TEST(Pindas, SignAndPlanetMultipliers)
{
    const auto points = occupyingPoints();
    std::array<int, 12> ones {};
    ones.fill(1);
    std::array<int, 12> virgoTwo = ones;
    virgoTwo[5] = 2;
    AppSettings settings = newSettings();
    const Pindas five = computePindas({row(ones), row(virgoTwo)}, points, settings);
    settings.virgoRashiPinda = VirgoRashiPinda::points6;
    const Pindas six = computePindas({row(ones), row(virgoTwo)}, points, settings);
    EXPECT_EQ(five.rashiPinda, (std::vector<int> {96, 101}));
    EXPECT_EQ(six.rashiPinda, (std::vector<int> {97, 103}));
    EXPECT_EQ(five.grahaPinda, (std::vector<int> {45, 45}));
    EXPECT_EQ(six.grahaPinda, five.grahaPinda);
}

TEST(ShadowPoints, ClassicalChainFromTheSun)
{
    struct Case {
        double sun;
        std::array<double, 5> expected;
    };
    const Case cases[] = {
        {0.0, {400.0 / 3.0, 680.0 / 3.0, 140.0 / 3.0, 940.0 / 3.0, 330.0}},
        {20.0, {460.0 / 3.0, 620.0 / 3.0, 80.0 / 3.0, 1000.0 / 3.0, 350.0}},
        {250.0, {70.0 / 3.0, 1010.0 / 3.0, 470.0 / 3.0, 610.0 / 3.0, 220.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun);
        const auto points = computeShadowPoints(c.sun);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(points[k], c.expected[k], 1e-9) << kShadowPointKeys[k];
        }
        // Upaketu always falls 30° behind the Sun.
        EXPECT_NEAR(std::fmod(points[4] + 30.0, 360.0), c.sun, 1e-9);
    }
}

TEST(PlanetDayParts, DayAndNightRulersOfASunday)
{
    SunriseDayDetails details;
    // Sunday 3 March 2024, wall times of the place.
    details.localSunrise = momentOfUtc(2024, 3, 3, 6, 0, 0);
    details.localSunset = momentOfUtc(2024, 3, 3, 18, 0, 0);
    details.nextLocalSunrise = momentOfUtc(2024, 3, 4, 6, 0, 0);
    const GeoPosition delhi {77.209, 28.6139};
    const Microseconds ist = std::chrono::minutes(330);
    const AppSettings settings = newSettings();

    details.isDayBirth = true;
    const auto day = computePlanetDayParts(details, ist, delhi, settings);
    ASSERT_EQ(day.size(), 7u);
    EXPECT_EQ(day[0].start, details.localSunrise);
    EXPECT_EQ(day[0].end, momentOfUtc(2024, 3, 3, 7, 30, 0));
    EXPECT_EQ(day[6].start, momentOfUtc(2024, 3, 3, 15, 0, 0)); // Saturn's is the seventh part
    EXPECT_EQ(day[1].start, momentOfUtc(2024, 3, 3, 7, 30, 0)); // then the Moon's
    EXPECT_NE(day[0].ascendantAtStart, day[0].ascendantAtEnd);
    EXPECT_EQ(day[0].ascendantAtEnd, day[1].ascendantAtStart);

    details.isDayBirth = false;
    const auto night = computePlanetDayParts(details, ist, delhi, settings);
    EXPECT_EQ(night[4].start, details.localSunset); // Jupiter opens the night
    EXPECT_EQ(night[5].start, momentOfUtc(2024, 3, 3, 19, 30, 0));
}

// Each part's ascendants are the first KP cusp of the houses at their whole second, to the bit, and
// a second shared by two parts is asked of the library once.
TEST(PlanetDayParts, AscendantsAreTheHousesOfTheirSecondAskedOnce)
{
    SunriseDayDetails details;
    details.localSunrise = momentOfUtc(2024, 3, 3, 6, 0, 0);
    details.localSunset = momentOfUtc(2024, 3, 3, 18, 0, 7); // parts of 1:30:00.875, not whole seconds
    details.nextLocalSunrise = momentOfUtc(2024, 3, 4, 6, 0, 0);
    details.isDayBirth = true;
    const GeoPosition delhi {77.209, 28.6139};
    const Microseconds ist = std::chrono::minutes(330);
    AppSettings offset = newSettings();
    offset.ayanDiffOffset = 0.25;
    AppSettings sayana = newSettings();
    sayana.ayanamsaType = AyanamsaType::sayana;
    for (const AppSettings& settings : {newSettings(), offset, sayana}) {
        CountingEphemeris counting;
        std::vector<PlanetDayPart> parts;
        {
            const EphemerisOverride use(counting);
            parts = computePlanetDayParts(details, ist, delhi, settings);
        }
        const SiderealModeGuard mode(siderealModeOf(settings));
        std::vector<Moment> seconds;
        for (const PlanetDayPart& part : parts) {
            for (const auto& [wall, ascendant] :
                {std::pair {part.start, part.ascendantAtStart}, std::pair {part.end, part.ascendantAtEnd}}) {
                const Moment universal = std::chrono::floor<std::chrono::seconds>(wall) - ist;
                EXPECT_EQ(ascendant,
                    computeHouses(julianDayOf(universal), delhi.latitude, delhi.longitude, settings).front().kpCusp);
                if (std::find(seconds.begin(), seconds.end(), universal) == seconds.end()) {
                    seconds.push_back(universal);
                }
            }
        }
        EXPECT_LT(seconds.size(), 14u);
        EXPECT_EQ(counting.houseCalls(), static_cast<int>(seconds.size()));
    }
}
