/*
 * Drives the refresh of a chart's analysis with a computation whose answers the test fires by
 * hand, so that late, failed and unwanted answers can be set in any order. A refresh takes the
 * active chart, hands it to the job, and the completion fills the slot or sets an error key. The
 * slot, caches and progress counter are passed in by reference and inspected afterwards. The
 * closing tests check the slot's change signal and run the default computation on a real record.
 */
#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "settings/english_text_table.h"
#include "support/chart_fixtures.h"

namespace kelvora {
namespace {

// A computation that answers when the test says so, as a slow one would.
struct DeferredJobs {
    struct Job {
        std::shared_ptr<ChartRecord> chart;
        ChartAnalysisRefresh::Completion done;
    };
    std::vector<Job> jobs;

    // The returned function captures this, so the DeferredJobs object must outlive every refresh
    // holding it. Calls append, so jobs[n] is the computation requested after n earlier ones.
    ChartAnalysisRefresh::AnalysisJob job()
    {
        return [this](const std::shared_ptr<ChartRecord>& chart, const ChartAnalysisRefresh::Completion& done) {
            jobs.push_back({chart, done});
        };
    }
};

class RefreshTest : public ::testing::Test {
protected:
    // The lambdas read active and shown at each call, so a test changes what the refresh sees by
    // plain assignment.
    RefreshTest()
        : refresh({[this] { return active; }, [this] { return shown; }, deferred.job()}, slot, caches, progress)
    {
    }

    // Two records with equal content, so only their addresses tell the charts apart.
    std::shared_ptr<ChartRecord> chartA = std::make_shared<ChartRecord>(test::delhiChart());
    std::shared_ptr<ChartRecord> chartB = std::make_shared<ChartRecord>(test::delhiChart());
    std::shared_ptr<ChartRecord> active;
    bool shown = true;
    DeferredJobs deferred;
    CurrentChartAnalysis slot;
    ChartAnalysisCaches caches;
    ProgressService progress;
    // Declared last on purpose of order: members are built top down and destroyed bottom up, so
    // all that the refresh refers to exists before it and outlives it.
    ChartAnalysisRefresh refresh;
};

TEST_F(RefreshTest, TheLatestChartWinsWhenAnOlderAnalysisFinishesLast)
{
    active = chartA;
    refresh.refreshChartAnalysis();
    active = chartB;
    refresh.activeChartChanged();
    ASSERT_EQ(deferred.jobs.size(), 2u);
    const auto analysisA = std::make_shared<const ChartAnalysis>();
    const auto analysisB = std::make_shared<const ChartAnalysis>();
    // Job 1, for chart B, answers first and fills the slot. Job 0 then answers for generation 1
    // while the current one is 2, so its result must be dropped.
    deferred.jobs[1].done(analysisB, nullptr);
    deferred.jobs[0].done(analysisA, nullptr);
    // Shared pointers compare by address, so two default-built analyses still count as different.
    EXPECT_EQ(slot.analysis(), analysisB);
    EXPECT_EQ(refresh.analysisGeneration(), 2);

    // A failure of the overtaken refresh says nothing either.
    active = chartA;
    refresh.activeChartChanged();
    active = chartB;
    refresh.activeChartChanged();
    deferred.jobs[2].done(nullptr, std::make_exception_ptr(ArgumentError(QStringLiteral("late"))));
    EXPECT_FALSE(refresh.analysisError().has_value());
    // The slot held analysisB until the chart changed. Job 3 has not answered yet, so the slot
    // must stay empty rather than show an earlier result.
    EXPECT_EQ(slot.analysis(), nullptr);
}

// The error is stored as a text key chosen by exception type, and the text table turns it into a
// sentence.
TEST_F(RefreshTest, FailuresShowTheirTextAndLeaveTheSlotEmpty)
{
    active = chartA;
    refresh.activeChartChanged();
    deferred.jobs[0].done(nullptr, std::make_exception_ptr(SolarEventUnavailableError()));
    ASSERT_TRUE(refresh.analysisError().has_value());
    EXPECT_EQ(*refresh.analysisError(), QStringLiteral("solarEventUnavailable"));
    EXPECT_EQ(builtInEnglishTable().value(*refresh.analysisError()),
        QStringLiteral("Sunrise or sunset is unavailable for this date and location. Sunrise-based chart "
                       "calculations cannot be completed."));
    EXPECT_EQ(slot.analysis(), nullptr);

    refresh.refreshChartAnalysis();
    EXPECT_FALSE(refresh.analysisError().has_value()); // cleared when a refresh starts
    // The exception's own message does not reach the user: an ArgumentError gives the general key.
    deferred.jobs[1].done(nullptr, std::make_exception_ptr(ArgumentError(QStringLiteral("Invalid double"))));
    EXPECT_EQ(*refresh.analysisError(), QStringLiteral("chartCalculationFailed"));
    EXPECT_EQ(builtInEnglishTable().value(*refresh.analysisError()),
        QStringLiteral("Unable to calculate this chart. Please check its date, time and location."));
}

TEST_F(RefreshTest, AGoneScreenOrNoChartReceivesNothing)
{
    refresh.refreshChartAnalysis();
    EXPECT_TRUE(deferred.jobs.empty());
    // The generation rises even when there is no chart to compute.
    EXPECT_EQ(refresh.analysisGeneration(), 1);

    active = chartA;
    refresh.refreshChartAnalysis();
    // The screen goes away between request and answer, so it has to be asked about again at
    // completion.
    shown = false;
    deferred.jobs[0].done(std::make_shared<const ChartAnalysis>(), nullptr);
    EXPECT_EQ(slot.analysis(), nullptr);
}

TEST_F(RefreshTest, APreparedAnalysisIsUsedOnceWithoutComputing)
{
    active = chartA;
    const auto prepared = std::make_shared<const ChartAnalysis>();
    // The prepared analysis is kept for this record and taken out on first use, which is why the
    // second refresh below has to queue a job.
    caches.keepPreparedAnalysis(chartA, prepared);
    refresh.refreshChartAnalysis();
    EXPECT_TRUE(deferred.jobs.empty());
    EXPECT_EQ(slot.analysis(), prepared);
    refresh.refreshChartAnalysis();
    EXPECT_EQ(deferred.jobs.size(), 1u);
}

TEST_F(RefreshTest, RestoringTabsDefersTheRefreshAndHoldsTheIndicator)
{
    active = chartA;
    refresh.setRestoring(true);
    // While restoring, a chart change starts nothing; only the explicit refresh below does, and it
    // takes a progress hold.
    refresh.activeChartChanged();
    EXPECT_TRUE(deferred.jobs.empty());
    refresh.refreshChartAnalysis();
    EXPECT_EQ(progress.holdCount(), 1);
    // A failure must release the hold as a success would, or the indicator would stay up.
    deferred.jobs[0].done(nullptr, std::make_exception_ptr(StateError(QStringLiteral("x"))));
    EXPECT_EQ(progress.holdCount(), 0);

    refresh.setRestoring(false);
    refresh.refreshChartAnalysis();
    // Job 1 is still pending here, yet the count is zero: outside restoring, a refresh takes no
    // hold.
    EXPECT_EQ(progress.holdCount(), 0);
}

TEST(CurrentSlot, TellsOnlyRealChanges)
{
    CurrentChartAnalysis slot;
    int changes = 0;
    QObject::connect(&slot, &CurrentChartAnalysis::changed, [&] { ++changes; });
    const auto analysis = std::make_shared<const ChartAnalysis>();
    slot.setAnalysis(analysis);
    slot.setAnalysis(analysis);
    slot.setAnalysis(nullptr);
    // Null to analysis is one change, the same pointer again is none, and back to null is the
    // second.
    EXPECT_EQ(changes, 2);
}

TEST(CurrentSlot, TheDefaultComputationFillsTheSlotFromTheRecord)
{
    auto chart = std::make_shared<ChartRecord>(test::delhiChart());
    CurrentChartAnalysis slot;
    ChartAnalysisCaches caches;
    ProgressService progress;
    // With the screen check and the job left empty, the refresh runs its default computation,
    // which has finished by the time the call returns.
    ChartAnalysisRefresh refresh({[&] { return chart; }, {}, {}}, slot, caches, progress);
    refresh.refreshChartAnalysis();
    ASSERT_NE(slot.analysis(), nullptr);
    EXPECT_EQ(slot.analysis()->natalPoints->size(), 13u);
    // The record keeps the transit moment and year chosen, so that the next refresh stays there.
    EXPECT_EQ(chart->view.transitDate, slot.analysis()->transit.wall);
    EXPECT_EQ(chart->view.varshphalYear, slot.analysis()->annualYear);
    EXPECT_NE(chart->view.varshphalYear, -1);
}

// A polar night leaves out only the values that need a sunrise: the chart is shown, without the
// solar-event text.
TEST(CurrentSlot, APolarChartIsShownWithoutItsSunriseValues)
{
    auto chart = std::make_shared<ChartRecord>(test::delhiChart());
    chart->latitude = QStringLiteral("78.2232"); // Longyearbyen in the polar night
    chart->longitude = QStringLiteral("15.6267");
    chart->date = QStringLiteral("21/12/2000");
    chart->timeZone = QStringLiteral("+01:00");
    AppSettings& settings = globalSettings();
    const AppSettings saved = settings;
    // Equal houses need only the ascendant, so cusps exist at 78° north, where systems that divide
    // the daily arc break down.
    settings.houseSystemKP = HouseSystem::equalhouse;
    CurrentChartAnalysis slot;
    ChartAnalysisCaches caches;
    ProgressService progress;
    ChartAnalysisRefresh refresh({[&] { return chart; }, {}, {}}, slot, caches, progress);
    refresh.refreshChartAnalysis();
    // Restored before the assertions, because a failing ASSERT_NE leaves the test at once and
    // would carry equal houses into later tests.
    settings = saved;
    ASSERT_NE(slot.analysis(), nullptr);
    EXPECT_FALSE(refresh.analysisError().has_value());
    EXPECT_FALSE(slot.analysis()->natalDetails->sunriseDay);
}

} // namespace
} // namespace kelvora
