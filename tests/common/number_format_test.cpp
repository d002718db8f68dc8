/*
 * Checks the remainder that is never negative and the number texts with fixed decimals or leading
 * zeros. The cases sit where floating-point rounding or the sign of zero could give a wrong
 * result.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/math_util.h"
#include "common/number_format.h"

using namespace kelvora;

TEST(PosMod, ResultLiesInZeroToModulus)
{
    EXPECT_EQ(posMod(-1, 12), 11);
    EXPECT_EQ(posMod(13, 12), 1);
    EXPECT_EQ(posMod(-12, 12), 0);
    EXPECT_EQ(posMod(-25LL, 12LL), 11LL);
    EXPECT_DOUBLE_EQ(posMod(-0.5, 360.0), 359.5);
    EXPECT_DOUBLE_EQ(posMod(725.0, 360.0), 5.0);
    // A tiny negative value must not come back as the modulus itself.
    const double r = posMod(-1e-20, 360.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 360.0);
    // fmod(-360, 360) is -0.0, and that sign must not come through.
    EXPECT_FALSE(std::signbit(posMod(-360.0, 360.0)));
}

TEST(Fixed, RoundsHalfAwayFromZeroOnTheExactValue)
{
    struct Case {
        double x;
        int digits;
        const char* text;
    };
    // Rounding half to even would give 0.12 for 0.125 and 2 for 2.5. In 9.9999 the carry adds a
    // digit before the point.
    const Case cases[] = {
        {0.125, 2, "0.13"}, // exact half: away from zero
        {2.625, 2, "2.63"},
        {-0.125, 2, "-0.13"},
        {-1.005, 2, "-1.00"}, // stored as -1.00499999999999989...
        {1.005, 2, "1.00"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.0, 3, "0.000"},
        {9.995, 2, "9.99"}, // 9.99499999...
        {9.9999, 2, "10.00"},
        {123456789.0, 1, "123456789.0"},
        {1e-7, 3, "0.000"},
        {0.5, 0, "1"},
        {1.0 / 3.0, 5, "0.33333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixed(c.x, c.digits), QString::fromLatin1(c.text));
    }
}

TEST(Fixed, NonFiniteValues)
{
    EXPECT_EQ(fixed(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("NaN"));
    EXPECT_EQ(fixed(std::numeric_limits<double>::infinity(), 2), QStringLiteral("Infinity"));
    EXPECT_EQ(fixed(-std::numeric_limits<double>::infinity(), 0), QStringLiteral("-Infinity"));
}

TEST(Padded, SignBeforeZeros)
{
    EXPECT_EQ(padded(7, 2), QStringLiteral("07"));
    // The width counts digits alone, so the minus sign comes on top of the three.
    EXPECT_EQ(padded(-7, 3), QStringLiteral("-007"));
    EXPECT_EQ(padded(1234, 2), QStringLiteral("1234"));
}
