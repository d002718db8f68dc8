/*
 * Checks house strength as the sum of three parts: the strength of the lord of the cusp's sign, a
 * directional part from the house's distance to a reference house, and an aspect part. The
 * single-house functions are tied to their building blocks first, and the whole-chart function is
 * then compared with them, so a change to one path alone shows up against the other. House indices
 * run from 0 to 11, while the reference house is numbered from 1.
 */
#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "support/strength_fixture.h"
#include "vedic/bhava_bala.h"

namespace kelvora {
namespace {

using namespace kelvora::test;

TEST(BhavaDigBala, ReferenceHouseBySignAndHalfSign)
{
    struct Case {
        double cusp;
        int reference;
    };
    // Sagittarius and Capricorn change their reference at the middle of the sign, and the middle
    // belongs to the second half: 254.9 gives 7 but 255 gives 4, and 284.9 gives 4 but 285 gives
    // 10.
    const Case cases[] = {
        {210.0, 1}, {239.99, 1}, // Scorpio
        {0.0, 4}, {45.0, 4}, {135.0, 4}, {255.0, 4}, {270.0, 4},
        {284.9, 4}, // Aries, Taurus, Leo, Sagittarius 15+, Capricorn
        {254.9, 7}, {240.0, 7}, {60.0, 7}, {150.0, 7}, {180.0, 7}, {300.0, 7}, // Sagittarius below 15, human signs
        {90.0, 10}, {285.0, 10}, {359.99, 10}, // Cancer, Capricorn 15+, Pisces
        {-105.0, 4}, {615.0, 4}, // reduced to 255 first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cusp);
        EXPECT_EQ(bhavaDigReference(c.cusp), c.reference);
    }
}

TEST(BhavaDigBala, TenPerHouseFromTheReference)
{
    struct Case {
        double cusp;
        int house;
        double expected;
    };
    // The strength is ten times the shorter way round the twelve houses from the reference, so it
    // is 0 on the reference and 60 opposite. With cusp 60 the reference is 7: index 11 is the 12th
    // house, five away, giving 50, and index 9 is the 10th, three away, giving 30.
    const Case cases[] = {
        {60.0, 0, 60.0}, {60.0, 6, 0.0}, {60.0, 3, 30.0}, {60.0, 9, 30.0}, {60.0, 11, 50.0}, // r = 7
        {0.0, 9, 60.0}, {0.0, 3, 0.0}, // r = 4
        {90.0, 3, 60.0}, {90.0, 9, 0.0}, // r = 10
        {210.0, 6, 60.0}, {210.0, 0, 0.0}, {210.0, 1, 10.0}, // r = 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cusp << " house " << c.house + 1);
        EXPECT_EQ(bhavaDigBala(c.cusp, c.house), c.expected);
    }
    EXPECT_THROW(bhavaDigBala(0.0, 12), ArgumentError);
    EXPECT_THROW(bhavaDigBala(0.0, -1), ArgumentError);
}

TEST(BhavaBala, LordDirectionAndAspectsOfEachHouse)
{
    const ChartStrengthInput chart = delhiChart1985();
    for (int h = 0; h < 12; ++h) {
        SCOPED_TRACE(h);
        const double cusp = chart.cuspLongitudes[static_cast<std::size_t>(h)];
        EXPECT_EQ(houseLordStrength(chart, h), totalShadbala(chart, signLordOfLongitude(cusp)));
        EXPECT_EQ(houseDigBala(chart, h), bhavaDigBala(cusp, h));
        EXPECT_EQ(houseDrikBala(chart, h),
            drishtiTerm(aspectsOnHouse(chart.planetLongitudes, cusp), chart.settings.jupiterDrikBala));
        // The comparison is exact, so the three parts are added here in a fixed order; another
        // order could differ in the last bit.
        EXPECT_EQ(houseBhavaBalaTotal(chart, h),
            houseLordStrength(chart, h) + houseDigBala(chart, h) + houseDrikBala(chart, h));
    }
    // The first house in Cancer is ruled by the Moon; the 10th (3.32 Aries) by Mars.
    EXPECT_EQ(houseLordStrength(chart, 0), totalShadbala(chart, body::moon));
    EXPECT_EQ(houseLordStrength(chart, 9), totalShadbala(chart, body::mars));
    EXPECT_THROW(houseBhavaBalaTotal(chart, 12), ArgumentError);
}

TEST(BhavaBala, HouseDrishtiUnderBothWeights)
{
    // Only Jupiter (240 behind the first house: 5th-9th special, 30 + 30) and the Sun (180) aspect
    // the first house at 0; the others stand on it or 15 behind it.
    const PlanetLongitudes planets = {180.0, 345.0, 0.0, 0.0, 120.0, 350.0, 355.0};
    ChartStrengthInput chart = chartAt(planets);
    const AspectList onFirst = aspectsOnHouse(planets, 0.0);
    EXPECT_DOUBLE_EQ(onFirst.values[body::jupiter], 60.0);
    EXPECT_DOUBLE_EQ(onFirst.values[body::sun], -60.0);
    EXPECT_DOUBLE_EQ(onFirst.total, 0.0);
    chart.settings.jupiterDrikBala = JupiterDrikBala::quarterWeight;
    EXPECT_DOUBLE_EQ(houseDrikBala(chart, 0), 0.0);
    chart.settings.jupiterDrikBala = JupiterDrikBala::fullWeight;
    // The same aspects sum to 0, so quarter weight hides them. Full weight quarters only the Sun's
    // -60 and keeps Jupiter's 60, giving 45.
    EXPECT_DOUBLE_EQ(houseDrikBala(chart, 0), -15.0 + 60.0);
}

TEST(BhavaBala, WholeChartEqualsTheSingleHouses)
{
    ChartStrengthInput chart = delhiChart1985();
    for (const JupiterDrikBala weight : {JupiterDrikBala::fullWeight, JupiterDrikBala::quarterWeight}) {
        chart.settings.jupiterDrikBala = weight;
        const std::array<BhavaBalaComponents, 12> houses = bhavaBalaOfChart(chart);
        // Handing in a shadbala computed beforehand must give the same result as letting the
        // function compute its own; the sixth house's total stands as the sample.
        EXPECT_EQ(bhavaBalaOfChart(chart, shadbalaOfChart(chart))[5].total, houses[5].total);
        for (int h = 0; h < 12; ++h) {
            SCOPED_TRACE(h);
            const BhavaBalaComponents& house = houses[static_cast<std::size_t>(h)];
            EXPECT_EQ(house.lordStrength, houseLordStrength(chart, h));
            EXPECT_EQ(house.digBala, houseDigBala(chart, h));
            EXPECT_EQ(house.drikBala, houseDrikBala(chart, h));
            EXPECT_EQ(house.total, houseBhavaBalaTotal(chart, h));
        }
    }
}

// Without the day's sunrise no lord has a total strength: each house keeps its directional and
// aspect strengths, its lord strength and total are unknown.
TEST(BhavaBala, ADayWithoutSunriseOrSunsetKeepsTheHousesOwnStrengths)
{
    const ChartStrengthInput day = delhiChart1985();
    ChartStrengthInput polar = day;
    // Only this flag differs between the two charts, so a difference in the results comes from the
    // missing solar day.
    polar.solarDayKnown = false;
    const auto complete = bhavaBalaOfChart(day);
    // On an ordinary day the tolerant shadbala must agree with the full one, so callers can use it
    // for both kinds of day.
    const auto onDay = bhavaBalaOfChart(day, shadbalaWhereKnown(day));
    const auto withoutSunrise = bhavaBalaOfChart(polar, shadbalaWhereKnown(polar));
    for (std::size_t h = 0; h < 12; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(onDay[h].lordStrength, complete[h].lordStrength);
        EXPECT_EQ(onDay[h].total, complete[h].total);
        EXPECT_FALSE(withoutSunrise[h].lordStrength);
        EXPECT_FALSE(withoutSunrise[h].total);
        EXPECT_EQ(withoutSunrise[h].digBala, complete[h].digBala);
        EXPECT_EQ(withoutSunrise[h].drikBala, complete[h].drikBala);
    }
}

} // namespace
} // namespace kelvora
