/*
 * Checks a fresh chart result with its bound natal lists, the number read from a chart's text, and
 * a cache keyed by shared chart records. No test shares state with another, so they can run in any
 * order. Inside the first and last tests the steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "charts/chart_result.h"

using namespace kelvora;

TEST(ChartResult, NewResultsCarryTheTriRashiTablesAndBindTheirNatalLists)
{
    ChartResult result = newChartResult();
    EXPECT_EQ(result.dayTriRashiLords, (std::array<int, 12> {0, 5, 6, 5, 4, 1, 3, 2, 6, 2, 4, 1}));
    // Same as the day table with its first two groups of four swapped; the last four entries
    // agree. The outer parentheses keep the commas of the initializer from splitting the macro's
    // arguments.
    EXPECT_EQ(result.nightTriRashiLords, (std::array<int, 12> {4, 1, 3, 2, 0, 5, 6, 5, 6, 2, 4, 1}));
    EXPECT_EQ(result.counter, 0);
    EXPECT_TRUE(result.natalPlanets.empty());

    // Only the middle planet is marked, so a bind that lost contents or order shows at index 1.
    std::vector<ChartPoint> planets(3);
    planets[1].longitude = 42;
    bindNatalPlanets(result, planets);
    bindNatalHouses(result, std::vector<HouseCusp>(12));
    ASSERT_EQ(result.natalPlanets.size(), 3U);
    EXPECT_EQ(result.natalPlanets[1].longitude, 42);
    EXPECT_EQ(result.natalHouses.size(), 12U);

    // A missing list binds as an empty one.
    bindNatalPlanets(result, std::nullopt);
    bindNatalHouses(result, std::nullopt);
    EXPECT_TRUE(result.natalPlanets.empty());
    EXPECT_TRUE(result.natalHouses.empty());
}

TEST(ArudamNumber, OnlyJamakolChartsWithANumberHaveOne)
{
    struct Case {
        ChartKind kind;
        std::optional<QString> number;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {ChartKind::jamakol, QStringLiteral("108"), 108},
        {ChartKind::jamakol, QStringLiteral("7"), 7},
        {ChartKind::jamakol, QStringLiteral(" 42 "), 42},
        {ChartKind::jamakol, QStringLiteral("0"), 0}, // the range is the callers' check
        {ChartKind::jamakol, QStringLiteral("seven"), std::nullopt},
        {ChartKind::jamakol, QString(), std::nullopt},
        {ChartKind::jamakol, std::nullopt, std::nullopt},
        {ChartKind::horary249, QStringLiteral("108"), std::nullopt},
        {ChartKind::natal, QStringLiteral("5"), std::nullopt},
    };
    for (const Case& c : cases) {
        ChartRecord chart;
        chart.chartType = c.kind;
        chart.number = c.number;
        // Whole optionals are compared, so a read 0 and no number stay different results.
        EXPECT_EQ(arudamNumber(chart), c.expected) << chartKindName(c.kind).toStdString();
    }
}

TEST(WeakChartCache, EntriesLiveAsLongAsTheirRecord)
{
    ComputedChartCache cache;
    auto first = std::make_shared<const ChartRecord>();
    auto second = std::make_shared<const ChartRecord>(); // equal fields, another record
    auto result = std::make_shared<const ChartResult>(newChartResult());
    cache.insert(first, {Json {{"date", "01/01/2000"}}, result});
    // Lookup goes by the record's identity, not its fields: an equal record misses.
    EXPECT_EQ(cache.find(second), nullptr);
    cache.insert(second, {Json {{"date", "02/01/2000"}}, result});
    ASSERT_NE(cache.find(first), nullptr);
    EXPECT_EQ(cache.find(first)->keyData["date"], "01/01/2000");
    // A second insert for the same record replaces its entry, so the size stays 2.
    cache.insert(first, {Json {{"date", "03/01/2000"}}, result});
    EXPECT_EQ(cache.find(first)->keyData["date"], "03/01/2000");
    EXPECT_EQ(cache.size(), 2U);

    // This drops the test's only pointer to the record. The size can fall to 1 only if the cache
    // does not keep the record alive itself.
    first.reset();
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_EQ(cache.find(second)->keyData["date"], "02/01/2000");
}
