#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "common/math_util.h"
#include "vedic/sahams.h"

using namespace kelvora;

namespace {

enum Saham {
    punya = 0,
    guru = 1,
    samarthya = 8,
    gaurava = 10,
    mrityuSaham = 19,
    deshantara = 20,
    artha = 21,
    karya = 24,
    santapa = 26,
    labha = 30,
    jadya = 33,
    jalapatan = 35,
    ashwa = 39,
};

SahamInput sunMoonAscendant(double sun, double moon, double asc, bool dayChart)
{
    SahamInput input;
    input.planets = {sun, moon, 200, 220, 240, 260, 280};
    input.bhavaPoints.fill(asc);
    input.kpCusps.fill(asc);
    input.dayChart = dayChart;
    return input;
}

SahamInput randomChart(std::mt19937_64& random, bool dayChart)
{
    std::uniform_real_distribution<double> longitude(0.0, 360.0);
    SahamInput input;
    for (double& planet : input.planets) {
        planet = longitude(random);
    }
    const double asc = longitude(random);
    for (int house = 0; house < 12; ++house) {
        input.bhavaPoints[house] = posMod(asc + 30.0 * house + longitude(random) / 60.0, 360.0);
        input.kpCusps[house] = posMod(input.bhavaPoints[house] + longitude(random) / 120.0, 360.0);
    }
    input.dayChart = dayChart;
    return input;
}

} // namespace

TEST(SahamLongitudes, PunyaAndGuruByDayAndByNight)
{
    // By day punya = Moon - Sun + Asc = 140 (Asc on the arc from Sun to Moon); guru = Sun - Moon +
    // Asc = -40, and Asc is not on the arc from Moon to Sun, so 30 more: 350.
    const auto day = sahamLongitudes(sunMoonAscendant(10, 100, 50, true));
    EXPECT_DOUBLE_EQ(day[punya], 140.0);
    EXPECT_DOUBLE_EQ(day[guru], 350.0);
    // By night both are reversed.
    const auto night = sahamLongitudes(sunMoonAscendant(10, 100, 50, false));
    EXPECT_DOUBLE_EQ(night[punya], 350.0);
    EXPECT_DOUBLE_EQ(night[guru], 140.0);
    EXPECT_EQ(sahamKeys[punya], std::string("punya"));
    EXPECT_EQ(sahamKeys[ashwa], std::string("ashwa"));
}

TEST(SahamLongitudes, ThirtyDegreeCorrectionAtTheArcEnds)
{
    struct Case {
        double sun, moon, asc;
        double punya;
    };
    const Case cases[] = {
        {10, 100, 10, 100}, // base on the subtracted point: inside, no correction
        {10, 100, 100, 220}, // base on the added point: outside, 30 more
        {10, 100, 99.999, 189.999},
        {300, 20, 350, 70}, // the arc from 300 over Aries to 20 holds 350
        {300, 20, 10, 90}, // and 10 (after adding 360)
        {300, 20, 100, 210}, // but not 100: 180 + 30
        // 359.4 + 359.95 + 30 passes 720 and still comes back into [0, 360).
        {0.5, 359.9, 359.95, 29.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sun << " " << c.moon << " " << c.asc);
        const double value = sahamLongitudes(sunMoonAscendant(c.sun, c.moon, c.asc, true))[punya];
        EXPECT_NEAR(value, c.punya, 1e-9);
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 360.0);
    }
}

TEST(SahamLongitudes, UncorrectedSahamsNeverGetThirtyDegrees)
{
    std::mt19937_64 random(7);
    for (int chart = 0; chart < 500; ++chart) {
        for (bool dayChart : {true, false}) {
            const SahamInput in = randomChart(random, dayChart);
            const auto& p = in.planets;
            const auto& h = in.bhavaPoints;
            const auto s = sahamLongitudes(in);
            // karya's base: the longitude of the lord of the Moon's (day) or Mars's (night) sign.
            const int lordOfSign[12] = {2, 5, 3, 1, 0, 3, 5, 2, 4, 6, 6, 4};
            const auto lordOf = [&](double x) { return p[lordOfSign[static_cast<int>(x / 30.0)]]; };
            const auto plain = [](double a, double b, double c) { return posMod(a - b + c, 360.0); };
            SCOPED_TRACE(testing::Message() << "chart " << chart << (dayChart ? " day" : " night"));
            if (!dayChart) {
                EXPECT_NEAR(s[gaurava], plain(p[4], p[0], p[1]), 1e-9);
            }
            EXPECT_NEAR(s[karya], dayChart ? plain(p[6], p[0], lordOf(p[1])) : plain(p[1], p[6], lordOf(p[2])), 1e-9);
            EXPECT_NEAR(s[santapa], plain(p[6], p[1], h[5]), 1e-9);
            EXPECT_NEAR(s[mrityuSaham], dayChart ? plain(h[7], p[1], p[6]) : plain(p[1], h[7], p[6]), 1e-9);
            EXPECT_NEAR(s[jadya], dayChart ? plain(p[2], p[6], p[3]) : plain(p[6], p[2], p[3]), 1e-9);
            EXPECT_NEAR(s[ashwa], dayChart ? plain(s[punya], p[0], h[10]) : plain(p[0], s[punya], h[10]), 1e-9);
            for (double value : s) {
                ASSERT_GE(value, 0.0);
                ASSERT_LT(value, 360.0);
            }
        }
    }
}

TEST(SahamLongitudes, OnlyTheReversedSahamsChangeAtNight)
{
    // These keep their formula at night, and neither punya nor guru enters them, except mitra, whose
    // reversal exactly undoes the swap of punya and guru.
    const std::set<int> unchanged {3, 9, 12, 15, 20, 21, 22, 23, 25, 26, 27, 30, 31, 37, 38};
    std::mt19937_64 random(11);
    const SahamInput day = randomChart(random, true);
    SahamInput night = day;
    night.dayChart = false;
    const auto byDay = sahamLongitudes(day);
    const auto byNight = sahamLongitudes(night);
    for (int i = 0; i < kSahamCount; ++i) {
        SCOPED_TRACE(sahamKeys[i]);
        if (unchanged.contains(i)) {
            EXPECT_DOUBLE_EQ(byNight[i], byDay[i]);
        } else {
            EXPECT_NE(byNight[i], byDay[i]);
        }
    }
}

TEST(SahamLongitudes, LordsAndHousePointsOfTheFormulas)
{
    SahamInput in;
    //           Sun  Moon Mars Merc Jup  Ven  Sat
    in.planets = {10, 100, 40, 70, 130, 160, 250};
    for (int house = 0; house < 12; ++house) {
        in.bhavaPoints[house] = 15.0 + 30.0 * house; // Asc 15 Aries, H2 45 Taurus, H9 255, H11 315
        in.kpCusps[house] = 20.0 + 30.0 * house;
    }
    const auto s = sahamLongitudes(in);
    // samarthya: Mars - lord of Asc (Mars itself) + Asc = 15; the arc from Mars to Mars is empty, so
    // 30 more.
    EXPECT_DOUBLE_EQ(s[samarthya], 45.0);
    // artha: H2 - Venus (lord of Taurus) + Asc = 45 - 160 + 15 = -100; Asc (375) lies on the arc
    // 160..405: no correction, 260.
    EXPECT_DOUBLE_EQ(s[artha], 260.0);
    // deshantara takes the second house's lord too: 255 - 160 + 15 = 110, Asc 375 inside 160..255? No: 140.
    EXPECT_DOUBLE_EQ(s[deshantara], 140.0);
    // labha: H11 - Saturn (lord of Aquarius) + Asc = 80; Asc 375 in 250..315? No: 110.
    EXPECT_DOUBLE_EQ(s[labha], 110.0);
    // jalapatan: 105 - Saturn + Asc = -130; Asc 375 in 250..465: no correction, 230.
    EXPECT_DOUBLE_EQ(s[jalapatan], 230.0);
    // karya by day: Saturn - Sun + the lord of the Moon's sign (Moon itself) = 340.
    EXPECT_DOUBLE_EQ(s[karya], 340.0);
    in.dayChart = false;
    // by night: Moon - Saturn + the lord of Mars's sign (Taurus: Venus) = 10.
    EXPECT_DOUBLE_EQ(sahamLongitudes(in)[karya], 10.0);
}
