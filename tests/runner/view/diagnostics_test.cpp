/*
 * Runs a helper executable as a child process through steps that are meant to fail, and compares
 * what it prints with the diagnostics variable set and unset. Each test first takes a FreshHome
 * and puts an obstacle in it, then calls runToFailure twice with the same arguments. Standard
 * output has to be "done\n" in both runs, which shows that the helper got through its steps.
 * Standard error has to name the failure in the first run and be empty in the second.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "shell/diagnostics.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

struct HelperOutput {
    QString out;
    QString err;
};

// The program in a child process up to a failure, with diagnostics on or off; what it printed.
HelperOutput runToFailure(const QStringList& arguments, bool diagnostics)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables may be set in the environment the tests are started from. They are removed
    // first, so that the quiet run does not inherit the switch and no inherited logging rules
    // change what reaches stderr.
    environment.remove(QLatin1String(kDiagnosticsVariable));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (diagnostics) {
        environment.insert(QLatin1String(kDiagnosticsVariable), QStringLiteral("1"));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(KELVORA_FAILURES_HELPER), arguments);
    // After two minutes without an end the helper is killed, and the second wait lets it finish
    // dying before its output is read.
    if (!helper.waitForFinished(120000)) {
        helper.kill();
        helper.waitForFinished();
    }
    return {QString::fromUtf8(helper.readAllStandardOutput()), QString::fromUtf8(helper.readAllStandardError())};
}

} // namespace

// A chart that does not open and a save that fails are written to stderr for support, and only
// when KELVORA_DIAGNOSTICS=1 asks for it.
TEST(Diagnostics, FailedOpensAndSavesGoToStderrOnlyWhenAskedFor)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    const QString missing = home.path() + QStringLiteral("/missing.kvra");
    // An ordinary file stands at the path given for the save, so no folder can be created there
    // and the save has to fail.
    const QString inTheWay = home.path() + QStringLiteral("/in-the-way");
    QFile file(inTheWay);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList arguments {QStringLiteral("open"), missing, chart, inTheWay};

    const HelperOutput shown = runToFailure(arguments, true);
    ASSERT_EQ(shown.out, QStringLiteral("done\n")) << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("Could not open %1: the file does not exist.\n").arg(missing)))
        << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("Could not save chart: Could not create the folder %1\n")
                                       .arg(QDir::toNativeSeparators(inTheWay))))
        << shown.err.toStdString();

    const HelperOutput quiet = runToFailure(arguments, false);
    // Checked before the empty stderr: a helper that stopped early could also have printed no
    // error.
    ASSERT_EQ(quiet.out, QStringLiteral("done\n"));
    EXPECT_EQ(quiet.err, QString());
}

TEST(Diagnostics, AFailedAssetCheckGoesToStderrOnlyWhenAskedFor)
{
    const FreshHome home;
    // A file where the fonts folder belongs: the asset check cannot unpack the fonts.
    const QString support = home.path() + QStringLiteral("/XDG_DATA_HOME/Kelvora/Kelvora");
    ASSERT_TRUE(QDir().mkpath(support));
    QFile fonts(support + QStringLiteral("/google_fonts"));
    ASSERT_TRUE(fonts.open(QIODevice::WriteOnly));
    fonts.close();

    const HelperOutput shown = runToFailure({QStringLiteral("startup")}, true);
    ASSERT_EQ(shown.out, QStringLiteral("done\n")) << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("Start-up failed: "))) << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("google_fonts"))) << shown.err.toStdString();

    const HelperOutput quiet = runToFailure({QStringLiteral("startup")}, false);
    ASSERT_EQ(quiet.out, QStringLiteral("done\n"));
    EXPECT_EQ(quiet.err, QString());
}
