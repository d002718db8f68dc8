/*
 * Tests the pass that brings language catalogs up to date from a server. The loopback server
 * offers a list of entries and one Tamil catalog, both read from the fixture at each request. A
 * test sets the served bytes first and then builds the entry, because the entry takes its digest
 * and size from them. Each pass returns the number of catalogs installed, and the tests compare
 * that with the file on disk, the record in .releases and the requests made. Much of it concerns
 * when an existing file may be overwritten and when it belongs to the user.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/json.h"
#include "settings/translation_service.h"
#include "updater/download_fixture.h"
#include "updater/language_catalog_updates.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

QByteArray catalogBytes(const char* code, const Json& translations)
{
    // The name is "Tamil" whatever code is passed, so a catalog made for another code is still a
    // complete catalog.
    return QByteArray::fromStdString(jsonCompact({{"code", code}, {"name", "Tamil"}, {"translations", translations}}));
}

QString sha256(const QByteArray& bytes)
{
    // The digits come out in lower case, which matters because an entry with an upper-case digest
    // is ignored.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class CatalogUpdates : public DownloadFixture {
protected:
    QByteArray served = catalogBytes("ta", {{"greeting", "வணக்கம் 2"}});
    Json entries = Json::array();
    QStringList progress;

    void SetUp() override
    {
        // Served bytes and entries are looked up for each request, so a test can publish a new
        // version between two passes.
        server.setScript([this](const LoopbackRequest& request) {
            if (request.path() == u"/api/v2/updates/languages") {
                return LoopbackReply::json(QByteArray::fromStdString(jsonCompact({{"languages", entries}})));
            }
            if (request.path() == u"/api/v2/updates/languages/ta.json") {
                return LoopbackReply::json(served);
            }
            return LoopbackReply(404);
        });
        QDir().mkpath(folder());
        QDir().mkpath(assets() + QStringLiteral("/languages"));
    }

    QString folder() const { return path(QStringLiteral("languages")); }
    QString assets() const { return path(QStringLiteral("assets")); }
    QString target() const { return folder() + QStringLiteral("/ta.json"); }

    // The server's entry for `served` under a version.
    Json entry(const std::string& version) const
    {
        // Digest and size describe the served bytes at this moment; changing them afterwards makes
        // the entry stale. The download URL is relative and has to resolve below the /api/v2 base.
        return {{"code", "ta"}, {"version", version}, {"sha256", sha256(served).toStdString()}, {"size", served.size()},
            {"downloadUrl", "updates/languages/ta.json"}, {"name", "Tamil"}};
    }

    int update(const QString& assetFolder = {})
    {
        // Each pass gets a new updater, so what it knows of earlier installs can come only from
        // files in the folder. An empty argument selects the fixture's asset folder. Names
        // reported as progress add up over passes.
        ServerLanguageCatalogUpdater::Options options;
        options.assetFolder = assetFolder.isEmpty() ? assets() : assetFolder;
        ServerLanguageCatalogUpdater updater(url(QStringLiteral("/api/v2")), options);
        return awaitFuture(updater.updateLanguageCatalogs(folder(), [this](const QString& name) { progress << name; }));
    }

    int catalogRequests() const
    {
        int count = 0;
        for (const LoopbackRequest& request : server.requests()) {
            // The list request has no .json ending, so only attempts to fetch a catalog are
            // counted.
            count += request.path().endsWith(u".json") ? 1 : 0;
        }
        return count;
    }
};

} // namespace

TEST_F(CatalogUpdates, EntriesOutsideTheRulesAreIgnored)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    // Port and path are those of the real catalog, so the host name alone has to rule this address
    // out.
    const QString otherHost = QStringLiteral("http://localhost:%1/api/v2/updates/languages/ta.json").arg(server.port());
    // Each case spoils one field of an otherwise valid entry. 2 MiB is 2,097,152 bytes, so the
    // second case is one byte too large.
    const Case cases[] = {
        {"size 0", [](Json& e) { e["size"] = 0; }},
        {"size above 2 MiB", [](Json& e) { e["size"] = 2'097'153; }},
        {"upper-case digest",
            [](Json& e) { e["sha256"] = QString::fromStdString(e["sha256"]).toUpper().toStdString(); }},
        {"another host", [&](Json& e) { e["downloadUrl"] = otherHost.toStdString(); }},
        {"outside the catalog path", [](Json& e) { e["downloadUrl"] = "/api/v2/other/ta.json"; }},
        {"an invalid code", [](Json& e) { e["code"] = "t a"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json e = entry("2");
        c.change(e);
        entries = Json::array({e});
        server.clearRequests();
        EXPECT_EQ(update(), 0);
        // The entry must be dropped on the strength of the list alone, before its catalog is
        // requested.
        EXPECT_EQ(catalogRequests(), 0);
        EXPECT_FALSE(QFileInfo::exists(target()));
    }
}

TEST_F(CatalogUpdates, AnInstalledVersionIsFetchedOnlyWhenItsFileIsGone)
{
    entries = Json::array({entry("2")});
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(progress, QStringList {QStringLiteral("Tamil")});
    EXPECT_TRUE(readFile(target()) == served);
    // The record keeps version and digest of what was installed; later passes use it to tell an
    // untouched file from an edited one.
    EXPECT_EQ(parseJson(readFile(folder() + QStringLiteral("/.releases"))),
        Json({{"ta", {{"version", "2"}, {"sha256", sha256(served).toStdString()}}}}));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.incoming")}, QDir::Files | QDir::Hidden), QStringList());

    server.clearRequests();
    // The recorded version equals the offered one and the file is present, so nothing is
    // downloaded.
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(catalogRequests(), 0);

    // The record still says version 2, but it does not count once the file has gone, and the
    // catalog is fetched again.
    QFile::remove(target());
    EXPECT_EQ(update(), 1);
    EXPECT_TRUE(readFile(target()) == served);
}

TEST_F(CatalogUpdates, OnlyCatalogsStillAsInstalledOrShippedAreReplaced)
{
    // Installed from the server, then edited by the user: kept.
    entries = Json::array({entry("2")});
    ASSERT_EQ(update(), 1);
    // The edit makes the file differ from the digest in .releases, so version 3 must not overwrite
    // it although it is newer.
    writeFile(target(), catalogBytes("ta", {{"greeting", "my own"}}));
    served = catalogBytes("ta", {{"greeting", "வணக்கம் 3"}});
    entries = Json::array({entry("3")});
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(readFile(target()), catalogBytes("ta", {{"greeting", "my own"}}));

    // Never installed: replaced when it holds the asset's texts in any form, kept with one text changed.
    QFile::remove(folder() + QStringLiteral("/.releases"));
    writeFile(assets() + QStringLiteral("/languages/ta.json"), catalogBytes("ta", {{"a", "1"}, {"b", "2"}}));
    // Same texts as the asset, but with keys reversed, spaces around the name and the code in
    // upper case. The bytes differ, so the comparison has to work on the parsed content.
    writeFile(target(), QByteArray(R"({"translations": {"b": "2", "a": "1"}, "name": " Tamil ", "code": "TA"})"));
    EXPECT_EQ(update(), 1);
    EXPECT_TRUE(readFile(target()) == served);

    QFile::remove(folder() + QStringLiteral("/.releases"));
    // One value differs from the asset's "2", which is enough to treat the file as the user's own.
    writeFile(target(), catalogBytes("ta", {{"a", "1"}, {"b", "changed"}}));
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(readFile(target()), catalogBytes("ta", {{"a", "1"}, {"b", "changed"}}));
}

TEST_F(CatalogUpdates, ACatalogHoldingTheShippedTextsIsKnownByItsDigest)
{
    // The program's own Tamil catalog, keys in another order, with no asset folder to compare with.
    const Json shipped = parseJson(readFile(QStringLiteral(":/assets/languages/ta.json")));
    Json reordered = Json::object();
    reordered["translations"] = shipped["translations"];
    reordered["name"] = shipped["name"];
    reordered["code"] = shipped["code"];
    writeFile(target(), QByteArray::fromStdString(reordered.dump(4)));
    entries = Json::array({entry("9")});
    // The folder named here is not created, so the match cannot come from an asset file on disk.
    EXPECT_EQ(update(path(QStringLiteral("no-assets"))), 1);
    EXPECT_TRUE(readFile(target()) == served);
}

TEST_F(CatalogUpdates, ABadDownloadIsNotInstalledAndTheNextEntryStillIs)
{
    struct Case {
        const char* what;
        QByteArray body;
        qint64 announced; // 0: the body's own size
    };
    // Each entry carries the correct digest of its body, so the digest cannot be the reason for
    // rejection. The first body exceeds 4000 bytes against an announced 100; the others have the
    // right size and fail on their content.
    const Case cases[] = {
        {"more bytes than announced", catalogBytes("ta", {{"greeting", QString(4000, u'x').toStdString()}}), 100},
        {"another code", catalogBytes("hi", {{"greeting", "x"}}), 0},
        {"no translations", catalogBytes("ta", Json::object()), 0},
        {"not a catalog", QByteArray("[1, 2, 3]"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target());
        served = c.body;
        Json bad = entry("5");
        bad["size"] = c.announced ? c.announced : c.body.size();
        // A second entry for another code, served elsewhere, shows the pass goes on.
        Json other = bad;
        // This entry leads to a 404, so it installs nothing either; the proof that the pass
        // continued is the second catalog request counted below.
        other["code"] = "kn";
        other["downloadUrl"] = "/api/v2/updates/languages/missing.json";
        entries = Json::array({bad, other});
        server.clearRequests();
        EXPECT_EQ(update(), 0);
        EXPECT_EQ(catalogRequests(), 2);
        EXPECT_FALSE(QFileInfo::exists(target()));
        // The folder must be empty, hidden files included: no partial download and no .releases
        // record for a catalog that was refused.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST_F(CatalogUpdates, ACompletedCatalogStillTakesTheNextVersion)
{
    entries = Json::array({entry("1")});
    ASSERT_EQ(update(), 1);
    // Loading completes the catalog with every key it lacks; its file must stay as installed.
    TranslationService service;
    service.setApplicationSupportFolder(dir.path());
    service.setAssetFolder(assets());
    service.loadLanguages(false);
    service.selectLanguage(QStringLiteral("ta"));
    // The installed catalog has a single text, so more than one in memory shows that loading
    // really filled in missing keys.
    ASSERT_GT(service.current().translations.size(), 1);
    // If loading wrote the filled-in catalog back, its digest would no longer match the record,
    // and version 2 would be held off as if the user had edited the file.
    EXPECT_TRUE(readFile(target()) == served);

    served = catalogBytes("ta", {{"greeting", "வணக்கம் 3"}});
    entries = Json::array({entry("2")});
    EXPECT_EQ(update(), 1);
    EXPECT_TRUE(readFile(target()) == served);
}

TEST_F(CatalogUpdates, NoAnswerEndsThePassWithNothingChanged)
{
    // A dropped connection, a list that is an object instead of an array, and an empty server
    // address all have to end in 0. Because awaitFuture rethrows failures, this also shows that
    // none of them surfaces as an error.
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::dropped(); });
    EXPECT_EQ(update(), 0);
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(R"({"languages": {}})"); });
    EXPECT_EQ(update(), 0);
    ServerLanguageCatalogUpdater none {QUrl()};
    EXPECT_EQ(awaitFuture(none.updateLanguageCatalogs(folder(), {})), 0);
}
