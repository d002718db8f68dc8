/*
 * Checks how an angle becomes degrees, minutes and seconds, and that the sign shown with it agrees
 * with the text. Rounding at the smallest shown unit carries upward into minutes, degrees and even
 * the next sign, so the sign index has to follow the rounded value. Coordinates take a further
 * step that turns a minus into a compass letter.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "astro/angle_format.h"
#include "common/errors.h"
#include "settings/translation_service.h"

namespace kelvora {
namespace {

TEST(FormatAngleDms, SignRelativeAndAbsoluteForms)
{
    struct Case {
        double angle;
        bool absolute;
        bool fraction;
        // Minimum width of the degrees; when empty, it is two digits within a sign and three for
        // absolute angles.
        std::optional<int> digits;
        const char* text;
    };
    // Within a sign, 45.5 is 15.5° into the second one and prints as 15°30'. In absolute form the
    // minus stands before the padding, as in -012.
    const Case cases[] = {
        {0.0, false, false, {}, "00°00'00\""}, {0.0, true, false, {}, "000°00'00\""},
        {45.5, false, false, {}, "15°30'00\""}, {-12.5, true, false, {}, "-012°30'00\""},
        {-0.0, false, false, {}, "00°00'00\""},
        {29.99999, false, false, {}, "00°00'00\""}, // carries into the next sign
        {359.99999, true, false, {}, "360°00'00\""}, // absolute degrees never wrap
        {10.123456, false, true, {}, "10°07'24.442\""}, {123.4567, true, false, {}, "123°27'24\""},
        {123.4567, true, false, 1, "123°27'24\""}, // padding never cuts digits
        {29.0 + 59.0 / 60.0 + 59.4 / 3600.0, false, false, {}, "29°59'59\""},
        {29.0 + 59.0 / 60.0 + 59.6 / 3600.0, false, false, {}, "00°00'00\""},
        {1.0 - 0.0004 / 3600.0, true, true, 2, "01°00'00.000\""}, // 999.6 ms carries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(formatAngleDms(c.angle, c.absolute, c.fraction, c.digits), QString::fromUtf8(c.text));
    }
}

TEST(FormatAngleDms, ShownSignFollowsTheRoundedText)
{
    // In whole seconds 29.99999° rounds up to 30°, which is already the second sign.
    EXPECT_EQ(shownSignIndex(29.99999, false), 1);
    EXPECT_EQ(shownSignIndex(29.99999, true), 0); // 29°59'59.964" stays in Aries
    EXPECT_EQ(shownSignIndex(29.0 + 59.0 / 60.0 + 59.4 / 3600.0, false), 0);
    EXPECT_EQ(shownSignIndex(29.0 + 59.0 / 60.0 + 59.6 / 3600.0, false), 1);
    // This rounds to 360° and must wrap to sign 0, as there is no sign 12.
    EXPECT_EQ(shownSignIndex(359.99999, false), 0);
    EXPECT_EQ(shownSignIndex(45.5, false), 1);
    // -15° is the same as 345°, which lies in the last sign.
    EXPECT_EQ(shownSignIndex(-15.0, false), 11);
}

TEST(FormatAngleDms, FractionFollowsTheMillisecondsFlag)
{
    // 0.123456° is 444.4416 seconds, that is 7 minutes and 24.4416 seconds, rounded to 24.442.
    EXPECT_EQ(formatAngleDms(10.123456, false, true), QString::fromUtf8("10°07'24.442\""));
    EXPECT_EQ(formatAngleDms(10.123456, false, false), QString::fromUtf8("10°07'24\""));
}

TEST(FormatAngleDms, NonFiniteAngleFails)
{
    // NaN and infinity have no degrees to split off, so they are refused.
    EXPECT_THROW(formatAngleDms(std::nan(""), false, false), ArgumentError);
    EXPECT_THROW(formatAngleDms(std::numeric_limits<double>::infinity(), true, false), ArgumentError);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(CoordinateDirection, DegreesMinutesSecondsThousandthsAndTheLetter)
{
    const TranslationService& texts = translationService();
    // Negative zero counts as zero and gets the letter N. Latitudes have two degree digits,
    // longitudes three.
    EXPECT_EQ(formatLatitudeDirection(-0.0, texts), QStringLiteral("00°00'00.000\" N"));
    EXPECT_EQ(formatLatitudeDirection(12.5, texts), QStringLiteral("12°30'00.000\" N"));
    EXPECT_EQ(formatLatitudeDirection(-33.8688, texts), QStringLiteral("33°52'07.680\" S"));
    EXPECT_EQ(formatLongitudeDirection(80.2707, true, texts), QStringLiteral("080°16'14.520\" E"));
    EXPECT_EQ(formatLongitudeDirection(-0.1276, true, texts), QStringLiteral("000°07'39.360\" W"));
    // The flag says whether positive longitudes lie east; with false the letters swap while the
    // digits stay the same.
    EXPECT_EQ(formatLongitudeDirection(77.5, false, texts), QStringLiteral("077°30'00.000\" W"));
    EXPECT_EQ(formatLongitudeDirection(-77.5, false, texts), QStringLiteral("077°30'00.000\" E"));
    // 0.0000001° is 0.36 thousandths of a second: rounds to nothing.
    EXPECT_EQ(formatLatitudeDirection(45.0000001, texts), QStringLiteral("45°00'00.000\" N"));
}

} // namespace
} // namespace kelvora
