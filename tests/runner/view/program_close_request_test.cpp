/*
 * Checks how the main window answers close requests in three states: before the main screen
 * exists, while a save question is open, and after a failed start-up. The first two go through
 * runProgram, the last through its own event-loop callback. In the second, a timer watches for the
 * save question, sends another close from inside it and then presses the discarding button, so the
 * order of these steps is what the test rests on.
 */
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "startup/startup_sequence.h"
#include "startup/view/root_app_state.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Finds the window among the application's top-level widgets, as the prepare callback of
// runProgram is handed only the services.
MainWindow* programWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

QMessageBox* shownSaveQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->objectName() == QLatin1String("saveChangesDialog")) {
            return box;
        }
    }
    return nullptr;
}

} // namespace

TEST(ProgramCloseRequest, BeforeTheMainScreenExistsTheWindowStays)
{
    const FreshHome home;
    // Both flags start false, so a callback that never runs, or that an ASSERT leaves early, still
    // fails the checks after the run.
    bool refused = false;
    bool reachedHome = false;
    runProgram([&](MainWindow&, MainScreen&) { reachedHome = true; },
        [&](PlatformServices&) {
            MainWindow* window = programWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(mainScreenOf(*window), nullptr);
            window->show();
            refused = !window->close();
            EXPECT_TRUE(window->isVisible());
        });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(reachedHome); // the start-up went on behind the refused close
}

TEST(ProgramCloseRequest, ASecondRequestWhileTheCloseAsksDoesNothingAndAnApprovedCloseAsksNoMore)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        OpenDocuments& documents = screen.documents();
        // The chart has to count as changed, or closing would have nothing to ask about.
        documents.markDocumentChanged(*documents.openDocuments().front());

        int questions = 0;
        // Starts true, so the check below fails if the watch never gets to send the second
        // request.
        bool secondAccepted = true;
        QPointer<QMessageBox> asked;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = shownSaveQuestion();
            // The question stays up over many ticks of 10 ms, and this counts it once. The guarded
            // pointer turns null when a box is destroyed, so a later box at the same address still
            // counts as new.
            if (!box || box == asked) {
                return;
            }
            asked = box;
            if (++questions > 1) {
                box->reject();
                return;
            }
            // The window manager's close again while the first close asks about the chart.
            secondAccepted = window.close();
            // The delay leaves time for a wrongly asked second question to show before the first
            // is answered. With the box as context, the click is dropped if the box is destroyed
            // earlier.
            QTimer::singleShot(100, box, [box] {
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                        button->click();
                    }
                }
            });
        });
        watch.start();
        EXPECT_FALSE(window.close()); // turned into the program's close, which asks first
        EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }, 20000));
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(secondAccepted);
        EXPECT_TRUE(documents.closingFlag());

        // Approved once, a further request closes at once.
        window.show();
        EXPECT_TRUE(window.close());
        // Gives the 10 ms watch several ticks in which to catch a question that comes late.
        QTest::qWait(50);
        watch.stop();
        EXPECT_EQ(questions, 1);
    });
}

// The error screen of a failed start-up offers no way out of the program but the window's close.
TEST(ProgramCloseRequest, AfterAFailedStartUpTheWindowCloses)
{
    const FreshHome home;
    // A file where the fonts folder belongs: the asset check cannot unpack the fonts.
    const QString support = applicationSupportFolder();
    ASSERT_TRUE(QDir().mkpath(support));
    QFile fonts(support + QStringLiteral("/google_fonts"));
    ASSERT_TRUE(fonts.open(QIODevice::WriteOnly));
    fonts.close();

    int created = 0;
    // The options are built here because runProgram waits for the home screen and reports a
    // failure when it does not come, as in this start-up.
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show();
        const auto state
            = [&] { return window.rootApp() ? qobject_cast<RootAppState*>(window.rootApp()->state()) : nullptr; };
        EXPECT_TRUE(waitFor([&] { return state() && !state()->errorText().isEmpty(); }));
        EXPECT_FALSE(mainScreenOf(window));
        EXPECT_TRUE(window.close());
        EXPECT_FALSE(window.isVisible());
        return 0;
    };
    // Cleared as runProgram does, so that file-open state left by an earlier test in the same
    // process does not reach this start.
    FileOpenState::instance() = FileOpenState {};
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
}
