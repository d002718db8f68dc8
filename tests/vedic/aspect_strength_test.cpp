#include <cmath>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/strength_fixture.h"
#include "vedic/aspect_strength.h"

namespace kelvora {
namespace {

using namespace kelvora::test;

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
    const Case cases[] = {
        // The curve, for a planet without special aspects.
        {0.0, sunIndex, 0.0},
        {29.9, sunIndex, 0.0},
        {30.0, sunIndex, 0.0},
        {45.0, sunIndex, 7.5},
        {60.0, sunIndex, 15.0},
        {75.0, sunIndex, 30.0},
        {90.0, sunIndex, 45.0},
        {105.0, sunIndex, 37.5},
        {120.0, sunIndex, 30.0},
        {135.0, sunIndex, 15.0},
        {150.0, sunIndex, 0.0},
        {165.0, sunIndex, 30.0},
        {180.0, sunIndex, 60.0},
        {240.0, sunIndex, 30.0},
        {299.0, sunIndex, 0.5},
        {300.0, sunIndex, 0.0},
        {330.0, sunIndex, 0.0},
        // Saturn's 3rd and 10th, Jupiter's 5th and 9th, Mars's 4th and 8th.
        {75.0, saturnIndex, 75.0},
        {280.0, saturnIndex, 55.0},
        {300.0, saturnIndex, 0.0},
        {90.0, saturnIndex, 45.0},
        {130.0, jupiterIndex, 50.0},
        {250.0, jupiterIndex, 55.0},
        {150.0, jupiterIndex, 0.0},
        {100.0, marsIndex, 55.0},
        {220.0, marsIndex, 55.0},
        {240.0, marsIndex, 30.0},
        {75.0, jupiterIndex, 30.0},
        {130.0, marsIndex, 20.0},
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
    const AspectList onJupiter = aspectsOnPlanet(planets, jupiterIndex, MercuryNature::maleficIfWithMalefic);
    EXPECT_DOUBLE_EQ(onJupiter.angles[saturnIndex], 75.0);
    EXPECT_DOUBLE_EQ(onJupiter.values[saturnIndex], -75.0); // Saturn is malefic
    EXPECT_DOUBLE_EQ(onJupiter.angles[marsIndex], 135.0); // 75 − 300 + 360
    EXPECT_DOUBLE_EQ(onJupiter.values[marsIndex], -15.0);
    EXPECT_DOUBLE_EQ(onJupiter.angles[venusIndex], 285.0);
    EXPECT_DOUBLE_EQ(onJupiter.values[venusIndex], 7.5);
    EXPECT_DOUBLE_EQ(onJupiter.values[jupiterIndex], 0.0);
    double sum = 0.0;
    for (double v : onJupiter.values) {
        sum += v;
    }
    EXPECT_DOUBLE_EQ(onJupiter.total, sum);

    // The Sun and Saturn at the same longitude: angle 0 and value 0 both ways, never -0.
    const AspectList onSun = aspectsOnPlanet(planets, sunIndex, MercuryNature::maleficIfWithMalefic);
    const AspectList onSaturn = aspectsOnPlanet(planets, saturnIndex, MercuryNature::maleficIfWithMalefic);
    EXPECT_EQ(onSun.angles[saturnIndex], 0.0);
    EXPECT_EQ(onSaturn.angles[sunIndex], 0.0);
    EXPECT_FALSE(std::signbit(onSun.values[saturnIndex]));
    EXPECT_FALSE(std::signbit(onSaturn.values[sunIndex]));

    EXPECT_THROW(aspectsOnPlanet(planets, 7, MercuryNature::alwaysBenefic), ArgumentError);
}

TEST(AspectsOnPlanet, MoonTurnsMaleficPastOpposition)
{
    // The Moon aspects Mars across 180 degrees.
    PlanetLongitudes planets = {10.0, 100.0, 280.0, 40.0, 200.0, 230.0, 330.0};
    EXPECT_DOUBLE_EQ(aspectsOnPlanet(planets, marsIndex, MercuryNature::alwaysBenefic).values[moonIndex], 60.0);
    planets[moonIndex] = 191.0; // one degree past opposition to the Sun
    planets[marsIndex] = 11.0;
    EXPECT_DOUBLE_EQ(aspectsOnPlanet(planets, marsIndex, MercuryNature::alwaysBenefic).values[moonIndex], -60.0);
}

TEST(AspectsOnPlanet, MercuryMaleficOnlyWithAMaleficAndOnlyOnPlanets)
{
    // Mercury casts 60 on Venus across 180; nothing else stands in Mercury's sign, Aries.
    PlanetLongitudes planets = {340.0, 200.0, 250.0, 10.0, 300.0, 190.0, 130.0};
    EXPECT_DOUBLE_EQ(
        aspectsOnPlanet(planets, venusIndex, MercuryNature::maleficIfWithMalefic).values[mercuryIndex], 60.0);

    struct Case {
        const char* company;
        int planet;
        double longitude;
        MercuryNature nature;
        double expected;
    };
    const Case cases[] = {
        {"with the Sun", sunIndex, 20.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with Mars", marsIndex, 25.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with Saturn", saturnIndex, 5.0, MercuryNature::maleficIfWithMalefic, -60.0},
        {"with the waxing Moon", moonIndex, 15.0, MercuryNature::maleficIfWithMalefic, 60.0},
        {"with Jupiter", jupiterIndex, 15.0, MercuryNature::maleficIfWithMalefic, 60.0},
        {"with the Sun, always benefic", sunIndex, 20.0, MercuryNature::alwaysBenefic, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        PlanetLongitudes moved = planets;
        moved[static_cast<std::size_t>(c.planet)] = c.longitude;
        EXPECT_DOUBLE_EQ(aspectsOnPlanet(moved, venusIndex, c.nature).values[mercuryIndex], c.expected);
    }

    // The waning Moon is malefic company: the Moon at 15 is 275 ahead of the Sun at 100.
    PlanetLongitudes waning = planets;
    waning[moonIndex] = 15.0;
    waning[sunIndex] = 100.0;
    EXPECT_DOUBLE_EQ(
        aspectsOnPlanet(waning, venusIndex, MercuryNature::maleficIfWithMalefic).values[mercuryIndex], -60.0);

    // On a house Mercury is never negated, even with the Sun beside it.
    PlanetLongitudes withSun = planets;
    withSun[sunIndex] = 20.0;
    const AspectList onHouse = aspectsOnHouse(withSun, 190.0);
    EXPECT_DOUBLE_EQ(onHouse.values[mercuryIndex], 60.0);
    EXPECT_DOUBLE_EQ(onHouse.angles[sunIndex], 170.0);
    EXPECT_DOUBLE_EQ(onHouse.values[sunIndex], -40.0);
    EXPECT_DOUBLE_EQ(onHouse.angles[venusIndex], 0.0); // a planet on the house casts nothing
}

TEST(DrishtiTerm, QuarterOrFullWeightOfJupiterAndMercury)
{
    AspectList aspects;
    aspects.values = {-8.0, 4.0, 0.0, 20.0, 40.0, 3.0, 0.0};
    aspects.total = 59.0;
    EXPECT_DOUBLE_EQ(drishtiTerm(aspects, JupiterDrikBala::quarterWeight), 59.0 / 4.0);
    EXPECT_DOUBLE_EQ(drishtiTerm(aspects, JupiterDrikBala::fullWeight), (-8.0 + 4.0 + 3.0) / 4.0 + 40.0 + 20.0);

    struct Single {
        int planet;
        double value;
        double expected;
    };
    for (const Single& s : {Single {jupiterIndex, 40.0, 40.0}, Single {mercuryIndex, 20.0, 20.0},
             Single {sunIndex, 40.0, 10.0}, Single {jupiterIndex, -12.0, -12.0}}) {
        AspectList one;
        one.values[static_cast<std::size_t>(s.planet)] = s.value;
        one.total = s.value;
        EXPECT_DOUBLE_EQ(drishtiTerm(one, JupiterDrikBala::fullWeight), s.expected);
    }
}

} // namespace
} // namespace kelvora
