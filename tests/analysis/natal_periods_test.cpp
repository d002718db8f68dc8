/*
 * Checks the dasa periods derived from a birth moment and the Moon's longitude: which lord comes
 * first, how long its period lasts and how neighbours join. The natal periods and the nine that
 * share a single year both take their year length from the settings.
 */
#include <gtest/gtest.h>

#include "analysis/natal_periods.h"

using namespace kelvora;

namespace {

// The 0.6 seconds show that period starts are cut to the whole second, giving 45 and not 46.
const Moment kBirth = momentOfUtc(1990, 1, 1, 12, 30, 45, 600'000);

double daysOf(Microseconds span)
{
    return std::chrono::duration<double, std::ratio<86400>>(span).count();
}

} // namespace

TEST(NatalPeriods, MoonAtANakshatraStartBeginsAFullPeriodAtBirth)
{
    const AppSettings settings = newSettings();
    const Moment birthSecond = momentOfUtc(1990, 1, 1, 12, 30, 45);
    const auto ketu = natalPeriodsOf(kBirth, 0.0, settings);
    ASSERT_EQ(ketu.size(), 9u);
    EXPECT_EQ(ketu[0].lord, 0);
    EXPECT_EQ(ketu[0].start, birthSecond);
    // 40/3 is 13°20', exactly where the second nakshatra begins, so the lord moves on to 1 with
    // nothing of its period used up.
    const auto venus = natalPeriodsOf(kBirth, 40.0 / 3.0, settings);
    EXPECT_EQ(venus[0].lord, 1);
    EXPECT_EQ(venus[0].start, birthSecond);
}

TEST(NatalPeriods, VenusLastsSevenThousandTwoHundredDaysOfThreeSixty)
{
    AppSettings settings = newSettings();
    settings.daysInDasa = DasaYearLength::days360;
    const auto periods = natalPeriodsOf(kBirth, 20.0, settings);
    EXPECT_EQ(periods[0].lord, 1);
    // 20° is the middle of the second nakshatra, yet the first period keeps its full 20 x 360
    // days, so half of it lies before birth.
    EXPECT_EQ(periods[0].end - periods[0].start, std::chrono::days(7200));
}

TEST(MuddhaPeriods, NineShareOneDasaYear)
{
    for (const DasaYearLength length : {DasaYearLength::days360, DasaYearLength::days365, DasaYearLength::days327}) {
        AppSettings settings = newSettings();
        settings.daysInDasa = length;
        const double yearDays = dasaYearDaysOf(settings);
        const auto periods = muddhaDasaPeriods(2, kBirth, 50.0, settings);
        ASSERT_EQ(periods.size(), 9u);
        // The Moon in nakshatra 3 (Rohini, the Moon's) moved on by two years: Rahu.
        EXPECT_EQ(periods[0].lord, 5);
        // 50 / 13.333 is 3.75, so three quarters of the nakshatra have passed and the first period
        // began before birth.
        EXPECT_LT(periods[0].start, kBirth);
        for (std::size_t k = 0; k + 1 < 9; ++k) {
            EXPECT_EQ(periods[k].end, periods[k + 1].start);
            EXPECT_EQ(periods[k].subPeriods->size(), 9u);
            // The last sub-period must end exactly with its parent, leaving no gap from rounding.
            EXPECT_EQ(periods[k].subPeriods->back().end, periods[k].end);
        }
        const double total = daysOf(periods[8].end - periods[0].start);
        // Each of the nine lengths drops less than a second.
        EXPECT_LE(total, yearDays);
        EXPECT_GT(total, yearDays - 9.0 / 86400.0);
    }
    EXPECT_EQ(muddhaDasaPeriods(0, kBirth, 0.0, newSettings())[0].lord, 0);
}
