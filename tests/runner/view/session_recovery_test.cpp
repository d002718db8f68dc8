#include <csignal>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "runner_fixture.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The first line the helper prints, or what it printed when it ended without one.
QByteArray firstLine(QProcess& process, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && !process.canReadLine(); waited += 100) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning) {
            break;
        }
    }
    return process.canReadLine() ? process.readLine().trimmed() : process.readAll();
}

} // namespace

// The program killed after its session write is offered its tabs again at the next start.
TEST(SessionRecovery, AKilledProgramRestoresItsTabsTheEditAndTheActiveTab)
{
    const FreshHome home; // the children inherit it
    const QString store = home.path() + QStringLiteral("/keyring.json");
    const QString helper = QStringLiteral(KELVORA_SESSION_HELPER);

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(helper,
        {QStringLiteral("open"), store, dataPath(QStringLiteral("dump/delhi.kvra")),
            dataPath(QStringLiteral("dump/new_york.kvra"))});
    ASSERT_TRUE(first.waitForStarted());
    const QByteArray written = firstLine(first, 120000);
    ASSERT_EQ(written, QByteArray("written"));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(helper, {QStringLiteral("recover"), store});
    ASSERT_TRUE(second.waitForStarted());
    const QByteArray report = firstLine(second, 120000);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    const QJsonObject result = QJsonDocument::fromJson(report).object();
    ASSERT_FALSE(result.isEmpty()) << report.toStdString();
    // The run marker was left behind: the question is the one about an unexpected end.
    EXPECT_EQ(result.value(QStringLiteral("prompt")).toString(), translate(QStringLiteral("uiRecoverPreviousSession")));
    const QJsonArray tabs = result.value(QStringLiteral("tabs")).toArray();
    ASSERT_EQ(tabs.size(), 2) << report.toStdString();
    EXPECT_EQ(tabs.at(0)[QStringLiteral("name")].toString(), QStringLiteral("edited before the crash"));
    EXPECT_TRUE(tabs.at(0)[QStringLiteral("unsaved")].toBool());
    EXPECT_EQ(tabs.at(1)[QStringLiteral("name")].toString(), QStringLiteral("new_york"));
    EXPECT_FALSE(tabs.at(1)[QStringLiteral("unsaved")].toBool());
    EXPECT_EQ(result.value(QStringLiteral("active")).toString(), QStringLiteral("edited before the crash"));
}
