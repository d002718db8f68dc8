/*
 * Checks three conversions from Gregorian dates, to the civil Shaka, Julian and national nirayana
 * calendars, mostly on the days where a year or month turns.
 */
#include <gtest/gtest.h>

#include "panchang/calendar_dates.h"

using namespace kelvora;
using std::chrono::year;

// Months count from 0 and days from 1. For 1 January 2024 the Shaka year is still 1945, begun in
// March 2023; its month 9 starts on 22 December, which makes 1 January day 11.
TEST(CalendarDates, CivilShakaStartsOnTheTwentySecondOrInLeapYearsTheTwentyFirstOfMarch)
{
    struct Case {
        std::chrono::year_month_day date;
        CivilShakaDate expected;
    };
    const Case cases[] = {
        {year(2024) / 3 / 21, {1946, 0, 1}},
        {year(2024) / 3 / 20, {1945, 11, 30}},
        {year(2023) / 3 / 22, {1945, 0, 1}},
        {year(2023) / 3 / 21, {1944, 11, 30}},
        {year(2024) / 4 / 21, {1946, 1, 1}}, // Chaitra has 31 days in a leap year
        {year(2023) / 4 / 21, {1945, 1, 1}}, // and 30 otherwise
        {year(2024) / 1 / 1, {1945, 9, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.date.year()) << "-"
                                        << static_cast<unsigned>(c.date.month()) << "-"
                                        << static_cast<unsigned>(c.date.day()));
        EXPECT_EQ(civilShakaDate(c.date), c.expected);
    }
}

// The lag grows with time: 10 days in October 1582, 13 days in 1970 and 2024. So 13 March 2024
// falls on 29 February.
TEST(CalendarDates, JulianCalendarLagsTheGregorian)
{
    EXPECT_EQ(julianCalendarDate(year(1970) / 1 / 1), (JulianCalendarDate {1969, 12, 19}));
    EXPECT_EQ(julianCalendarDate(year(2024) / 3 / 13), (JulianCalendarDate {2024, 2, 29}));
    EXPECT_EQ(julianCalendarDate(year(1582) / 10 / 15), (JulianCalendarDate {1582, 10, 5}));
}

// Month 0 closes the year here: 13 April 2005 is still 5105, month 0, and the year number rises
// with the step to month 1.
TEST(CalendarDates, NationalNirayanaYearsStartInMidApril)
{
    struct Case {
        std::chrono::year_month_day date;
        NationalNirayanaDate expected;
    };
    const Case cases[] = {
        {year(2004) / 4 / 14, {5105, 1, 1}},
        {year(2004) / 4 / 13, {5104, 0, 30}},
        {year(2004) / 5 / 15, {5105, 2, 1}}, // after Vaishakha's 31 days
        {year(2005) / 4 / 13, {5105, 0, 30}},
        {year(2005) / 4 / 14, {5106, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.date.year()) << "-"
                                        << static_cast<unsigned>(c.date.month()) << "-"
                                        << static_cast<unsigned>(c.date.day()));
        EXPECT_EQ(nationalNirayanaDate(c.date), c.expected);
    }
}
