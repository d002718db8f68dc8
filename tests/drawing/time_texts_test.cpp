/*
 * Checks two text conversions: decimal hours written as a signed clock time, and degrees, minutes
 * and seconds read back as signed decimal degrees. The cases sit where rounding carries, where the
 * sign is easily lost, and where the text is not a valid angle.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/time_texts.h"

namespace kelvora {
namespace {

TEST(FormatHoursHms, RoundsAndCarries)
{
    struct Case {
        double hours;
        bool millis;
        const char* text;
    };
    // Hours are not wrapped at 24, and negative zero prints without a sign. 0.9999999 hours is
    // 3599.99964 seconds, hence the full hour.
    const Case cases[] = {
        {13.333333333333334, false, "13:20:00"}, {-0.5, false, "-00:30:00"}, {-0.0, false, "00:00:00"},
        {0.9999999, false, "01:00:00"}, // seconds round up to 60 and carry twice
        {1.5, true, "01:30:00.000"}, {25.25, false, "25:15:00"},
        {10.0 + 7.0 / 60.0 + 24.442 / 3600.0, true, "10:07:24.442"},
        {-2.0 - 59.9996 / 3600.0, true, "-02:01:00.000"}, // 999.6 ms carries into the seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(formatHoursHms(c.hours, c.millis), QString::fromUtf8(c.text));
    }
}

TEST(ParseDmsText, SignedDecimalDegrees)
{
    // Text around the angle is ignored: 12 + 30 / 60 + 36 / 3600 = 12.51. South and west make the
    // result negative.
    EXPECT_DOUBLE_EQ(parseDmsText(QStringLiteral("Lat 12°30'36\"N")), 12.51);
    EXPECT_DOUBLE_EQ(parseDmsText(QStringLiteral("77°12'0.5\" W, more")), -(77.0 + 12.0 / 60.0 + 0.5 / 3600.0));
    EXPECT_DOUBLE_EQ(parseDmsText(QStringLiteral("33°52'12S")), -(33.0 + 52.0 / 60.0 + 12.0 / 3600.0));
    EXPECT_DOUBLE_EQ(parseDmsText(QStringLiteral("0°0'0E")), 0.0);
}

TEST(ParseDmsText, TextWithoutDirectionFails)
{
    try {
        parseDmsText(QStringLiteral("12°30'36\""));
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid DMS format: 12°30'36\""));
    }
    EXPECT_THROW(parseDmsText(QString()), ArgumentError);
}

} // namespace
} // namespace kelvora
