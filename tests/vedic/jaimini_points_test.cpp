#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/chart_point_fixture.h"
#include "vedic/jaimini_points.h"

namespace kelvora {
namespace {

std::vector<ChartPoint> nineAt(std::vector<double> longitudes)
{
    longitudes.resize(9, 0.0);
    return test::bodiesAt(longitudes);
}

TEST(JaiminiHoraLagna, CountsFromTheRisingMiddleAfterEvenSignsAndFromTheSunAfterOdd)
{
    struct Case {
        double ghatis;
        double expected;
    };
    // Sun at 10°, first house's middle at 95°.
    const Case cases[] = {
        {0.0, 95.0}, // at sunrise: the first house's middle
        {2.5, 40.0}, // one sign: the Sun plus 30°
        {1.25, 110.0}, // half a sign, still even
        {5.0, 155.0}, // two signs: from the middle again
        {7.5, 100.0}, // three signs: from the Sun
        {30.0, 95.0}, // twelve signs: a full turn from the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ghatis);
        EXPECT_NEAR(jaiminiHoraLagna(c.ghatis, 10.0, 95.0), c.expected, 1e-9);
    }
    EXPECT_NEAR(jaiminiHoraLagna(2.5, 350.0, 95.0), 20.0, 1e-9); // wraps past Pisces
}

TEST(Pranapada, OneSignForFifteenVighatisFromTheSunThenByItsModality)
{
    struct Case {
        double ghatis;
        double sun;
        double expected;
    };
    const Case cases[] = {
        {0.0, 10.0, 10.0}, // movable Aries adds nothing
        {0.0, 40.0, 280.0}, // fixed Taurus adds 240°
        {0.0, 70.0, 190.0}, // dual Gemini adds 120°
        {1.5, 10.0, 190.0}, // 90 vighatis: six signs
        {0.25, 10.0, 40.0}, // 15 vighatis: one sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ghatis);
        SCOPED_TRACE(c.sun);
        EXPECT_NEAR(pranapadaLongitude(c.ghatis, c.sun), c.expected, 1e-9);
    }
    EXPECT_DOUBLE_EQ(pranapadaPalaCount(1.5), 90.0);
}

TEST(Pranapada, MovesOnSmoothlyAcrossAWholeGhati)
{
    // One vighati either side of a whole ghati: the point moves on by 2° per vighati, with no
    // jump back at the full ghati.
    for (double whole : {1.0, 2.0, 17.0}) {
        SCOPED_TRACE(whole);
        const double before = pranapadaLongitude(whole - 1.0 / 60.0, 10.0);
        const double after = pranapadaLongitude(whole + 1.0 / 60.0, 10.0);
        EXPECT_NEAR(std::fmod(after - before + 360.0, 360.0), 4.0, 1e-9);
    }
}

TEST(VarnadaSign, OddSignsCountFromAriesAndEvenOnesFromPisces)
{
    struct Case {
        double rising;
        double horaLagnaSun; // the Sun at sunrise; at g = 0 it is the hora lagna
        int expected;
    };
    const Case cases[] = {
        {10.0, 70.0, 3}, // Aries and Gemini, both odd: 1 + 3, Cancer
        {10.0, 40.0, 9}, // Aries and Taurus (count 11): |1 − 11| = 10, Capricorn
        {340.0, 345.0, 1}, // both Pisces (count 1): 1 + 1, Taurus
        {40.0, 160.0, 5}, // Taurus (11) and Virgo (7), both even: 18 mod 12 = 6, Virgo
        {40.0, 70.0, 7}, // Taurus (11) and Gemini (3), unlike: 8, Scorpio
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rising);
        EXPECT_EQ(varnadaSign(c.rising, SunriseReckoning {c.horaLagnaSun, 0.0}), c.expected);
    }
    // The hora lagna moves one sign per 2.5 ghatis from the Sun at sunrise: Aries at sunrise,
    // Gemini after five ghatis.
    EXPECT_EQ(varnadaSign(10.0, SunriseReckoning {10.0, 5.0}), 3);
}

TEST(Maheshvara, TheEighthLordUnlessItIsStrongAndTheTwelfthLordStronger)
{
    // The atmakaraka (Sun) in Aries: the 8th sign is Scorpio (Mars), the 12th Pisces (Jupiter).
    JaiminiStrengths strengths {};
    strengths[2] = 40.0; // Mars
    strengths[4] = 50.0; // Jupiter
    struct Case {
        const char* what;
        double mars;
        int expected;
    };
    const Case cases[] = {
        {"Mars in Gemini: neither exalted nor own", 70.0, 2},
        {"Mars in its own Scorpio", 215.0, 4},
        {"Mars at its deep exaltation in Capricorn", 298.5, 4},
        {"Mars in its Aries moolatrikona does not count as own", 5.0, 2},
        {"Mars in Aries past its moolatrikona is own", 20.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto planets = nineAt({10.0, 100.0, c.mars, 150.0, 330.0, 160.0, 250.0, 130.0, 310.0});
        EXPECT_EQ(maheshvaraPlanet(planets, 0, strengths), c.expected);
    }
    // A strong 8th lord stays when the 12th is not strictly stronger.
    strengths[4] = 40.0;
    EXPECT_EQ(
        maheshvaraPlanet(nineAt({10.0, 100.0, 215.0, 150.0, 330.0, 160.0, 250.0, 130.0, 310.0}), 0, strengths), 2);
}

TEST(Maheshvara, ANodeWithTheAtmakarakaReplacesOnlyWhenStrictlyStronger)
{
    JaiminiStrengths strengths {};
    strengths[2] = 40.0; // Mars, the 8th lord from Aries, in Gemini
    const auto rahuWithSun = nineAt({10.0, 100.0, 70.0, 150.0, 330.0, 160.0, 250.0, 20.0, 200.0});
    const auto ketuWithSun = nineAt({10.0, 100.0, 70.0, 150.0, 330.0, 160.0, 250.0, 200.0, 20.0});
    strengths[7] = strengths[8] = 40.0;
    EXPECT_EQ(maheshvaraPlanet(rahuWithSun, 0, strengths), 2);
    EXPECT_EQ(maheshvaraPlanet(ketuWithSun, 0, strengths), 2);
    strengths[7] = strengths[8] = 41.0;
    EXPECT_EQ(maheshvaraPlanet(rahuWithSun, 0, strengths), 7);
    EXPECT_EQ(maheshvaraPlanet(ketuWithSun, 0, strengths), 8);
    // A stronger node elsewhere does not count.
    EXPECT_EQ(maheshvaraPlanet(nineAt({10.0, 100.0, 70.0, 150.0, 330.0, 160.0, 250.0, 50.0, 230.0}), 0, strengths), 2);
    EXPECT_THROW(maheshvaraPlanet(rahuWithSun, -1, strengths), ArgumentError);
}

TEST(Rudra, TheSecondLordOnlyWhenStrictlyStronger)
{
    // Second house's middle in Taurus (Venus), eighth in Scorpio (Mars).
    JaiminiStrengths strengths {};
    strengths[5] = 30.0;
    strengths[2] = 30.0;
    EXPECT_EQ(rudraPlanet(strengths, 45.0, 225.0), 2);
    strengths[5] = 30.5;
    EXPECT_EQ(rudraPlanet(strengths, 45.0, 225.0), 5);
}

} // namespace
} // namespace kelvora
