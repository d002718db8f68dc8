#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/view/notice_area.h"
#include "program_fixture.h"
#include "shell/single_instance.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// This user's runtime folder, where the hand-over socket lives, for the test and its children.
class RuntimeFolder {
public:
    RuntimeFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// The notice the window shows now, empty when none.
QString noticeOf(const MainWindow& window)
{
    const NoticeArea* notices = NoticeArea::of(&window);
    return notices ? notices->text() : QString();
}

RunnerOptions withFakeServices(int& created)
{
    RunnerOptions options;
    options.services = [&created](QWidget*) { return fakeServices(created); };
    return options;
}

} // namespace

// `kelvora` without a path while one runs: the running window comes to the front and the second
// start ends with the hand-over's exit code, without a window of its own.
TEST(SecondStart, WithoutAPathBringsTheRunningWindowForwardAndExits)
{
    const FreshHome home;
    const RuntimeFolder runtime;
    int created = 0;
    RunnerOptions options = withFakeServices(created);
    bool listening = false;
    bool behind = false;
    bool front = false;
    int secondExit = -1;
    QProcess::ExitStatus secondStatus = QProcess::CrashExit;
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show(); // what the desktop frame does; the fake one only records the call
        listening = waitFor([] { return QFile::exists(fileHandOverSocketName()); }, 10000);
        // Another window in front of it, as when the user worked elsewhere.
        QWidget other;
        other.show();
        other.activateWindow();
        behind = waitFor([&] { return QApplication::activeWindow() == &other; }, 5000);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(KELVORA_PROGRAM), QStringList {});
        if (!second.waitForStarted()) {
            return 1;
        }
        // Served meanwhile: the second start talks to this event loop.
        if (waitFor([&] { return second.state() == QProcess::NotRunning; }, 60000)) {
            secondExit = second.exitCode();
            secondStatus = second.exitStatus();
        } else {
            second.kill(); // it started a program of its own
            second.waitForFinished(10000);
        }
        front = waitFor([&] { return QApplication::activeWindow() == &window; }, 5000);
        return 0;
    };
    ASSERT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
    ASSERT_TRUE(listening);
    EXPECT_TRUE(behind);
    EXPECT_EQ(secondStatus, QProcess::NormalExit);
    EXPECT_EQ(secondExit, 0);
    EXPECT_TRUE(front);
}

// `kelvora missing.kvra` while one runs: the path is handed over like any other, the second start
// ends without a window of its own, and the running window names the file and says why.
TEST(SecondStart, AFileThatDoesNotOpenIsHandedOverAndTheRunningWindowNamesIt)
{
    const FreshHome home;
    const RuntimeFolder runtime;
    const QString missing = home.path() + QStringLiteral("/missing.kvra");
    int created = 0;
    RunnerOptions options = withFakeServices(created);
    int secondExit = -1;
    QByteArray secondErrors;
    QString notice;
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show();
        EXPECT_TRUE(waitFor([&] {
            const MainScreen* screen = mainScreenOf(window);
            return screen && screen->isVisible() && QFile::exists(fileHandOverSocketName());
        }));
        QProcess second;
        second.setWorkingDirectory(home.path());
        second.start(QStringLiteral(KELVORA_PROGRAM), {QStringLiteral("missing.kvra")});
        if (!second.waitForStarted()) {
            return 1;
        }
        if (waitFor([&] { return second.state() == QProcess::NotRunning; })) {
            secondExit = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
        } else {
            second.kill(); // it started a program of its own
            second.waitForFinished(10000);
        }
        secondErrors = second.readAllStandardError();
        waitFor([&] { return noticeOf(window).contains(QLatin1String("missing.kvra")); }, 10000);
        notice = noticeOf(window);
        return 0;
    };
    FileOpenState::instance() = FileOpenState {};
    ASSERT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
    EXPECT_EQ(secondExit, 0);
    EXPECT_EQ(secondErrors, QByteArray()) << "diagnostics are off";
    EXPECT_EQ(notice, QStringLiteral("Could not open %1: the file does not exist.").arg(missing));
}

// A fresh start with a missing chart on its command line names it once the window shows.
TEST(FirstStart, AMissingChartOnTheCommandLineIsNamedOnceTheWindowShows)
{
    const FreshHome home;
    const QString missing = home.path() + QStringLiteral("/missing.kvra");
    int created = 0;
    RunnerOptions options = withFakeServices(created);
    options.handOverToRunningInstance = false;
    QString notice;
    bool shown = false;
    options.runEventLoop = [&](MainWindow& window, PlatformServices&) {
        window.show();
        shown = waitFor([&] {
            const MainScreen* screen = mainScreenOf(window);
            return screen && screen->isVisible() && screen->bodyState() == BodyState::home;
        });
        waitFor([&] { return !noticeOf(window).isEmpty(); }, 10000);
        notice = noticeOf(window);
        return 0;
    };
    FileOpenState::instance() = FileOpenState {};
    ASSERT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora"), missing}, options), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(notice, QStringLiteral("Could not open %1: the file does not exist.").arg(missing));
}

// A Kelvora that listens but does not answer (hung, or too busy) still runs: a later start says so
// and ends, instead of opening a second window beside it.
TEST(SecondStart, ARunningProgramThatDoesNotAnswerGetsNoSecondWindowBesideIt)
{
    const FreshHome home;
    const RuntimeFolder runtime;
    const QByteArray name = QFile::encodeName(fileHandOverSocketName());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0); // connections wait, never accepted nor answered

    const QString chart = home.path() + QStringLiteral("/c.kvra");
    int created = 0;
    RunnerOptions options = withFakeServices(created);
    QStringList told;
    options.showFatalMessage = [&told](const QString& text) { told << text; };
    options.runEventLoop = [](MainWindow&, PlatformServices&) { return 0; };
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora"), chart}, options), 1);
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 1);
    ::close(listener);
    EXPECT_EQ(created, 0) << "a window was set up";
    EXPECT_EQ(told,
        (QStringList {QString::fromLatin1(kPathNotTakenMessage).arg(chart), QString::fromLatin1(kNotAnsweredMessage)}));
}
