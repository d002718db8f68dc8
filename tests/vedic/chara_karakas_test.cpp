#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/chart_point_fixture.h"
#include "vedic/chara_karakas.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

namespace {

using Ranks = std::array<int, 8>;

// Sun 10.5° Aries, Moon 15° Taurus, Mars 2° Gemini, Mercury 10° Cancer, Jupiter 20° Libra,
// Venus 29° Pisces, Saturn 1° Capricorn, Rahu 5° Cancer (25 counted backwards), Ketu in Capricorn.
const std::vector<double> kChart {10.5, 45.0, 62.0, 100.0, 200.0, 359.0, 271.0, 95.0, 275.0};

} // namespace

TEST(CharaKarakas, RankByDegreeUnderEachSetting)
{
    const auto planets = bodiesAt(kChart);
    struct Case {
        KarakaScheme scheme;
        Ranks ranks;
    };
    const Case cases[] = {
        {KarakaScheme::karaka7NoRahu, {5, 4, 1, 0, 3, -1, 2, 6}},
        {KarakaScheme::karaka7WithRahu, {5, 7, 4, 1, 0, -1, 3, 2}}, // Saturn is left out
        {KarakaScheme::karaka8, {5, 7, 4, 1, 0, 3, 2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        EXPECT_EQ(charaKarakas(planets, c.scheme).ranks, c.ranks);
    }
}

TEST(CharaKarakas, PlanetAtTheStartOfItsSignIsRankedOnceAndLast)
{
    struct Case {
        const char* name;
        std::vector<double> longitudes;
        KarakaScheme scheme;
        Ranks ranks;
    };
    const Case cases[] = {
        // The Moon at 0°, left last, must not hand its rank to the Sun a second time.
        {"Moon at 0 Taurus", {10.5, 30.0, 62.0, 100.0, 200.0, 359.0, 271.0, 95.0, 275.0}, KarakaScheme::karaka7NoRahu,
            {5, 4, 0, 3, 2, -1, 6, 1}},
        {"Sun at 0 Aries", {0.0, 45.0, 62.0, 100.0, 200.0, 359.0, 271.0, 95.0, 275.0}, KarakaScheme::karaka7NoRahu,
            {5, 4, 1, 3, 2, -1, 6, 0}},
        // Two planets at 0°: the smaller number first; Rahu at 0° has its whole sign ahead of it.
        {"Moon and Mars at 0", {10.5, 30.0, 60.0, 100.0, 200.0, 359.0, 271.0, 90.0, 270.0}, KarakaScheme::karaka8,
            {7, 5, 4, 0, 3, 6, 1, 2}},
        {"all at 0", {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 180.0, 210.0, 30.0}, KarakaScheme::karaka7WithRahu,
            {7, 0, 1, 2, 3, -1, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ranks ranks = charaKarakas(bodiesAt(c.longitudes), c.scheme).ranks;
        EXPECT_EQ(ranks, c.ranks);
        for (int planet = 0; planet <= 7; ++planet) {
            EXPECT_LE(std::count(ranks.begin(), ranks.end(), planet), 1) << "planet " << planet;
        }
    }
}

TEST(CharaKarakas, RejectsAShortOrNonFiniteList)
{
    std::vector<double> nan = kChart;
    nan[8] = std::numeric_limits<double>::quiet_NaN();
    for (const auto& longitudes : {std::vector<double>(kChart.begin(), kChart.begin() + 8), nan}) {
        try {
            charaKarakas(bodiesAt(longitudes), KarakaScheme::karaka8);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), "Nine finite natal planetary positions are required.");
        }
    }
}

TEST(DegreeOrder, GreaterDegreeFirstThenSmallerPlanetNumber)
{
    const auto p = bodiesAt({29.5, 59.5, 40.0, 10.0});
    EXPECT_TRUE(degreeOrder(p[2], p[3])); // both at 10°: Mars has the smaller number
    EXPECT_FALSE(degreeOrder(p[3], p[2]));
    EXPECT_TRUE(degreeOrder(p[0], p[2]));
    EXPECT_FALSE(degreeOrder(p[2], p[0]));
    EXPECT_TRUE(degreeOrder(p[0], p[1])); // equal degrees in different signs
    EXPECT_FALSE(degreeOrder(p[1], p[0]));
    EXPECT_FALSE(degreeOrder(p[0], p[0]));
}

TEST(DignityPositionStrengths, RankDignityAndPositionFromTheFirstKaraka)
{
    // First karaka Venus in Pisces. Ranks: Venus 60, Jupiter 45, Moon 30, Sun 22.5, Mercury 15,
    // Mars 7.5, Saturn 3.75. Dignities: Sun, Moon, Venus exalted 60; Mars, Mercury, Jupiter in an
    // enemy's sign 7.5; Saturn own 30. Positions from Pisces: Sun 2nd 30, Moon 3rd 15, Mars 4th 60,
    // Mercury 5th 30, Jupiter 8th 30, Venus 1st 60, Saturn 11th 30.
    const auto planets = bodiesAt(kChart);
    const CharaKarakas karakas = charaKarakas(planets, KarakaScheme::karaka8);
    const std::array<double, 9> expected {112.5, 105.0, 75.0, 52.5, 82.5, 180.0, 63.75, 0.0, 0.0};
    EXPECT_EQ(dignityPositionStrengths(planets, karakas), expected);
}

TEST(DignityPositionStrengths, DignityPointsOfTheSunBySign)
{
    // The Sun keeps 10.5° (rank 22.5); only its sign changes.
    struct Case {
        double sun;
        double dignity;
        double position; // from the first karaka's Pisces
    };
    const Case cases[] = {
        {10.5, 60.0, 30.0}, // Aries: exalted
        {190.5, 3.75, 30.0}, // Libra: debilitated
        {130.5, 45.0, 15.0}, // Leo within the moolatrikona stretch
        {100.5, 22.5, 30.0}, // Cancer: the Moon is a natural friend
        {310.5, 7.5, 15.0}, // Aquarius: Saturn is a natural enemy
        {70.5, 15.0, 60.0}, // Gemini: Mercury is neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun);
        auto longitudes = kChart;
        longitudes[0] = c.sun;
        const auto planets = bodiesAt(longitudes);
        const CharaKarakas karakas = charaKarakas(planets, KarakaScheme::karaka8);
        ASSERT_EQ(karakas.first(), 5);
        EXPECT_EQ(dignityPositionStrengths(planets, karakas)[0], 22.5 + c.dignity + c.position);
    }

    // A planet in its own sign outside the stretch gets 30: the Sun later in Leo, now ranked first.
    auto longitudes = kChart;
    longitudes[0] = 149.5;
    const auto planets = bodiesAt(longitudes);
    EXPECT_EQ(dignityPositionStrengths(planets, charaKarakas(planets, KarakaScheme::karaka8))[0], 60.0 + 30.0 + 60.0);
}
