#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dasa/vimshottari_progression.h"

using namespace kelvora;

namespace {

constexpr double kSpan = 40.0 / 3.0;

// Birth on 1 January 2000; the target `years` later on the same day and month.
double forward(double longitude, double years)
{
    return vimshottariProgressedLongitude(1, 1, 2000, 1, 1, 2000 + years, longitude);
}

double backward(double longitude, double years)
{
    return vimshottariProgressedLongitudeBackward(1, 1, 2000, 1, 1, 2000 + years, longitude);
}

} // namespace

TEST(VimshottariProgression, ForwardWalkAtTheLordsPace)
{
    struct Case {
        double longitude;
        double years;
        double expected;
    };
    const Case cases[] = {
        {0.0, 7.0, kSpan}, // through Ashwini (Ketu, 7 years)
        {120.0, 7.0, 120.0 + kSpan}, // Magha, also Ketu's
        {kSpan, 20.0, 2.0 * kSpan}, // Bharani takes Venus's 20 years
        {kSpan, 10.0, 1.5 * kSpan}, // half way through it
        {0.0, 120.0, 120.0}, // one whole cycle of nine
        {0.0, 127.0, 120.0 + kSpan}, // and on into the next
        {350.0, 0.0, 350.0}, // the birth date itself
        {0.0, 30.0, 2.0 * kSpan + 3.0 / 6.0 * kSpan}, // Ketu 7 + Venus 20, then 3 of the Sun's 6
        {0.0, -3.5, 360.0 - 3.5 / 7.0 * kSpan}, // before birth: back at Ketu's pace, then wrapped
        {355.0, 17.0, kSpan + 3.625 / 20.0 * kSpan}, // 6.375 years to 360°, Ketu 7, 3.625 of Venus
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.longitude << "° after " << c.years);
        EXPECT_NEAR(forward(c.longitude, c.years), c.expected, 1e-9);
    }
}

TEST(VimshottariProgression, BackwardWalkGoesOnPastOneCycle)
{
    struct Case {
        double longitude;
        double years;
        double expected;
    };
    // A node at 0° is leaving Ashwini backward: Revati (Mercury, 17 years) comes next.
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {200.0, 0.0, 200.0},
        {0.0, 17.0, 360.0 - kSpan},
        {0.0, 8.5, 360.0 - 0.5 * kSpan},
        {0.0, 113.0, 240.0 + kSpan}, // eight nakshatras back, to the top of Mula
        {0.0, 120.0, 240.0}, // and through Mula (Ketu): one cycle of 120°
        // 130 years: the cycle of 120 brings it to 240°, then 10 of Jyeshtha's 17 years.
        {0.0, 130.0, 240.0 - 10.0 / 17.0 * kSpan},
        {0.0, 250.0, 120.0 - 10.0 / 17.0 * kSpan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.longitude << "° after " << c.years);
        const double progressed = backward(c.longitude, c.years);
        EXPECT_NEAR(progressed, c.expected, 1e-9);
        EXPECT_GE(progressed, 0.0);
        EXPECT_LT(progressed, 360.0);
    }
}

TEST(VimshottariProgression, NonFiniteArgumentsGiveNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(vimshottariProgressedLongitude(1, 1, 2000, 1, 1, inf, 10.0)));
    EXPECT_TRUE(std::isnan(vimshottariProgressedLongitude(1, 1, 2000, 1, 1, 2010, nan)));
    EXPECT_TRUE(std::isnan(vimshottariProgressedLongitudeBackward(1, 1, 2000, nan, 1, 2010, 10.0)));
    EXPECT_TRUE(std::isnan(vimshottariProgressedLongitudeBackward(1, 1, 2000, 1, 1, 2010, -inf)));
}
