#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "runner.h"
#include "runner_fixture.h"
#include "shell/single_instance.h"
#include "shell/view/main_window.h"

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

template <typename Condition> bool waitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs) {
        QTest::qWait(10);
    }
    return condition();
}

} // namespace

// `kelvora` without a path while one runs: the running window comes to the front and the second
// start ends with the hand-over's exit code, without a window of its own.
TEST(SecondStart, WithoutAPathBringsTheRunningWindowForwardAndExits)
{
    const FreshHome home;
    const RuntimeFolder runtime;
    int created = 0;
    RunnerOptions options;
    options.services = [&](QWidget*) { return fakeServices(created); };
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
