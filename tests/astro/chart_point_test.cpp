#include <gtest/gtest.h>

#include "astro/chart_point.h"
#include "astro/kp_lord_chain.h"

using namespace kelvora;

TEST(ChartPoint, TheLordChainIsCachedForTheLongitudeItWasComputedFor)
{
    ChartPoint point;
    point.index = 1;
    point.longitude = 45.0;
    EXPECT_FALSE(point.lordChain.chainKey());
    EXPECT_FALSE(point.lordChain.cachedChain());

    EXPECT_EQ(pointLordChain(point), fiveLevelLordChain(45.0));
    EXPECT_EQ(point.lordChain.chainKey(), 45.0);

    // A changed longitude yields the chain of the new one at the next request and caches it.
    point.longitude = 200.0;
    EXPECT_EQ(pointLordChain(point), fiveLevelLordChain(200.0));
    EXPECT_EQ(point.lordChain.chainKey(), 200.0);
    EXPECT_EQ(pointStarLord(point), fiveLevelLordChain(200.0)[0]);
    EXPECT_EQ(pointSubLord(point), fiveLevelLordChain(200.0)[1]);
}
