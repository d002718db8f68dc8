/*
 * Sends method calls through the channel and checks what the registered handler does with the
 * path. Until startupFinished is set, a path waits in pendingOpenPath, where a newer one replaces
 * it; afterwards it goes straight to openChartFile.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/method_channel.h"
#include "shell/file_open_channel.h"

using namespace kelvora;

namespace {

struct Channel {
    MethodChannel channel {QStringLiteral("kelvora/files")};
    FileOpenState state;
    // Registers in the constructor body, when both the channel and the state already exist.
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
    // Taking the path also empties the slot, so it is opened once.
    EXPECT_EQ(c.state.takePendingOpenPath(), QStringLiteral("/charts/b.kvra"));
    EXPECT_FALSE(c.state.pendingOpenPath.has_value());
}

TEST(FileOpenChannel, OtherMethodsAndNonTextArgumentsChangeNothing)
{
    Channel c;
    c.open(QStringLiteral("/charts/a.kvra"));
    c.open(QStringLiteral("/charts/other.kvra"), QStringLiteral("closeFile"));
    EXPECT_EQ(c.state.pendingOpenPath, QStringLiteral("/charts/a.kvra"));
    // The error comes back out of invokeMethod to the caller, and the path that was already
    // waiting stays.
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
