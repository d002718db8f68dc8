/*
 * Checks how lists of cusps and points are bound into a ChartLists, and how rotatedChartCusps
 * passes its inputs to a cast function. Binding does two things together: it stores the list under
 * its kind and tags the elements with the chart's address and that kind, so that chartHousesOf and
 * chartBodiesOf can get from one element back to the whole list. An absent list must leave its
 * kind unset. The helpers supply lists with simple, predictable values.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "vedic/chart_list_tag.h"

using namespace kelvora;

namespace {

// Cusps 30° apart starting at 7°, so index 11 is at 337° and none needs reducing below 360.
std::vector<HouseCusp> twelveCusps()
{
    std::vector<HouseCusp> cusps(12);
    for (int i = 0; i < 12; ++i) {
        cusps[i].index = i;
        cusps[i].kpCusp = 30.0 * i + 7.0;
    }
    return cusps;
}

// Steps of 20° keep the thirteen longitudes distinct and below 360: index 12 is at 243°.
std::vector<ChartPoint> thirteenPoints()
{
    std::vector<ChartPoint> points(13);
    for (int i = 0; i < 13; ++i) {
        points[i].index = i;
        points[i].longitude = 20.0 * i + 3.0;
    }
    return points;
}

} // namespace

TEST(ChartListKind, StoredNamesReadBack)
{
    const char* names[] = {"annual", "natal", "progression", "rotated", "transit"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto kind = chartListKindFromName(QString::fromLatin1(name));
        // Stops the test on an empty optional, since the next line dereferences it.
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(chartListKindName(*kind), QString::fromLatin1(name));
    }
    // The lookup is exact: neither a similar word nor a different capital falls back to the
    // closest kind.
    EXPECT_EQ(chartListKindFromName(QStringLiteral("progressed")), std::nullopt);
    EXPECT_EQ(chartListKindFromName(QStringLiteral("Natal")), std::nullopt);
}

TEST(BindChartLists, EachListIsStoredUnderItsKindAndItsElementsTagged)
{
    using CuspBinder = std::function<void(ChartLists&, std::optional<std::vector<HouseCusp>>)>;
    const struct {
        CuspBinder bind;
        ChartListKind kind;
    } cuspBinders[] = {
        {bindRotatedCusps, ChartListKind::rotated},
        {bindProgressionCusps, ChartListKind::progression},
        {bindTransitCusps, ChartListKind::transit},
    };
    for (const auto& binder : cuspBinders) {
        SCOPED_TRACE(chartListKindName(binder.kind).toStdString());
        // A fresh chart for each binder, so that a list stored by an earlier one cannot satisfy
        // hasHouses.
        ChartLists chart;
        binder.bind(chart, twelveCusps());
        ASSERT_TRUE(chart.hasHouses(binder.kind));
        EXPECT_FALSE(chart.hasHouses(ChartListKind::natal));
        // Held by reference because its address is compared below; a copy would have equal cusps
        // at another address.
        const std::vector<HouseCusp>& stored = chart.houses(binder.kind);
        ASSERT_EQ(stored.size(), 12u);
        for (const HouseCusp& cusp : stored) {
            EXPECT_EQ(cusp.origin, (ChartListTag {&chart, binder.kind}));
        }
        // An element finds its own list again through its tag.
        EXPECT_EQ(&chartHousesOf(stored[5]), &stored);
    }

    using PointBinder = std::function<void(ChartLists&, std::optional<std::vector<ChartPoint>>)>;
    const struct {
        PointBinder bind;
        ChartListKind kind;
    } pointBinders[] = {
        {bindProgressionPoints, ChartListKind::progression},
        {bindTransitPoints, ChartListKind::transit},
    };
    for (const auto& binder : pointBinders) {
        SCOPED_TRACE(chartListKindName(binder.kind).toStdString());
        ChartLists chart;
        binder.bind(chart, thirteenPoints());
        ASSERT_TRUE(chart.hasBodies(binder.kind));
        EXPECT_FALSE(chart.hasBodies(ChartListKind::natal));
        const std::vector<ChartPoint>& stored = chart.bodies(binder.kind);
        for (const ChartPoint& point : stored) {
            EXPECT_EQ(point.origin, (ChartListTag {&chart, binder.kind}));
        }
        // Compares addresses, not contents: the tag must lead to the very vector held in this
        // chart.
        EXPECT_EQ(&chartBodiesOf(stored[1]), &stored);
    }
}

TEST(BindChartLists, AnAbsentListStoresNothing)
{
    ChartLists chart;
    bindRotatedCusps(chart, std::nullopt);
    bindProgressionCusps(chart, std::nullopt);
    bindProgressionPoints(chart, std::nullopt);
    bindTransitCusps(chart, std::nullopt);
    bindTransitPoints(chart, std::nullopt);
    for (const ChartListKind kind : {ChartListKind::rotated, ChartListKind::progression, ChartListKind::transit}) {
        EXPECT_FALSE(chart.hasHouses(kind));
    }
    EXPECT_FALSE(chart.hasBodies(ChartListKind::progression));
    EXPECT_FALSE(chart.hasBodies(ChartListKind::transit));
    // Reading a list that was not stored throws instead of giving an empty one, so a caller has to
    // ask hasHouses first.
    EXPECT_THROW(chart.houses(ChartListKind::rotated), StateError);
}

TEST(RotatedChartCusps, CastsAtTheRecordsLatitudeForTheRequestedAscendant)
{
    ChartRecord chart;
    chart.latitude = QStringLiteral("-33.8688");
    double seenDay = 0, seenLatitude = 0, seenAscendant = 0;
    // Records its arguments through the captured references and writes the ascendant over cusp 0,
    // which twelveCusps sets to 7.0. Finding 123.25 there in the result shows that the returned
    // list came from this call.
    const HouseCuspsForAscendant cast = [&](double julianDay, double latitude, double ascendant) {
        seenDay = julianDay;
        seenLatitude = latitude;
        seenAscendant = ascendant;
        std::vector<HouseCusp> cusps = twelveCusps();
        cusps[0].kpCusp = ascendant;
        return cusps;
    };
    const std::vector<HouseCusp> cusps = rotatedChartCusps(chart, 123.25, 2451545.0, cast);
    EXPECT_EQ(seenDay, 2451545.0);
    // Compared exactly: the text must parse to the same double as the literal.
    EXPECT_EQ(seenLatitude, -33.8688);
    EXPECT_EQ(seenAscendant, 123.25);
    ASSERT_EQ(cusps.size(), 12u);
    EXPECT_EQ(cusps[0].kpCusp, 123.25);

    for (const char* text : {"", "north", "12.5N", "nan", "inf"}) {
        SCOPED_TRACE(text);
        chart.latitude = QString::fromLatin1(text);
        try {
            rotatedChartCusps(chart, 123.25, 2451545.0, cast);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid latitude: ") + chart.latitude);
        }
    }
}
