#include <stdexcept>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "analysis/feature_runner.h"
#include "calculators/view/matchmaking_pair_dialog.h"
#include "charts/solar_events.h"
#include "drawing/layout_node.h"
#include "matchmaking_render_context.h"
#include "objects/view/matchmaking_screen.h"
#include "objects/view/matchmaking_window.h"
#include "support/matchmaking_fixture.h"

namespace kelvora {
namespace {

using test::chartOf;

// Ravi (the active, male chart), Sita and Gita (female), Arjun (male) and a chart without a sex,
// each open in a document of its own; every analysis is one of the fixture pair's.
class MatchmakingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        matchmakingPair().setValue(std::nullopt);
        // The pair is computed in the first SetUp and kept for the process, so later tests only
        // copy the shared pointers.
        static const MatchmakingCharts fixture = test::delhiNewYorkPair();
        boyAnalysis = fixture.boyAnalysis;
        girlAnalysis = fixture.girlAnalysis;
        open = {
            {QStringLiteral("d-ravi"), chartOf(QStringLiteral("ravi"), QStringLiteral("Ravi"), QStringLiteral("Male"))},
            {QStringLiteral("d-sita"),
                chartOf(QStringLiteral("sita"), QStringLiteral("Sita"), QStringLiteral("Female"))},
            {QStringLiteral("d-arjun"),
                chartOf(QStringLiteral("arjun"), QStringLiteral("Arjun"), QStringLiteral("Male"))},
            {QStringLiteral("d-none"), chartOf(QStringLiteral("none"), QStringLiteral("Nobody"), QString())},
            {QStringLiteral("d-gita"),
                chartOf(QStringLiteral("gita"), QStringLiteral("Gita"), QStringLiteral("Female"))}};
        // A document's id is its chart's.
        for (auto& document : open) {
            // This replaces the ids written above: d-sita becomes sita, which is the id the tests
            // pass to selectMatchPartner.
            document.id = document.chart->id;
        }
        active = open[0].chart;
        // The slot holds the anchor's analysis, so it has to agree with the active chart, here
        // Ravi.
        slot.setAnalysis(boyAnalysis);
    }
    void TearDown() override { matchmakingPair().setValue(std::nullopt); }

    // The lambdas capture the fixture by pointer, so nothing that holds the returned services may
    // use them once the test has ended.
    MatchmakingScreenServices services()
    {
        MatchmakingScreenServices s;
        s.openCharts = [this] { return open; };
        s.activeChart = [this] { return active; };
        s.activeAnalysis = [this] { return slot.analysis(); };
        s.analysisSlot = &slot;
        s.analyse = [this](const std::shared_ptr<const ChartRecord>& chart) -> std::shared_ptr<const ChartAnalysis> {
            // Counted before the hook and the throw, so a calculation that fails is counted too.
            ++analyses;
            if (duringAnalysis) {
                // The hook runs while the screen is still waiting for the result, the one moment
                // at which its loading state can be observed.
                duringAnalysis();
            }
            if (failure) {
                std::rethrow_exception(failure);
            }
            // Anything other than exactly "Male" gets the girl's analysis, including a chart whose
            // sex is empty.
            return chart->sex == QLatin1String("Male") ? boyAnalysis : girlAnalysis;
        };
        s.context = [] { return test::lightThemeContext(); };
        // A fixed moment keeps the results independent of the day the tests run.
        s.localNow = [] { return momentOfUtc(2025, 1, 1, 12); };
        s.notice = [this](const QString& text) { notices << text; };
        // Keys come back untranslated, so expectations compare keys such as uiShare.
        s.translate = [](const QString& key) { return key; };
        // Records true for a print and false for an export.
        s.output = [this](MatchmakingScreen&, bool print) { outputs << print; };
        return s;
    }

    std::shared_ptr<const ChartAnalysis> boyAnalysis;
    std::shared_ptr<const ChartAnalysis> girlAnalysis;
    std::vector<MatchmakingOpenChart> open;
    std::shared_ptr<const ChartRecord> active;
    CurrentChartAnalysis slot;
    int analyses = 0;
    // Called inside analyse when set; an empty function means no hook.
    std::function<void()> duringAnalysis;
    // Thrown by analyse when set; a null pointer lets the calculation succeed.
    std::exception_ptr failure;
    QStringList notices;
    QList<bool> outputs;
};

TEST_F(MatchmakingScreenTest, OnlyOpenChartsOfTheOppositeSexAreListed)
{
    // The anchor is an index into open, and names are expected in the order of that list: for
    // anchor 0, Ravi, the female charts at 1 and 4 remain, Sita before Gita.
    const struct {
        int anchor;
        QStringList names;
    } cases[] = {{0, {QStringLiteral("Sita"), QStringLiteral("Gita")}},
        {1, {QStringLiteral("Ravi"), QStringLiteral("Arjun")}},
        // An anchor without a sex is not "Male": its partners are the male charts.
        {3, {QStringLiteral("Ravi"), QStringLiteral("Arjun")}}};
    for (const auto& c : cases) {
        QStringList names;
        for (const auto& candidate :
            matchmakingPartnerCandidates(open, *open[static_cast<std::size_t>(c.anchor)].chart)) {
            names << candidate.chart->name;
        }
        EXPECT_EQ(names, c.names) << c.anchor;
    }
    // The anchor's own document is never listed, even when its sex would fit.
    auto odd = open;
    // This entry is female but repeats Ravi's id. Filtering by sex alone would give three
    // candidates; leaving out the anchor's id gives two.
    odd.push_back(
        {QStringLiteral("ravi"), chartOf(QStringLiteral("ravi"), QStringLiteral("Ravi"), QStringLiteral("Female"))});
    EXPECT_EQ(matchmakingPartnerCandidates(odd, *open[0].chart).size(), 2u);
}

TEST_F(MatchmakingScreenTest, APartnerLoadsUnderTheGuardWithTheChooserAndOutputLocked)
{
    MatchmakingScreen screen(services());
    EXPECT_TRUE(screen.emptyText()->isVisibleTo(&screen) || !screen.selectedPartnerId());
    EXPECT_FALSE(screen.printButton()->isEnabled());
    bool lockedWhileLoading = false;
    // The locks are released by the time selectMatchPartner returns, so they are sampled from
    // inside the calculation and checked afterwards.
    duringAnalysis = [&] {
        lockedWhileLoading = screen.loadingPartner() && !screen.partnerChooser()->isEnabled()
            && !screen.printButton()->isEnabled() && !screen.exportButton()->isEnabled()
            && FeatureActionGuard::instance().isRunning(FeatureKind::matchmaking);
    };
    screen.selectMatchPartner(QStringLiteral("sita"));
    EXPECT_TRUE(lockedWhileLoading);
    EXPECT_FALSE(screen.loadingPartner());
    EXPECT_EQ(screen.partnerRecord()->name, QStringLiteral("Sita"));
    EXPECT_EQ(screen.partnerChooser()->text(), QStringLiteral("Sita"));
    EXPECT_TRUE(screen.printButton()->isEnabled());
    // The pair names the boy first and the girl second.
    EXPECT_EQ(matchmakingPair().value(), (MatchmakingPair {QStringLiteral("ravi"), QStringLiteral("sita")}));
    ASSERT_TRUE(screen.shownTree());
    EXPECT_TRUE(findNode(*screen.shownTree(), QStringLiteral("koota-table")));

    // The loaded partner again: only the selection is set, nothing is computed.
    screen.selectMatchPartner(QStringLiteral("sita"));
    // The count is one and not two because the anchor's analysis comes from the slot and not
    // through analyse.
    EXPECT_EQ(analyses, 1);

    screen.printButton()->click();
    screen.exportButton()->click();
    EXPECT_EQ(outputs, (QList<bool> {true, false}));
}

TEST_F(MatchmakingScreenTest, AFemaleAnchorMakesThePartnerTheBoy)
{
    active = open[1].chart; // Sita
    // The anchor is now Sita, so the slot must hold the girl's analysis; otherwise both sides of
    // the pair would carry the boy's.
    slot.setAnalysis(girlAnalysis);
    MatchmakingScreen screen(services());
    EXPECT_FALSE(screen.anchorIsMale());
    screen.selectMatchPartner(QStringLiteral("arjun"));
    const auto pair = screen.pair();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->boyChart->name, QStringLiteral("Arjun"));
    EXPECT_EQ(pair->girlChart->name, QStringLiteral("Sita"));
    EXPECT_EQ(pair->boyAnalysis, boyAnalysis);
    // The order follows the roles and not the selection: Arjun is the chosen partner, yet his id
    // comes first.
    EXPECT_EQ(matchmakingPair().value(), (MatchmakingPair {QStringLiteral("arjun"), QStringLiteral("sita")}));
    // The tables take the partner as the boy.
    screen.selectTab(3);
    ASSERT_TRUE(screen.shownTree());
    const LayoutNode* boyCell = findNode(*screen.shownTree(), QStringLiteral("six-by-eight-boy"));
    ASSERT_TRUE(boyCell);
    EXPECT_EQ(boyCell->tooltip, QStringLiteral("Arjun"));
}

TEST_F(MatchmakingScreenTest, AFailedOrRefusedCalculationReturnsTheChooserToTheLoadedPartner)
{
    MatchmakingScreen screen(services());
    // Sita loads while failure is still null, which gives the failing selections below a partner
    // to return to.
    screen.selectMatchPartner(QStringLiteral("sita"));
    const struct {
        std::exception_ptr failure;
        const char* notice;
    } cases[] = {{std::make_exception_ptr(SolarEventUnavailableError()), "solarEventUnavailable"},
        {std::make_exception_ptr(std::runtime_error("boom")), "chartCalculationFailed"}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the list compared below holds only the notice of this
        // failure.
        notices.clear();
        failure = c.failure;
        screen.selectMatchPartner(QStringLiteral("gita"));
        EXPECT_EQ(notices, QStringList {QString::fromLatin1(c.notice)});
        EXPECT_EQ(screen.selectedPartnerId(), QStringLiteral("sita"));
        EXPECT_EQ(screen.partnerChooser()->text(), QStringLiteral("Sita"));
        EXPECT_EQ(screen.partnerRecord()->name, QStringLiteral("Sita"));
        EXPECT_FALSE(screen.loadingPartner());
        EXPECT_FALSE(FeatureActionGuard::instance().isRunning(FeatureKind::matchmaking));
    }
    // Another matchmaking computation running: refused, back to Sita as well.
    failure = nullptr;
    // The outer call holds the guard for this kind while its lambda runs, so the selection inside
    // finds it taken. The failure was reset first, since a leftover exception would also lead back
    // to Sita and the refusal would go untested.
    const bool ran = runOncePerKind(FeatureKind::matchmaking, [&] {
        screen.selectMatchPartner(QStringLiteral("gita"));
        return true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(screen.selectedPartnerId(), QStringLiteral("sita"));
    EXPECT_EQ(screen.partnerRecord()->name, QStringLiteral("Sita"));
}

TEST_F(MatchmakingScreenTest, AnAnchorStillComputingShowsProgressUntilItsAnalysisArrives)
{
    // A null analysis in the slot represents an anchor that is still being computed.
    slot.setAnalysis(nullptr);
    MatchmakingScreen screen(services());
    screen.selectMatchPartner(QStringLiteral("sita"));
    auto* body = screen.findChild<QStackedWidget*>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->currentWidget(), screen.progress()->parentWidget());
    EXPECT_FALSE(screen.shownTree());
    EXPECT_FALSE(screen.printButton()->isEnabled());
    // Filling the slot is enough: the screen reacts to the change and shows the partner chosen
    // earlier without a second selection.
    slot.setAnalysis(boyAnalysis);
    EXPECT_EQ(screen.anchorAnalysis(), boyAnalysis);
    ASSERT_TRUE(screen.shownTree());
    EXPECT_TRUE(screen.printButton()->isEnabled());
}

TEST_F(MatchmakingScreenTest, AChosenPairShowsAtOnceWithoutAPartnerRow)
{
    // The pair brings both charts and both analyses, so the tree is there as soon as the screen is
    // constructed.
    const MatchmakingCharts pair {open[0].chart, open[1].chart, boyAnalysis, girlAnalysis};
    MatchmakingScreen screen(services(), pair, true);
    EXPECT_FALSE(screen.partnerRow());
    EXPECT_FALSE(screen.collapseButton()->isEnabled());
    EXPECT_EQ(screen.exportButton()->toolTip(), QStringLiteral("uiShare"));
    ASSERT_TRUE(screen.shownTree());
    EXPECT_TRUE(findNode(*screen.shownTree(), QStringLiteral("koota-table")));
    const QStringList keys {QStringLiteral("koota-table"), QStringLiteral("porutham-table"),
        QStringLiteral("kp-match-table"), QStringLiteral("six-by-eight-table")};
    // The tab number is also the index into keys, so the two orders must match.
    for (int tab = 0; tab < 4; ++tab) {
        screen.tabButtons()[static_cast<std::size_t>(tab)]->click();
        EXPECT_EQ(screen.selectedTab(), tab);
        EXPECT_TRUE(findNode(*screen.shownTree(), keys[tab])) << tab;
    }
}

TEST(MatchmakingWindowLayout, PanelSizesPlacesAndClamps)
{
    // Without a position the panel is centred: in 600 by 400 a margin of 16 on each side leaves
    // 568 by 368 at (16, 16), and the collapsed bar of 320 by 56 sits at (140, 172). A given
    // position is clamped so that the panel stays inside: y 900 becomes 400 - 368 = 32, and x 900
    // becomes 600 - 320 = 280. In 20 by 20 the margins exceed the space, so the size is zero and
    // not negative.
    const struct {
        QSize space;
        bool collapsed;
        std::optional<QPointF> position;
        QRect panel;
    } cases[] = {
        {{600, 400}, false, std::nullopt, {16, 16, 568, 368}},
        {{600, 400}, true, std::nullopt, {140, 172, 320, 56}},
        {{1920, 1080}, false, std::nullopt, {410, 270, 1100, 540}},
        {{600, 400}, false, QPointF(-50, 900), {0, 32, 568, 368}},
        {{600, 400}, true, QPointF(900, -5), {280, 0, 320, 56}},
        {{20, 20}, false, std::nullopt, {10, 10, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchmakingPanelRect(c.space, c.collapsed, c.position), c.panel) << c.space.width();
    }
}

TEST_F(MatchmakingScreenTest, TheWindowCollapsesKeepingItsStateDragsInsideAndClosesClearingThePair)
{
    QWidget main;
    main.resize(600, 400);
    // QPointer turns null when the frame is destroyed, which is how the end of the test sees that
    // closing deleted it.
    QPointer<QFrame> host = new QFrame(&main);
    new QVBoxLayout(host);
    auto* window = new MatchmakingWindow(services(), host);
    main.show();
    EXPECT_EQ(host->geometry(), QRect(16, 16, 568, 368));
    window->screen()->selectMatchPartner(QStringLiteral("sita"));
    // A partner and a tab other than the first are set before collapsing, so a screen rebuilt on
    // expanding would be noticed.
    window->screen()->selectTab(2);

    window->screen()->collapseButton()->click();
    EXPECT_EQ(host->size(), QSize(320, 56));
    EXPECT_TRUE(window->collapsedBar()->isVisibleTo(host));
    EXPECT_FALSE(window->screen()->isVisibleTo(host));
    window->expandButton()->click();
    EXPECT_EQ(window->screen()->partnerRecord()->name, QStringLiteral("Sita"));
    EXPECT_EQ(window->screen()->selectedTab(), 2);

    // A drag of the strip past the left edge stops there.
    QTest::mousePress(window->dragStrip(), Qt::LeftButton, {}, QPoint(10, 10));
    // From x 10 to -300 is a shift of -310, which would put the panel at 16 - 310 = -294; it is
    // clamped to 0. The pointer's y does not change, so the panel's stays 16.
    QTest::mouseMove(window->dragStrip(), QPoint(-300, 10));
    QTest::mouseRelease(window->dragStrip(), Qt::LeftButton, {}, QPoint(-300, 10));
    EXPECT_EQ(host->pos(), QPoint(0, 16));

    main.resize(800, 500);
    // The panel follows its parent's new size: 800 - 32 = 768 and 500 - 32 = 468.
    EXPECT_EQ(host->size(), QSize(768, 468));

    EXPECT_TRUE(matchmakingPair().value());
    window->screen()->closeButton()->click();
    EXPECT_FALSE(matchmakingPair().value());
    // The frame is deleted through a posted event and no event loop runs here, so the deferred
    // deletions have to be delivered by hand. The pair is already cleared before that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
}

} // namespace
} // namespace kelvora
