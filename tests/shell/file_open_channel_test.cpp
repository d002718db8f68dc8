#include <thread>

#include <QCoreApplication>
#include <QLocalServer>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/method_channel.h"
#include "shell/file_open_channel.h"
#include "shell/single_instance.h"

using namespace kelvora;

namespace {

struct Channel {
    MethodChannel channel {QStringLiteral("kelvora/files")};
    FileOpenState state;
    Channel() { registerFileOpenChannel(channel, state); }
    void open(const QVariant& argument, const QString& method = QStringLiteral("openFile"))
    {
        channel.invokeMethod(method, argument);
    }
};

} // namespace

TEST(FileOpenChannel, BeforeStartupOnlyTheLastPathWaits)
{
    Channel c;
    c.open(QStringLiteral("/charts/a.kvra"));
    c.open(QStringLiteral("/charts/b.kvra"));
    EXPECT_EQ(c.state.pendingOpenPath, QStringLiteral("/charts/b.kvra"));
    EXPECT_EQ(c.state.takePendingOpenPath(), QStringLiteral("/charts/b.kvra"));
    EXPECT_FALSE(c.state.pendingOpenPath.has_value());
}

TEST(FileOpenChannel, OtherMethodsAndNonTextArgumentsChangeNothing)
{
    Channel c;
    c.open(QStringLiteral("/charts/a.kvra"));
    c.open(QStringLiteral("/charts/other.kvra"), QStringLiteral("closeFile"));
    EXPECT_EQ(c.state.pendingOpenPath, QStringLiteral("/charts/a.kvra"));
    EXPECT_THROW(c.open(42), TypeError);
    EXPECT_THROW(c.open(QVariant()), TypeError);
    EXPECT_EQ(c.state.pendingOpenPath, QStringLiteral("/charts/a.kvra"));
}

TEST(FileOpenChannel, AfterStartupPathsOpenAtOnce)
{
    Channel c;
    QStringList opened;
    c.state.openChartFile = [&](const QString& p) { opened << p; };
    c.state.startupFinished = true;
    c.open(QStringLiteral("/charts/a.kvra"));
    EXPECT_EQ(opened, QStringList {QStringLiteral("/charts/a.kvra")});
    EXPECT_FALSE(c.state.pendingOpenPath.has_value());
}

TEST(FileHandOver, ASecondStartHandsItsPathToTheRunningProgram)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    Channel c;
    FileHandOverServer server(c.channel);
    const QString socket = QStringLiteral("kelvora-test-") + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(server.listen(socket));

    bool handed = false;
    std::thread second([&] { handed = handPathToRunningInstance(QStringLiteral("/charts/c.kvra"), socket, 5000); });
    while (!c.state.pendingOpenPath && !handed) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    second.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(c.state.pendingOpenPath, QStringLiteral("/charts/c.kvra"));
    EXPECT_FALSE(handPathToRunningInstance(QStringLiteral("/x"), socket + QStringLiteral("-none"), 200));
}
