#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/chart_point_fixture.h"
#include "vedic/sign_strengths.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

namespace {

// Sun Aries, Moon Taurus, Mars Gemini, Mercury and Rahu Cancer, Jupiter Libra, Saturn and Ketu
// Capricorn, Venus (the first karaka, 29°) Pisces. Dignity-position strengths of Sun to Saturn:
// 112.5, 105, 75, 52.5, 82.5, 180, 63.75.
const std::vector<double> kChart {10.5, 45.0, 62.0, 100.0, 200.0, 359.0, 271.0, 95.0, 275.0};

} // namespace

TEST(JaiminiSignAspects, MovableFixedAndDualSigns)
{
    struct Case {
        int from;
        int to;
        bool aspects;
    };
    const Case cases[] = {
        {0, 1, false}, // Aries does not aspect the next sign, Taurus
        {0, 4, true},
        {0, 7, true},
        {0, 10, true},
        {0, 3, false},
        {0, 2, false}, // nor a movable or dual sign
        {1, 0, false}, // Taurus does not aspect the sign before, Aries
        {1, 3, true},
        {1, 6, true},
        {1, 9, true},
        {1, 4, false},
        {11, 2, true},
        {11, 5, true},
        {11, 8, true},
        {11, 11, false},
        {11, 0, false},
        {9, 1, true},
        {9, 10, false},
        {10, 9, false},
        {10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(jaiminiSignAspects(c.from, c.to), c.aspects);
    }
}

TEST(SignStrengths, BaseOccupantsAspectsLordAndFirstKaraka)
{
    const auto planets = bodiesAt(kChart);
    const CharaKarakas karakas = charaKarakas(planets, KarakaScheme::karaka8);
    // Aries 15 + 60 (Sun) + 75 (Mars); Taurus 30 + 60 (Moon) + 60 + 60 (aspected by Jupiter and
    // Mercury) + 180 (Venus); Cancer 15 + 75 (two occupants) + 60 (Mercury in it) + 60 (the Moon's
    // aspect) + 105; Leo 30 + 60 (Jupiter) + 60 (the Sun) + 112.5, Mercury next door not aspecting;
    // Pisces 60 + 60 + 82.5 + 60 for Venus, the first karaka.
    const std::array<double, 12> expected {
        150.0, 390.0, 172.5, 315.0, 262.5, 112.5, 315.0, 165.0, 142.5, 213.75, 213.75, 262.5};
    EXPECT_EQ(signStrengths(planets, karakas), expected);
}

TEST(SignStrengths, JupiterAsLordOfSagittariusCountsTwice)
{
    // Jupiter moved to Gemini aspects Sagittarius: 60 as Jupiter and 60 as its lord, on top of the
    // dual base 60 and its own strength 45 + 7.5 + 60.
    auto longitudes = kChart;
    longitudes[4] = 80.0;
    const auto planets = bodiesAt(longitudes);
    EXPECT_EQ(signStrengths(planets, charaKarakas(planets, KarakaScheme::karaka8))[8], 60.0 + 60.0 + 60.0 + 112.5);
}

TEST(SignOccupancyFlags, EvenIndexedSignsByTheirNeighbours)
{
    // Occupied: Aries, Taurus, Gemini, Cancer, Libra, Capricorn, Pisces.
    const std::array<int, 12> expected {2, 0, 2, 0, 1, 0, 1, 0, 1, 0, 2, 0};
    EXPECT_EQ(signOccupancyFlags(bodiesAt(kChart)), expected);
    // Nothing beside Aries: Pisces and Taurus empty.
    const std::array<int, 12> lonely {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    EXPECT_EQ(signOccupancyFlags(bodiesAt({1, 2, 3, 4, 5, 6, 7, 8, 9})), lonely);
}

TEST(SthiraStartPlanet, CandidateReplacementsAndHandOvers)
{
    const auto planets = bodiesAt(kChart);
    struct Case {
        const char* name;
        int firstKaraka;
        double rising;
        double descending;
        double sRising, sDescending;
        int tRising, tDescending;
        std::array<double, 9> strengths;
        int expected;
    };
    // Venus first: the eighth sign is Libra (Jupiter in it), the candidate Venus. From Aries the
    // 6th to 8th lords are Mercury, Venus, Mars; from Libra Jupiter, Mars, Venus.
    const Case cases[] = {
        {"Mars, a stronger lord in Gemini, replaces Venus", 5, 15, 195, 100, 50, 0, 0, {0, 0, 30, 10, 0, 20, 0, 0, 0},
            2},
        {"a weaker Mars does not", 5, 15, 195, 100, 50, 0, 0, {0, 0, 15, 10, 0, 20, 0, 0, 0}, 5},
        {"a stronger Jupiter in Libra replaces Mars", 5, 15, 195, 100, 50, 0, 0, {0, 0, 30, 10, 200, 20, 0, 0, 0}, 4},
        // From Aries Mercury would be chosen, but it stands in Cancer; Jupiter then beats Venus.
        {"the stronger descending sign leads to Mars", 5, 15, 195, 50, 100, 0, 0, {0, 0, 30, 100, 10, 5, 0, 0, 0}, 2},
        {"equal strengths, the lower mark of the rising sign", 5, 15, 195, 50, 50, 1, 2,
            {0, 0, 30, 100, 10, 5, 0, 0, 0}, 2},
        {"equal strengths and marks keep the rising sign", 5, 15, 195, 50, 50, 2, 2, {0, 0, 30, 100, 10, 5, 0, 0, 0},
            4},
        // Mars first: the eighth sign is Capricorn, whose lord Saturn starts the Sthira from Mars.
        {"Saturn hands over to Mars", 2, 15, 195, 100, 50, 0, 0, {0, 0, 0, 0, 0, 0, 50, 0, 0}, 2},
        {"Ketu in Capricorn hands over to Jupiter", 2, 15, 195, 100, 50, 0, 0, {0, 0, 0, 0, 0, 0, 50, 0, 60}, 4},
        {"Rahu and Ketu at 0 never replace", 2, 15, 195, 100, 50, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        // Sun first: the eighth sign is Scorpio (empty), the candidate Mars. From Gemini the lords
        // are Mars, Jupiter, Saturn: Jupiter, in Libra.
        {"Jupiter ten signs on from a Sagittarius rising is passed over", 0, 255, 75, 10, 50, 0, 0,
            {0, 0, 20, 0, 30, 0, 10, 0, 0}, 2},
        {"Jupiter six signs on from an Aries rising takes over", 0, 15, 75, 10, 50, 0, 0,
            {0, 0, 20, 0, 30, 0, 10, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SthiraStartInput input;
        input.planets = planets;
        input.risingLongitude = c.rising;
        input.descendingLongitude = c.descending;
        input.karakas.ranks[0] = c.firstKaraka;
        input.signStrengths[static_cast<std::size_t>(c.rising / 30)] = c.sRising;
        input.signStrengths[static_cast<std::size_t>(c.descending / 30)] = c.sDescending;
        input.occupancyFlags[static_cast<std::size_t>(c.rising / 30)] = c.tRising;
        input.occupancyFlags[static_cast<std::size_t>(c.descending / 30)] = c.tDescending;
        input.planetStrengths = c.strengths;
        EXPECT_EQ(sthiraStartPlanet(input), c.expected);
    }

    // Rahu, the stronger planet in Mars's eighth sign Capricorn, hands over to Mercury.
    const auto rahuInCapricorn = bodiesAt({10.5, 45.0, 62.0, 100.0, 200.0, 359.0, 271.0, 280.0, 100.0});
    SthiraStartInput rahu;
    rahu.planets = rahuInCapricorn;
    rahu.risingLongitude = 15;
    rahu.descendingLongitude = 195;
    rahu.karakas.ranks[0] = 2;
    rahu.planetStrengths = {0, 0, 0, 0, 0, 0, 50, 60, 0};
    EXPECT_EQ(sthiraStartPlanet(rahu), 3);
}

TEST(SthiraStartPlanet, FromTheComputedListsOfAChart)
{
    // Venus first, the eighth sign Libra, the candidate Venus. Aries (150) is weaker than Libra
    // (315), whose 6th to 8th lords are Jupiter (82.5), Mars (75) and Venus (180): Venus, in the
    // even-numbered Pisces, changes nothing, and Jupiter in Libra is weaker than Venus.
    const auto planets = bodiesAt(kChart);
    SthiraStartInput input;
    input.planets = planets;
    input.risingLongitude = 15.0;
    input.descendingLongitude = 195.0;
    input.karakas = charaKarakas(planets, KarakaScheme::karaka8);
    input.signStrengths = signStrengths(planets, input.karakas);
    input.occupancyFlags = signOccupancyFlags(planets);
    const auto strengths = dignityPositionStrengths(planets, input.karakas);
    input.planetStrengths = strengths;
    EXPECT_EQ(sthiraStartPlanet(input), 5);
}

TEST(SignStrengths, RejectShortOrNonFinitePlanetLists)
{
    auto nan = kChart;
    nan[3] = std::numeric_limits<double>::infinity();
    const auto shortList = bodiesAt({10, 20, 30, 40, 50, 60, 70, 80});
    const auto badList = bodiesAt(nan);
    const CharaKarakas karakas = charaKarakas(bodiesAt(kChart), KarakaScheme::karaka8);
    for (const auto* planets : {&shortList, &badList}) {
        EXPECT_THROW(signStrengths(*planets, karakas), ArgumentError);
        EXPECT_THROW(signOccupancyFlags(*planets), ArgumentError);
        SthiraStartInput input;
        input.planets = *planets;
        input.karakas = karakas;
        EXPECT_THROW(sthiraStartPlanet(input), ArgumentError);
    }
}
