#include <chrono>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"

using namespace kelvora;

// The tools show clock times cut, never a second ahead: the hours of a Julian day are cut part by
// part, where `julianDayToMoment` rounds them to the microsecond.
TEST(ClockTimeConversion, TheToolsFormsCutEveryPart)
{
    // Early days keep a Julian day to some 1e-11 s, so the 0.4 µs before the second shows.
    const double day = 100.5; // noon of 26 April 4713 BC, Julian calendar
    const double justBefore = day + 0.9999996 / 86400.0;
    const Moment start = julianDayToMoment(Calendar::julian, day);
    EXPECT_EQ(julianDayToMoment(Calendar::julian, justBefore) - start, Microseconds(1'000'000));
    EXPECT_EQ(julianDayToUtcDateTime(Calendar::julian, justBefore) - start, Microseconds(999'999));
    EXPECT_EQ(julianDayToUtcDateTime(Calendar::julian, day), start);

    // Before 1972 the library takes UT as UTC: the same cut instant.
    const double beforeMidnight = julianDayOfDate(1960, 3, 29, 23 + 59 / 60.0 + 59.9 / 3600);
    const LocalDateTime utc = localDateTime(utcDateTimeFromJulianDay(beforeMidnight), 0);
    EXPECT_EQ(utc.date, std::chrono::year(1960) / 3 / 29);
    EXPECT_EQ(utc.hour * 3600 + utc.minute * 60 + utc.second, 86399);
    EXPECT_LT(std::abs(utc.microsecond - 900000), 50);
    // From 1972 on UTC keeps the leap seconds, some tenths of a second from the library's UT.
    const double later = julianDayOfDate(2025, 3, 29, 12);
    EXPECT_LE(
        std::chrono::abs(utcDateTimeFromJulianDay(later) - momentOfUtc(2025, 3, 29, 12)), std::chrono::seconds(1));
}
