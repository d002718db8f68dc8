#include <utility>

#include <gtest/gtest.h>

#include "astro/chart_point.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"
#include "support/chart_point_fixture.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

namespace {

std::vector<HouseCusp> housesFrom(double firstCusp)
{
    std::vector<HouseCusp> houses(12);
    for (int i = 0; i < 12; ++i) {
        houses[i].index = i;
        houses[i].kpCusp = firstCusp + 30.0 * i;
    }
    return houses;
}

// A chart with bodies and houses in every set, each set told apart by its first longitude.
ChartLists fullChart()
{
    ChartLists chart;
    chart.storeBodies(PositionSetKind::natal, bodiesAt({10, 20, 30, 40, 50, 60, 70, 80, 260}));
    chart.storeBodies(PositionSetKind::transit, bodiesAt({110, 120}));
    chart.storeBodies(PositionSetKind::progression, bodiesAt({210, 220}));
    chart.storeBodies(PositionSetKind::annual, bodiesAt({310, 320}));
    chart.storeHouses(PositionSetKind::natal, housesFrom(1));
    chart.storeHouses(PositionSetKind::transit, housesFrom(2));
    chart.storeHouses(PositionSetKind::progression, housesFrom(3));
    chart.storeHouses(PositionSetKind::annual, housesFrom(4));
    chart.storeHouses(PositionSetKind::rotated, housesFrom(5));
    return chart;
}

void expectStampedBy(const ChartLists& chart)
{
    const PositionSetKind kinds[]
        = {PositionSetKind::natal, PositionSetKind::transit, PositionSetKind::progression, PositionSetKind::annual};
    for (PositionSetKind kind : kinds) {
        for (const ChartPoint& point : chart.bodies(kind)) {
            ASSERT_TRUE(point.origin);
            EXPECT_EQ(point.origin->chart, &chart);
            EXPECT_EQ(point.origin->kind, kind);
        }
    }
    for (const HouseCusp& house : chart.houses(PositionSetKind::rotated)) {
        ASSERT_TRUE(house.origin);
        EXPECT_EQ(house.origin->chart, &chart);
        EXPECT_EQ(house.origin->kind, PositionSetKind::rotated);
    }
}

} // namespace

TEST(ChartPoint, StoringAListStampsEveryRecordWithItsChartAndKind)
{
    const ChartLists chart = fullChart();
    expectStampedBy(chart);

    // A list taken out of one chart and stored into another belongs to the second one.
    ChartLists other;
    other.storeBodies(PositionSetKind::annual, chart.bodies(PositionSetKind::transit));
    for (const ChartPoint& point : other.bodies(PositionSetKind::annual)) {
        EXPECT_EQ(point.origin, (ChartPointOrigin {&other, PositionSetKind::annual}));
    }
}

TEST(ChartPoint, RecordsReadTheListsOfTheirOwnChartByKind)
{
    const ChartLists chart = fullChart();
    const ChartLists current = fullChart(); // the active document's chart, a different one

    struct Case {
        PositionSetKind kind;
        double firstBody;
        double firstCusp;
    };
    const Case cases[] = {
        {PositionSetKind::natal, 10, 1},
        {PositionSetKind::transit, 110, 2},
        {PositionSetKind::progression, 210, 3},
        {PositionSetKind::annual, 310, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const ChartPoint& point = chart.bodies(c.kind)[1];
        EXPECT_EQ(&chartBodiesOf(point, &current), &chart.bodies(c.kind));
        EXPECT_EQ(chartBodiesOf(point, &current)[0].longitude, c.firstBody);
        EXPECT_EQ(&chartHousesOf(point, &current), &chart.houses(c.kind));
        EXPECT_EQ(chartHousesOf(point, &current)[0].kpCusp, c.firstCusp);
    }

    // A rotated house reads the natal bodies and the rotated houses.
    const HouseCusp& rotated = chart.houses(PositionSetKind::rotated)[3];
    EXPECT_EQ(&chartBodiesOf(rotated), &chart.bodies(PositionSetKind::natal));
    EXPECT_EQ(&chartHousesOf(rotated), &chart.houses(PositionSetKind::rotated));
    const HouseCusp& transitHouse = chart.houses(PositionSetKind::transit)[0];
    EXPECT_EQ(&chartBodiesOf(transitHouse), &chart.bodies(PositionSetKind::transit));
}

TEST(ChartPoint, AnUnstampedRecordReadsTheNatalListsOfTheCurrentChart)
{
    const ChartLists current = fullChart();
    ChartPoint marker;
    marker.index = 3;
    marker.longitude = 130.0;
    marker.label = QStringLiteral("P3");
    EXPECT_EQ(&chartBodiesOf(marker, &current), &current.bodies(PositionSetKind::natal));
    EXPECT_EQ(&chartHousesOf(marker, &current), &current.houses(PositionSetKind::natal));
    EXPECT_EQ(&chartBodiesOf(HouseCusp {}, &current), &current.bodies(PositionSetKind::natal));

    EXPECT_THROW(chartBodiesOf(marker), StateError);
    EXPECT_THROW(chartHousesOf(HouseCusp {}), StateError);
}

TEST(ChartPoint, AMissingListIsAStateErrorAndTheRotatedSetHasNoBodies)
{
    ChartLists chart;
    chart.storeBodies(PositionSetKind::natal, bodiesAt({1, 2}));
    chart.storeHouses(PositionSetKind::rotated, housesFrom(0));
    EXPECT_TRUE(chart.hasBodies(PositionSetKind::rotated)); // read from the natal list
    EXPECT_FALSE(chart.hasBodies(PositionSetKind::transit));
    EXPECT_FALSE(chart.hasHouses(PositionSetKind::natal));

    const ChartPoint& natal = chart.bodies(PositionSetKind::natal)[0];
    try {
        chartHousesOf(natal);
        FAIL() << "no natal houses were stored";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The chart has no natal house list"));
    }
    EXPECT_THROW(chart.bodies(PositionSetKind::annual), StateError);
    EXPECT_THROW(chart.storeBodies(PositionSetKind::rotated, bodiesAt({1})), ArgumentError);
}

TEST(ChartPoint, CopyingOrMovingAChartStampsTheCopiesWithTheNewChart)
{
    const ChartLists original = fullChart();

    const ChartLists copy(original);
    expectStampedBy(copy);
    expectStampedBy(original);
    const ChartPoint& copiedTransit = copy.bodies(PositionSetKind::transit)[0];
    EXPECT_EQ(&chartBodiesOf(copiedTransit), &copy.bodies(PositionSetKind::transit));

    ChartLists assigned;
    assigned.storeBodies(PositionSetKind::natal, bodiesAt({5}));
    assigned = original;
    expectStampedBy(assigned);
    EXPECT_EQ(assigned.bodies(PositionSetKind::natal).size(), 9u);

    ChartLists source = fullChart();
    const ChartLists moved(std::move(source));
    expectStampedBy(moved);

    ChartLists moveAssigned;
    moveAssigned = ChartLists(original);
    expectStampedBy(moveAssigned);
}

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
