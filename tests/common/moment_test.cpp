/*
 * Checks the conversions of a moment in UTC to and from Julian days, local clock time and ISO
 * text. Dates before 1970, negative years and offsets that cross midnight are included, because
 * there the counts turn negative or the date changes.
 */
#include <gtest/gtest.h>

#include "common/iso_utc_text.h"
#include "common/moment.h"

using namespace kelvora;
using namespace std::chrono;

TEST(Moment, JulianDayRoundTrip)
{
    // J2000.0 is 2000-01-01 12:00 TT; in UT the Julian day 2451545.0 is 2000-01-01 12:00 UT.
    const Moment noon = momentOfUtc(2000, 1, 1, 12);
    EXPECT_DOUBLE_EQ(julianDayOfMoment(noon), 2451545.0);
    EXPECT_EQ(momentOfJulianDay(2451545.0), noon);
    EXPECT_DOUBLE_EQ(julianDayOfMoment(momentFromMicroseconds(0)), kUnixEpochJulianDay);

    // Before the epoch, and with a fraction of a second: a Julian day near 2.4 million holds the
    // time of day to about 40 microseconds.
    const Moment old = momentOfUtc(1900, 3, 1, 6, 30, 15, 250000);
    // Doubles of this size lie 2^-31 day apart, about 40.2 microseconds, so an exact match can't
    // be asked for and 41 allows one such step.
    EXPECT_LE(std::abs((momentOfJulianDay(julianDayOfMoment(old)) - old).count()), 41);
}

TEST(Moment, LocalDateTimeWithFixedOffset)
{
    // 01/01/2000 00:10:00 at +05:30 is 1999-12-31 18:40:00 UTC.
    const LocalDateTime local {year(2000) / 1 / 1, 0, 10, 0, 0};
    const Moment utc = momentOfLocal(local, 330);
    EXPECT_EQ(utc, momentOfUtc(1999, 12, 31, 18, 40));
    EXPECT_EQ(localDateTime(utc, 330), local);

    // The offset is in minutes: -210 is 3 h 30 min behind UTC, so 02:00 on 1 March becomes 22:30
    // on 29 February of the leap year.
    const LocalDateTime west = localDateTime(momentOfUtc(2024, 3, 1, 2, 0, 0, 17), -210);
    EXPECT_EQ(west.date, year(2024) / 2 / 29);
    EXPECT_EQ(west.hour, 22);
    EXPECT_EQ(west.minute, 30);
    EXPECT_EQ(west.microsecond, 17);
}

TEST(Moment, IsoText)
{
    // The fraction is left out when zero and otherwise has six digits. Years are filled to four
    // digits after any minus sign, and longer ones are not cut.
    const struct {
        Moment moment;
        const char* text;
    } cases[] = {
        {momentOfUtc(2024, 3, 21, 6, 5, 4), "2024-03-21T06:05:04Z"},
        {momentOfUtc(1899, 12, 31, 23, 59, 59, 123), "1899-12-31T23:59:59.000123Z"},
        {momentOfUtc(2024, 12, 31, 0, 0, 0, 999999), "2024-12-31T00:00:00.999999Z"},
        {momentOfUtc(7, 1, 2, 3, 4, 5), "0007-01-02T03:04:05Z"},
        {momentOfUtc(-43, 3, 15, 12), "-0043-03-15T12:00:00Z"},
        {momentOfUtc(12345, 6, 7, 8, 9, 10, 11), "12345-06-07T08:09:10.000011Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isoUtcText(c.moment), QString::fromLatin1(c.text));
        EXPECT_EQ(isoUtcUtf8(c.moment), c.text);
    }
}
