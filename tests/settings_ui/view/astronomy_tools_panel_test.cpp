/*
 * Drives an AstronomyToolsPanel against one in-memory chart record and checks what an apply writes
 * back. The fixture puts a record into the observable active chart, opens a panel on it and counts
 * two effects: announcements of the chart and calls of the close callback. An apply reads the
 * panel's date and time texts, changes that same record in place, announces it again and closes.
 * Both sources of the present moment are fixed, so every expected text and instant is exact. The
 * last test connects a real analysis refresh to the same observable to see what the double
 * announcement costs.
 */
#include <memory>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/moment.h"
#include "common/observable.h"
#include "settings/app_settings.h"
#include "settings_ui/view/astronomy_tools_panel.h"
#include "settings_ui/view/quick_panels.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

// The services and the environment hold plain pointers to members of this fixture, so a panel must
// not outlive the test that opened it. The tests keep their panels in local variables or
// temporaries for that reason.
class AstronomyToolsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.activeChart = &activeChart;
        environment.settings = &settings;
        // The local clock reads 06:07:08 on 2 January 2026. That is the same second as the UT
        // moment handed to the panel in open(), 00:37:08, seen at +05:30, so both Now buttons lead
        // to the same displayed time.
        environment.now = [] { return LocalDateTime {year_month_day {year {2026}, month {1}, day {2}}, 6, 7, 8}; };
        // The lambda captures the fixture, so the connection is kept and cut in TearDown.
        m_chart = QObject::connect(&activeChart, &ObservableBase::changed, [this] { ++announcements; });
    }
    void TearDown() override { QObject::disconnect(m_chart); }

    // A chart of 07/03/2025 10:15:00 whose transit stands at 04:30:15.123456 UT on 1 July 2024
    // (10:00:15 at +05:30).
    std::shared_ptr<ChartRecord> chart(std::optional<int> zone = 19800, std::optional<int> dst = 0)
    {
        auto record = std::make_shared<ChartRecord>();
        record->date = QStringLiteral("07/03/2025");
        record->time = QStringLiteral("10:15:00");
        record->view.transitDate = momentOfUtc(2024, 7, 1, 4, 30, 15, 123456);
        record->view.timeZoneTransitSeconds = zone;
        record->view.dstOffsetTransitSeconds = dst;
        // The observable and the caller share one record, so a test sees through the returned
        // pointer whatever the panel writes into the active chart.
        activeChart.setValue(record);
        // Drops what setting the record itself announced, leaving only the announcements of an
        // apply to be counted.
        announcements = 0;
        return record;
    }
    std::unique_ptr<AstronomyToolsPanel> open()
    {
        // The moment carries 999 microseconds on purpose: the transit Now button is expected to
        // store whole seconds.
        auto panel = std::make_unique<AstronomyToolsPanel>(
            services, [this] { ++closed; }, environment, [] { return momentOfUtc(2026, 1, 2, 0, 37, 8, 999); });
        panel->show();
        return panel;
    }

    AppSettings settings;
    Observable<std::shared_ptr<ChartRecord>> activeChart;
    QuickPanelServices services;
    DateTimeFieldEnvironment environment;
    int announcements = 0;
    int closed = 0;

private:
    QMetaObject::Connection m_chart;
};

TEST_F(AstronomyToolsPanelTest, DatesFollowTheUsersOrderAndAreStoredDayFirst)
{
    // The record stores 07/03/2025, the 7th of March, which month first reads 03/07/2025. The
    // transit on 1 July likewise shows as 07/01/2024.
    settings.monthFirstDate = true;
    const auto record = chart();
    const auto panel = open();
    EXPECT_EQ(panel->chartDateField()->text(), QStringLiteral("03/07/2025"));
    EXPECT_EQ(panel->chartTimeField()->text(), QStringLiteral("10:15:00"));
    EXPECT_EQ(panel->transitDateField()->text(), QStringLiteral("07/01/2024"));
    EXPECT_EQ(panel->transitTimeField()->text(), QStringLiteral("10:00:15"));

    // All three values are written whichever field started the apply.
    panel->chartDateField()->setText(QStringLiteral("03/08/2025"));
    // 11:00:00 at +05:30 is 05:30 UT. As the text was changed, the moment is built from it and the
    // old 15.123456 seconds are gone.
    panel->transitTimeField()->setText(QStringLiteral("11:00:00"));
    EXPECT_TRUE(panel->applyChartAndTransitTimes());
    // 03/08/2025 was typed month first and means 8 March, so the record gets 08/03/2025 whatever
    // order the user sees.
    EXPECT_EQ(record->date, QStringLiteral("08/03/2025"));
    EXPECT_EQ(record->time, QStringLiteral("10:15:00"));
    EXPECT_EQ(record->view.transitDate, momentOfUtc(2024, 7, 1, 5, 30));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(announcements, 2); // none, then the same chart again
    EXPECT_EQ(activeChart.value(), record);
    EXPECT_EQ(panel->minimumWidth(), AstronomyToolsPanel::kWidth);
    // The width for pickers is checked on a newly opened panel, after the setting has changed.
    settings.showDateTimePickers = true;
    EXPECT_EQ(open()->minimumWidth(), AstronomyToolsPanel::kWidthWithPickers);
}

TEST_F(AstronomyToolsPanelTest, EnterCompletesAndAppliesWhileARefusedTextChangesNothing)
{
    const auto record = chart();
    auto panel = open();
    // A lone hour is completed on Enter, 9 becoming 09:00:00, and the completed text is what gets
    // stored.
    panel->chartTimeField()->setText(QStringLiteral("9"));
    QTest::keyClick(panel->chartTimeField(), Qt::Key_Return);
    EXPECT_EQ(panel->chartTimeField()->text(), QStringLiteral("09:00:00"));
    EXPECT_EQ(record->time, QStringLiteral("09:00:00"));
    EXPECT_EQ(closed, 1);

    // A copy by value: the panel writes into *record itself, so comparing with another pointer to
    // it would prove nothing.
    const ChartRecord before = *record;
    panel = open();
    panel->chartTimeField()->setText(QStringLiteral("24:00:00"));
    // This date is valid by itself. It must still not be stored, because the refused hour 24 in
    // the other field stops the whole apply; there is no partial write.
    panel->transitDateField()->setText(QStringLiteral("02/07/2024"));
    EXPECT_FALSE(panel->applyChartAndTransitTimes());
    EXPECT_EQ(record->time, before.time);
    EXPECT_EQ(record->date, before.date);
    EXPECT_EQ(record->view.transitDate, before.view.transitDate);
    EXPECT_EQ(closed, 1);
    // Still the two announcements of the first, successful apply.
    EXPECT_EQ(announcements, 2);
    // The message may appear only after events have run, so the test waits for it instead of
    // asking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->chartTimeField()->errorMessageShown(); }));
    EXPECT_FALSE(panel->transitDateField()->errorMessageShown());
}

TEST_F(AstronomyToolsPanelTest, NowFillsItsPairAndApplies)
{
    const auto record = chart();
    auto panel = open();
    panel->chartNowButton()->click();
    EXPECT_EQ(record->date, QStringLiteral("02/01/2026"));
    EXPECT_EQ(record->time, QStringLiteral("06:07:08"));
    EXPECT_EQ(record->view.transitDate, momentOfUtc(2024, 7, 1, 4, 30, 15, 123456)); // untouched
    EXPECT_EQ(closed, 1);

    panel = open();
    panel->transitNowButton()->click();
    // The shown time is the present UT moment plus the chart's own transit offset: 00:37:08 +
    // 05:30 = 06:07:08.
    EXPECT_EQ(panel->transitTimeField()->text(), QStringLiteral("06:07:08")); // the present moment at +05:30
    // The 999 microseconds of the present moment are not stored.
    EXPECT_EQ(record->view.transitDate, momentOfUtc(2026, 1, 2, 0, 37, 8));
    EXPECT_EQ(record->time, QStringLiteral("06:07:08"));
    EXPECT_EQ(closed, 2);
}

// The time field shows whole seconds, so rebuilding the moment from an untouched text would lose
// the .123456. An unchanged text must therefore leave the stored moment alone.
TEST_F(AstronomyToolsPanelTest, UnchangedTextsKeepTheTransitMomentToTheMicrosecond)
{
    // The shown time is UT plus zone plus summer time. For London summer that is 04:30:15 + 0 +
    // 3600 s = 05:30:15, and typing 06:00:00 stores 05:00 UT. Missing offsets count as zero.
    struct Case {
        const char* name;
        std::optional<int> zone;
        std::optional<int> dst;
        const char* shownTime;
        const char* changedTo; // and what that stores in UT
        Moment stored;
    };
    const Case cases[] = {
        {"+05:30", 19800, 0, "10:00:15", "10:30:00", momentOfUtc(2024, 7, 1, 5, 0)},
        {"London summer", 0, 3600, "05:30:15", "06:00:00", momentOfUtc(2024, 7, 1, 5, 0)},
        {"no offsets", std::nullopt, std::nullopt, "04:30:15", "05:00:00", momentOfUtc(2024, 7, 1, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = chart(c.zone, c.dst);
        const Moment start = *record->view.transitDate;
        // Repeated opening and applying would expose a loss or drift that builds up from round to
        // round.
        for (int i = 0; i < 10; ++i) {
            const auto panel = open();
            ASSERT_EQ(panel->transitTimeField()->text(), QLatin1String(c.shownTime));
            ASSERT_TRUE(panel->applyChartAndTransitTimes());
        }
        EXPECT_EQ(record->view.transitDate, start);
        const auto panel = open();
        panel->transitTimeField()->setText(QLatin1String(c.changedTo));
        ASSERT_TRUE(panel->applyChartAndTransitTimes());
        EXPECT_EQ(record->view.transitDate, c.stored);
        // Editing the time leaves the zone as it was, including one that is absent.
        EXPECT_EQ(record->view.timeZoneTransitSeconds, c.zone);
    }
}

TEST_F(AstronomyToolsPanelTest, AnApplyMakesTheRefreshComputeTheChartOnce)
{
    const auto record = chart();
    CurrentChartAnalysis slot;
    ChartAnalysisCaches caches;
    ProgressService progress;
    int computed = 0;
    // The compute callback calls done before it returns, so the count and the slot are final as
    // soon as the apply is over.
    ChartAnalysisRefresh refresh(
        {[this] { return activeChart.value(); }, {},
            [&computed](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
                ++computed;
                done(std::make_shared<const ChartAnalysis>(), nullptr);
            }},
        slot, caches, progress);
    // Connected after chart() has set the record, so only the announcements of the apply reach the
    // refresh.
    QObject::connect(&activeChart, &ObservableBase::changed, &refresh, &ChartAnalysisRefresh::activeChartChanged);
    const int generation = refresh.analysisGeneration();
    ASSERT_TRUE(open()->applyChartAndTransitTimes());
    EXPECT_EQ(computed, 1);
    // Each of the two announcements moves the generation on by one, but only the one that carries
    // the chart leads to a computation.
    EXPECT_EQ(refresh.analysisGeneration(), generation + 2);
    EXPECT_TRUE(slot.analysis());
}

} // namespace
