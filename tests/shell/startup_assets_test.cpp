/*
 * Runs prepareEphemerisFolder on a temporary support folder and looks at the files and at the
 * ephemeris that reads them. The first test makes three starts in a row: one that fills the
 * folder, one that finds it whole, and one that finds a file cut short. The ephemeris folder is
 * process-wide state set by that call, so the first test resets it at its end, and the second
 * checks that a failed call did not set it.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"
#include "common/errors.h"
#include "shell/startup_assets.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

using test::writeFile;

} // namespace

TEST(PrepareEphemerisFolder, FillsTheFolderOnceAndRepairsATruncatedFile)
{
    QTemporaryDir support;
    prepareEphemerisFolder(ephemerisDataAssets(), support.path());
    const QString folder = support.path() + QStringLiteral("/ephe_files");
    EXPECT_EQ(ephemerisDataFolder(), folder);
    for (const char* name : {"seas_18.se1", "sepl_18.se1", "semo_18.se1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).size(),
            QFileInfo(QStringLiteral(KELVORA_EPHE_DIR "/") + QLatin1String(name)).size());
    }
    const double jd = 2451545.0;
    const int flags = ephemeris_flag::swissEphemeris | ephemeris_flag::speed;
    const BodyPosition moon = ephemeris().calcBody(ephemeris_body::moon, flags, jd);

    // A second start writes nothing: the files keep the time stamp given here.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    QFile planets(folder + QStringLiteral("/sepl_18.se1"));
    ASSERT_TRUE(planets.open(QIODevice::ReadWrite));
    ASSERT_TRUE(planets.setFileTime(old, QFileDevice::FileModificationTime));
    planets.close();
    prepareEphemerisFolder(ephemerisDataAssets(), support.path());
    // Compared in whole seconds, because a file system may store a time stamp more coarsely than
    // QDateTime holds it.
    EXPECT_EQ(QFileInfo(planets.fileName()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // An interrupted copy is replaced at the next start, and the positions come from the files again.
    ASSERT_TRUE(QFile::resize(planets.fileName(), 4096));
    prepareEphemerisFolder(ephemerisDataAssets(), support.path());
    EXPECT_EQ(test::readFile(planets.fileName()), test::readFile(QStringLiteral(KELVORA_EPHE_DIR "/sepl_18.se1")));
    EXPECT_EQ(ephemeris().calcBody(ephemeris_body::moon, flags, jd), moon);
    // The temporary folder is deleted with this test, so the process-wide setting must not go on
    // naming it.
    setEphemerisDataFolder(QString());
}

TEST(PrepareEphemerisFolder, AFolderThatCannotBeMadeFailsTheStep)
{
    QTemporaryDir support;
    // A plain file that holds the name stops the folder from being made even for a user whom
    // permission bits would not stop.
    writeFile(support.path() + QStringLiteral("/ephe_files"), "a file where the folder belongs");
    EXPECT_THROW(prepareEphemerisFolder(ephemerisDataAssets(), support.path()), IoError);
    EXPECT_NE(ephemerisDataFolder(), support.path() + QStringLiteral("/ephe_files"));
}
