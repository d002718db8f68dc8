/*
 * Drives a real main screen through its body states and checks what its widgets show: busy
 * indicator, home, chart page, failed calculation and session restore. A test sets the fields its
 * callbacks read, `show()` hands those callbacks to the screen, and opening a chart then makes the
 * screen call `compute`, which answers inline with the Delhi analysis or with `failure`. Checks
 * read the widgets back along with the controller, the documents and the preferences that the
 * screen shares. Global settings, translations and the progress service outlive a test, so a test
 * that changes them puts them back or measures against a starting value. The restore tests add a
 * session store with hand-fired timers, so that the pauses between tabs end only on request.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/view/notice_area.h"
#include "common/view_refresh.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/documents_fixture.h"
#include "documents/session_store.h"
#include "documents/view/document_page_view.h"
#include "documents/view/document_status_bar.h"
#include "documents/view/home_panel.h"
#include "documents/view/main_screen.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/qt_document_prompts.h"
#include "documents/view/workspace_progress_view.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "support/delhi_analysis.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Visibility is judged relative to the window, so a label that is hidden, or sits under a hidden
// parent, is left out even though its text is set.
QStringList visibleTexts(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window()) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

// A main screen over the shipped layouts; the analysis is the Delhi one unless a failure is set.
class MainScreenTest : public MainScreenFixture {
protected:
    // Read at the moment of a calculation, not when the screen is built, so a test can set or
    // clear it while the screen is up.
    std::exception_ptr failure;
    QString version = QStringLiteral("2.4.1+87");
    bool versionReadable = true;
    // Counts attempts, including those that throw, because the callback increments it before it
    // looks at `versionReadable`.
    int versionReads = 0;
    int computes = 0;
    // Null unless a derived fixture fills it before `show()`, in which case the screen gets a
    // session to restore.
    std::shared_ptr<TabSessionStore> sessionStore;

    // Pass false when the layouts must stay unloaded, or when the test has already loaded them.
    // The callbacks capture the fixture, so the screen must be gone before the fixture is;
    // `TearDown` sees to that.
    MainScreen& show(bool load = true)
    {
        if (load) {
            controller->load();
        }
        MainScreenParts parts;
        parts.readVersion = [this] {
            ++versionReads;
            if (!versionReadable) {
                throw IoError(QStringLiteral("no package information"));
            }
            return version;
        };
        parts.session = sessionStore;
        // Calls `done` before returning, so a calculation is finished by the time the screen gets
        // control back. An error travels with a null analysis, a result with a null error.
        parts.compute = [this](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            ++computes;
            if (failure) {
                done(nullptr, failure);
            } else {
                done(delhiAnalysis(), nullptr);
            }
        };
        return showScreen(std::move(parts), 1400);
    }
};

} // namespace

// The load happens under a screen that is already showing, and the states are checked right after
// it without running the event loop, so the screen must follow the controller at once.
TEST_F(MainScreenTest, BeforeTheLayoutsLoadOnlyTheBusyIndicatorShows)
{
    MainScreen& s = show(false);
    EXPECT_EQ(s.bodyState(), BodyState::loadingLayouts);
    EXPECT_FALSE(s.menuBarPlace()->isVisible());
    EXPECT_FALSE(s.tabStripPlace()->isVisible());
    EXPECT_FALSE(s.statusBar()->isVisible());
    EXPECT_EQ(s.body()->currentWidget()->objectName(), QStringLiteral("busyIndicator"));

    controller->load();
    EXPECT_EQ(s.bodyState(), BodyState::home);
    EXPECT_TRUE(s.menuBarPlace()->isVisible());
    EXPECT_TRUE(s.tabStripPlace()->isVisible());
    EXPECT_FALSE(s.statusBar()->isVisible()); // no chart active
}

// Runs two screens in turn: one with no recent charts and a readable version, then one with two
// recent charts and a version that cannot be read.
TEST_F(MainScreenTest, HomeShowsTheStartActionsAndTheRecentChartsNewestFirst)
{
    {
        MainScreen& s = show();
        ASSERT_EQ(s.bodyState(), BodyState::home);
        // Empty list: the one line and nothing under it.
        const auto* recentHeading = s.homeScreen()->findChild<QLabel*>(QStringLiteral("recentHeading"));
        ASSERT_TRUE(recentHeading);
        EXPECT_EQ(recentHeading->text(), QStringLiteral("No recent charts found."));
        EXPECT_TRUE(s.homeScreen()->findChildren<QWidget*>(QStringLiteral("recentChart")).isEmpty());
        QStringList actions;
        for (const QPushButton* b : s.homeScreen()->panel()->findChildren<QPushButton*>()) {
            actions << b->objectName();
        }
        // No cloud actions: sync is not ready.
        EXPECT_EQ(actions,
            (QStringList {QStringLiteral("newChart"), QStringLiteral("openChart"), QStringLiteral("currentChart"),
                QStringLiteral("randomHorary")}));
        const QStringList texts = visibleTexts(s.homeScreen());
        EXPECT_TRUE(texts.contains(QStringLiteral("Kelvora Vantel")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Accurate, Effortless & Modern")));
        EXPECT_EQ(s.homeScreen()->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), QStringLiteral("2.4.1"));
        // `showScreen` builds the new screen before it lets go of the old one, so without this
        // reset two screens would briefly share the same documents and controller.
        screen.reset();
    }

    const QString older = chartFile(*namedChart(QStringLiteral("Older")), QStringLiteral("older.kvra"));
    const QString newer = chartFile(*namedChart(QStringLiteral("Newer")), QStringLiteral("newer.kvra"));
    // Added oldest first, so the expected order on the home screen is the reverse of the order of
    // these two calls.
    documents->recentCharts().addRecentChart(QStringLiteral("a"), QStringLiteral("Older"), older);
    documents->recentCharts().addRecentChart(QStringLiteral("b"), QStringLiteral("Newer"), newer);
    versionReadable = false;
    MainScreen& s = show();
    EXPECT_EQ(
        s.homeScreen()->findChild<QLabel*>(QStringLiteral("recentHeading"))->text(), QStringLiteral("Recent Charts"));
    const auto names = s.homeScreen()->findChildren<QPushButton*>(QStringLiteral("recentChartName"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->text(), QStringLiteral("Newer"));
    EXPECT_EQ(names[1]->text(), QStringLiteral("Older"));
    // An unreadable version leaves the home screen's label empty.
    EXPECT_EQ(s.homeScreen()->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), QString());

    // A click on a name opens that chart's file and shows its page.
    QTest::mouseClick(names[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(documents->openDocuments().size(), 1);
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Older"));
    EXPECT_EQ(documents->recentCharts().entries().front().name, QStringLiteral("Older"));
    EXPECT_EQ(s.bodyState(), BodyState::page);
    EXPECT_TRUE(s.statusBar()->isVisible());
    // The status bar's version is checked only after a short run of the event loop. With no
    // readable version it shows a dash, where the home screen shows nothing.
    QTest::qWait(10);
    EXPECT_EQ(s.statusBar()->versionLabel()->text(), QStringLiteral("—"));
}

TEST_F(MainScreenTest, TheDocumentsNoticesShowAtTheBottomOverTheZoomBar)
{
    MainScreen& s = show();
    openNew(QStringLiteral("Notice"));
    ASSERT_TRUE(s.statusBar()->isVisible());
    EXPECT_EQ(NoticeArea::of(s.pageArea()), s.noticeArea());
    // This local hides the fixture's own `prompts`, because the notice has to go through the Qt
    // implementation to reach the screen's notice area.
    QtDocumentPrompts prompts([&s] { return s.window(); });
    prompts.showNotice(QStringLiteral("Chart saved"), kNoticeDuration);
    EXPECT_EQ(s.noticeArea()->text(), QStringLiteral("Chart saved"));
    const QRect at = s.noticeArea()->geometry();
    // `QRect::bottom()` is the last row inside the rectangle, one less than top plus height: a
    // notice at 700 that is 40 high has bottom 739, and its edge is at 740.
    EXPECT_EQ(at.bottom() + 1, s.height() - NoticeArea::kBottomMargin);
    // Nothing of the screen covers it.
    QWidget* top = s.childAt(at.center());
    EXPECT_TRUE(top == s.noticeArea() || s.noticeArea()->isAncestorOf(top));
}

// The part from the plus sign on is dropped, so "2.4.1+87" shows as "2.4.1", and a version without
// one is unchanged. The count of one also holds for the unreadable case: a failed read is not
// tried again for the status bar.
TEST_F(MainScreenTest, TheVersionIsReadOnceAndShownWithoutItsBuildData)
{
    struct Case {
        const char* version;
        bool readable;
        const char* home;
        const char* bar;
    };
    for (const Case& c : {Case {"2.4.1+87", true, "2.4.1", "2.4.1"}, Case {"2.4.1", true, "2.4.1", "2.4.1"},
             Case {"2.4.1+87", false, "", "—"}}) {
        version = QString::fromUtf8(c.version);
        versionReadable = c.readable;
        versionReads = 0;
        MainScreen& s = show();
        EXPECT_EQ(s.homeScreen()->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), QString::fromUtf8(c.home))
            << c.version;
        // The status bar shows only with an active chart, so its label needs a document, while the
        // home label had to be checked before one was opened.
        const auto document = openNew(QStringLiteral("Version"));
        QTest::qWait(10);
        EXPECT_EQ(s.statusBar()->versionLabel()->text(), QString::fromUtf8(c.bar)) << c.version;
        EXPECT_EQ(versionReads, 1) << c.version;
        // Closing the unsaved chart asks what to do with it, so the answer is queued first. The
        // next case then starts at home again, with no document open.
        prompts.answers.push_back(SaveChoice::discard);
        EXPECT_TRUE(documents->closeDocument(document));
        screen.reset();
    }
}

// The chart is opened before any screen exists, so the out-of-range indexes are met while the
// screen is being set up. With three layouts, 99 becomes 2, and the page is then limited by the
// page count of that last layout. The corrected values are written back into the chart's view.
TEST_F(MainScreenTest, AStoredLayoutIndexBeyondTheListShowsTheLastLayoutWithItsPageClamped)
{
    controller->load();
    const auto& list = controller->mainLayouts();
    ASSERT_GE(list.size(), 1);
    auto chart = namedChart(QStringLiteral("Far"));
    chart->view.layout = 99;
    chart->view.page = 99;
    nextNewChart = chart;
    documents->newChartDocument();
    // The layouts are already loaded, and `list` refers to the controller's own list, so the load
    // is not repeated here.
    MainScreen& s = show(false);
    EXPECT_EQ(s.bodyState(), BodyState::page);
    EXPECT_EQ(chart->view.layout, list.size() - 1);
    EXPECT_EQ(chart->view.page, list.back().pages.size() - 1);
    EXPECT_EQ(selectedLayoutName(*controller), list.back().name);
    // The page bar marks the clamped page.
    const auto tabs = s.pageArea()->bar()->findChildren<QPushButton*>(QStringLiteral("pageTab"));
    ASSERT_EQ(tabs.size(), list.back().pages.size());
    EXPECT_TRUE(tabs.back()->isChecked());
}

// The failure replaces only the body: tabs, menus and status bar stay visible, so the user can
// move on from the broken chart.
TEST_F(MainScreenTest, AFailedCalculationShowsItsTextWithAMarginOf24AndTheTabsStayUsable)
{
    failure = std::make_exception_ptr(std::runtime_error("no"));
    MainScreen& s = show();
    openNew(QStringLiteral("Broken"));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.bodyState(), BodyState::failure);
    EXPECT_EQ(s.failureLabel()->text(), translate(QStringLiteral("chartCalculationFailed")));
    EXPECT_TRUE(s.failureLabel()->alignment() & Qt::AlignCenter);
    EXPECT_EQ(s.failureLabel()->parentWidget()->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    EXPECT_TRUE(s.tabStripPlace()->isVisible());
    EXPECT_TRUE(s.menuBarPlace()->isVisible());
    EXPECT_TRUE(s.statusBar()->isVisible());

    // Another chart that computes shows its page.
    failure = nullptr;
    openNew(QStringLiteral("Fine"));
    EXPECT_EQ(s.bodyState(), BodyState::page);
}

TEST_F(MainScreenTest, PageTabsSelectThePageThroughTheChartsView)
{
    MainScreen& s = show();
    const auto document = openNew(QStringLiteral("Pages"));
    ASSERT_EQ(s.bodyState(), BodyState::page);
    auto tabs = s.pageArea()->bar()->findChildren<QPushButton*>(QStringLiteral("pageTab"));
    ASSERT_GE(tabs.size(), 2);
    // Compared with "greater than" below, since the test needs the page to be built again but does
    // not fix how many builds a switch takes.
    const int before = s.pageArea()->page()->builds();
    QTest::mouseClick(tabs[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(document->chart->view.page, 1);
    EXPECT_GT(s.pageArea()->page()->builds(), before);
    // Looked up again instead of reusing the earlier pointers, so that the check does not depend
    // on the buttons surviving the page change.
    tabs = s.pageArea()->bar()->findChildren<QPushButton*>(QStringLiteral("pageTab"));
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_FALSE(tabs[0]->isChecked());
}

// A `chartingStyle` of 0 limits an object to the north Indian style, and 2 lets it appear in both
// styles tried here. So the first object must be missing in the first round and present in the
// second, while the other is found in both.
TEST_F(MainScreenTest, AnObjectForTheOtherChartStyleIsNotDrawn)
{
    MainScreen& s = show();
    openNew(QStringLiteral("Styles"));
    ASSERT_EQ(s.bodyState(), BodyState::page);
    const auto objects = controller->currentPage()->objects;
    ASSERT_GE(objects.size(), 2);
    const QString north = objects[0].id;
    const QString common = objects[1].id;
    controller->setObjectProperty({north}, QStringLiteral("chartingStyle"), Json(0));
    controller->setObjectProperty({common}, QStringLiteral("chartingStyle"), Json(2));
    const auto styleBefore = globalSettings().chartType;
    for (ChartStyle style : {ChartStyle::southIndian, ChartStyle::northIndian}) {
        globalSettings().chartType = style;
        // The setting is written directly into the global object, so the screen is told to rebuild
        // before the laid-out tree is read. The tree is fetched anew in each round for the same
        // reason.
        s.rebuild();
        const LaidOutNode* laid = s.pageArea()->page()->viewport()->surface()->laidOut();
        ASSERT_TRUE(laid);
        EXPECT_EQ(findNode(*laid->node, north) != nullptr, style == ChartStyle::northIndian);
        EXPECT_TRUE(findNode(*laid->node, common));
    }
    globalSettings().chartType = styleBefore;
}

// One step is 0.1, so three clicks lead from 100% to 130%. The buttons switch off at the ends of
// the range, and the new zoom must reach the controller, the stored preference and the page's
// viewport alike.
TEST_F(MainScreenTest, TheZoomBarStepsBetween100And400Percent)
{
    MainScreen& s = show();
    openNew(QStringLiteral("Zoom"));
    DocumentStatusBar& bar = *s.statusBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.zoomPercentLabel()->text(), QStringLiteral("100%"));
    EXPECT_FALSE(bar.zoomOutButton()->isEnabled());
    EXPECT_TRUE(bar.zoomInButton()->isEnabled());
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(bar.zoomInButton(), Qt::LeftButton);
    }
    EXPECT_EQ(bar.zoomPercentLabel()->text(), QStringLiteral("130%"));
    EXPECT_DOUBLE_EQ(controller->renderZoom(), 1.3);
    EXPECT_DOUBLE_EQ(preferences.value(QStringLiteral("renderDocumentZoom"))->toDouble(), 1.3);
    EXPECT_DOUBLE_EQ(controller->designZoom(), 1.0); // the design zoom stays apart
    // The slider counts in tenths: 13 stands for 1.3, and the 40 set below for the upper limit of
    // 4.0.
    EXPECT_EQ(bar.zoomSlider()->value(), 13);
    EXPECT_TRUE(bar.zoomOutButton()->isEnabled());
    EXPECT_DOUBLE_EQ(s.pageArea()->page()->viewport()->geometryNow().zoom, 1.3);

    bar.zoomSlider()->setValue(40);
    EXPECT_EQ(bar.zoomPercentLabel()->text(), QStringLiteral("400%"));
    EXPECT_FALSE(bar.zoomInButton()->isEnabled());
    QTest::mouseClick(bar.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(bar.zoomPercentLabel()->text(), QStringLiteral("390%"));

    // Width: no "chartName" label below 500, and the zoom group never beyond 250.
    s.resize(1400, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.chartNameLabel()->isVisible());
    EXPECT_EQ(bar.chartNameLabel()->text(), QStringLiteral("Chart Type:"));
    EXPECT_LE(bar.zoomGroup()->width(), DocumentStatusBar::kZoomGroupMaximumWidth);
    s.resize(450, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.chartNameLabel()->isVisible());
    EXPECT_LE(bar.zoomGroup()->width(), 250);
    // A bar of its own, outside the screen, with false choosing the document zoom rather than the
    // design zoom.
    DocumentStatusBar narrow(*controller, false);
    narrow.resize(300, DocumentStatusBar::kHeight);
    narrow.show();
    QCoreApplication::processEvents();
    EXPECT_LT(narrow.width(), 500);
    // The zoom group gets 60% of the width left after 16 pixels, up to 250. At 300 wide that is
    // 284 × 0.6 = 170.4, hence the tolerance of one pixel; at 450 it would be 260.4, so the limit
    // applies.
    EXPECT_NEAR(narrow.zoomGroup()->width(), std::min(250.0, (narrow.width() - 16) * 0.6), 1);
    QTest::qWait(10);
    EXPECT_EQ(bar.versionLabel()->text(), QStringLiteral("2.4.1"));
}

TEST_F(MainScreenTest, TheZoomBarTakesTheNewLanguagesTextsOnASwitch)
{
    MainScreen& s = show();
    openNew(QStringLiteral("Language"));
    DocumentStatusBar& bar = *s.statusBar();
    ASSERT_EQ(bar.chartNameLabel()->text(), QStringLiteral("Chart Type:"));
    // A reference to the live table, so the inserts below change what the whole program translates
    // with. `before` is a separate value and keeps the old texts for putting back.
    QHash<QString, QString>& texts = translationService().current().translations;
    const QHash<QString, QString> before = texts;
    texts.insert(QStringLiteral("chartName"), QStringLiteral("விளக்கப்பட வகை:"));
    texts.insert(QStringLiteral("uiZoomIn"), QStringLiteral("பெரிதாக்கு"));
    flipViewRefreshToggle(); // as a language switch does
    EXPECT_EQ(bar.chartNameLabel()->text(), QStringLiteral("விளக்கப்பட வகை:"));
    EXPECT_EQ(bar.zoomInButton()->toolTip(), QStringLiteral("பெரிதாக்கு"));
    texts = before;
    // Putting the table back is not enough, as the widgets keep their texts until the toggle flips
    // again.
    flipViewRefreshToggle();
    EXPECT_EQ(bar.chartNameLabel()->text(), QStringLiteral("Chart Type:"));
}

// Only the preferences connect the controllers here; the null layout files do not matter because
// nothing loads layouts. Stored values outside 1.0 to 4.0 are brought to the nearer limit on
// loading, so 7.5 becomes 4.0 and 0.2 becomes 1.0.
TEST_F(MainScreenTest, StoredZoomsAreClampedAndTheTwoZoomsSurviveARestartApart)
{
    struct Case {
        double stored;
        double loaded;
    };
    for (const Case& c : {Case {7.5, 4.0}, Case {0.2, 1.0}, Case {2.5, 2.5}}) {
        preferences.setValue(QStringLiteral("renderDocumentZoom"), c.stored);
        DesignDocumentController fresh(nullptr, &preferences, {});
        fresh.loadDocumentZoom();
        EXPECT_DOUBLE_EQ(fresh.renderZoom(), c.loaded) << c.stored;
    }
    {
        DesignDocumentController first(nullptr, &preferences, {});
        // False sets the document zoom and true the design zoom. The controller goes out of scope
        // right after, so the next one can learn the values only from the preferences.
        first.setDocumentZoom(false, 1.7);
        first.setDocumentZoom(true, 3.2);
    }
    DesignDocumentController second(nullptr, &preferences, {});
    second.loadDocumentZoom();
    EXPECT_DOUBLE_EQ(second.renderZoom(), 1.7);
    EXPECT_DOUBLE_EQ(second.designZoom(), 3.2);

    // The design screen's bar zooms the design view only.
    DocumentStatusBar designBar(second, true, [] { return QStringLiteral("1.0"); });
    EXPECT_EQ(designBar.zoomPercentLabel()->text(), QStringLiteral("320%"));
    QTest::mouseClick(designBar.zoomInButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(second.designZoom(), 3.3);
    EXPECT_DOUBLE_EQ(second.renderZoom(), 1.7);
}

namespace {

// Session timers that fire only when the test says so.
struct HeldTimer : SessionTimer {
    std::function<void()> fire;
    // The interval of a pending start, empty when the timer is stopped. Starting again replaces
    // the interval, and no real time is involved.
    std::optional<std::chrono::milliseconds> running;
    void start(std::chrono::milliseconds interval) override { running = interval; }
    void stop() override { running.reset(); }
};

// The main screen of a start whose previous run left two tabs, the first one active, in the session.
class MainScreenRestoreTest : public MainScreenTest {
protected:
    MemorySecureStore keyring;
    // Non-owning: the timers belong to the store that asked for them, so these pointers must be
    // dropped when that store is destroyed.
    std::vector<HeldTimer*> timers;

    // Stores made here use the same folder and key store, which is how the second one finds what
    // the first one wrote.
    std::shared_ptr<TabSessionStore> makeStore()
    {
        SessionStoreServices s;
        s.supportFolder = supportFolder();
        s.secureStore = &keyring;
        s.restoreTabs = [] { return RestoreTabsChoice::always; };
        s.timers = [this](bool, std::function<void()> fire) {
            auto timer = std::make_unique<HeldTimer>();
            timer->fire = std::move(fire);
            // The plain pointer is taken before the ownership moves to the store, because the test
            // still has to fire the timer.
            timers.push_back(timer.get());
            return std::unique_ptr<SessionTimer>(std::move(timer));
        };
        return std::make_shared<TabSessionStore>(std::move(s));
    }

    void SetUp() override
    {
        MainScreenTest::SetUp();
        auto previous = makeStore();
        previous->setDocuments(documents.get());
        previous->readTabSession();
        previous->offerRestore({});
        const auto first = openNew(QStringLiteral("First"));
        openNew(QStringLiteral("Second"));
        // Makes the active tab differ from the last one opened, so a restore that simply activates
        // the last tab would be caught.
        documents->activateDocument(first);
        // Written explicitly, because the held timers never fire by themselves. If the write
        // fails, the assertion ends the set-up and the test body does not run.
        ASSERT_TRUE(previous->writeSessionNow());
        previous.reset();
        // The pointers in the list belonged to the store just destroyed; left in place, they would
        // be followed by `nextRestoreStep`.
        timers.clear();

        documents.reset();
        make();
        // The `shared` from the base set-up still points at the documents destroyed above, so it
        // has to be made again before a screen uses it.
        shared = std::shared_ptr<OpenDocuments>(documents.get(), [](OpenDocuments*) {});
        sessionStore = makeStore();
        sessionStore->setDocuments(documents.get());
        sessionStore->readTabSession();
    }

    // Fires the pending pause between restored tabs; false when none is pending.
    bool nextRestoreStep()
    {
        // Returns straight after firing, since the callback may create another timer and grow the
        // vector being walked. Timers pending with a different interval are left alone.
        for (HeldTimer* timer : timers) {
            if (timer->running == kRestoreStep) {
                // Cleared before the callback runs, because the callback may start the same timer
                // again and clearing it afterwards would lose that new pause.
                timer->running.reset();
                timer->fire();
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(MainScreenRestoreTest, TheFirstFrameShowsTheRestoreThenTheActiveTabPreparedOnce)
{
    // The progress service is shared by the whole process, so the test compares against the count
    // at its start instead of assuming zero.
    const int holds = ProgressService::instance().holdCount();
    MainScreen& s = show();
    // The restore started after the first frame and waits between tabs with the progress view up.
    EXPECT_EQ(s.bodyState(), BodyState::restoring);
    EXPECT_EQ(s.body()->currentWidget(), s.workspaceProgress());
    EXPECT_EQ(s.workspaceProgress()->status()->text(), QStringLiteral("Restoring tabs: 0 of 2"));
    EXPECT_EQ(ProgressService::instance().holdCount(), holds + 1);
    EXPECT_TRUE(documents->openDocuments().isEmpty());
    int steps = 0;
    while (nextRestoreStep()) {
        ++steps;
        // Stops once the restore is over, so that a later pause of the same length cannot add to
        // the count.
        if (s.bodyState() != BodyState::restoring) {
            break;
        }
    }
    EXPECT_EQ(steps, 3); // two tabs, then the finish
    QCoreApplication::processEvents();

    QStringList names;
    for (const auto& d : documents->openDocuments()) {
        names << d->chart->name;
    }
    EXPECT_EQ(names, (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    ASSERT_TRUE(documents->activeChart().value());
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("First"));
    EXPECT_EQ(s.bodyState(), BodyState::page);
    EXPECT_EQ(s.body()->currentWidget(), s.pageArea());
    // Only the active tab was calculated; "Second" waits until it is needed. The charts opened in
    // `SetUp` do not count, as no screen was there to ask for a calculation.
    EXPECT_EQ(computes, 1);
    EXPECT_EQ(ProgressService::instance().holdCount(), holds);
}

// The case of 1.125 decides the rule: it gives exactly 112.5, which rounds to 113 away from zero
// but would give 112 if halves went to the even number.
TEST(ZoomPercentText, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(zoomPercentText(1.0), QStringLiteral("100%"));
    EXPECT_EQ(zoomPercentText(1.125), QStringLiteral("113%"));
    EXPECT_EQ(zoomPercentText(1.3), QStringLiteral("130%"));
    EXPECT_EQ(zoomPercentText(4.0), QStringLiteral("400%"));
}
