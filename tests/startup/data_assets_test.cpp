#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "startup/data_assets.h"
#include "support/test_support.h"

using namespace kelvora;
using kelvora::test::readFile;

namespace {

struct Request {
    QString assetName;
    QStringList requiredFiles;
    QString targetFolder;
};

class RecordingDownloader : public DataAssetDownloader {
public:
    QList<Request> requests;
    QString failWith; // non-empty: every request fails with this IoError

    void downloadDataAsset(const QString&, const QString& assetName, const QStringList& requiredFiles,
        const QString& targetFolder, const AssetProgress&) override
    {
        requests.append({assetName, requiredFiles, targetFolder});
        if (!failWith.isEmpty()) {
            throw IoError(failWith);
        }
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A ZIP archive of the given members, made with libzip.
QByteArray makeZip(const QString& folder, const QList<std::pair<QString, QByteArray>>& members)
{
    const QByteArray path = QDir(folder).filePath(QStringLiteral("made.zip")).toUtf8();
    QFile::remove(QString::fromUtf8(path));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    std::vector<QByteArray> kept;
    for (const auto& [name, bytes] : members) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(archive, kept.back().constData(), kept.back().size(), 0);
        EXPECT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return readFile(QString::fromUtf8(path));
}

const QStringList kFonts {
    QStringLiteral("A-Regular.ttf"), QStringLiteral("A-Bold.ttf"), QStringLiteral("B-Regular.ttf")};

class DataAssetCheck : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString support = dir.filePath(QStringLiteral("support"));
    QString fonts = support + QStringLiteral("/google_fonts");
    RecordingDownloader downloader;

    void prepareAll()
    {
        for (const QString& name : kFonts) {
            writeFile(fonts + QLatin1Char('/') + name, "font");
        }
        writeFile(support + QStringLiteral("/tzdata.db"), "db");
    }
};

} // namespace

TEST_F(DataAssetCheck, AsksForNothingWhenEverythingIsPresent)
{
    prepareAll();
    checkDownloadableAssets(downloader, support, kFonts, {});
    EXPECT_TRUE(downloader.requests.isEmpty());
}

TEST_F(DataAssetCheck, OneMissingOrEmptyFontAsksForTheWholeFontArchiveOnce)
{
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        prepareAll();
        const QString path = fonts + QStringLiteral("/A-Bold.ttf");
        QFile::remove(path);
        if (empty) {
            writeFile(path, "");
        }
        downloader.requests.clear();
        checkDownloadableAssets(downloader, support, kFonts, {});
        ASSERT_EQ(downloader.requests.size(), 1);
        EXPECT_EQ(downloader.requests[0].assetName, QStringLiteral("googlefonts"));
        EXPECT_EQ(downloader.requests[0].requiredFiles, kFonts);
        EXPECT_EQ(downloader.requests[0].targetFolder, fonts);
    }
}

TEST_F(DataAssetCheck, AMissingPlacesDatabaseIsAskedForAndADamagedOneIsLeftAlone)
{
    prepareAll();
    QFile::remove(support + QStringLiteral("/tzdata.db"));
    checkDownloadableAssets(downloader, support, kFonts, {});
    ASSERT_EQ(downloader.requests.size(), 1);
    EXPECT_EQ(downloader.requests[0].assetName, QStringLiteral("tzdata"));
    EXPECT_EQ(downloader.requests[0].requiredFiles, QStringList {QStringLiteral("tzdata.db")});
    EXPECT_EQ(downloader.requests[0].targetFolder, support);

    downloader.requests.clear();
    writeFile(support + QStringLiteral("/tzdata.db"), "not a database");
    checkDownloadableAssets(downloader, support, kFonts, {});
    EXPECT_TRUE(downloader.requests.isEmpty());
    EXPECT_EQ(readFile(support + QStringLiteral("/tzdata.db")), QByteArray("not a database"));
}

TEST_F(DataAssetCheck, AFailedDownloadFailsTheCheckWithItsText)
{
    downloader.failWith = QStringLiteral("The server did not answer");
    try {
        checkDownloadableAssets(downloader, support, kFonts, {});
        FAIL() << "no failure";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The server did not answer"));
    }
    EXPECT_TRUE(QDir(support).exists()); // the folder is made before anything is asked for
}

TEST_F(DataAssetCheck, TheBundledArchivePlacesOnlyTheRequiredFilesAndReportsItsProgress)
{
    const QString archive = dir.filePath(QStringLiteral("googlefonts.zip"));
    writeFile(archive,
        makeZip(dir.path(),
            {{QStringLiteral("A-Regular.ttf"), "ar"}, {QStringLiteral("A-Bold.ttf"), "ab"},
                {QStringLiteral("B-Regular.ttf"), "br"}, {QStringLiteral("Extra.ttf"), "x"}}));
    BundledAssetArchives bundled({{QStringLiteral("googlefonts"), archive}});
    writeFile(support + QStringLiteral("/tzdata.db"), "db");
    QStringList reports;
    checkDownloadableAssets(bundled, support, kFonts, [&](const QString& text, std::optional<double> fraction) {
        reports << (fraction ? text + QStringLiteral(" %1").arg(*fraction, 0, 'f', 2) : text);
    });
    EXPECT_EQ(readFile(fonts + QStringLiteral("/A-Bold.ttf")), QByteArray("ab"));
    EXPECT_EQ(readFile(fonts + QStringLiteral("/B-Regular.ttf")), QByteArray("br"));
    EXPECT_FALSE(QFile::exists(fonts + QStringLiteral("/Extra.ttf")));
    EXPECT_EQ(reports,
        (QStringList {QStringLiteral("Preparing googlefonts"), QStringLiteral("Preparing googlefonts 0.33"),
            QStringLiteral("Preparing googlefonts 0.67"), QStringLiteral("Preparing googlefonts 1.00")}));
}

TEST_F(DataAssetCheck, ArchiveFailuresNameWhatIsWrongAndWriteNothingOutsideTheTarget)
{
    const QByteArray zip = makeZip(dir.path(), {{QStringLiteral("a.ttf"), "a"}, {QStringLiteral("../evil"), "e"}});
    FileWriteSteps steps;
    struct Case {
        QByteArray archive;
        QStringList names;
        QString message;
    };
    const Case cases[] = {
        {zip, {QStringLiteral("b.ttf")}, QStringLiteral("Archive fonts.zip lacks b.ttf")},
        {zip, {QStringLiteral("../evil")}, QStringLiteral("Refusing archive member name ../evil of fonts.zip")},
        {QByteArray("PK not a zip"), {QStringLiteral("a.ttf")}, QStringLiteral("Could not open archive fonts.zip")},
    };
    const QString target = dir.filePath(QStringLiteral("target"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            extractArchiveFiles(c.archive, QStringLiteral("fonts.zip"), c.names, target, steps);
            ADD_FAILURE() << "no failure";
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil"))));
}

TEST_F(DataAssetCheck, AFailedWriteKeepsTheFileThatWasThere)
{
    struct FailingReplace : FileWriteSteps {
        QString replace(const QString&, const QString&) override { return QStringLiteral("disk full"); }
    } failing;
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(target + QStringLiteral("/a.ttf"), "old");
    const QByteArray zip = makeZip(dir.path(), {{QStringLiteral("a.ttf"), "new"}});
    EXPECT_THROW(
        extractArchiveFiles(zip, QStringLiteral("fonts.zip"), {QStringLiteral("a.ttf")}, target, failing), IoError);
    EXPECT_EQ(readFile(target + QStringLiteral("/a.ttf")), QByteArray("old"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList {QStringLiteral("a.ttf")});
}

TEST_F(DataAssetCheck, TheShippedFontArchiveHoldsEveryListedFont)
{
    const QByteArray listText = readFile(QStringLiteral(":/assets/fonts/google_font_files.json"));
    QStringList names;
    for (const Json& name : parseJson(listText)) {
        names << toQString(name);
    }
    ASSERT_FALSE(names.isEmpty());
    BundledAssetArchives bundled;
    bundled.downloadDataAsset(support, QStringLiteral("googlefonts"), names, fonts, {});
    for (const QString& name : names) {
        EXPECT_GT(QFileInfo(fonts + QLatin1Char('/') + name).size(), 1000) << name.toStdString();
    }
}

TEST_F(DataAssetCheck, DiscardingDownloadsRemovesTheFourFilesOfBothArchivesOnly)
{
    const QString downloads = support + QStringLiteral("/.asset-downloads/");
    QStringList removed;
    for (const char* asset : {"googlefonts", "tzdata"}) {
        for (const char* suffix : {".zip", ".zip.part", ".zip.part.http.json", ".zip.part.http.json.pending"}) {
            removed << QLatin1String(asset) + QLatin1String(suffix);
        }
    }
    for (const QString& name : removed + QStringList {QStringLiteral("other.zip")}) {
        writeFile(downloads + name, "x");
    }
    writeFile(support + QStringLiteral("/tzdata.db"), "db");
    discardAssetArchiveDownloads(support);
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files), QStringList {QStringLiteral("other.zip")});
    EXPECT_TRUE(QFile::exists(support + QStringLiteral("/tzdata.db")));
    discardAssetArchiveDownloads(support); // nothing left to remove is no failure
}
