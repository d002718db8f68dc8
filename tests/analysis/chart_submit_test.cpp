#include <gtest/gtest.h>

#include "analysis/chart_submit.h"
#include "common/errors.h"
#include "support/chart_fixtures.h"

namespace kelvora {
namespace {

ChartDialogFields delhiFields()
{
    ChartDialogFields fields;
    fields.name = QStringLiteral("Test");
    fields.date = QStringLiteral("15/07/1985");
    fields.time = QStringLiteral("16:00:15");
    fields.latitude = QStringLiteral("28.6139");
    fields.longitude = QStringLiteral("77.209");
    fields.timeZone = QStringLiteral("+05:30");
    fields.dstOffset = QStringLiteral("+00:00");
    return fields;
}

class ChartSubmitTest : public ::testing::Test {
protected:
    ChartSubmitTest()
    {
        state.fields = delhiFields();
        hooks.validateFormFields = [this] { ++validations; };
        hooks.compute = [this](const std::shared_ptr<ChartRecord>& record) {
            ++computations;
            if (failCompute) {
                record->view.transitDate = momentOfUtc(2030, 1, 1); // written before the failure
                throw ArgumentError(QStringLiteral("Invalid double"));
            }
            return std::make_shared<const ChartAnalysis>();
        };
        hooks.complete = [this](const std::shared_ptr<ChartRecord>& record) { completed = record; };
        hooks.close = [this] { ++closes; };
        hooks.notice = [this](const QString& key) { notices.push_back(key); };
    }

    ChartSubmitOutcome submit() { return submitChartDialog(state, hooks, monthFirst, caches, progress, guard); }

    ChartDialogState state;
    ChartSubmitHooks hooks;
    bool monthFirst = false;
    bool failCompute = false;
    int validations = 0;
    int computations = 0;
    int closes = 0;
    std::shared_ptr<ChartRecord> completed;
    std::vector<QString> notices;
    ChartAnalysisCaches caches;
    ProgressService progress;
    FeatureActionGuard guard;
};

TEST_F(ChartSubmitTest, ANewChartIsComputedOnceAndItsAnalysisKeptForTheHomeScreen)
{
    state.fields.date = QStringLiteral("7/15/1985");
    state.fields.time = QStringLiteral("16::15");
    monthFirst = true;
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(computations, 1);
    EXPECT_EQ(closes, 1);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->date, QStringLiteral("15/07/1985")); // records keep day first
    EXPECT_EQ(completed->time, QStringLiteral("16:00:15"));
    EXPECT_EQ(completed->id.size(), 36);
    EXPECT_FALSE(completed->number.has_value());
    EXPECT_NE(caches.takePreparedAnalysis(completed), nullptr);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(progress.holdCount(), 0);
}

TEST_F(ChartSubmitTest, PressingCastTwiceComputesOnce)
{
    // A second press while the first waits is refused by the busy flag; one that got past it (a
    // second dialog state) by the guard of the kind.
    ChartDialogState second;
    second.fields = delhiFields();
    ChartSubmitOutcome pressedAgain = ChartSubmitOutcome::cast;
    ChartSubmitOutcome pastTheBusyFlag = ChartSubmitOutcome::cast;
    hooks.wait = [&](int) { pressedAgain = submit(); };
    hooks.compute = [&](const std::shared_ptr<ChartRecord>&) {
        ++computations;
        ChartSubmitHooks inner = hooks;
        inner.wait = {};
        pastTheBusyFlag = submitChartDialog(second, inner, monthFirst, caches, progress, guard);
        return std::make_shared<const ChartAnalysis>();
    };
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(pressedAgain, ChartSubmitOutcome::ignored);
    EXPECT_EQ(pastTheBusyFlag, ChartSubmitOutcome::refused);
    EXPECT_EQ(computations, 1);
}

TEST_F(ChartSubmitTest, AFailedModifyLeavesTheRecordAsItWas)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->id = newChartId();
    record->view.varshphalYear = 7;
    record->view.rotateOn = QStringLiteral("iv");
    const ChartRecord before = *record;
    const std::string jsonBefore = chartRecordToJson(*record).dump();
    state.modifying = record;
    state.fields.name = QStringLiteral("Renamed");
    state.fields.time = QStringLiteral("10:00:00");
    failCompute = true;

    EXPECT_EQ(submit(), ChartSubmitOutcome::failed);
    EXPECT_EQ(chartRecordToJson(*record).dump(), jsonBefore);
    EXPECT_EQ(*record, before);
    EXPECT_EQ(notices, std::vector<QString> {QStringLiteral("chartCalculationFailed")});
    EXPECT_EQ(caches.takePreparedAnalysis(record), nullptr);
    EXPECT_EQ(completed, nullptr);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(progress.holdCount(), 0);
    EXPECT_FALSE(guard.isRunning(FeatureKind::modifyChart));

    failCompute = false;
    EXPECT_EQ(submit(), ChartSubmitOutcome::cast);
    EXPECT_EQ(record->name, QStringLiteral("Renamed"));
}

TEST_F(ChartSubmitTest, ARefusedModifyPutsTheRecordBack)
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    const ChartRecord before = *record;
    state.modifying = record;
    state.fields.name = QStringLiteral("Renamed");
    bool shown = true;
    hooks.dialogShown = [&] { return shown; };
    hooks.compute = [&](const std::shared_ptr<ChartRecord>&) {
        shown = false; // closed while computing
        return std::make_shared<const ChartAnalysis>();
    };
    EXPECT_EQ(submit(), ChartSubmitOutcome::refused);
    EXPECT_EQ(*record, before);
    EXPECT_EQ(caches.takePreparedAnalysis(record), nullptr);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ChartSubmitTest, InvalidFieldsShowTheirErrorsAndComputeNothing)
{
    for (const auto& [date, time] :
        {std::pair {"29/02/2023", "10:00:00"}, std::pair {"15/07/1985", "25:00"}, std::pair {"1/2/3/4", "10:00:00"}}) {
        SCOPED_TRACE(date);
        state.fields.date = QString::fromUtf8(date);
        state.fields.time = QString::fromUtf8(time);
        EXPECT_EQ(submit(), ChartSubmitOutcome::invalid);
    }
    EXPECT_EQ(validations, 3);
    EXPECT_EQ(computations, 0);

    state.fields = delhiFields();
    state.kind = ChartKind::jamakol;
    hooks.validateForm = [] { return false; }; // the number field
    EXPECT_EQ(submit(), ChartSubmitOutcome::invalid);
    EXPECT_EQ(computations, 0);
}

} // namespace
} // namespace kelvora
