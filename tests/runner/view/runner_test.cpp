/*
 * Starts the program through runKelvora() with fake platform services and checks what a start
 * leaves behind: exit code, order of services, window calls, opened charts and the support folder.
 * The tests that pass the start gate look at the live window or services inside runEventLoop, copy
 * what they see into locals and check most of it once runKelvora() has returned. FileOpenState is
 * shared by the process, so those tests reset it right before their start.
 */
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "charts/tz_database_manager.h"
#include "common/json.h"
#include "common/platform/fake_platform.h"
#include "documents/open_documents.h"
#include "runner.h"
#include "runner_fixture.h"
#include "settings/translation_service.h"
#include "shell/file_open_channel.h"
#include "shell/view/main_window.h"
#include "start_gate.h"
#include "startup/data_assets.h"
#include "startup/startup_places.h"
#include "startup/startup_sequence.h"
#include "startup/view/root_app_state.h"
#include "support/blocking_fifo.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

// `created` counts the window frames that fakeServices() makes, so 0 means that the start ended
// before any window frame was built.
TEST(Runner, AFailedStartGateShowsTheMessageAndExitsWithOne)
{
    QStringList messages;
    int created = 0;
    RunnerOptions options;
    options.startGate = [] { return false; };
    options.showFatalMessage = [&](const QString& m) { messages << m; };
    options.services = [&](QWidget*) { return fakeServices(created); };
    options.runEventLoop = [](MainWindow&, PlatformServices&) { return 0; };
    const int code = runKelvora(*qApp, {QStringLiteral("kelvora")}, options);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(messages, QStringList {QLatin1String(kStartGateMessage)});
    EXPECT_EQ(created, 0); // nothing else was started
}

TEST(Runner, StartsWithTheServicesInOrderAndHandsTheCommandLinePathToTheChannel)
{
    EXPECT_TRUE(sqliteAvailable());
    const FreshHome home;
    int created = 0;
    QStringList order;
    QStringList frameCalls;
    RunnerOptions options;
    // Otherwise a Kelvora already running for this user could take the path over and end this
    // start.
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    options.runEventLoop = [&](MainWindow& window, PlatformServices& services) {
        EXPECT_FALSE(window.isVisible()); // created hidden
        // Copied here because the services are only handed to the event loop; the checks come
        // after the run.
        order = services.registrationOrder;
        auto* frame = static_cast<FakeWindowFrame*>(services.windowFrame.get());
        // The show call comes from the event loop, not before it: up to 100 turns of 10 ms, about
        // a second, leaving early once it is recorded.
        for (int i = 0; i < 100 && !frame->calls.contains(QStringLiteral("show")); ++i) {
            QTest::qWait(10);
        }
        frameCalls = frame->calls;
        return 0;
    };
    // A path left pending by an earlier test would otherwise be mistaken for the one given here.
    FileOpenState::instance() = FileOpenState {};
    const int code = runKelvora(*qApp, {QStringLiteral("kelvora"), QStringLiteral("/charts/x.kvra")}, options);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(order.first(), QStringLiteral("windowFrame"));
    EXPECT_EQ(order.last(), QStringLiteral("urlLauncher"));
    // The whole list is compared, so order and repeats count: the size is set before centring, and
    // the window is maximized before it is shown.
    EXPECT_EQ(frameCalls,
        (QStringList {QStringLiteral("title:Kelvora Vantel"), QStringLiteral("size:1200x720"), QStringLiteral("center"),
            QStringLiteral("title:Kelvora Vantel"), QStringLiteral("maximize"), QStringLiteral("show")}));
    // Start-up had already finished (empty workspace) but no documents yet: the path waits.
    EXPECT_EQ(FileOpenState::instance().pendingOpenPath, QStringLiteral("/charts/x.kvra"));
}

TEST(Runner, AFreshMachinePreparesTheSupportFolderAndReachesTheContent)
{
    const FreshHome home;
    int created = 0;
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    QString support;
    QString status;
    QString error;
    bool contentShown = false;
    bool screenGone = false;
    QStringList opened;
    QStringList recent;
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show(); // what the desktop frame does; the fake one only records the call
        QElapsedTimer waited;
        waited.start();
        RootAppState* state = nullptr;
        // Ends at the content or at an error text, whichever comes first; the error is then
        // reported by the check on `error` instead of by a timeout.
        while (waited.elapsed() < 60000) {
            QTest::qWait(10);
            // Null while there is no root widget yet or its state is of another type, so both
            // cases just wait for the next turn.
            state = window.rootApp() ? qobject_cast<RootAppState*>(window.rootApp()->state()) : nullptr;
            if (state && (state->content() || !state->errorText().isEmpty())) {
                break;
            }
        }
        if (!state) {
            return 1;
        }
        error = state->errorText();
        status = state->statusText();
        support = state->environment().supportFolder;
        if (state->content()) {
            // The start-up screen may outlast the arrival of the content; it gets up to 300 turns
            // of 10 ms, about three seconds, to go.
            for (int i = 0; i < 300 && state->startupScreen(); ++i) {
                QTest::qWait(10);
            }
            screenGone = state->startupScreen() == nullptr;
            contentShown = state->content()->isVisible();
            // The chart opens after the content is there, so it gets a wait of its own.
            for (int i = 0; i < 300 && state->documents()->openDocuments().isEmpty(); ++i) {
                QTest::qWait(10);
            }
            for (const auto& document : state->documents()->openDocuments()) {
                opened << document->chart->name;
            }
            for (const auto& entry : state->documents()->recentCharts().entries()) {
                recent << entry.path;
            }
        }
        return 0;
    };
    // The chart named on the command line opens in a tab once the content is there.
    const QString chart = home.path() + QStringLiteral("/HOME/Documents/charts/ram.kvra");
    // The fresh home starts empty, and QFile::copy() does not create folders.
    QDir().mkpath(QFileInfo(chart).absolutePath());
    ASSERT_TRUE(QFile::copy(test::dataPath(QStringLiteral("dump/delhi.kvra")), chart));
    FileOpenState::instance() = FileOpenState {};
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora"), chart}, options), 0);
    // The file is called ram.kvra but the tab reads "delhi": the name does not come from the path.
    EXPECT_EQ(opened, QStringList {QStringLiteral("delhi")});
    EXPECT_EQ(recent, QStringList {chart});
    EXPECT_EQ(error, QString());
    EXPECT_EQ(status, translationService().translate(QStringLiteral("uiReady")));
    EXPECT_TRUE(FileOpenState::instance().startupFinished);
    EXPECT_TRUE(contentShown);
    EXPECT_TRUE(screenGone);

    // Everything came from the program itself, into the fresh home.
    ASSERT_TRUE(support.startsWith(home.path())) << support.toStdString();
    // QFileInfo gives size 0 for a missing file, so this covers both a missing and an empty
    // database.
    EXPECT_TRUE(QFileInfo(support + QStringLiteral("/tzdata.db")).size() > 0);
    QFile list(QStringLiteral(":/assets/fonts/google_font_files.json"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const Json fonts = parseJson(list.readAll());
    ASSERT_TRUE(fonts.is_array());
    // An empty list would let the loop below pass without looking at a single font.
    ASSERT_FALSE(fonts.empty());
    for (const Json& name : fonts) {
        const QString path
            = support + QLatin1Char('/') + QLatin1String(kFontFolderName) + QLatin1Char('/') + toQString(name);
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
    for (const char* name : {"seas_18.se1", "sepl_18.se1"}) {
        EXPECT_TRUE(QFileInfo::exists(support + QStringLiteral("/ephe_files/") + QLatin1String(name))) << name;
    }

    // The places database stays open for the screens with a place field.
    const auto places = programPlacesDatabase();
    ASSERT_NE(places, nullptr);
    const auto chennai = places->placeById(133210).result();
    ASSERT_TRUE(chennai.has_value());
    EXPECT_EQ(chennai->city.name, QStringLiteral("Chennai"));
}

TEST(Runner, PipesNamedLikeFontsInTheFontsFolderDoNotHoldTheStart)
{
    // Opening a pipe to read waits for a writer: a start that read one would never end. A
    // watchdog plays the writer after a minute so that a failing test still ends.
    const FreshHome home;
    // Worked out after FreshHome has redirected the data folder; the check near the end confirms
    // that the program used this same folder.
    const QString fonts = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QLatin1String(kFontFolderName) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(fonts));
    const QStringList pipes {fonts + QStringLiteral("Roboto-Regular.ttf"), fonts + QStringLiteral("Roboto-Bold.ttf"),
        fonts + QStringLiteral("NotoSansTamil-Medium.ttf")};
    for (const QString& pipe : pipes) {
        ASSERT_TRUE(test::makeFifo(pipe));
    }
    // Guards `started`. `writerNeeded` is written by the watchdog alone and read after join(), so
    // it needs no lock there.
    std::mutex lock;
    std::condition_variable ended;
    bool started = false;
    bool writerNeeded = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        // Gives false only when the minute is over and `started` is still false. A start that
        // ended before the wait began, or a spurious wake-up, is handled by the predicate.
        if (!ended.wait_for(held, std::chrono::minutes(1), [&] { return started; })) {
            writerNeeded = true;
            for (const QString& pipe : pipes) {
                // With O_NONBLOCK, opening a pipe that nobody reads fails at once instead of
                // blocking the watchdog. Where a reader waits, the open lets it go on, and the
                // close gives it the end of the file.
                const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    ::close(writer);
                }
            }
        }
    });

    int created = 0;
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    QString support;
    bool content = false;
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show();
        RootAppState* state = nullptr;
        // At least a minute in turns of 10 ms, left as soon as the content is there.
        for (int i = 0; i < 6000 && !(state && state->content()); ++i) {
            QTest::qWait(10);
            state = window.rootApp() ? qobject_cast<RootAppState*>(window.rootApp()->state()) : nullptr;
        }
        support = state ? state->environment().supportFolder : QString();
        content = state && state->content();
        return 0;
    };
    FileOpenState::instance() = FileOpenState {};
    // An expectation and not an assertion: leaving the test here would destroy a thread that is
    // not joined, which ends the whole process.
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
    {
        // Set under the lock so that the change cannot fall between the watchdog's look at
        // `started` and its going to sleep; the notification would then be lost and join() would
        // take the rest of the minute.
        const std::lock_guard<std::mutex> held(lock);
        started = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_FALSE(writerNeeded);
    EXPECT_TRUE(content);
    EXPECT_EQ(support + QLatin1Char('/') + QLatin1String(kFontFolderName) + QLatin1Char('/'), fonts);
    // The program's own faces took the place of their pipes; the stray one is left as it was.
    EXPECT_GT(QFileInfo(pipes[0]).size(), 0);
    // isFile() is true for a regular file and false for a pipe, which tells a replaced font from
    // one left alone.
    EXPECT_TRUE(QFileInfo(pipes[1]).isFile());
    EXPECT_FALSE(QFileInfo(pipes[2]).isFile());
}
