/*
 * Checks the text of date and time fields and the values that pickers start from and write back.
 * The date order is passed in as a flag, and the current day or moment as an argument, so most
 * expectations do not depend on when or where the tests run. The exception is the computer's own
 * zone, where Qt's conversion supplies the expected reading.
 */
#include <gtest/gtest.h>

#include "charts/date_time_fields.h"

namespace kelvora {
namespace {

using namespace std::chrono;

TEST(DateField, PatternDateAndYearAreChecked)
{
    struct Case {
        const char* text;
        bool monthFirst;
        bool valid;
    };
    // A date must have two-digit day and month, a four-digit year from 1 on, and nothing after it,
    // not even a line break. It must also exist: 2023 has no 29 February, April no 31st, and 13/01
    // read month first would be month 13.
    const Case cases[] = {
        {"29/02/2023", false, false},
        {"29/02/2024", false, true},
        {"02/29/2024", false, false},
        {"02/29/2024", true, true},
        {"1/2/2024", false, false},
        {"01/02/24", false, false},
        {"00/01/2024", false, false},
        {"01/01/0000", false, false},
        {"31/04/2024", false, false},
        {"31/12/9999", false, true},
        {"13/01/2024", true, false},
        {"01/02/2024\n", false, false},
        {"01/02/2024 ", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // Some texts occur under both orders, so the trace names the order too.
        SCOPED_TRACE(std::string(c.text) + (c.monthFirst ? " month first" : " day first"));
        EXPECT_EQ(parseDateField(QString::fromUtf8(c.text), c.monthFirst), c.valid);
    }
}

TEST(DateField, TheOrderDecidesWhichLeapDayTextIsValid)
{
    EXPECT_TRUE(parseDateField(QStringLiteral("29/02/2024"), false));
    EXPECT_FALSE(parseDateField(QStringLiteral("02/29/2024"), false));
    EXPECT_FALSE(parseDateField(QStringLiteral("29/02/2024"), true));
    EXPECT_TRUE(parseDateField(QStringLiteral("02/29/2024"), true));
}

TEST(TimePicker, KeepsTheSecondsOfAValidOldTime)
{
    // A pick gives only hour and minute. The seconds come from the old text if it is a full valid
    // time, here 30; otherwise, as with 7:45, they become 00.
    EXPECT_EQ(timeFieldAfterPick(QStringLiteral("07:45:30"), 18, 5), QStringLiteral("18:05:30"));
    EXPECT_EQ(timeFieldAfterPick(QStringLiteral("7:45"), 18, 5), QStringLiteral("18:05:00"));
    EXPECT_EQ(timeFieldAfterPick(QString(), 0, 0), QStringLiteral("00:00:00"));
    const ClockTime now {9, 10, 11};
    EXPECT_EQ(timePickerStart(QStringLiteral("07:45:30"), now), (ClockTime {7, 45, 30}));
    // An unreadable field starts the picker at the current time, seconds included.
    EXPECT_EQ(timePickerStart(QStringLiteral("7:45"), now), now);
}

TEST(DatePicker, StartsAtTheFieldDateOrTodayAndWritesTheUserOrder)
{
    const year_month_day today {year {2026}, month {11}, day {15}};
    const year_month_day leapDay {year {2024}, month {2}, day {29}};
    EXPECT_EQ(datePickerStart(QStringLiteral("29/02/2024"), false, today), leapDay);
    // Read month first, 29 would be the month, so the picker falls back to today.
    EXPECT_EQ(datePickerStart(QStringLiteral("29/02/2024"), true, today), today);
    EXPECT_EQ(dateFieldText(leapDay, true), QStringLiteral("02/29/2024"));
    // Years are padded to four digits, as the field check demands.
    EXPECT_EQ(dateFieldText(year_month_day {year {19}, month {1}, day {5}}, false), QStringLiteral("05/01/0019"));
}

TEST(DateShift, CarriesOverMonthAndYearEndsAndStaysInYears1To9999)
{
    struct Case {
        year_month_day from;
        int days;
        std::optional<year_month_day> to;
    };
    const auto ymd = [](int y, unsigned m, unsigned d) { return year_month_day {year {y}, month {m}, day {d}}; };
    // Days before 15 October 1582 count by the Julian calendar, so 1500 has a 29 February although
    // the Gregorian rule denies it. The chrono type serves here as a plain carrier of year, month
    // and day. A step out of the years 1 to 9999 gives no date.
    const Case cases[] = {
        {ymd(2024, 3, 1), -1, ymd(2024, 2, 29)},
        {ymd(2024, 12, 31), 1, ymd(2025, 1, 1)},
        {ymd(2023, 2, 28), 1, ymd(2023, 3, 1)},
        {ymd(1582, 10, 4), 1, ymd(1582, 10, 15)}, // the calendar reform
        {ymd(1500, 2, 28), 1, ymd(1500, 2, 29)}, // a Julian leap year
        {ymd(1, 1, 1), -1, std::nullopt},
        {ymd(9999, 12, 31), 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from.year()));
        EXPECT_EQ(shiftedCivilDate(c.from, c.days), c.to);
    }
}

TEST(StoredDate, ShownInTheUsersOrder)
{
    // Stored dates are day first whatever the user's order: 03/02 is 3 February, shown month first
    // as 02/03.
    EXPECT_EQ(storedDateToDisplayDate(QStringLiteral("03/02/2026"), true), QStringLiteral("02/03/2026"));
    EXPECT_EQ(storedDateToDisplayDate(QStringLiteral("03/02/2026"), false), QStringLiteral("03/02/2026"));
    EXPECT_FALSE(storedDateToDisplayDate(QStringLiteral("3/2/2026"), false).has_value());
    EXPECT_FALSE(storedDateToDisplayDate(QStringLiteral("13/13/2026"), true).has_value());
}

TEST(NowAtDefaultCity, ReadsTheClockOfTheZoneElseTheComputers)
{
    // Kolkata is 5 h 30 min ahead of UTC, so 20:00 reads 01:30 on the next day, which tests the
    // date carry too.
    const Moment now = momentOfUtc(2024, 1, 1, 20, 0, 0);
    EXPECT_EQ(nowAtDefaultCity(QStringLiteral("Asia/Kolkata"), now),
        (LocalDateTime {year_month_day {year {2024}, month {1}, day {2}}, 1, 30, 0, 0}));
    // Qt converts the same instant, so the check holds in whatever zone the computer is set to.
    const QDateTime local = toQDateTime(now).toLocalTime();
    const LocalDateTime computer = nowAtDefaultCity(std::nullopt, now);
    EXPECT_EQ(static_cast<unsigned>(computer.date.day()), static_cast<unsigned>(local.date().day()));
    EXPECT_EQ(computer.hour, local.time().hour());
    EXPECT_EQ(computer.minute, local.time().minute());
}

TEST(CalculatorPickers, SiderealDatePickResetsTheTimeOfDay)
{
    // Seconds and microseconds are nonzero, so a time pick that failed to clear them would show.
    const LocalDateTime current {year_month_day {year {2025}, month {6}, day {1}}, 14, 30, 45, 120};
    const year_month_day picked {year {2030}, month {1}, day {2}};
    EXPECT_EQ(siderealTimeAfterDatePick(picked), (LocalDateTime {picked, 0, 0, 0, 0}));
    EXPECT_EQ(siderealTimeAfterTimePick(current, 6, 7), (LocalDateTime {current.date, 6, 7, 0, 0}));
    EXPECT_EQ(siderealTimePickerRange().first, (year_month_day {year {1900}, month {1}, day {1}}));
    EXPECT_EQ(eclipsePickerRange().first, (year_month_day {year {-9999}, month {1}, day {1}}));
}

} // namespace
} // namespace kelvora
