/*
 * Tests how a longitude is reduced to one turn, divided into star, sub and deeper lords by
 * kpLordChain, and cached by LordChainCache. The chain comes with the span of its deepest
 * division, so the tests check lords and boundaries together, mostly at positions where rounding
 * decides the result. The cache tests change a longitude between requests and expect the list to
 * follow it, or to stay as it was when the computation fails.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "astro/kp_lord_chain.h"
#include "common/errors.h"

namespace kelvora {
namespace {

// The numbers do not give the order of the divisions: within Ketu's star the sub lords run Ke, Ve,
// Su, Mo, Ma, Ra, Ju, Sa, Me.
constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8;

TEST(NormalizeDegrees, ReducesIntoOneTurn)
{
    EXPECT_EQ(normalizeDegrees(-10.0), 350.0);
    EXPECT_EQ(normalizeDegrees(720.0), 0.0);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of the zero needs its own check.
    EXPECT_FALSE(std::signbit(normalizeDegrees(-360.0)));
    EXPECT_EQ(normalizeDegrees(-1e-20), 360.0); // the addition rounds up
    EXPECT_TRUE(std::isnan(normalizeDegrees(std::numeric_limits<double>::infinity())));
}

TEST(KpLordChain, BoundaryCasesOfFiveLevels)
{
    // -10 becomes 350, exactly on a boundary. Venus's sub starts at 349.3333 and is 2.2222 wide;
    // Venus, Sun and Moon take 36 of its 120 parts, 0.6667, so Mars starts at 350. Each division
    // opens with its own lord, hence Mars on the deeper levels too.
    const LordChain west = kpLordChain(5, -10.0);
    EXPECT_EQ(west.lords, (std::vector<int> {Me, Ve, Ma, Ma, Ma}));
    EXPECT_EQ(west.span.start, 350.0);

    // Ketu takes 7 of 120 parts on each of the four levels below the star, which leaves about
    // 0.000154 degrees.
    const double ketuEnd = 13.333333333333334 * std::pow(7.0 / 120.0, 4);
    for (const double ketuStart : {0.0, 360.0}) {
        SCOPED_TRACE(ketuStart);
        const LordChain chain = kpLordChain(5, ketuStart);
        EXPECT_EQ(chain.lords, (std::vector<int> {Ke, Ke, Ke, Ke, Ke}));
        EXPECT_EQ(chain.span.start, 0.0);
        EXPECT_DOUBLE_EQ(chain.span.end, ketuEnd);
    }

    // This longitude is reduced to 360.0 and not to 0, so it gets the lords of 0 but a span that
    // starts at 360.
    const LordChain tinyNegative = kpLordChain(5, -1e-20);
    EXPECT_EQ(tinyNegative.lords, (std::vector<int> {Ke, Ke, Ke, Ke, Ke}));
    EXPECT_EQ(tinyNegative.span.start, 360.0);
    EXPECT_NEAR(tinyNegative.span.end, 360.0 + ketuEnd, 1e-12);

    const LordChain bharani = kpLordChain(5, 13.333333333333334);
    EXPECT_EQ(bharani.lords, (std::vector<int> {Ve, Ve, Ve, Ve, Ve}));
    EXPECT_EQ(bharani.span.start, 13.333333333333334);

    const LordChain justBelow = kpLordChain(2, 13.333333333333332);
    EXPECT_EQ(justBelow.lords, (std::vector<int> {Ke, Me}));
}

TEST(KpLordChain, SpanIsClippedToTheSignOnly)
{
    const LordChain endOfAries = kpLordChain(1, 29.0);
    EXPECT_EQ(endOfAries.lords, std::vector<int> {Su});
    EXPECT_EQ(endOfAries.span, (DegreeSpan {26.666666666666668, 30.0}));

    // The Sun's star runs from 26.6667 to 40: seen from Aries it loses its end, seen from Taurus
    // its start.
    const LordChain startOfTaurus = kpLordChain(1, 31.0);
    EXPECT_EQ(startOfTaurus.lords, std::vector<int> {Su});
    EXPECT_EQ(startOfTaurus.span, (DegreeSpan {30.0, 40.0}));

    // Zero and one level both give the star lord with the clipped nakshatra.
    for (const int levels : {0, 1}) {
        const LordChain chain = kpLordChain(levels, 29.0);
        EXPECT_EQ(chain.lords, std::vector<int> {Su});
        EXPECT_EQ(chain.span, endOfAries.span);
    }
}

TEST(KpLordChain, SubLordUsesTheComputedBoundary)
{
    // 7/9 as a double lies just below the computed end of Ketu's sub, 0.7777777777777779.
    EXPECT_EQ(kpLordChain(2, 0.7777777777777778).lords[1], Ke);
    EXPECT_EQ(kpLordChain(2, 0.7777777777777779).lords[1], Ve);
}

TEST(KpLordChain, SubLordsFollowTheClassicalTable)
{
    // Sub divisions of Ashwini (0°–13°20') and Bharani (13°20'–26°40') of the KP sub-lord table.
    struct Case {
        double longitude;
        int star;
        int sub;
    };
    // At 2.0, Ketu's sub has ended at 0.7778 and Venus's runs to 3.0. At 100.0, 6.6667 into
    // Saturn's star, Saturn, Mercury and Ketu end at 4.7778 and Venus runs to 7.0.
    const Case cases[] = {
        {0.5, Ke, Ke},
        {2.0, Ke, Ve},
        {3.5, Ke, Su},
        {4.0, Ke, Mo},
        {5.0, Ke, Ma},
        {6.0, Ke, Ra},
        {8.0, Ke, Ju},
        {10.0, Ke, Sa},
        {12.0, Ke, Me},
        {14.0, Ve, Ve},
        {16.0, Ve, Su},
        {26.5, Ve, Ke},
        {27.0, Su, Su},
        {100.0, Sa, Ve},
        {359.9, Me, Sa},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const LordChain chain = kpLordChain(2, c.longitude);
        EXPECT_EQ(chain.lords, (std::vector<int> {c.star, c.sub}));
    }
}

TEST(KpLordChain, DeeperLevelsRefineTheShallowerOnes)
{
    std::mt19937_64 random(20240101);
    std::uniform_real_distribution<double> anywhere(0.0, 360.0);
    for (int i = 0; i < 2000; ++i) {
        const double x = anywhere(random);
        const LordChain nine = kpLordChain(9, x);
        // std::equal below reads as many lords from nine as five holds, so the length must be
        // certain first.
        ASSERT_EQ(nine.lords.size(), 9U);
        EXPECT_LE(nine.span.start, x);
        EXPECT_LE(x, nine.span.end);
        const LordChain five = kpLordChain(5, x);
        EXPECT_TRUE(std::equal(five.lords.begin(), five.lords.end(), nine.lords.begin())) << x;
        EXPECT_LE(five.span.start, nine.span.start);
        EXPECT_GE(five.span.end, nine.span.end);
        EXPECT_EQ(fiveLevelLordChain(x), five.lords);
    }
}

TEST(KpLordChain, NonFiniteLongitudeFails)
{
    // normalizeDegrees returns NaN for an infinity without failing, so the error has to come from
    // the chain itself.
    for (const double bad :
        {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(kpLordChain(5, bad), ArgumentError);
    }
}

struct Point {
    double longitude = 0.0;
    LordChainCache lordChain;
};

struct Cusp {
    double kpCusp = 0.0;
    LordChainCache lordChain;
};

TEST(LordChainCache, UnchangedLongitudeReturnsTheCachedList)
{
    Point point {-10.0, {}};
    EXPECT_FALSE(point.lordChain.chainKey());
    EXPECT_FALSE(point.lordChain.cachedChain());

    const std::vector<int>& first = pointLordChain(point);
    const std::vector<int>& second = pointLordChain(point);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, (std::vector<int> {Me, Ve, Ma, Ma, Ma}));
    // The key is the longitude as given, not the reduced 350, so a request can compare it directly
    // with the point's value.
    EXPECT_EQ(point.lordChain.chainKey(), -10.0);
    EXPECT_EQ(pointStarLord(point), Me);
    EXPECT_EQ(pointSubLord(point), Ve);

    point.longitude = 29.0;
    EXPECT_EQ(pointStarLord(point), Su);
    EXPECT_EQ(point.lordChain.chainKey(), 29.0);
    point.longitude = -10.0;
    EXPECT_EQ(pointLordChain(point), first);
    EXPECT_EQ(point.lordChain.chainKey(), -10.0);
}

TEST(LordChainCache, FailedComputationLeavesTheCacheAsItWas)
{
    Cusp cusp {100.0, {}};
    // A copy, not a reference into the cache, so it still holds the old list if a failed request
    // were to change the cached one.
    const std::vector<int> before = positionLordChain(cusp);
    for (const double bad :
        {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        cusp.kpCusp = bad;
        EXPECT_THROW(positionLordChain(cusp), ArgumentError);
        EXPECT_EQ(cusp.lordChain.chainKey(), 100.0);
        EXPECT_EQ(cusp.lordChain.cachedChain(), before);
    }
    cusp.kpCusp = 100.0;
    EXPECT_EQ(positionStarLord(cusp), Sa);
    EXPECT_EQ(positionSubLord(cusp), Ve);
    EXPECT_EQ(cuspLordChain(cusp), before);
}

} // namespace
} // namespace kelvora
