/*
 * Pins the aspect strength calculation from the bottom up: the shorter arc between two longitudes,
 * the strength an angle yields, the signed values cast on a planet or a house, and the weighted
 * term drawn from them. The lists are indexed by body number, and an angle is the aspected
 * longitude minus the aspecting one, modulo 360. Malefics count as negative, so several tests hold
 * the strength fixed and watch the sign.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/strength_fixture.h"
#include "vedic/aspect_strength.h"

namespace kelvora {
namespace {

using namespace kelvora::test;

// Whole turns do not count, and an arc above 180 becomes 360 minus it: 90 and 271 lie 181 apart
// and give 179. The mirrored pairs show that the order of the arguments does not matter.
TEST(AngularDistance, ShorterArcAcrossZeroAndBeyondOneTurn)
{
    struct Case {
        double a;
        double b;
        double expected;
    };
    const Case cases[] = {
        {10.0, 350.0, 20.0},
        {350.0, 10.0, 20.0},
        {0.0, 180.0, 180.0},
        {180.0, 0.0, 180.0},
        {-30.0, 30.0, 60.0},
        {720.5, 0.5, 0.0},
        {100.0, 100.0, 0.0},
        {90.0, 271.0, 179.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_DOUBLE_EQ(angularDistance(c.a, c.b), c.expected);
    }
}

TEST(AspectValue, CurveAndSpecialAspects)
{
    struct Case {
        double angle;
        int aspecting;
        double expected;
    };
    // The curve climbs from 0 at 30 to 15 at 60 and 45 at 90, falls to 30 at 120 and 0 at 150,
    // peaks at 60 on 180 and fades as (300 - angle) / 2. Special aspects add 45 for Saturn, 30 for
    // Jupiter and 15 for Mars: Saturn at 280 gets 10 + 45. A bonus stops at its upper bound, so
    // Mars at 240 keeps the plain 30.
    const Case cases[] = {
        // The curve, for a planet without special aspects.
        {0.0, body::sun, 0.0},
        {29.9, body::sun, 0.0},
        {30.0, body::sun, 0.0},
        {45.0, body::sun, 7.5},
        {60.0, body::sun, 15.0},
        {75.0, body::sun, 30.0},
        {90.0, body::sun, 45.0},
        {105.0, body::sun, 37.5},
        {120.0, body::sun, 30.0},
        {135.0, body::sun, 15.0},
        {150.0, body::sun, 0.0},
        {165.0, body::sun, 30.0},
        {180.0, body::sun, 60.0},
        {240.0, body::sun, 30.0},
        {299.0, body::sun, 0.5},
        {300.0, body::sun, 0.0},
        {330.0, body::sun, 0.0},
        // Saturn's 3rd and 10th, Jupiter's 5th and 9th, Mars's 4th and 8th.
        {75.0, body::saturn, 75.0},
        {280.0, body::saturn, 55.0},
        {300.0, body::saturn, 0.0},
        {90.0, body::saturn, 45.0},
        {130.0, body::jupiter, 50.0},
        {250.0, body::jupiter, 55.0},
        {150.0, body::jupiter, 0.0},
        {100.0, body::mars, 55.0},
        {220.0, body::mars, 55.0},
        {240.0, body::mars, 30.0},
        {75.0, body::jupiter, 30.0},
        {130.0, body::mars, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " by " << c.aspecting);
        EXPECT_DOUBLE_EQ(aspectValue(c.angle, c.aspecting), c.expected);
    }
}

TEST(AspectsOnPlanet, AnglesSignsAndTotal)
{
    // Moon waxing (90 ahead of the Sun); Saturn 75 behind Jupiter.
    const PlanetLongitudes planets = {0.0, 90.0, 300.0, 200.0, 75.0, 150.0, 0.0};
    const AspectList onJupiter = aspectsOnPlanet(planets, body::jupiter, MercuryNature::maleficIfWithMalefic);
    EXPECT_DOUBLE_EQ(onJupiter.angles[body::saturn], 75.0);
    // The curve gives 30 at 75 degrees, Saturn's special aspect adds 45, and the sum is negated.
    EXPECT_DOUBLE_EQ(onJupiter.values[body::saturn], -75.0); // Saturn is malefic
    EXPECT_DOUBLE_EQ(onJupiter.angles[body::mars], 135.0); // 75 − 300 + 360
    EXPECT_DOUBLE_EQ(onJupiter.values[body::mars], -15.0);
    // Venus stands ahead of Jupiter, so the angle wraps: 75 - 150 + 360 = 285, worth (300 - 285) /
    // 2 = 7.5.
    EXPECT_DOUBLE_EQ(onJupiter.angles[body::venus], 285.0);
    EXPECT_DOUBLE_EQ(onJupiter.values[body::venus], 7.5);
    EXPECT_DOUBLE_EQ(onJupiter.values[body::jupiter], 0.0);
    double sum = 0.0;
    for (double v : onJupiter.values) {
        sum += v;
    }
    EXPECT_DOUBLE_EQ(onJupiter.total, sum);

    // The Sun and Saturn at the same longitude: angle 0 and value 0 both ways, never -0.
    const AspectList onSun = aspectsOnPlanet(planets, body::sun, MercuryNature::maleficIfWithMalefic);
    const AspectList onSaturn = aspectsOnPlanet(planets, body::saturn, MercuryNature::maleficIfWithMalefic);
    EXPECT_EQ(onSun.angles[body::saturn], 0.0);
    EXPECT_EQ(onSaturn.angles[body::sun], 0.0);
    // 0.0 and -0.0 compare equal, so it takes signbit to show that negating a malefic's zero left
    // no minus sign.
    EXPECT_FALSE(std::signbit(onSun.values[body::saturn]));
    EXPECT_FALSE(std::signbit(onSaturn.values[body::sun]));

    EXPECT_THROW(aspectsOnPlanet(planets, 7, MercuryNature::alwaysBenefic), ArgumentError);
}

TEST(AspectsOnPlanet, MoonTurnsMaleficPastOpposition)
{
    // The Moon aspects Mars across 180 degrees.
    PlanetLongitudes planets = {10.0, 100.0, 280.0, 40.0, 200.0, 230.0, 330.0};
    EXPECT_DOUBLE_EQ(aspectsOnPlanet(planets, body::mars, MercuryNature::alwaysBenefic).values[body::moon], 60.0);
    planets[body::moon] = 191.0; // one degree past opposition to the Sun
    // Mars moves too, to keep the angle at 180 (11 - 191 + 360). The strength stays 60 and only
    // the sign can change.
    planets[body::mars] = 11.0;
    EXPECT_DOUBLE_EQ(aspectsOnPlanet(planets, body::mars, MercuryNature::alwaysBenefic).values[body::moon], -60.0);
}

TEST(AspectsOnPlanet, MercuryMaleficOnlyWithAMaleficAndOnlyOnPlanets)
{
    // Mercury casts 60 on Venus across 180; nothing else stands in Mercury's sign, Aries.
    PlanetLongitudes planets = {340.0, 200.0, 250.0, 10.0, 300.0, 190.0, 130.0};
    EXPECT_DOUBLE_EQ(
        aspectsOnPlanet(planets, body::venus, MercuryNature::maleficIfWithMalefic).values[body::mercury], 60.0);

    struct Case {
        const char* company;
        int planet;
        double longitude;
        MercuryNature nature;
        double expected;
    };
    // Company means sharing Mercury's sign, so each row brings one planet into Aries. The Moon at
    // 15 is 35 ahead of the Sun at 340, still waxing, and leaves Mercury benefic.
    const Case cases[] = {
        {"with the Sun", body::sun, 20.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with Mars", body::mars, 25.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with Saturn", body::saturn, 5.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with the waxing Moon", body::moon, 15.0, MercuryNature::maleficIfWithMalefic, 60.0},
        {"with Jupiter", body::jupiter, 15.0, MercuryNature::maleficIfWithMalefic, 60.0},
        {"with the Sun, always benefic", body::sun, 20.0, MercuryNature::alwaysBenefic, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        PlanetLongitudes moved = planets;
        moved[static_cast<std::size_t>(c.planet)] = c.longitude;
        EXPECT_DOUBLE_EQ(aspectsOnPlanet(moved, body::venus, c.nature).values[body::mercury], c.expected);
    }

    // The waning Moon is malefic company: the Moon at 15 is 275 ahead of the Sun at 100.
    PlanetLongitudes waning = planets;
    waning[body::moon] = 15.0;
    waning[body::sun] = 100.0;
    EXPECT_DOUBLE_EQ(
        aspectsOnPlanet(waning, body::venus, MercuryNature::maleficIfWithMalefic).values[body::mercury], -60.0);

    // On a house Mercury is never negated, even with the Sun beside it.
    PlanetLongitudes withSun = planets;
    withSun[body::sun] = 20.0;
    const AspectList onHouse = aspectsOnHouse(withSun, 190.0);
    EXPECT_DOUBLE_EQ(onHouse.values[body::mercury], 60.0);
    EXPECT_DOUBLE_EQ(onHouse.angles[body::sun], 170.0);
    // The Sun is negated on a house as well: 170 degrees is worth 2 * (170 - 150) = 40.
    EXPECT_DOUBLE_EQ(onHouse.values[body::sun], -40.0);
    EXPECT_DOUBLE_EQ(onHouse.angles[body::venus], 0.0); // a planet on the house casts nothing
}

TEST(DrishtiTerm, QuarterOrFullWeightOfJupiterAndMercury)
{
    AspectList aspects;
    aspects.values = {-8.0, 4.0, 0.0, 20.0, 40.0, 3.0, 0.0};
    aspects.total = 59.0;
    EXPECT_DOUBLE_EQ(drishtiTerm(aspects, JupiterDrikBala::quarterWeight), 59.0 / 4.0);
    // Jupiter and Mercury count whole and the other five are quartered: -1 / 4 + 60 = 59.75,
    // against 14.75 when the whole total is quartered.
    EXPECT_DOUBLE_EQ(drishtiTerm(aspects, JupiterDrikBala::fullWeight), (-8.0 + 4.0 + 3.0) / 4.0 + 40.0 + 20.0);

    struct Single {
        int planet;
        double value;
        double expected;
    };
    // Full weight applies to a negative Jupiter too: -12 stays -12 instead of shrinking to -3.
    for (const Single& s : {Single {body::jupiter, 40.0, 40.0}, Single {body::mercury, 20.0, 20.0},
             Single {body::sun, 40.0, 10.0}, Single {body::jupiter, -12.0, -12.0}}) {
        AspectList one;
        one.values[static_cast<std::size_t>(s.planet)] = s.value;
        one.total = s.value;
        EXPECT_DOUBLE_EQ(drishtiTerm(one, JupiterDrikBala::fullWeight), s.expected);
    }
}

} // namespace
} // namespace kelvora
