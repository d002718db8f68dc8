/*
 * Checks how a downloaded zip of assets is verified, unpacked and put in place. The first fixture
 * writes an archive and gives it straight to verifyAssetArchive, covering names, content
 * signatures, limits and the reported messages. The second serves an archive from the loopback
 * server and runs downloadAssetArchive, which adds the comparison with a pinned length and digest,
 * the placement in the target folder and the cleanup. Both use the same small font and database
 * samples, which carry just enough bytes to be recognised.
 */
#include <functional>
#include <list>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "updater/asset_archive.h"
#include "updater/download_fixture.h"
#include "updater/zip_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

using Member = ZipMember;

// The explicit length is needed because the data starts with a zero byte, where a plain C string
// would end. The literal is split because a hex escape takes every hex digit that follows, so
// "\x00font" would swallow the "f".
const QByteArray kTrueType("\x00\x01\x00\x00"
                           "font",
    8);
// The 37 bytes are the 15 characters of the header text, its zero, 20 bytes of filler and the
// literal's own terminator.
const QByteArray kSqlite("SQLite format 3\0rest of the database", 37);

class AssetArchiveCheck : public DownloadFixture {
protected:
    QString zip() const { return path(QStringLiteral("a.zip")); }
    QString extracted() const { return path(QStringLiteral("out/extracted")); }

    // Rewrites the zip on each call, so a test that damages the file by hand has to call
    // verifyAssetArchive itself. The output folder and its parent are not created here.
    QString check(const std::list<Member>& members, const QStringList& required)
    {
        writeZip(zip(), members);
        return failureMessage([&] { verifyAssetArchive(zip(), extracted(), required); });
    }

    // Only KelvoraError is turned into text; another exception type escapes and fails the test.
    template <typename Action> static QString failureMessage(Action&& action)
    {
        try {
            action();
        } catch (const KelvoraError& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }
};

const QString kUnsafe = QStringLiteral("Unsafe path in downloaded asset archive.");

} // namespace

TEST_F(AssetArchiveCheck, RequiredFilesArriveFlatByBaseNameAndOthersStayPacked)
{
    // Required files are matched by base name, so fonts/A-Regular.ttf satisfies "A-Regular.ttf"
    // and is written without its folder. The readme is not required and therefore is neither
    // unpacked nor checked for content.
    EXPECT_EQ(check({{QStringLiteral("fonts/"), {}}, {QStringLiteral("fonts/A-Regular.ttf"), kTrueType},
                        {QStringLiteral("OTTO.ttf"), QByteArray("OTTOcff")}, {QStringLiteral("tzdata.db"), kSqlite},
                        {QStringLiteral("notes/readme.txt"), "not required, not tested"}},
                  {QStringLiteral("A-Regular.ttf"), QStringLiteral("OTTO.ttf"), QStringLiteral("tzdata.db")}),
        QStringLiteral("<no error>"));
    QStringList files = QDir(extracted()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files,
        (QStringList {QStringLiteral("A-Regular.ttf"), QStringLiteral("OTTO.ttf"), QStringLiteral("tzdata.db")}));
    EXPECT_TRUE(readFile(extracted() + QStringLiteral("/A-Regular.ttf")) == kTrueType);
}

TEST_F(AssetArchiveCheck, UnsafeNamesAndLinksFailTheWholeArchiveEvenWhenNotRequired)
{
    // Each archive also holds this valid required font, so the refusal can come only from the
    // second member.
    const Member good {QStringLiteral("A.ttf"), kTrueType};
    // The rules are stricter than for update zips: "x/./y.bin" is refused here, while
    // extractUpdateZip normalises such a name. Folder entries and links are refused as well,
    // although none of the names but the first could match the required file.
    const std::list<Member> bad = {
        {QStringLiteral("../A.ttf"), kTrueType},
        {QStringLiteral("x/./y.bin"), "1"},
        {QStringLiteral("c:y.bin"), "1"},
        {QStringLiteral("x\\y.bin"), "1"},
        {QStringLiteral("/etc/y.bin"), "1"},
        {QStringLiteral("../up/"), {}},
        {QStringLiteral("link.bin"), "/etc/passwd", true},
    };
    for (const Member& member : bad) {
        SCOPED_TRACE(member.name.toStdString());
        EXPECT_EQ(check({good, member}, {QStringLiteral("A.ttf")}), kUnsafe);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("A.ttf"))));
    }
}

TEST_F(AssetArchiveCheck, ContentTestsMatchTheNamedKind)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool passes;
    };
    // A font passes with either the four bytes 00 01 00 00 or "OTTO", whatever its extension
    // suggests. Three bytes are too short to hold a signature. The last case has a space where the
    // sixteenth header byte must be zero, so the readable text alone is not enough.
    const Case cases[] = {
        {"A.ttf", kTrueType, true},
        {"A.ttf", QByteArray("OTTO"), true},
        {"A.ttf", QByteArray("wOFF\x00\x01\x00\x00", 8), false},
        {"A.ttf", QByteArray("\x00\x01\x00", 3), false},
        {"tzdata.db", kSqlite, true},
        {"tzdata.db", QByteArray("SQLite format 3 without its zero"), false},
    };
    for (const Case& c : cases) {
        // Several cases share a name, and the hex form of the bytes tells them apart in a failure.
        SCOPED_TRACE(c.name + (" " + c.bytes.toHex().toStdString()));
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(check({{name, c.bytes}}, {name}),
            c.passes ? QStringLiteral("<no error>") : QStringLiteral("Invalid downloaded asset: ") + name);
    }
}

TEST_F(AssetArchiveCheck, TheEndRecordMustCloseTheFile)
{
    writeZip(zip(), {{QStringLiteral("A.ttf"), kTrueType}});
    QFile file(zip());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A single byte after the end record is enough for the archive to count as damaged, and this
    // is found before the output folder is created.
    file.write("x", 1);
    file.close();
    EXPECT_EQ(failureMessage([&] { verifyAssetArchive(zip(), extracted(), {QStringLiteral("A.ttf")}); }),
        QStringLiteral("Downloaded ZIP is incomplete or damaged: its end directory is missing. Verify and re-upload "
                       "the source ZIP."));
    EXPECT_FALSE(QFileInfo::exists(extracted()));
}

TEST_F(AssetArchiveCheck, EntryCountAndSizeLimitsHoldAtTheirBounds)
{
    for (const int count : {4096, 4097}) {
        SCOPED_TRACE(count);
        std::list<Member> members {{QStringLiteral("A.ttf"), kTrueType}};
        // Starting at 1 makes room for A.ttf: 4095 fillers and the font give exactly 4096 entries,
        // which is still accepted. Fillers count towards the limit although they are not required.
        for (int i = 1; i < count; ++i) {
            members.push_back({QStringLiteral("filler/%1.txt").arg(i), "f"});
        }
        EXPECT_EQ(check(members, {QStringLiteral("A.ttf")}),
            count == 4096 ? QStringLiteral("<no error>") : QStringLiteral("Too many entries in asset archive."));
    }
    // The limit itself is allowed and one byte more is not. The signature overwrites the first
    // four zeros without changing the size, so the font at the limit also passes the content
    // check.
    for (const qint64 size : {kFontEntryLimit, kFontEntryLimit + 1}) {
        SCOPED_TRACE(size);
        QByteArray big(static_cast<qsizetype>(size), '\0');
        big.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
        EXPECT_EQ(check({{QStringLiteral("Big.ttf"), big}}, {QStringLiteral("Big.ttf")}),
            size == kFontEntryLimit ? QStringLiteral("<no error>")
                                    : QStringLiteral("Expanded asset archive exceeds size limit."));
    }
}

TEST_F(AssetArchiveCheck, DuplicateEmptyAndMissingFilesAreNamed)
{
    // Both members would be written as A.ttf once their folders are dropped, so neither is chosen
    // and the archive fails.
    EXPECT_EQ(check({{QStringLiteral("a/A.ttf"), kTrueType}, {QStringLiteral("b/A.ttf"), kTrueType}},
                  {QStringLiteral("A.ttf")}),
        QStringLiteral("Duplicate or empty downloaded asset."));
    EXPECT_EQ(check({{QStringLiteral("A.ttf"), {}}}, {QStringLiteral("A.ttf")}),
        QStringLiteral("Duplicate or empty downloaded asset."));
    // A required name with a path part is rejected as a bad request from the caller, not reported
    // as a missing file.
    EXPECT_EQ(check({{QStringLiteral("A.ttf"), kTrueType}}, {QStringLiteral("A.ttf"), QStringLiteral("../B.ttf")}),
        QStringLiteral("Invalid expected asset filename."));

    QStringList required {QStringLiteral("A.ttf")};
    // The names are added from M9 down to M1, so the ascending order in the message shows that it
    // is sorted.
    for (int i = 9; i >= 1; --i) {
        required << QStringLiteral("M%1.ttf").arg(i);
    }
    EXPECT_EQ(check({{QStringLiteral("A.ttf"), kTrueType}}, required),
        QStringLiteral("Downloaded archive is missing 9 required files: M1.ttf, M2.ttf, M3.ttf, M4.ttf, M5.ttf, "
                       "M6.ttf, M7.ttf, M8.ttf, ..."));
    // Nine missing names are cut to eight plus "..."; with exactly eight, all are listed and the
    // dots are left out.
    required.removeAll(QStringLiteral("M9.ttf"));
    EXPECT_EQ(check({{QStringLiteral("A.ttf"), kTrueType}}, required),
        QStringLiteral("Downloaded archive is missing 8 required files: M1.ttf, M2.ttf, M3.ttf, M4.ttf, M5.ttf, "
                       "M6.ttf, M7.ttf, M8.ttf"));
}

namespace {

class AssetArchiveDownload : public DownloadFixture {
protected:
    LoopbackByteResource archive;
    QStringList reports;
    QString support() const { return path(QStringLiteral("support")); }
    QString target() const { return path(QStringLiteral("support/google_fonts")); }
    QString downloads() const { return path(QStringLiteral("support/.asset-downloads")); }

    void SetUp() override
    {
        archive.etag = "\"a1\"";
        // The script reads the archive at request time, so serve() may replace its data between
        // downloads; other paths get a 404.
        server.setScript([this](const LoopbackRequest& request) {
            return request.path() == u"/assets/googlefonts.zip" ? archive.reply(request) : LoopbackReply(404);
        });
    }

    void serve(const std::list<Member>& members)
    {
        const QString file = path(QStringLiteral("source.zip"));
        writeZip(file, members);
        archive.data = readFile(file);
    }

    // Takes the length and digest of the bytes as they are now, so serve() has to run before the
    // pin is made.
    AssetArchivePin pinOf(const QByteArray& bytes) const
    {
        return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
    }

    QFuture<void> fetch(const QStringList& required, std::optional<AssetArchivePin> pin)
    {
        AssetDownloadOptions options;
        options.downloadServer = server.origin();
        options.pin = pin;
        return downloadAssetArchive(
            support(), QStringLiteral("googlefonts"), required, target(),
            [this](const QString& text, std::optional<double> fraction) {
                // Repeated reports with the same text are collapsed, so the list shows the phases
                // in order however many fraction updates arrive.
                if (reports.isEmpty() || reports.back() != text) {
                    reports << text;
                }
                Q_UNUSED(fraction);
            },
            options);
    }

    QStringList leftInSupport() const
    {
        // Hidden entries are included because the download folder's name begins with a dot.
        return QDir(support()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(AssetArchiveDownload, ADownloadedArchiveIsPlacedKeepingFilesThatHaveContentAndLeavesNothingBehind)
{
    serve({{QStringLiteral("A.ttf"), kTrueType}, {QStringLiteral("B.ttf"), kTrueType},
        {QStringLiteral("C.ttf"), kTrueType}});
    // Three states of the target are covered: A.ttf has content and is kept, B.ttf exists but is
    // empty and is replaced, and C.ttf is absent and is added.
    writeFile(target() + QStringLiteral("/A.ttf"), "the user's own");
    writeFile(target() + QStringLiteral("/B.ttf"), "");
    awaitFuture(
        fetch({QStringLiteral("A.ttf"), QStringLiteral("B.ttf"), QStringLiteral("C.ttf")}, pinOf(archive.data)));

    EXPECT_EQ(readFile(target() + QStringLiteral("/A.ttf")), QByteArray("the user's own"));
    EXPECT_TRUE(readFile(target() + QStringLiteral("/B.ttf")) == kTrueType);
    EXPECT_TRUE(readFile(target() + QStringLiteral("/C.ttf")) == kTrueType);
    // The download folder itself remains, but neither the zip nor a hidden partial file may stay
    // in it.
    EXPECT_EQ(QDir(downloads()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // No extraction folder is left.
    EXPECT_EQ(leftInSupport(), (QStringList {QStringLiteral(".asset-downloads"), QStringLiteral("google_fonts")}));
    EXPECT_EQ(
        reports, (QStringList {QStringLiteral("Downloading googlefonts"), QStringLiteral("Preparing googlefonts")}));
}

TEST_F(AssetArchiveDownload, AnArchiveOtherThanThePinnedOneIsDeletedUnopened)
{
    serve({{QStringLiteral("A.ttf"), kTrueType}});
    AssetArchivePin pin = pinOf(archive.data);
    // Swapping one hex digit for another keeps the pin well formed and its length right, so the
    // digest alone has to reject the archive.
    pin.sha256[0] = pin.sha256[0] == 'a' ? 'b' : 'a';
    const QString failure = futureFailure(fetch({QStringLiteral("A.ttf")}, pin));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Downloaded googlefonts does not match the published archive")))
        << failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(downloads() + QStringLiteral("/googlefonts.zip")));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/A.ttf")));

    // The next attempt fetches it anew.
    server.clearRequests();
    awaitFuture(fetch({QStringLiteral("A.ttf")}, pinOf(archive.data)));
    // A request must reach the server again, which shows that no leftover of the rejected archive
    // was used.
    EXPECT_FALSE(server.requests().isEmpty());
    EXPECT_TRUE(readFile(target() + QStringLiteral("/A.ttf")) == kTrueType);
}
