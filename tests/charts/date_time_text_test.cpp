/*
 * Checks how partly typed times and dates are completed to full text, and how a clock reading is
 * parsed by a pattern. Completion is lenient about missing parts but refuses impossible values,
 * while the time-of-day check accepts only the full two-digit form. Dates are completed from a
 * given day instead of the clock, which keeps the expected texts fixed.
 */
#include <gtest/gtest.h>

#include "charts/date_time_text.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// A month of 30 days, so a lone 31 has no valid date to complete to.
constexpr year_month_day kNovember15 {year {2026}, month {11}, day {15}};

TEST(TimeCompletion, TypedTimesBecomeCanonicalOrNothing)
{
    // Missing or empty minutes and seconds count as zero, so 9::7 is seven seconds past nine, but
    // the hour must be typed. A null expected text means the input is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"9", "09:00:00"},
        {"9:5", "09:05:00"},
        {"9::7", "09:00:07"},
        {"23:59:59", "23:59:59"},
        {"00", "00:00:00"},
        {"24", nullptr},
        {"7:60", nullptr},
        {":30", nullptr},
        {"", nullptr},
        {"1:2:3:4", nullptr},
        {"123", nullptr},
        {"9a", nullptr},
        {"+9", nullptr},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        const auto result = splitTimeText(QString::fromUtf8(typed));
        if (expected == nullptr) {
            // The unexpected text is printed on failure; the fallback keeps the message valid when
            // there is none.
            EXPECT_FALSE(result.has_value()) << result.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->toStdString(), expected);
        }
    }
}

TEST(TimeCompletion, TimeCheckNeedsTwoDigitFields)
{
    // The completed form of this time, 09:05:00, would pass; the typed one lacks a digit.
    EXPECT_FALSE(parseTimeOfDayText(QStringLiteral("9:05:00")));
    EXPECT_FALSE(parseTimeOfDayText(QStringLiteral("24:00:00")));
    EXPECT_FALSE(parseTimeOfDayText(QStringLiteral("23:59:59\n")));
    EXPECT_TRUE(parseTimeOfDayText(QStringLiteral("00:00:00")));
    EXPECT_TRUE(parseTimeOfDayText(QStringLiteral("23:59:59")));
}

struct DateCase {
    const char* typed;
    bool monthFirst;
    // Each row has its own day because some results depend on it: typing month 2 on 31 January
    // must shorten the filled-in day to 28.
    year_month_day today;
    const char* expected; // nullptr: rejected
};

TEST(DateCompletion, PartialDatesCompleteFromToday)
{
    // A day that was typed is refused if the month lacks it, while one filled in from today is
    // clamped. A lone 1 as the day becomes 10, but as a month followed by a year it becomes 01. A
    // short year completes to the current one only if it is its beginning: 202 gives 2026, 19
    // stays year 19.
    const DateCase cases[] = {
        {"5", false, kNovember15, "05/11/2026"},
        {"1", false, kNovember15, "10/11/2026"}, // a lone 1 is the tenth
        {"3", false, kNovember15, "30/11/2026"},
        {"31", false, kNovember15, nullptr}, // November has 30 days
        {"5/2", false, kNovember15, "05/02/2026"},
        {"29/2/2025", false, kNovember15, nullptr},
        {"29/2/2024", false, kNovember15, "29/02/2024"},
        {"1/1/19", false, kNovember15, "10/01/0019"}, // 19 is not a prefix of 2026
        {"1/1/202", false, kNovember15, "10/01/2026"},
        {"1/1/0", false, kNovember15, nullptr},
        {"1", true, kNovember15, "11/15/2026"}, // rotated to today's month
        {"0", true, kNovember15, "01/15/2026"},
        {"12/5", true, kNovember15, "12/05/2026"},
        {"2", true, year_month_day {year {2026}, month {1}, day {31}}, "02/28/2026"}, // clamped day
        {"07/03/2025", false, kNovember15, "07/03/2025"},
        {"07/03/2025", true, year_month_day {year {1999}, month {1}, day {1}}, "07/03/2025"},
        {"1/2/3/4", false, kNovember15, nullptr},
        {"a/1", false, kNovember15, nullptr},
        {"123/1", false, kNovember15, nullptr},
        {"1/123", false, kNovember15, nullptr},
        {"1/1/12345", false, kNovember15, nullptr},
        {"", false, kNovember15, nullptr},
        {"13/5", true, kNovember15, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.monthFirst ? " month first" : " day first"));
        // The third argument stands in for today, so a row with a complete date must give the same
        // text whatever it is.
        const auto result = parseDateText(QString::fromUtf8(c.typed), c.monthFirst, c.today);
        if (c.expected == nullptr) {
            EXPECT_FALSE(result.has_value()) << result.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->toStdString(), c.expected);
        }
    }
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(ParseLocalDateTime, ReadsTheClockReadingOfAPatternAndRefusesWhatDoesNotFit)
{
    const QString pattern = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    const auto read = parseLocalDateTime(pattern, QStringLiteral("15/07/1985 16:00:15"));
    // Stops here on a refusal, since the next check dereferences the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (LocalDateTime {std::chrono::year {1985} / 7 / 15, 16, 0, 15, 0}));
    // A clock time that a daylight-saving change skips on this computer still reads.
    EXPECT_TRUE(parseLocalDateTime(pattern, QStringLiteral("31/03/2024 02:30:00")));
    EXPECT_FALSE(parseLocalDateTime(pattern, QStringLiteral("31/02/2024 10:00:00")));
    // The text must fill the whole pattern: a date alone is refused here but read by the date-only
    // pattern below.
    EXPECT_FALSE(parseLocalDateTime(pattern, QStringLiteral("15/07/1985")));
    EXPECT_TRUE(parseLocalDateTime(QStringLiteral("dd/MM/yyyy"), QStringLiteral("15/07/1985")));
}

} // namespace
} // namespace kelvora
