/*
 * Runs the built program as a child process to apply staged updates to a temporary install, and
 * judges it by its exit code and the files it leaves. The second run depends on the first, whose
 * result it expects to find unchanged. A separate check parses the MIME package and looks up its
 * type in the desktop file.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "updater/stage_fixture.h"

using namespace kelvora::test;

namespace {

// The id of a process that has ended, so that the apply run does not wait.
qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), QStringList {});
    EXPECT_TRUE(done.waitForFinished(10000));
    // QProcess gives 0 as the id when no process is running; 999999 is passed in its place.
    return done.processId() ? done.processId() : 999999;
}

} // namespace

TEST(ApplyUpdateProgram, ReplacesATemporaryInstallFromAVerifiedStageAndRefusesATamperedOne)
{
    QTemporaryDir dir;
    const QString install = dir.filePath("install");
    writeBytes(install + "/lib/data.bin", "old data");
    const QString stage = makeStage(dir.filePath("stage"), {{"lib/data.bin", "new data"}, {"doc/readme", "read"}});
    const auto apply = [&](const QString& stagePath) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(
            QStringLiteral(KELVORA_PROGRAM), {"--apply-update", stagePath, install, QString::number(endedProcessId())});
        EXPECT_TRUE(child.waitForFinished(60000));
        return child.exitCode();
    };
    EXPECT_EQ(apply(stage), 0);
    EXPECT_EQ(readAll(install + "/lib/data.bin"), "new data");
    EXPECT_EQ(readAll(install + "/doc/readme"), "read");
    // A successful run removes its stage, so the refusal below needs a new one.
    EXPECT_FALSE(QFileInfo::exists(stage));

    const QString tampered = makeStage(dir.filePath("stage2"), {{"lib/data.bin", "evil"}});
    QByteArray zip = readAll(tampered + "/artifact.zip");
    // Flipping the lowest bit keeps the archive's size, so only a check of its content can notice.
    zip[zip.size() - 1] = char(zip.back() ^ 1);
    writeBytes(tampered + "/artifact.zip", zip);
    EXPECT_EQ(apply(tampered), 1);
    EXPECT_EQ(readAll(install + "/lib/data.bin"), "new data");
}

// The file manager's double-click relies on both files naming the same type.
TEST(ChartFileType, TheMimePackageMapsTheChartExtensionToTheTypeTheDesktopFileDeclares)
{
    QFile xml(QStringLiteral(KELVORA_SOURCE_DIR "/runner/kelvora-mime.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    QString type;
    QStringList globs;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QLatin1String("mime-type")) {
            type = reader.attributes().value("type").toString();
        } else if (reader.name() == QLatin1String("glob")) {
            // Every pattern is collected, so an extra glob fails the comparison as well as a
            // missing one.
            globs.append(reader.attributes().value("pattern").toString());
        }
    }
    // A parse error also ends the loop, perhaps with only part of the file read.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(globs, QStringList {"*.kvra"});
    EXPECT_EQ(type, "application/x-kelvora-chart");
    QFile desktop(QStringLiteral(KELVORA_SOURCE_DIR "/runner/kelvora.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    // The closing semicolon stops a longer type name with the same beginning from matching.
    EXPECT_TRUE(desktop.readAll().contains("MimeType=" + type.toUtf8() + ";"));
}
