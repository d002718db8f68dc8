/*
 * Checks the span between two dates as years, months and days, the month lengths such a span
 * depends on, and the text written from it. Fixed pairs give exact spans, while a sweep over many
 * pairs checks just the ranges of the parts. Short months matter most, because one borrowed month
 * may not lift a negative day count to zero.
 */
#include <gtest/gtest.h>

#include "common/calendar_age.h"

namespace kelvora {
namespace {

TEST(AgeBetween, WholeYearsMonthsAndDays)
{
    struct Case {
        QDate start;
        QDate reference;
        CalendarAge age;
    };
    // From 31 August 1990 to 30 September 2024 the raw parts are 34 years, 1 month and -1 day;
    // borrowing August's 31 days leaves 0 months and 30 days.
    const Case cases[] = {
        {{1990, 3, 15}, {2020, 3, 14}, {29, 11, 28}}, // borrows February 2020 (29 days)
        {{1999, 12, 20}, {2000, 1, 5}, {0, 0, 16}}, // borrows December 1999
        {{2000, 6, 10}, {2024, 6, 10}, {24, 0, 0}}, {{1990, 8, 31}, {2024, 9, 30}, {34, 0, 30}},
        {{2024, 6, 10}, {2000, 6, 10}, {-24, 0, 0}}, // reference before the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ageBetween(c.start, c.reference), c.age);
    }
}

TEST(AgeBetween, DaysNeverNegativeWhenTheBorrowedMonthIsShort)
{
    // The borrowed February (28 days) leaves -2; January is borrowed too: 31 Jan + 29 days = 1 Mar.
    EXPECT_EQ(ageBetween({2023, 1, 31}, QDate(2023, 3, 1)), (CalendarAge {0, 0, 29}));
    EXPECT_EQ(ageText(ageBetween({2023, 1, 31}, QDate(2023, 3, 1))), QStringLiteral("  29 days"));
    // 31 March 2023 + 10 months is 31 January 2024; 30 days later is 1 March.
    EXPECT_EQ(ageBetween({2023, 3, 31}, QDate(2024, 3, 1)), (CalendarAge {0, 10, 30}));
    // Every start day against every reference day of a leap and a common year.
    for (QDate start(2023, 1, 1); start <= QDate(2023, 12, 31); start = start.addDays(1)) {
        for (QDate reference = start; reference <= QDate(2024, 12, 31); reference = reference.addDays(13)) {
            const CalendarAge age = ageBetween(start, reference);
            // ASSERT ends the test at the first bad pair, where EXPECT could report thousands of
            // them.
            ASSERT_GE(age.days, 0) << start.toString(Qt::ISODate).toStdString() << " "
                                   << reference.toString(Qt::ISODate).toStdString();
            ASSERT_GE(age.months, 0);
            ASSERT_LE(age.months, 11);
            ASSERT_GE(age.years, 0);
        }
    }
}

TEST(AgeBetween, DaysInMonth)
{
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 2), 28);
    // 1900 divides by 100 but not by 400, so it is a common year; 2000 divides by 400 and is a
    // leap year.
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
    EXPECT_EQ(daysInMonth(2023, 12), 31);
}

TEST(AgeText, PartsJoinedBySingleBlanksEvenWhenEmpty)
{
    // A zero part gives no text, yet its separating blank stays, so the missing months leave two
    // blanks here.
    EXPECT_EQ(ageText(CalendarAge {34, 0, 2}), QStringLiteral("34 years  2 days"));
    EXPECT_EQ(ageText(CalendarAge {1, 0, 0}), QStringLiteral("1 year  "));
    EXPECT_EQ(ageText(CalendarAge {0, 0, 0}), QStringLiteral("  "));
    EXPECT_EQ(ageText(CalendarAge {2, 1, 1}), QStringLiteral("2 years 1 month 1 day"));
    EXPECT_EQ(ageText(QDateTime::currentDateTime()), QStringLiteral("  "));
}

} // namespace
} // namespace kelvora
