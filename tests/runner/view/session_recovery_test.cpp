#include <csignal>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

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

// Runs the helper that opens two charts and edits the first, kills it once its session is written,
// and gives what the next start restored.
QJsonObject killedAndRecovered(const QString& store)
{
    const QString helper = QStringLiteral(KELVORA_SESSION_HELPER);
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(helper,
        {QStringLiteral("open"), store, dataPath(QStringLiteral("dump/delhi.kvra")),
            dataPath(QStringLiteral("dump/new_york.kvra"))});
    EXPECT_TRUE(first.waitForStarted());
    const QByteArray written = firstLine(first, 120000);
    EXPECT_EQ(written, QByteArray("written"));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    if (written != "written") {
        return {};
    }

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(helper, {QStringLiteral("recover"), store});
    EXPECT_TRUE(second.waitForStarted());
    const QByteArray report = firstLine(second, 120000);
    EXPECT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    const QJsonObject result = QJsonDocument::fromJson(report).object();
    EXPECT_FALSE(result.isEmpty()) << report.toStdString();
    return result;
}

void expectTheTabsOfTheKilledRun(const QJsonObject& result)
{
    // The run marker was left behind: the question is the one about an unexpected end.
    EXPECT_EQ(result.value(QStringLiteral("prompt")).toString(), translate(QStringLiteral("uiRecoverPreviousSession")));
    const QJsonArray tabs = result.value(QStringLiteral("tabs")).toArray();
    ASSERT_EQ(tabs.size(), 2) << QJsonDocument(result).toJson().toStdString();
    EXPECT_EQ(tabs.at(0)[QStringLiteral("name")].toString(), QStringLiteral("edited before the crash"));
    EXPECT_TRUE(tabs.at(0)[QStringLiteral("unsaved")].toBool());
    EXPECT_EQ(tabs.at(1)[QStringLiteral("name")].toString(), QStringLiteral("new_york"));
    EXPECT_FALSE(tabs.at(1)[QStringLiteral("unsaved")].toBool());
    EXPECT_EQ(result.value(QStringLiteral("active")).toString(), QStringLiteral("edited before the crash"));
}

} // namespace

// The program killed after its session write is offered its tabs again at the next start.
TEST(SessionRecovery, AKilledProgramRestoresItsTabsTheEditAndTheActiveTab)
{
    const FreshHome home; // the children inherit it
    expectTheTabsOfTheKilledRun(killedAndRecovered(home.path() + QStringLiteral("/keyring.json")));
}

// A desktop without a keyring daemon: the key is kept in a file of the private settings folder, and
// the user is told so once.
TEST(SessionRecovery, WithoutAKeyringTheTabsOfAKilledProgramComeBack)
{
    const FreshHome home;
    expectTheTabsOfTheKilledRun(killedAndRecovered(QStringLiteral("nobackend")));
    const QString settingsFolder = home.path() + QStringLiteral("/XDG_CONFIG_HOME/Kelvora");
    const QString keyFile = settingsFolder + QStringLiteral("/chart_session.key");
    EXPECT_EQ(modeBits(keyFile), 0600);
    EXPECT_EQ(modeBits(settingsFolder), 0700);
    EXPECT_EQ(modeBits(settingsFolder + QStringLiteral("/Kelvora.ini")), 0600);
    EXPECT_EQ(QSettings(settingsFolder + QStringLiteral("/Kelvora.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("sessionKeyFileTold")),
        QVariant(QStringLiteral("true")));
    // Still sealed under that key.
    const QByteArray session
        = readFile(home.path() + QStringLiteral("/XDG_DATA_HOME/Kelvora/Kelvora/session/charts.session"));
    EXPECT_TRUE(session.startsWith("KVSESSN1")) << session.size();
    EXPECT_FALSE(session.contains("new_york"));
}
