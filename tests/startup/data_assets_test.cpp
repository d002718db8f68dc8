/*
 * Checks how the program gets its data files, the fonts and the places database, into the support
 * folder. checkDownloadableAssets looks at what is there and asks a DataAssetDownloader for what
 * is missing; the tests give it either a recorder that places nothing or BundledAssetArchives,
 * which unpacks ZIP archives. The helpers build those inputs: archives made with libzip, archives
 * written byte by byte with a false size, and SQLite databases that are then damaged. Further
 * tests call the unpacking and the removal of downloads directly, and the last one covers the
 * choice of the download server.
 */
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include "charts/tz_database_manager.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "common/platform/preferences.h"
#include "startup/data_assets.h"
#include "support/test_support.h"
#include "updater/future_steps.h"

using namespace kelvora;
using kelvora::test::readFile;

namespace {

// The arguments of one downloadDataAsset call that the tests compare; the support folder and the
// progress callback are not kept.
struct Request {
    QString assetName;
    QStringList requiredFiles;
    QString targetFolder;
};

// Its success means only that the request was noted: no file is placed. Both futures are finished
// when returned, so waiting on them does not block.
class RecordingDownloader : public DataAssetDownloader {
public:
    QList<Request> requests;
    QString failWith; // non-empty: every request fails with this IoError

    QFuture<void> downloadDataAsset(const QString&, const QString& assetName, const QStringList& requiredFiles,
        const QString& targetFolder, const AssetProgress&) override
    {
        // Noted before the failure is decided, so a request that fails is listed too.
        requests.append({assetName, requiredFiles, targetFolder});
        if (!failWith.isEmpty()) {
            return failedFuture(std::make_exception_ptr(IoError(failWith)));
        }
        return QtFuture::makeReadyFuture();
    }
};

// Creates the folders above the file and replaces what the file held. The bytes are flushed when
// the QFile goes out of scope, so they can be read back once this returns.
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
    // With 0 as its last argument zip_source_buffer neither copies nor frees the bytes, and libzip
    // reads them as late as zip_close, so they must live until then. Growth of the vector moves
    // the QByteArray objects but not the heap data they point to, so the pointers already handed
    // over stay valid.
    std::vector<QByteArray> kept;
    for (const auto& [name, bytes] : members) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(archive, kept.back().constData(), kept.back().size(), 0);
        EXPECT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive file is written here, so its bytes can be read back only after this call.
    EXPECT_EQ(zip_close(archive), 0);
    return readFile(QString::fromUtf8(path));
}

// CRC-32 of the ZIP format (reflected polynomial 0xEDB88320).
quint32 zipCrc32(const QByteArray& bytes)
{
    // Starts with all bits set and is inverted at the end, as the format asks. Empty input gives
    // 0, and the text 123456789 gives the well-known check value 0xCBF43926.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes the lowest byte first and drops whatever does not fit: 0x04034b50 in 4 bytes becomes 50
// 4b 03 04, the PK mark at the start of a ZIP file.
void putLe(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A ZIP archive of one stored member written by hand, so that it may declare any uncompressed size
// for its data (with a ZIP64 field when that does not fit in 32 bits); the checksum is the data's.
QByteArray zipDeclaring(const QString& name, const QByteArray& data, quint64 declaredSize)
{
    const QByteArray fileName = name.toUtf8();
    // The test is >= because 0xFFFFFFFF in a 32-bit size field is itself the mark that the real
    // size is in the ZIP64 field.
    const bool zip64 = declaredSize >= 0xFFFFFFFFull;
    QByteArray extra;
    if (zip64) {
        putLe(extra, 0x0001, 2);
        // The length counts what follows it, two sizes of 8 bytes. Here the uncompressed size
        // comes first, while in the header below the compressed one does.
        putLe(extra, 16, 2);
        putLe(extra, declaredSize, 8);
        putLe(extra, quint64(data.size()), 8);
    }
    // The local header and the central directory entry share most of their fields in the same
    // order; the central one adds a version in front and five fields before the name. Writing both
    // with one function keeps their sizes and checksum in agreement, so that the declared size is
    // the only thing wrong with the archive.
    const auto header = [&](QByteArray& out, bool central) {
        putLe(out, central ? 0x02014b50 : 0x04034b50, 4);
        if (central) {
            putLe(out, 45, 2); // made by
        }
        putLe(out, 45, 2); // needed to extract
        putLe(out, 0, 2); // flags
        putLe(out, 0, 2); // stored
        putLe(out, 0, 4); // time and date
        putLe(out, zipCrc32(data), 4);
        // The compressed size is the true one. As the member is stored, a declared size other than
        // this contradicts it.
        putLe(out, zip64 ? 0xFFFFFFFFull : quint64(data.size()), 4);
        putLe(out, zip64 ? 0xFFFFFFFFull : declaredSize, 4);
        putLe(out, quint64(fileName.size()), 2);
        putLe(out, quint64(extra.size()), 2);
        if (central) {
            putLe(out, 0, 2); // comment
            putLe(out, 0, 2); // disk
            putLe(out, 0, 2); // internal attributes
            putLe(out, 0, 4); // external attributes
            // The single local header opens the archive, so its offset is 0.
            putLe(out, 0, 4); // offset of the local header
        }
        out.append(fileName);
        out.append(extra);
    };
    QByteArray zip;
    header(zip, false);
    zip.append(data);
    // The end record needs the place and length of the central directory, so both are measured
    // while appending. For tzdata.db with 5000 bytes and no extra field it starts at 30 + 9 + 5000
    // = 5039 and is 46 + 9 = 55 bytes long.
    const qsizetype centralStart = zip.size();
    header(zip, true);
    const qsizetype centralSize = zip.size() - centralStart;
    putLe(zip, 0x06054b50, 4);
    putLe(zip, 0, 4); // disks
    // The number of entries, first on this disk and then in all; the closing 0 is the length of
    // the archive comment.
    putLe(zip, 1, 2);
    putLe(zip, 1, 2);
    putLe(zip, quint64(centralSize), 4);
    putLe(zip, quint64(centralStart), 4);
    putLe(zip, 0, 2);
    return zip;
}

// A places database of `cities` cities (ids 1 ..) in one state of one country, and the city the
// user added (id `cities` + 1) when `added`.
void writePlaces(const QString& path, int cities, bool added)
{
    // An old file would still hold its tables, and CREATE TABLE would fail.
    QFile::remove(path);
    const QString name = QStringLiteral("places-made");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The last statement opens a transaction that lasts until the COMMIT below, so thousands
        // of rows are written as one unit and not committed one by one.
        for (const char* statement :
            {"CREATE TABLE countries (id INTEGER PRIMARY KEY, name TEXT, iso2 TEXT, iso3 TEXT)",
                "CREATE TABLE states (id INTEGER PRIMARY KEY, name TEXT, country_id INTEGER)",
                "CREATE TABLE cities (id INTEGER PRIMARY KEY, name TEXT, state_id INTEGER, latitude REAL, "
                "longitude REAL, timezone_id TEXT)",
                "INSERT INTO countries VALUES (1, 'India', 'IN', 'IND')",
                "INSERT INTO states VALUES (1, 'Tamil Nadu', 1)", "BEGIN"}) {
            ASSERT_TRUE(query.exec(QLatin1String(statement))) << query.lastError().text().toStdString();
        }
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO cities VALUES (?, ?, 1, 13.0, 80.0, 'Asia/Kolkata')")));
        // With 3000 cities and `added` the loop runs to 3001, and that last row alone is Newtown.
        for (int id = 1; id <= cities + (added ? 1 : 0); ++id) {
            query.addBindValue(id);
            query.addBindValue(
                id > cities ? QStringLiteral("Newtown") : QStringLiteral("Town %1 of the shipped list").arg(id));
            ASSERT_TRUE(query.exec());
        }
        ASSERT_TRUE(query.exec(QStringLiteral("COMMIT")));
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed, hence the
    // inner block that ends their lives first. The other helpers with a connection do the same.
    QSqlDatabase::removeDatabase(name);
}

// Gives nullopt when the database does not open, when the query fails and when there is no such
// row; the caller cannot tell these apart.
std::optional<QString> cityName(const QString& path, qint64 id)
{
    const QString name = QStringLiteral("places-read");
    std::optional<QString> found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT name FROM cities WHERE id = %1").arg(id)) && query.next()) {
            found = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

const QStringList kFonts {
    QStringLiteral("A-Regular.ttf"), QStringLiteral("A-Bold.ttf"), QStringLiteral("B-Regular.ttf")};

class DataAssetCheck : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, and each path is built from the one
    // above, so dir, support and fonts must keep this order.
    QString support = dir.filePath(QStringLiteral("support"));
    QString fonts = support + QStringLiteral("/google_fonts");
    RecordingDownloader downloader;

    // Brings about the state in which nothing is asked for: each listed font with some content,
    // and a readable database of one city. It overwrites what is there, so a test can call it
    // again to undo its own damage.
    void prepareAll()
    {
        for (const QString& name : kFonts) {
            writeFile(fonts + QLatin1Char('/') + name, "font");
        }
        QDir().mkpath(support);
        writePlaces(support + QStringLiteral("/tzdata.db"), 1, false);
    }
};

} // namespace

TEST_F(DataAssetCheck, AsksForNothingWhenEverythingIsPresent)
{
    prepareAll();
    checkDownloadableAssets(downloader, support, kFonts, {}).waitForFinished();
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
        // The downloader lives through both rounds, so the request of the first must be dropped
        // before the second is counted.
        downloader.requests.clear();
        checkDownloadableAssets(downloader, support, kFonts, {}).waitForFinished();
        ASSERT_EQ(downloader.requests.size(), 1);
        EXPECT_EQ(downloader.requests[0].assetName, QStringLiteral("googlefonts"));
        // All the fonts are named as required, not just the one that is missing.
        EXPECT_EQ(downloader.requests[0].requiredFiles, kFonts);
        EXPECT_EQ(downloader.requests[0].targetFolder, fonts);
    }
}

TEST_F(DataAssetCheck, AMissingPlacesDatabaseIsAskedForAndADamagedOneIsRepairedAside)
{
    prepareAll();
    QFile::remove(support + QStringLiteral("/tzdata.db"));
    checkDownloadableAssets(downloader, support, kFonts, {}).waitForFinished();
    ASSERT_EQ(downloader.requests.size(), 1);
    EXPECT_EQ(downloader.requests[0].assetName, QStringLiteral("tzdata"));
    EXPECT_EQ(downloader.requests[0].requiredFiles, QStringList {QStringLiteral("tzdata.db")});
    EXPECT_EQ(downloader.requests[0].targetFolder, support);

    // The archive's copy is unpacked aside; this downloader places none, so the repair fails and
    // the damaged file stays for the next attempt, which asks again.
    writeFile(support + QStringLiteral("/tzdata.db"), "not a database");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        downloader.requests.clear();
        try {
            checkDownloadableAssets(downloader, support, kFonts, {}).waitForFinished();
            // ADD_FAILURE lets the test go on, so the checks after the try block still tell what
            // was asked for.
            ADD_FAILURE() << "repaired from nothing";
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The places database could not be repaired")))
                << e.message().toStdString();
        }
        ASSERT_EQ(downloader.requests.size(), 1);
        EXPECT_EQ(downloader.requests[0].assetName, QStringLiteral("tzdata"));
        // The repair has its own folder as target, so the archive's copy does not land on the
        // damaged file.
        EXPECT_EQ(downloader.requests[0].targetFolder, support + QStringLiteral("/.asset-downloads/places-repair"));
        EXPECT_EQ(readFile(support + QStringLiteral("/tzdata.db")), QByteArray("not a database"));
    }
}

// Each damaged database is replaced by the archive's, with the user's added city wherever it could
// still be read; the database then passes the whole check (pages, schema, rows).
TEST_F(DataAssetCheck, ADamagedPlacesDatabaseIsReplacedKeepingTheAddedCityWhereReadable)
{
    constexpr int kShipped = 3000; // some dozens of pages
    const QString shippedDb = dir.filePath(QStringLiteral("shipped/tzdata.db"));
    QDir().mkpath(QFileInfo(shippedDb).absolutePath());
    writePlaces(shippedDb, kShipped, false);
    const QString archive = dir.filePath(QStringLiteral("tzdata.zip"));
    writeFile(archive, makeZip(dir.path(), {{QStringLiteral("tzdata.db"), readFile(shippedDb)}}));
    const QString users = dir.filePath(QStringLiteral("users.db"));
    writePlaces(users, kShipped, true);
    const QByteArray good = readFile(users);
    // Makes sure the damage below hits real content: the overwritten page is bytes 20480 to 24575,
    // and half of the file is still more than 32 KiB.
    ASSERT_GT(good.size(), 16 * 4096);

    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
        // When false, the city is simply not looked for afterwards; its absence is not demanded.
        bool keepsAddedCity;
    };
    const Case cases[] = {
        {"empty file", [](const QString& path) { writeFile(path, QByteArray()); }, false},
        {"truncated to half", [&](const QString& path) { writeFile(path, good.left(good.size() / 2)); }, false},
        {"a page overwritten",
            [&](const QString& path) {
                // A copy, so that `good` stays whole for the cases that follow.
                QByteArray bytes = good;
                for (int i = 0; i < 4096; ++i) {
                    // A fixed pattern of values from 0 to 250, so each run damages the page in the
                    // same way.
                    bytes[5 * 4096 + i] = static_cast<char>((i * 7919) % 251);
                }
                writeFile(path, bytes);
            },
            false},
        {"a missing table",
            [&](const QString& path) {
                writeFile(path, good);
                const QString name = QStringLiteral("places-damage");
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    db.setDatabaseName(path);
                    ASSERT_TRUE(db.open());
                    // The cities table is left untouched, so the added city can still be read and
                    // must survive the repair.
                    QSqlQuery(db).exec(QStringLiteral("DROP TABLE countries"));
                }
                QSqlDatabase::removeDatabase(name);
            },
            true},
    };
    BundledAssetArchives bundled({{QStringLiteral("tzdata"), archive}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty support folder. The fonts have to be put back too, since
        // `bundled` is given an archive for the places database alone.
        QDir(support).removeRecursively();
        prepareAll();
        const QString places = support + QStringLiteral("/tzdata.db");
        c.damage(places);
        // Shows that the damage is noticed at all; without this a case could pass with nothing
        // repaired.
        ASSERT_FALSE(placesDatabaseProblem(places).isEmpty());
        checkDownloadableAssets(bundled, support, kFonts, {}).waitForFinished();
        EXPECT_EQ(placesDatabaseProblem(places), QString());
        EXPECT_EQ(cityName(places, 1), QStringLiteral("Town 1 of the shipped list"));
        // The first and the last shipped city are both looked up, so a list carried over in part
        // would be noticed.
        EXPECT_EQ(cityName(places, kShipped), QStringLiteral("Town %1 of the shipped list").arg(kShipped));
        if (c.keepsAddedCity) {
            EXPECT_EQ(cityName(places, kShipped + 1), QStringLiteral("Newtown"));
        }
        // The side folder must be gone once the repair has succeeded.
        EXPECT_FALSE(QFileInfo::exists(support + QStringLiteral("/.asset-downloads/places-repair")));
    }
}

TEST_F(DataAssetCheck, AFailedDownloadFailsTheCheckWithItsText)
{
    // Nothing is prepared in this test, so there is something to ask for. waitForFinished()
    // rethrows the exception stored in the future, which is how the error reaches the catch block.
    downloader.failWith = QStringLiteral("The server did not answer");
    try {
        checkDownloadableAssets(downloader, support, kFonts, {}).waitForFinished();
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
    QDir().mkpath(support);
    // With the database in place, the fonts are all that is asked for, and the reports come from
    // one archive.
    writePlaces(support + QStringLiteral("/tzdata.db"), 1, false);
    QStringList reports;
    checkDownloadableAssets(bundled, support, kFonts, [&](const QString& text, std::optional<double> fraction) {
        // The first report has no fraction and stays plain text. The others count the required
        // files, 1/3, 2/3 and 3/3, shown as 0.33, 0.67 and 1.00; Extra.ttf is not counted.
        reports << (fraction ? text + QStringLiteral(" %1").arg(*fraction, 0, 'f', 2) : text);
    }).waitForFinished();
    EXPECT_EQ(readFile(fonts + QStringLiteral("/A-Bold.ttf")), QByteArray("ab"));
    EXPECT_EQ(readFile(fonts + QStringLiteral("/B-Regular.ttf")), QByteArray("br"));
    EXPECT_FALSE(QFile::exists(fonts + QStringLiteral("/Extra.ttf")));
    EXPECT_EQ(reports,
        (QStringList {QStringLiteral("Preparing googlefonts"), QStringLiteral("Preparing googlefonts 0.33"),
            QStringLiteral("Preparing googlefonts 0.67"), QStringLiteral("Preparing googlefonts 1.00")}));
}

TEST_F(DataAssetCheck, TheBundledArchiveKeepsAFontInPlaceAndReplacesAnEmptyOne)
{
    const QString archive = dir.filePath(QStringLiteral("googlefonts.zip"));
    writeFile(archive,
        makeZip(dir.path(),
            {{QStringLiteral("A-Regular.ttf"), "ar"}, {QStringLiteral("A-Bold.ttf"), "ab"},
                {QStringLiteral("B-Regular.ttf"), "br"}}));
    BundledAssetArchives bundled({{QStringLiteral("googlefonts"), archive}});
    // One font with content, one empty and one absent: the first must be left as it is, the other
    // two come from the archive. An empty file counts as missing.
    writeFile(fonts + QStringLiteral("/A-Regular.ttf"), "the user's own");
    writeFile(fonts + QStringLiteral("/A-Bold.ttf"), "");
    bundled.downloadDataAsset(support, QStringLiteral("googlefonts"), kFonts, fonts, {}).waitForFinished();
    EXPECT_EQ(readFile(fonts + QStringLiteral("/A-Regular.ttf")), QByteArray("the user's own"));
    EXPECT_EQ(readFile(fonts + QStringLiteral("/A-Bold.ttf")), QByteArray("ab"));
    EXPECT_EQ(readFile(fonts + QStringLiteral("/B-Regular.ttf")), QByteArray("br"));
}

TEST_F(DataAssetCheck, ArchiveFailuresNameWhatIsWrongAndWriteNothingOutsideTheTarget)
{
    // The archive really holds a member named ../evil, so its refusal below is due to the name and
    // not to its absence.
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
    // From the target folder, ../evil would lead to exactly this path.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil"))));
}

// Whatever size a member declares, it is refused or read to its real end: a member that claims
// 64 GiB is not allocated, and one that claims less or more than it holds is never written short.
TEST_F(DataAssetCheck, DeclaredMemberSizesAreNeverTrusted)
{
    QByteArray data;
    // A repeating alphabet makes a lost or repeated stretch show up when the contents are
    // compared.
    for (int i = 0; i < 5000; ++i) {
        data.append(static_cast<char>('a' + i % 26));
    }
    FileWriteSteps steps;
    const QString target = dir.filePath(QStringLiteral("sizes"));
    struct Case {
        const char* what;
        quint64 declared;
        bool readable;
    };
    // For 5000 bytes of data the declared sizes are 5000, 2500, 10000 and 68719476736. Only the
    // last needs the ZIP64 field.
    for (const Case& c :
        {Case {"as declared", quint64(data.size()), true}, Case {"understated", quint64(data.size() / 2), false},
            Case {"overstated", quint64(data.size() * 2), false}, Case {"64 GiB", quint64(64) << 30, false}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves a file behind; it has to go, or the check that nothing was written
        // would find it in the next round.
        QFile::remove(target + QStringLiteral("/tzdata.db"));
        const QByteArray zip = zipDeclaring(QStringLiteral("tzdata.db"), data, c.declared);
        try {
            extractArchiveFiles(zip, QStringLiteral("tzdata.zip"), {QStringLiteral("tzdata.db")}, target, steps);
            // Reached when nothing was thrown, which is right for the first case alone; the catch
            // block makes the opposite check.
            EXPECT_TRUE(c.readable) << "accepted";
            EXPECT_EQ(readFile(target + QStringLiteral("/tzdata.db")), data); // to its real end
        } catch (const IoError& e) {
            EXPECT_FALSE(c.readable) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Could not read tzdata.db in archive tzdata.zip")))
                << e.message().toStdString();
            EXPECT_FALSE(QFile::exists(target + QStringLiteral("/tzdata.db")));
        }
        EXPECT_EQ(openArchiveHandles(), 0); // closed on every path
    }
    // Hidden files are listed too, so a temporary file left by a refused member would be noticed.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DataAssetCheck, AFailedWriteKeepsTheFileThatWasThere)
{
    struct FailingReplace : FileWriteSteps {
        // The text returned stands for the error of the step that puts the finished file in place
        // of the old one. The steps before it run as usual, so the failure comes at the last
        // moment.
        QString replace(const QString&, const QString&) override { return QStringLiteral("disk full"); }
    } failing;
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(target + QStringLiteral("/a.ttf"), "old");
    const QByteArray zip = makeZip(dir.path(), {{QStringLiteral("a.ttf"), "new"}});
    EXPECT_THROW(
        extractArchiveFiles(zip, QStringLiteral("fonts.zip"), {QStringLiteral("a.ttf")}, target, failing), IoError);
    EXPECT_EQ(readFile(target + QStringLiteral("/a.ttf")), QByteArray("old"));
    // The old file must also be alone: no half-finished neighbour stays in the folder.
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
    // Built without a map of archives, so it uses the ones it knows by default, not one made by
    // the test.
    BundledAssetArchives bundled;
    bundled.downloadDataAsset(support, QStringLiteral("googlefonts"), names, fonts, {}).waitForFinished();
    for (const QString& name : names) {
        // The lower bound catches a file that is missing, empty or a mere stub, without tying the
        // test to exact sizes.
        EXPECT_GT(QFileInfo(fonts + QLatin1Char('/') + name).size(), 1000) << name.toStdString();
    }
}

TEST_F(DataAssetCheck, DiscardingDownloadsRemovesTheFourFilesOfBothArchivesOnly)
{
    const QString downloads = support + QStringLiteral("/.asset-downloads/");
    QStringList removed;
    // Two assets with four endings each give the eight names that must disappear: the archive, its
    // unfinished part and two notes kept beside that part.
    for (const char* asset : {"googlefonts", "tzdata"}) {
        for (const char* suffix : {".zip", ".zip.part", ".zip.part.http.json", ".zip.part.http.json.pending"}) {
            removed << QLatin1String(asset) + QLatin1String(suffix);
        }
    }
    // other.zip lies in the same folder and must stay, which shows that files are removed by name
    // and the folder is not simply emptied.
    for (const QString& name : removed + QStringList {QStringLiteral("other.zip")}) {
        writeFile(downloads + name, "x");
    }
    writeFile(support + QStringLiteral("/tzdata.db"), "db");
    discardAssetArchiveDownloads(support);
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files), QStringList {QStringLiteral("other.zip")});
    EXPECT_TRUE(QFile::exists(support + QStringLiteral("/tzdata.db")));
    discardAssetArchiveDownloads(support); // nothing left to remove is no failure
}

TEST(DownloadServerPreference, OnlyASecureAddressIsUsed)
{
    // Each pair holds the stored text and the address expected from it. Surrounding spaces and a
    // closing slash are dropped while a path is kept; a plain http address and an https one
    // without a host are not used.
    const std::pair<const char*, const char*> cases[] = {
        {"https://downloads.example.org/", "https://downloads.example.org"},
        {" https://downloads.example.org/kelvora ", "https://downloads.example.org/kelvora"},
        {"http://downloads.example.org", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const auto& [stored, used] : cases) {
        MemoryPreferences preferences;
        preferences.setValue(QLatin1String(kDownloadServerKey), QString::fromLatin1(stored));
        const auto server = downloadServerOf(preferences);
        // A missing address is turned into QString(), which Qt treats as equal to an empty text,
        // so one comparison serves all the rows.
        EXPECT_EQ(server ? server->toString() : QString(), QString::fromLatin1(used)) << stored;
    }
    EXPECT_EQ(downloadServerOf(MemoryPreferences()), std::nullopt); // a fresh install
}
