/*
 * Drives the pair sheet of the matchmaking calculator from an initial chart to a confirmed pair.
 * Confirming takes the sheet, a callable telling whether it is still shown, an analyser and a
 * translator, and yields a pair only if both slots are filled, both analyses succeed and the sheet
 * is still there. The analysers are lambdas that record or disturb the run, so no real chart
 * computation takes place.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"
#include "calculators/matchmaking_pair.h"

namespace kelvora {
namespace {

// Id and name are the same text, so a test can recognise a chart in the result by its name alone.
std::shared_ptr<const ChartRecord> chartOf(const QString& name, const QString& sex)
{
    auto chart = std::make_shared<ChartRecord>();
    chart->id = name;
    chart->name = name;
    chart->sex = sex;
    return chart;
}

// Stands in for the translator and returns the key itself, so expected error texts below are plain
// keys.
QString keyOnly(const QString& key)
{
    return key;
}

TEST(MatchmakingPairSheet, AnInitialChartFillsTheSlotItsSexNamesExactly)
{
    const struct {
        const char* sex;
        bool boy;
        bool girl;
    } cases[] = {{"Male", true, false}, {"Female", false, true}, {"male", false, false}, {"Other", false, false},
        {"", false, false}};
    // The match is case sensitive: "male" fills neither slot, just like "Other" or an empty sex.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex);
        const auto sheet = MatchmakingChartPairSheet::withInitialChart(chartOf("A", c.sex));
        EXPECT_EQ(sheet.boyChart != nullptr, c.boy);
        EXPECT_EQ(sheet.girlChart != nullptr, c.girl);
        EXPECT_FALSE(sheet.busy);
        EXPECT_FALSE(sheet.canConfirm());
    }
    EXPECT_FALSE(MatchmakingChartPairSheet::withInitialChart(nullptr).boyChart);
    EXPECT_EQ(matchmakingSexText(MatchmakingSide::boy), "Male");
    EXPECT_EQ(matchmakingSexText(MatchmakingSide::girl), "Female");
}

TEST(MatchmakingPairSheet, ConfirmComputesBoyThenGirlWithBusyUpMeanwhile)
{
    auto sheet = MatchmakingChartPairSheet::withInitialChart(chartOf("Ravi", "Male"));
    QStringList analysed;
    const MatchmakingAnalyser analyse = [&](const std::shared_ptr<const ChartRecord>& chart) {
        EXPECT_TRUE(sheet.busy);
        analysed << chart->name;
        return std::make_shared<const ChartAnalysis>();
    };
    // One slot filled: nothing runs.
    EXPECT_FALSE(confirmMatchmakingPair(
        sheet, [] { return true; }, analyse, keyOnly));
    EXPECT_TRUE(analysed.isEmpty());

    sheet.girlChart = chartOf("Sita", "Female");
    // A stale error is planted so that the last expectation proves a successful run clears it.
    sheet.errorText = QStringLiteral("old");
    int busyChanges = 0;
    const auto pair = confirmMatchmakingPair(
        sheet, [] { return true; }, analyse, keyOnly, [&] { ++busyChanges; });
    ASSERT_TRUE(pair);
    EXPECT_EQ(analysed, (QStringList {"Ravi", "Sita"}));
    EXPECT_EQ(pair->boyChart->name, "Ravi");
    EXPECT_EQ(pair->girlChart->name, "Sita");
    EXPECT_TRUE(pair->boyAnalysis && pair->girlAnalysis);
    EXPECT_FALSE(sheet.busy);
    // One call for busy going up and one for it coming down.
    EXPECT_EQ(busyChanges, 2);
    EXPECT_TRUE(sheet.errorText.isEmpty());
}

TEST(MatchmakingPairSheet, FailuresRunningComputationsAndAGoneSheetGiveNoPair)
{
    auto sheet = MatchmakingChartPairSheet::withInitialChart(chartOf("Ravi", "Male"));
    sheet.girlChart = chartOf("Sita", "Female");
    const MatchmakingAnalyser failing
        = [](const std::shared_ptr<const ChartRecord>&) -> std::shared_ptr<const ChartAnalysis> {
        throw std::runtime_error("no ephemeris");
    };
    EXPECT_FALSE(confirmMatchmakingPair(
        sheet, [] { return true; }, failing, keyOnly));
    EXPECT_EQ(sheet.errorText, "chartCalculationFailed");
    EXPECT_FALSE(sheet.busy);
    // The guard must be free again after a throw, or the next matchmaking computation would be
    // turned away.
    EXPECT_FALSE(FeatureActionGuard::instance().isRunning(FeatureKind::matchmaking));

    int analyses = 0;
    const MatchmakingAnalyser counting = [&](const std::shared_ptr<const ChartRecord>&) {
        ++analyses;
        return std::make_shared<const ChartAnalysis>();
    };
    // Another matchmaking computation is running: the sheet stays as it was.
    runOncePerKind(FeatureKind::matchmaking, [&] {
        // Runs inside the outer computation of the same kind, so the guard refuses it before the
        // analyser is called.
        EXPECT_FALSE(confirmMatchmakingPair(
            sheet, [] { return true; }, counting, keyOnly));
        return true;
    });
    EXPECT_EQ(analyses, 0);
    EXPECT_FALSE(sheet.busy);

    // The sheet went away while computing: no pair, and busy is left to the gone sheet.
    bool shown = true;
    const MatchmakingAnalyser closing = [&](const std::shared_ptr<const ChartRecord>& chart) {
        // The sheet disappears during the first analysis, so only a look at the callable after
        // computing has begun can notice it.
        shown = false;
        return counting(chart);
    };
    EXPECT_FALSE(confirmMatchmakingPair(
        sheet, [&] { return shown; }, closing, keyOnly));
}

} // namespace
} // namespace kelvora
