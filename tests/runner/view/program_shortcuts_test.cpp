/*
 * Each test starts the whole program on a FreshHome of its own and drives it with synthetic keys,
 * clicks and session signals. Most of them go through runProgram; the session end tests use
 * runProgramInItsLoop, because a quit needs a running event loop to end. Dialogs are opened by the
 * program and not handed to the test, so shownTopLevel finds them by type among the visible
 * windows. Changes that arrive later are awaited with waitFor before the state is checked. An
 * ASSERT inside a driving lambda leaves only that lambda, so the code after the run still
 * executes.
 */
#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/view/screen_registry.h"
#include "dialogs/view/chart_entry_dialog.h"
#include "documents/open_documents.h"
#include "documents/view/design_screen.h"
#include "documents/view/main_screen.h"
#include "drawing/view/contrast_shade.h"
#include "objects/kp/view/ruling_planets_view.h"
#include "objects/text/view/design_object_cards_view.h"
#include "objects/view/object_palette.h"
#include "objects/view/page_viewport_widget.h"
#include "program_fixture.h"
#include "settings/appearance_scheduler.h"
#include "settings_ui/view/settings_dialog.h"
#include "shell/view/lifecycle_forwarding.h"
#include "startup/view/root_app_state.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Gives the first visible top-level widget of type T, or null. An empty name matches any object
// name. Hidden widgets are passed over, so a dialog that is closed but not yet deleted already
// counts as gone.
template <typename T> T* shownTopLevel(const QString& name = {})
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget);
            found && found->isVisible() && (name.isEmpty() || found->objectName() == name)) {
            return found;
        }
    }
    return nullptr;
}

// Delhi and New York open in two tabs, New York in front.
bool openTwoCharts(MainScreen& screen, const QString& delhi, const QString& newYork)
{
    // The order decides which tab ends up in front: New York is opened second, and only if Delhi
    // opened.
    if (!openChartPage(screen, delhi) || !openChartPage(screen, newYork)) {
        return false;
    }
    // The count is tested first, so the active chart is read only once two documents are open.
    return waitFor([&] {
        return screen.documents().openDocuments().size() == 2
            && screen.documents().activeChart().value()->name == QStringLiteral("new_york");
    });
}

// The expectations here do not stop the test, and the result can be null, so callers assert on the
// pointer before they use it.
DesignScreen* openDesignMode(MainWindow& window, MainScreen& screen)
{
    // As the Tools menu's "Design Mode" opens it.
    EXPECT_TRUE(screenRegistry().open(QStringLiteral("designMode"), &window));
    DesignScreen* design = screen.designScreen();
    EXPECT_TRUE(design && design->isVisible());
    return design;
}

// The QPointer turns null only when the screen is destroyed, so this waits for its deletion and
// not just for it to hide. With no design screen open it succeeds at once.
bool leaveDesignMode(MainScreen& screen)
{
    QPointer<DesignScreen> design = screen.designScreen();
    if (design) {
        design->close();
    }
    return waitFor([&] { return design.isNull(); }, 5000);
}

} // namespace

// Each key goes to the design screen itself, and then everything the documents behind could have
// changed is compared with its state before. The same kind of keys sent to the main screen
// afterwards show that the first half did not pass merely because the shortcuts were dead.
TEST(ProgramShortcuts, TheDesignScreenInFrontKeepsTheChartKeysFromTheDocumentsBehindIt)
{
    const FreshHome home;
    const QString delhi = chartInHome(home);
    const QString newYork = chartInHome(home, QStringLiteral("dump/new_york.kvra"));
    // Filled by the last argument of runProgram, which has to run before the driving lambda reads
    // the chooser's requests.
    FakeFileChooser* chooser = nullptr;
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(openTwoCharts(screen, delhi, newYork));
            // A save that got through would rewrite the front chart's file and move this time.
            const QDateTime written = QFileInfo(newYork).lastModified();
            DesignScreen* design = openDesignMode(window, screen);
            ASSERT_TRUE(design);
            activate(window);
            // A snapshot from before the first key. Comparing the whole list, not just its size,
            // also catches one document being exchanged for another.
            const auto documents = screen.documents().openDocuments();
            const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
            for (const QKeyCombination keys :
                {QKeyCombination(ctrl, Qt::Key_N), QKeyCombination(ctrl, Qt::Key_O), QKeyCombination(ctrl, Qt::Key_S),
                    QKeyCombination(ctrl, Qt::Key_M), QKeyCombination(ctrl, Qt::Key_Tab),
                    QKeyCombination(ctrl, Qt::Key_F4), QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Tab)}) {
                // Names the combination in a failure, such as "Ctrl+N", since all of them share
                // the checks below.
                SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
                QTest::keyClick(design, keys.key(), keys.keyboardModifiers());
                // Longer than the open and save shortcuts wait.
                QTest::qWait(MainScreen::kShortcutDelayMs + 100);
                EXPECT_FALSE(shownTopLevel<ChartEntryDialog>());
                EXPECT_EQ(screen.documents().openDocuments(), documents);
                EXPECT_EQ(screen.documents().activeChart().value()->name, QStringLiteral("new_york"));
                // The screen must be the same object as before: the keys may neither close it nor
                // replace it.
                EXPECT_EQ(screen.designScreen(), design);
                EXPECT_TRUE(chooser->requests.isEmpty());
                EXPECT_EQ(QFileInfo(newYork).lastModified(), written);
            }

            // Back on the charts the keys act again.
            ASSERT_TRUE(leaveDesignMode(screen));
            activate(window);
            // With two tabs open and New York in front, the step has to land on Delhi.
            QTest::keyClick(&screen, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_TRUE(waitFor(
                [&] { return screen.documents().activeChart().value()->name == QStringLiteral("delhi"); }, 5000));
            QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
            ChartEntryDialog* entry = nullptr;
            // The condition stores what it finds, so after a successful wait the pointer already
            // holds the dialog.
            EXPECT_TRUE(waitFor([&] { return (entry = shownTopLevel<ChartEntryDialog>()) != nullptr; }, 5000));
            if (entry) {
                entry->reject();
            }
        },
        [&](PlatformServices& services) { chooser = &static_cast<FakeFileChooser&>(*services.fileChooser); });
}

TEST(ProgramShortcuts, KeysReachTheWindowAgainOnceTheDialogItOpenedCloses)
{
    const FreshHome home;
    const QString delhi = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, delhi));
        activate(window);
        // The second round carries the proof: its Ctrl+N arrives only if closing the first dialog
        // gave the keyboard back to the window.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Typed as a user types: to whatever window has the keyboard.
            QWindow* keyboard = QGuiApplication::focusWindow();
            ASSERT_TRUE(keyboard);
            // A key sent to a QWindow is passed on to the widget that has the focus there, while
            // one sent to a widget would reach it whatever the focus is.
            QTest::keyClick(keyboard, Qt::Key_N, Qt::ControlModifier);
            ChartEntryDialog* entry = nullptr;
            ASSERT_TRUE(waitFor([&] { return (entry = shownTopLevel<ChartEntryDialog>()) != nullptr; }, 5000));
            // A dialog can be visible before it has the keyboard. The wait makes sure that Escape
            // comes after the focus has moved.
            ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == entry->windowHandle(); }));
            QTest::keyClick(entry->windowHandle(), Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return shownTopLevel<ChartEntryDialog>() == nullptr; }));
            EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
            // An active window alone is not enough: some widget inside it must hold the focus, and
            // not one left over from the closed dialog.
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->window(), &window);
        }
    });
}

namespace {

// The real program in its event loop, so that a quit ends it as the desktop's end of a session does;
// `drive` runs once the home screen is up. Gives the loop's exit code.
int runProgramInItsLoop(const std::function<void(MainWindow&, MainScreen&)>& drive, SessionInteraction mayAsk = {})
{
    // The callbacks below capture this and the parameters by reference, which holds because they
    // are called while runKelvora is still running in this frame.
    int created = 0;
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    // Left empty when the caller gives none, as in the recovery test; the log-out test passes one
    // that answers yes.
    options.sessionInteraction = std::move(mayAsk);
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show();
        // The state is reset before the resize, because a maximized or full-screen window would
        // not take on the given size.
        window.setWindowState(Qt::WindowNoState);
        window.resize(1600, 900);
        // The zero timer fires only once exec below is running. A quit called before that would
        // have no loop to end and would be lost.
        QTimer::singleShot(0, &window, [&] {
            MainScreen* screen = nullptr;
            // The screen is looked up again on each try, since it may not exist yet when the timer
            // fires.
            const bool home = waitFor([&] {
                screen = mainScreenOf(window);
                return screen && screen->isVisible() && screen->bodyState() == BodyState::home;
            });
            // If the home screen never appears, the drive is skipped and the loop is left to the
            // timer below, whose code 3 differs from the 0 the tests expect.
            EXPECT_TRUE(home);
            if (home) {
                drive(window, *screen);
            }
        });
        // A program that does not end ends the loop with a code of its own.
        QTimer::singleShot(240000, &window, [] { QCoreApplication::exit(3); });
        return QCoreApplication::exec();
    };
    // Both are shared by the whole process and outlive a run, so they are reset before the start;
    // otherwise files or an analysis from an earlier test would show up in this one.
    FileOpenState::instance() = FileOpenState {};
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
    return runKelvora(*qApp, {QStringLiteral("kelvora")}, options);
}

// Whether the marker of a running program, which makes the next start offer its tabs back, is in
// the home.
bool runMarkerLeft(const FreshHome& home)
{
    // Searching all subdirectories keeps the test independent of where the program puts the
    // marker; a single match is enough.
    QDirIterator files(home.path(), {QStringLiteral("*.session.run")}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext();
}

// Qt keeps its session manager as a child of the application. The tests need it as the argument of
// commitDataRequest, which they emit themselves in place of the desktop.
QSessionManager& sessionManager()
{
    auto* manager = qApp->findChild<QSessionManager*>();
    EXPECT_TRUE(manager);
    return *manager;
}

// Answers each save question with the button labelled `answers` in turn and keeps its text.
struct SavePrompts {
    // Labels still to be pressed, used from the front. While the list is empty, an open question
    // is left alone.
    QStringList answers;
    // Grows by one for each question answered, so its size also counts the questions: 1 after the
    // Cancel of the log-out test, 2 after its "Don't Save".
    QStringList texts;

    // The code that asks returns only once it has its answer, so the click must come from a timer
    // that fires while the question is open. The timer belongs to the context and dies with it.
    // This object must live as long as the timer, because the slot captures it.
    void watch(QObject* context)
    {
        auto* timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [this] {
            auto* box = shownTopLevel<QMessageBox>(QStringLiteral("saveChangesDialog"));
            if (!box || answers.isEmpty()) {
                return;
            }
            texts << box->text();
            // The label leaves the list before the click. With one answer at a time, as the tests
            // give them, a further tick that still finds the box open sees an empty list and does
            // not press again.
            const QString label = answers.takeFirst();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == label) {
                    button->click();
                }
            }
        });
        timer->start(20);
    }
};

} // namespace

TEST(ProgramSessionEnd, LoggingOutAsksAboutAModifiedChartACancelKeepsItAndTheDesktopsQuitAsksNoMore)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    SavePrompts prompts;
    // Stays false if an ASSERT ends the lambda early, which the exit code alone would not tell
    // apart.
    bool driven = false;
    const int code = runProgramInItsLoop(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(openChartPage(screen, chart));
            // Changing the chart in memory is enough to make its document differ from the saved
            // one, and the new name can be recognised in the question's text.
            screen.documents().activeChart().value()->name = QStringLiteral("delhi, corrected");
            prompts.watch(&window);

            // Cancel in the question keeps the chart, unsaved, and the window.
            prompts.answers = {QStringLiteral("Cancel")};
            // Returns only after the timer has pressed Cancel, so the text is already recorded on
            // the next line.
            EXPECT_EQ(answerExitRequest(&window), ExitAnswer::cancel);
            EXPECT_EQ(prompts.texts.size(), 1);
            EXPECT_TRUE(prompts.texts.value(0).contains(QStringLiteral("delhi, corrected")))
                << prompts.texts.value(0).toStdString();
            ASSERT_EQ(screen.documents().openDocuments().size(), 1);
            EXPECT_TRUE(isDocumentDirty(*screen.documents().openDocuments().front()));
            EXPECT_TRUE(window.isVisible());

            // The desktop's request asks the same; "Don't Save" lets the session end, and the quit
            // that ends it closes the window without a second question.
            prompts.answers = {QStringLiteral("Don't Save")};
            Q_EMIT qApp->commitDataRequest(sessionManager());
            // The signal's handlers run inside the emit, question included, so the count can be
            // checked without waiting.
            EXPECT_EQ(prompts.texts.size(), 2);
            EXPECT_TRUE(window.isVisible()); // the desktop closes it
            driven = true;
            QCoreApplication::quit();
        },
        [](QSessionManager&) { return true; });
    EXPECT_TRUE(driven);
    EXPECT_EQ(code, 0);
    // Checked again after the loop has ended: still 2 means that closing the window on the way out
    // asked nothing more.
    EXPECT_EQ(prompts.texts.size(), 2);
    // The last session was written at the request: nothing is left to recover.
    EXPECT_FALSE(runMarkerLeft(home));
}

TEST(ProgramSessionEnd, ADesktopThatAllowsNoQuestionsEndsTheSessionWithTheChartKeptForRecovery)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    SavePrompts prompts;
    const int code = runProgramInItsLoop([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        screen.documents().activeChart().value()->name = QStringLiteral("delhi, corrected");
        prompts.watch(&window);
        // Kept ready although no question is expected: one that did appear would be answered and
        // recorded in the texts, instead of holding up the run.
        prompts.answers = {QStringLiteral("Cancel")};
        // The offscreen session manager gives no permission to ask.
        Q_EMIT qApp->commitDataRequest(sessionManager());
        EXPECT_TRUE(prompts.texts.isEmpty());
        QCoreApplication::quit();
    });
    EXPECT_EQ(code, 0);
    // The first check covered the request; this one also covers the quit and the closing of the
    // window.
    EXPECT_TRUE(prompts.texts.isEmpty());
    // Here nobody decided about the changed chart, so the marker has to stay, unlike after an
    // answered question.
    EXPECT_TRUE(runMarkerLeft(home));
}

TEST(ProgramSettings, TheSettingsDialogOpensAtTheSectionAskedForAndAClickOutsideClosesIt)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        // The menu bar's Settings button: the default section.
        auto* button = screen.menuBar()->findChild<QToolButton*>(QStringLiteral("barButton_settings"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // The dialog is deleted when it closes, and the QPointer then turns null, which the waits
        // below use as the sign that it is gone.
        QPointer<SettingsDialog> dialog;
        ASSERT_TRUE(waitFor([&] { return (dialog = shownTopLevel<SettingsDialog>()) != nullptr; }, 5000));
        EXPECT_EQ(dialog->form().category(), QStringLiteral("calculation"));
        QPointer<QWidget> barrier = window.findChild<QWidget*>(QStringLiteral("settingsBarrier"));
        ASSERT_TRUE(barrier && barrier->isVisible());
        // The click goes near the lower left corner, 10 pixels in from both edges: on a barrier
        // 900 high that is the point (10, 890), away from the dialog.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, barrier->height() - 10));
        EXPECT_TRUE(waitFor([&] { return dialog.isNull(); }, 5000));
        // The barrier may be deleted or only hidden; either way it no longer covers the window.
        EXPECT_TRUE(barrier.isNull() || !barrier->isVisible());

        // Maps the section asked for to the place where the dialog should open. An empty section
        // means the default one, and an empty subCategory is not checked. For example,
        // "typography" is no category itself but has to open "appSettings" with "typography" below
        // it.
        struct Case {
            const char* section;
            const char* category;
            const char* subCategory;
        };
        for (const Case& c : {Case {"", "calculation", ""}, Case {"printing", "printing", ""},
                 Case {"syncTitle", "appSettings", "syncTitle"}, Case {"typography", "appSettings", "typography"}}) {
            SCOPED_TRACE(c.section);
            ASSERT_TRUE(screenRegistry().open(QStringLiteral("settings"), &window, QLatin1String(c.section)));
            ASSERT_TRUE(waitFor([&] { return (dialog = shownTopLevel<SettingsDialog>()) != nullptr; }, 5000));
            EXPECT_EQ(dialog->form().category(), QLatin1String(c.category));
            if (*c.subCategory) {
                EXPECT_EQ(dialog->form().subCategory(), QLatin1String(c.subCategory));
            }
            dialog->reject();
            // Waiting for the deletion keeps the next case from finding this dialog instead of its
            // own.
            EXPECT_TRUE(waitFor([&] { return dialog.isNull(); }, 5000));
        }
    });
}

// The preview button is a toggle: the first click creates the cards and hides the page's viewport,
// the second removes the cards and shows the viewport again.
TEST(ProgramDesign, ThePalettesPreviewShowsTheCurrentPagesObjectsAsCardsInPlaceOfThePage)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        DesignScreen* design = openDesignMode(window, screen);
        ASSERT_TRUE(design);
        DesignPageArea* area = design->pageArea();
        QToolButton* preview = area->palette()->cardsButton();
        ASSERT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->text(), QStringLiteral("Preview"));
        QTest::mouseClick(preview, Qt::LeftButton);
        DesignObjectCards* cards = area->cards();
        ASSERT_TRUE(cards);
        EXPECT_TRUE(cards->isVisible());
        EXPECT_FALSE(area->viewport()->isVisible());
        // This list keeps its size when the page changes, so the count after the removal can be
        // compared with size() - 1.
        const QList<DesignObject> objects = screen.controller().designObjectSource();
        ASSERT_FALSE(objects.isEmpty());
        ASSERT_EQ(cards->cards().size(), objects.size());
        for (const DesignObjectCard& card : cards->cards()) {
            SCOPED_TRACE(card.object.type.toStdString());
            EXPECT_FALSE(card.title.isEmpty());
            // An object with a view of its own draws it in its card, from the page's sources.
            if (!card.text) {
                // The view inside the card is found by its object name, which is the id of the
                // object it draws.
                EXPECT_TRUE(cards->findChild<QWidget*>(card.object.id)) << card.object.id.toStdString();
            }
        }

        // An object removed from the page leaves the list too.
        screen.controller().deleteObjects({objects.last().id});
        EXPECT_TRUE(
            waitFor([&] { return area->cards() && area->cards()->cards().size() == objects.size() - 1; }, 5000));

        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_FALSE(area->cards());
        EXPECT_TRUE(area->viewport()->isVisible());
    });
}

namespace {

// A lord as it is laid out. The colour is empty where the text's style sets none.
struct LordText {
    QString text;
    std::optional<quint32> color;
};

// The lord cells of a ruling planets tree (the texts of weight 500), in order.
void collectLords(const LayoutNode& node, std::vector<LordText>& out)
{
    // The style may be missing, so it is tested before its weight is read. A node comes before its
    // children and these follow in turn, which gives the lords in tree order.
    const auto& style = node.text.style;
    if (!node.text.text.isEmpty() && style && style->fontWeight == 500) {
        out.push_back({node.text.text, style->color});
    }
    for (const LayoutNode& child : node.children) {
        collectLords(child, out);
    }
}

std::vector<LordText> lordsOf(const RulingPlanetsView& view)
{
    std::vector<LordText> lords;
    collectLords(view.tree(), lords);
    return lords;
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 +
// 0.05). Taking the larger luminance on top makes the order of the arguments irrelevant.
double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList textsOf(const std::vector<LordText>& lords)
{
    QStringList texts;
    for (const LordText& lord : lords) {
        texts << lord.text;
    }
    return texts;
}

} // namespace

TEST(ProgramRulingPlanets, ThePanelFollowsTheOpenChartAndKeepsItsLordsLegibleOnItsOwnBackground)
{
    const FreshHome home;
    const QString delhi = chartInHome(home);
    const QString newYork = chartInHome(home, QStringLiteral("dump/new_york.kvra"));
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, delhi));
        ASSERT_TRUE(waitFor([] { return currentChartAnalysis() != nullptr; }));
        auto* tool = screen.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_rulingPlanets"));
        ASSERT_TRUE(tool && tool->isEnabled());
        QTest::mouseClick(tool, Qt::LeftButton);
        RulingPlanetsView* view = nullptr;
        ASSERT_TRUE(
            waitFor([&] { return (view = window.findChild<RulingPlanetsView*>()) && view->isVisible(); }, 5000));
        // The panel of the tool bar holds it.
        EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("toolPanel_rulingPlanets"))->isAncestorOf(view));
        const auto delhiAnalysis = currentChartAnalysis();
        const QStringList delhiLords = textsOf(lordsOf(*view));
        ASSERT_EQ(delhiLords.size(), 10) << delhiLords.join(u',').toStdString(); // natal and transit

        ASSERT_TRUE(openChartPage(screen, newYork));
        // The analysis may be null between the two charts, so both conditions are needed to know
        // that New York's has arrived.
        ASSERT_TRUE(waitFor([&] { return currentChartAnalysis() && currentChartAnalysis() != delhiAnalysis; }));
        // The panel was not opened again: the same view must have taken over the new analysis.
        EXPECT_EQ(view->rulingPlanetsData(), currentChartAnalysis());
        const QStringList newYorkLords = textsOf(lordsOf(*view));
        ASSERT_EQ(newYorkLords.size(), 10);
        // Only the first five, the natal lords, have to differ between the charts; nothing is
        // required of the five transit lords after them.
        EXPECT_NE(newYorkLords.mid(0, 5), delhiLords.mid(0, 5)) << newYorkLords.join(u',').toStdString();

        // Every lord stays legible on the panel as it is drawn, in the light theme and in the dark.
        const auto expectLegible = [&] {
            // The view is captured by reference, so later calls read the panel opened last and not
            // the first one.
            const QColor background = view->shownBackground();
            for (const LordText& lord : lordsOf(*view)) {
                SCOPED_TRACE(lord.text.toStdString());
                ASSERT_TRUE(lord.color); // the theme's planet colours
                // 4.5 is the WCAG minimum for normal text. White on a background of luminance 0.18
                // passes with 1.05 / 0.23, about 4.57; at 0.2 it fails with 1.05 / 0.25 = 4.2.
                EXPECT_GE(contrast(QColor::fromRgba(*lord.color), background), 4.5) << background.name().toStdString();
            }
        };
        expectLegible();

        // A panel opened in the dark theme and one in the light theme.
        auto* root = window.findChild<RootAppState*>();
        ASSERT_TRUE(root && root->environment().appearance);
        // Dark comes first, so the light round also tests the way back from it.
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            // A click beside the popup closes it.
            QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("toolPanelLayer")), Qt::LeftButton, {},
                QPoint(10, window.height() - 10));
            // The old panel must be gone before the theme changes, or the lookup below could find
            // it instead of one built in the new theme.
            ASSERT_TRUE(waitFor([&] { return !window.findChild<RulingPlanetsView*>(); }, 5000));
            root->environment().appearance->setDarkMode(dark);
            ASSERT_TRUE(waitFor(
                [&] { return (relativeLuminance(QApplication::palette().color(QPalette::Window)) < 0.2) == dark; }));
            QTest::qWait(400); // the change of theme has ended
            // The bar builds its buttons again with the theme.
            tool = screen.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_rulingPlanets"));
            ASSERT_TRUE(tool);
            QTest::mouseClick(tool, Qt::LeftButton);
            ASSERT_TRUE(
                waitFor([&] { return (view = window.findChild<RulingPlanetsView*>()) && view->isVisible(); }, 5000));
            // The same limit as for the application's palette: below 0.2 counts as dark, so the
            // panel's own background has to follow the theme.
            EXPECT_EQ(relativeLuminance(view->shownBackground()) < 0.2, dark)
                << view->shownBackground().name().toStdString();
            expectLegible();
        }
    });
}
