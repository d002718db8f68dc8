#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "common/errors.h"
#include "vedic/panchvargeeya_bala.h"
#include "vedic/year_lord.h"

using namespace kelvora;

namespace {

// Annual ascendant in Aries (lord Mars), natal ascendant and muntha in Leo (lord Sun), annual Sun in
// Libra (lord Venus); the day tri-rashi lord of Aries is the Sun. Offices: Mars, Sun, Sun, Venus, Sun.
AnnualChartInput dayChart()
{
    AnnualChartInput input;
    input.annualAscendantCusp = 5.0;
    input.annualAscendantMiddle = 15.0;
    input.natalAscendantCusp = 125.0;
    input.natalAscendantMiddle = 125.0;
    input.years = 0;
    input.dayBirth = true;
    //                   Sun    Moon  Mars  Merc  Jup    Ven    Sat   Rahu
    input.annualPlanets = {191.0, 75.0, 40.0, 200.0, 250.0, 101.0, 300.0, 10.0};
    return input;
}

YearLordCandidate candidate(int planet, double strength, int roles)
{
    YearLordCandidate c;
    c.planet = planet;
    c.strength = strength;
    c.roles = roles;
    c.aspectsAscendant = true;
    return c;
}

std::vector<int> planetsOf(const std::vector<YearLordCandidate>& candidates)
{
    std::vector<int> planets;
    for (const YearLordCandidate& c : candidates) {
        planets.push_back(c.planet);
    }
    return planets;
}

} // namespace

TEST(Muntha, MovesOneSignAYearFromTheNatalAscendantsMiddle)
{
    AnnualChartInput input = dayChart();
    input.natalAscendantMiddle = 350.0;
    const struct {
        int years;
        double muntha;
    } cases[] = {{0, 350.0}, {1, 20.0}, {12, 350.0}, {25, 20.0}};
    for (const auto& c : cases) {
        input.years = c.years;
        EXPECT_DOUBLE_EQ(munthaLongitude(input), c.muntha) << c.years << " years";
    }
}

TEST(Muntha, YearsNotComputedOrMissingInputsAreErrors)
{
    AnnualChartInput input = dayChart();
    input.years = -1; // not yet computed; it must not be read as a year before birth
    EXPECT_THROW(munthaLongitude(input), StateError);
    EXPECT_THROW(varsheshwaraCandidates(input), StateError);
    EXPECT_THROW(yearLordOf(std::vector<YearLordCandidate>(5), input), StateError);

    input = dayChart();
    input.natalAscendantMiddle.reset();
    EXPECT_THROW(munthaLongitude(input), StateError);
    input = dayChart();
    input.annualAscendantMiddle.reset();
    EXPECT_THROW(triRashiLord(input), StateError);

    input = dayChart();
    input.annualPlanets.resize(6);
    EXPECT_THROW(varsheshwaraCandidates(input), ArgumentError);
    EXPECT_THROW(dayNightSignLord(input), ArgumentError);
}

TEST(YearLord, DayAndNightLords)
{
    AnnualChartInput input = dayChart();
    EXPECT_EQ(dayNightSignLord(input), body::venus); // Sun in Libra
    EXPECT_EQ(triRashiLord(input), body::sun); // day table, Aries
    input.dayBirth = false;
    EXPECT_EQ(dayNightSignLord(input), 3); // Moon in Gemini: Mercury
    EXPECT_EQ(triRashiLord(input), body::jupiter); // night table, Aries
    // The tri-rashi reads the middle of the annual first house, reduced into the circle.
    input.annualAscendantMiddle = 365.0 + 120.0;
    EXPECT_EQ(triRashiLord(input), body::sun); // night table, Leo
}

TEST(YearLord, TajikaAspectSkipsTheSecondSixthEighthAndTwelfth)
{
    for (int d = 0; d < 12; ++d) {
        const bool expected = d != 1 && d != 5 && d != 7 && d != 11;
        EXPECT_EQ(inTajikaAspect(3, 3 + d), expected) << d;
        EXPECT_EQ(inTajikaAspect(3 + d, 3), expected) << d;
    }
}

TEST(YearLord, CandidatesAreListedOnceAndPaddedToFive)
{
    const AnnualChartInput input = dayChart();
    const std::vector<YearLordCandidate> list = varsheshwaraCandidates(input);
    ASSERT_EQ(list.size(), 5u);

    // Mars (annual ascendant lord) in Taurus is 2nd from the annual ascendant: dropped whatever its
    // strength.
    EXPECT_EQ(list[0].roles, 1);
    EXPECT_FALSE(list[0].aspectsAscendant);
    EXPECT_EQ(list[0].planet, -1);
    EXPECT_EQ(list[0].strength, 0.0);

    // The Sun holds three offices; Libra is 7th from Aries, 6th from Mars's Taurus, and the muntha lord
    // is the Sun itself.
    EXPECT_EQ(list[1].roles, 3);
    EXPECT_TRUE(list[1].aspectsAscendant);
    EXPECT_FALSE(list[1].aspectsAscendantLord);
    EXPECT_TRUE(list[1].aspectsMunthaLord);
    const std::span<const double> planets(input.annualPlanets);
    EXPECT_EQ(list[1].strength, panchvargeeyaBala({body::sun, 191.0}, planets) / 4.0);

    // Venus in Cancer: 4th from Aries, 3rd from Taurus, 4th from Libra.
    EXPECT_EQ(list[2].roles, 1);
    EXPECT_TRUE(list[2].aspectsAscendantLord);
    EXPECT_TRUE(list[2].aspectsMunthaLord);
    EXPECT_EQ(list[2].strength, vishwaBala({body::venus, 101.0}, planets));

    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(list[i].planet, -1);
        EXPECT_EQ(list[i].roles, 0);
        EXPECT_EQ(list[i].strength, 0.0);
    }
    // The Sun (7.5 + 1/9 + 3.75 + 7.5 + 3.75, a quarter of it about 5.65) is below Venus (15 + 76/9 +
    // 15 + 2.5 + 5, about 11.49), which alone remains and is the lord of the year.
    EXPECT_NEAR(list[1].strength, (22.5 + 1.0 / 9.0) / 4.0, 1e-12);
    EXPECT_NEAR(list[2].strength, (37.5 + 76.0 / 9.0) / 4.0, 1e-12);
    EXPECT_EQ(list[1].planet, -1);
    EXPECT_EQ(list[2].planet, body::venus);
    EXPECT_EQ(yearLordOf(list, input), body::venus);
}

TEST(YearLord, SelectionByStrengthThenRoles)
{
    struct Case {
        const char* what;
        std::vector<YearLordCandidate> candidates;
        std::vector<int> planets;
    };
    const Case cases[] = {
        {"exactly 5 stays, 4.99 is dropped", {candidate(body::sun, 5.0, 1), candidate(body::moon, 4.99, 3)},
            {body::sun, -1}},
        {"all below 5", {candidate(body::sun, 4.99, 1), candidate(body::moon, 0.0, 1)}, {-1, -1}},
        {"the stronger wins",
            {candidate(body::sun, 9.0, 3), candidate(body::moon, 9.5, 1), candidate(body::mars, 6.0, 1)},
            {-1, body::moon, -1}},
        {"equal strength: more roles win", {candidate(body::sun, 9.0, 1), candidate(body::moon, 9.0, 2)},
            {-1, body::moon}},
        {"equal strength and roles: both stay",
            {candidate(body::sun, 9.0, 2), candidate(body::moon, 9.0, 2), candidate(body::mars, 8.0, 1)},
            {body::sun, body::moon, -1}},
        {"already dropped stays dropped", {candidate(-1, 12.0, 1), candidate(body::moon, 6.0, 1)}, {-1, body::moon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<YearLordCandidate> list = c.candidates;
        selectYearLordCandidates(list);
        EXPECT_EQ(planetsOf(list), c.planets);
    }
}

TEST(YearLord, OneSurvivorRulesElseTheMunthaLord)
{
    const AnnualChartInput input = dayChart(); // muntha in Leo: the Sun
    std::vector<YearLordCandidate> list(5);
    EXPECT_EQ(yearLordOf(list, input), body::sun); // none left
    list[2] = candidate(body::jupiter, 7.0, 1);
    EXPECT_EQ(yearLordOf(list, input), body::jupiter);
    list[3] = candidate(body::venus, 7.0, 1); // a tie the roles did not break
    EXPECT_EQ(yearLordOf(list, input), body::sun);
    // Only the first five entries count.
    list[3] = YearLordCandidate {};
    list.push_back(candidate(body::moon, 8.0, 1));
    EXPECT_EQ(yearLordOf(list, input), body::jupiter);
}
