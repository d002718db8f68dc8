/*
 * Runs the Google Drive client against a fake Drive and a fake OAuth provider, and checks both its
 * results and the exact requests it sends. The fixture starts with a refresh token already stored,
 * so a client's first operation trades it for an access token and then talks to Drive. The tests
 * cover the shared index file, the single chart files, and sign-in. Writes and deletes are
 * expected to carry the ETag read earlier, so that a change made in between is refused and not
 * overwritten. Failures are mostly compared by their message keys, such as syncConflict or
 * syncIndexChanged.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "support/fake_drive.h"
#include "support/test_support.h"
#include "sync/google_drive_client.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The owner is the lower-case hex SHA-256 of an address, so it holds no character that would need
// escaping in a Drive query. The escaping test uses an owner of its own for that reason.
const QString kOwner
    = QString::fromLatin1(QCryptographicHash::hash("user@example.com", QCryptographicHash::Sha256).toHex());

// The chart id differs from the record id ("chart-a" for "a"), so code that mixes the two up gives
// a visibly wrong result. An empty base revision stands for a chart that is new to the cloud.
RevisionRecord chart(const QString& id, const QString& revision, const QString& baseRevision = {})
{
    RevisionRecord r;
    r.id = id;
    r.chartId = QStringLiteral("chart-") + id;
    r.revision = revision;
    r.baseRevision = baseRevision;
    r.storagePath = id + QStringLiteral(".kvra");
    r.modifiedAt = QStringLiteral("2026-03-01T00:00:00.000Z");
    // The phone number is there to show what leaves the summary: it must be in the chart file but
    // not in the file's description.
    r.data = Json::object({{"id", r.chartId.toStdString()}, {"name", "Ravi Kumar"}, {"phone", "123"}});
    return r;
}

QByteArray indexOf(const QList<RevisionRecord>& records)
{
    RevisionEntries entries;
    for (const RevisionRecord& r : records) {
        entries.set(r);
    }
    return writeIndexFile(entries);
}

// Turns an expected error into its message, so that one comparison covers both whether the step
// failed and why. A step that succeeds gives a text that matches no expected key. Exceptions that
// are not a KelvoraError pass through and fail the test.
QString failure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return QStringLiteral("(no failure)");
}

// Member order matters. The provider is built with the drive, so the drive comes first; the client
// comes last and is therefore destroyed first, while the store and the launcher it points to still
// exist.
class GoogleDriveClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kelvora::test::ensureCoreApplication(); }

    FakeDrive drive;
    FakeOAuthProvider oauth {drive};
    MemorySecureStore store;
    BrowserUrlLauncher browser;
    std::unique_ptr<GoogleDriveClient> client;

    void SetUp() override
    {
        // Signed in before: a refresh token is kept.
        store.values.insert(driveSecureStoreKey(kOwner), QStringLiteral(R"({"refresh_token":"refresh-0"})"));
        // The provider has to know the same token as the store, otherwise the refresh is refused.
        oauth.refreshTokens.insert(QStringLiteral("refresh-0"));
        client = makeClient(settings());
    }

    GoogleDriveSettings settings() const
    {
        GoogleDriveSettings s = fakeDriveSettings(drive, oauth);
        s.signInTimeout = std::chrono::seconds(30);
        return s;
    }

    // Every client made here points to the fixture's store and launcher. A second client therefore
    // finds the refresh token the first one kept, but has to get an access token of its own.
    std::unique_ptr<GoogleDriveClient> makeClient(const GoogleDriveSettings& s)
    {
        GoogleDriveClientParts parts;
        parts.secureStoreKey = driveSecureStoreKey(kOwner);
        parts.secureStore = &store;
        parts.settings = s;
        parts.urlLauncher = &browser;
        return std::make_unique<GoogleDriveClient>(std::move(parts));
    }

    // Creates the index and forgets the requests that took.
    SyncIndexSnapshot freshIndex()
    {
        const SyncIndexSnapshot snapshot = client->readIndex(kOwner);
        drive.calls.clear();
        return snapshot;
    }

    // Adds the chart file directly, without a request, with the same owner and summary description
    // that an upload gives it. The reference is to the file the drive serves, so a test can alter
    // the content and have the client read the altered version.
    FakeDriveFile& chartFile(const RevisionRecord& r)
    {
        return drive.addFile(r.id + QStringLiteral(".kvra"), buildCloudChartFile(r), kOwner,
            QString::fromStdString(jsonCompact(revisionSummaryJson(r))));
    }

    // Counts what reached the provider's server. An unchanged count proves that a held access
    // token was used again, or that a call failed before it tried to authorise.
    int oauthRequests() { return int(oauth.server().requests().size()); }
};

} // namespace

TEST_F(GoogleDriveClientTest, EmptyDriveGetsAnEmptyIndexFileNamedForTheOwner)
{
    const SyncIndexSnapshot snapshot = client->readIndex(kOwner);
    // The first list finds nothing, so an empty index is created. The client then lists again
    // instead of relying on its own file, which lets it notice a second index file, and only then
    // reads the ETag and the content.
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "POST create", "GET files", "GET etag", "GET media"}));
    ASSERT_EQ(drive.files.size(), 1);
    const FakeDriveFile& index = drive.files.first();
    EXPECT_EQ(index.name, QStringLiteral("kv-") + kOwner + QStringLiteral("-index.json"));
    EXPECT_EQ(index.content, QByteArray(R"({"version":2,"charts":[]})"));
    EXPECT_TRUE(index.appProperties.isEmpty());
    EXPECT_FALSE(index.description);
    EXPECT_TRUE(snapshot.entries.isEmpty());
    // The token carries the file id and the ETag. That is what lets a later replaceIndex write
    // with a single conditional request and no new read.
    const Json token = parseJson(snapshot.token.toStdString());
    EXPECT_EQ(toQString(token["id"]), index.id);
    EXPECT_EQ(toQString(token["etag"]).toUtf8(), index.etag);

    // The list asks for the index by name alone, in the documented form.
    const LoopbackRequest& list = drive.calls.first().request;
    // The five parameters are spaces, q, fields, orderBy and pageSize; an extra one would fail
    // here.
    EXPECT_EQ(list.rawQuery().split('&').size(), 5);
    EXPECT_TRUE(list.rawQuery().startsWith("spaces=appDataFolder&q="));
    EXPECT_EQ(list.query(QStringLiteral("q")),
        QStringLiteral("trashed=false and name='kv-") + kOwner + QStringLiteral("-index.json'"));
    EXPECT_EQ(list.query(QStringLiteral("fields")), QStringLiteral("files(id,createdTime,description)"));
    EXPECT_EQ(list.query(QStringLiteral("orderBy")), QStringLiteral("createdTime"));
    EXPECT_EQ(list.query(QStringLiteral("pageSize")), QStringLiteral("1000"));
    EXPECT_TRUE(list.header("authorization").startsWith("Bearer access-"));

    // With the index in place, the create request and the second list fall away.
    drive.calls.clear();
    client->readIndex(kOwner);
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "GET etag", "GET media"}));
    EXPECT_EQ(oauthRequests(), 1); // the access token serves both reads
}

TEST_F(GoogleDriveClientTest, TwoIndexFilesFoldIntoTheOlderAndTheNewerIsDeleted)
{
    const QString name = indexFileName(kOwner);
    // Chart a is in both files. The revision a2, modified in May, has to win over a1 from March.
    RevisionRecord laterA = chart(QStringLiteral("a"), QStringLiteral("a2"));
    laterA.modifiedAt = QStringLiteral("2026-05-01T00:00:00.000Z");
    // The same creation time: the smaller id is the older file.
    drive.addFile(name, indexOf({laterA, chart(QStringLiteral("c"), QStringLiteral("c1"))}), {}, {},
        QStringLiteral("2026-01-01T00:00:00.000Z"));
    drive.addFile(name, indexOf({chart(QStringLiteral("a"), QStringLiteral("a1")), chart(QStringLiteral("b"), "b1")}),
        {}, {}, QStringLiteral("2026-01-01T00:00:00.000Z"));
    // Only the ids change places, while the files stay where they are. List position and id order
    // now disagree, so picking the first file listed would keep the wrong one.
    std::swap(drive.files[0].id, drive.files[1].id); // the second added now has the smaller id
    const QString olderId = drive.files[1].id;
    const QString newerId = drive.files[0].id;
    // The ETag did not move with the id: this is the one of the file at position 0, which is now
    // the newer file and the one to be deleted.
    const QByteArray newerEtag = drive.files[0].etag;

    const SyncIndexSnapshot snapshot = client->readIndex(kOwner);
    // Both files are read, the merged entries are written into the older one, and only then is the
    // newer one deleted. In this order a stop between the two steps loses no entry, because b
    // exists only in the newer file until the write. The last three requests read the merged index
    // afresh.
    EXPECT_EQ(drive.callKinds(),
        QStringList({"GET files", "GET etag", "GET media", "GET etag", "GET media", "PUT media", "DELETE", "GET files",
            "GET etag", "GET media"}));
    EXPECT_EQ(drive.calls[1].fileId, olderId);
    EXPECT_EQ(drive.calls[5].fileId, olderId);
    EXPECT_EQ(drive.calls[6].fileId, newerId);
    // The delete is conditional too, so entries added to the newer file after it was read are not
    // thrown away.
    EXPECT_EQ(drive.calls[6].request.header("if-match"), newerEtag);
    ASSERT_EQ(drive.files.size(), 1);
    EXPECT_EQ(drive.files.first().id, olderId);
    QStringList entries;
    for (const RevisionRecord& r : snapshot.entries.values()) {
        entries << r.id + QLatin1Char('@') + r.revision;
    }
    // b comes from the deleted file, c from the kept one.
    EXPECT_EQ(entries, QStringList({"a@a2", "b@b1", "c@c1"}));
}

TEST_F(GoogleDriveClientTest, IndexStillSplitAfterFourRepeatedReadsFails)
{
    const QString name = indexFileName(kOwner);
    drive.addFile(name, indexOf({}));
    drive.addFile(name, indexOf({}));
    // Another computer creates a second index file again each time the extra one is deleted.
    drive.afterAnswer = [this, name](const FakeDriveCall& call) {
        if (call.kind == QLatin1String("DELETE")) {
            drive.addFile(name, indexOf({}));
        }
    };
    EXPECT_EQ(failure([this] { client->readIndex(kOwner); }), QStringLiteral("syncIndexChanged"));
    EXPECT_EQ(drive.callKinds().count(QStringLiteral("DELETE")), 5); // the first read and four repeats
}

TEST_F(GoogleDriveClientTest, NewChartIsCreatedWithItsOwnerAndSummary)
{
    const RevisionRecord record = chart(QStringLiteral("guid-1"), QStringLiteral("rev-1"));
    client->uploadChart(kOwner, record);
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "POST create"}));
    // The query asks for both name and owner, so a file of the same name that belongs to another
    // owner is not taken for this chart.
    EXPECT_EQ(drive.calls[0].request.query(QStringLiteral("q")),
        QStringLiteral("trashed=false and name='guid-1.kvra' and appProperties has { key='kvOwner' and value='")
            + kOwner + QStringLiteral("' }"));
    ASSERT_EQ(drive.files.size(), 1);
    const FakeDriveFile& file = drive.files.first();
    EXPECT_EQ(file.name, QStringLiteral("guid-1.kvra"));
    EXPECT_EQ(file.appProperties.value(QStringLiteral("kvOwner")), kOwner);
    EXPECT_EQ(file.content, buildCloudChartFile(record));
    EXPECT_EQ(file.description, QString::fromStdString(jsonCompact(revisionSummaryJson(record))));
    EXPECT_FALSE(file.description->contains(QLatin1String("phone")));
    const LoopbackRequest& post = drive.calls[1].request;
    // When a file is created, the multipart boundary is derived from the content. The upload that
    // replaces a file uses the revision instead.
    EXPECT_EQ(post.header("content-type"), "multipart/related; boundary=" + driveUploadBoundary(file.content));
    EXPECT_EQ(post.query(QStringLiteral("uploadType")), QStringLiteral("multipart"));
    EXPECT_EQ(post.query(QStringLiteral("fields")), QStringLiteral("id"));
    // "kv" and the first 20 hex digits of the content's SHA-256.
    EXPECT_EQ(driveUploadBoundary("{}"), QByteArray("kv44136fa355b3678a1146"));
}

TEST_F(GoogleDriveClientTest, UploadWritesOnlyOverTheRevisionItReplaces)
{
    const RevisionRecord first = chart(QStringLiteral("guid-1"), QStringLiteral("rev-1"));
    FakeDriveFile& file = chartFile(first);
    // Kept as a copy, because the write below gives the file a new ETag.
    const QByteArray etag = file.etag;

    // Already there: nothing written.
    client->uploadChart(kOwner, first);
    // The description holds the summary with the revision, so the client can tell that rev-1 is
    // already there without downloading the content. The ETag is read before the metadata: if the
    // file changes between the two, the ETag is already out of date and a write based on it is
    // refused.
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "GET etag", "GET metadata"}));
    EXPECT_EQ(drive.files.first().etag, etag);
    EXPECT_EQ(drive.calls[2].request.query(QStringLiteral("fields")), QStringLiteral("id,version,description"));

    // The next revision over it: a conditional multipart write.
    drive.calls.clear();
    const RevisionRecord second = chart(QStringLiteral("guid-1"), QStringLiteral("rev-2"), QStringLiteral("rev-1"));
    client->uploadChart(kOwner, second);
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "GET etag", "GET metadata", "PUT multipart"}));
    const LoopbackRequest& put = drive.calls[3].request;
    EXPECT_EQ(put.header("if-match"), etag);
    // The boundary is "kv" followed by the new revision, rev-2.
    EXPECT_EQ(put.header("content-type"), QByteArray("multipart/related; boundary=kvrev-2"));
    const QList<QByteArray> parts = multipartParts(put.header("content-type"), put.body);
    ASSERT_EQ(parts.size(), 2);
    // Name and owner property are left out, as they stay the same when a file is replaced.
    EXPECT_EQ(parseJson(parts[0]),
        Json::object({{"description", jsonCompact(revisionSummaryJson(second))}})); // only the description
    EXPECT_EQ(readCloudChartFile(drive.files.first().content).revision, QStringLiteral("rev-2"));

    // At this point the cloud holds rev-2 of guid-1, and the cases rely on it. The first two are
    // refused because their base is missing or is rev-1. The fourth has the right base and fails
    // only at the conditional write. The case with two files must stay last, since its extra file
    // remains and would make any later upload of guid-1 fail for that reason instead.
    const struct {
        const char* what;
        RevisionRecord record;
        std::function<void()> meanwhile;
    } conflicts[] = {
        {"a new record over another revision", chart(QStringLiteral("guid-1"), QStringLiteral("rev-x")), {}},
        {"a base that is not the cloud's", chart(QStringLiteral("guid-1"), "rev-3", QStringLiteral("rev-1")), {}},
        {"a base whose file is gone", chart(QStringLiteral("guid-9"), "rev-2", QStringLiteral("rev-1")), {}},
        {"a change between ETag read and write", chart(QStringLiteral("guid-1"), "rev-3", QStringLiteral("rev-2")),
            [this] { drive.changeAfterEtagRead = true; }},
        {"two files of one chart", chart(QStringLiteral("guid-1"), "rev-3", QStringLiteral("rev-2")),
            [this] { chartFile(chart(QStringLiteral("guid-1"), QStringLiteral("rev-2"))); }},
    };
    for (const auto& c : conflicts) {
        SCOPED_TRACE(c.what);
        if (c.meanwhile) {
            c.meanwhile();
        }
        // Cleared after the preparation step, so the checks below see only this upload's requests.
        drive.calls.clear();
        const QByteArray before = drive.files.first().content;
        EXPECT_EQ(failure([&] { client->uploadChart(kOwner, c.record); }), QStringLiteral("syncConflict"));
        EXPECT_EQ(drive.files.first().content, before);
        // This matters most for guid-9: a chart whose file is gone must not be brought back by an
        // upload that expected to replace it.
        EXPECT_FALSE(drive.callKinds().contains(QStringLiteral("POST create")));
    }
    EXPECT_EQ(drive.calls.last().kind, QStringLiteral("GET files")); // two files: refused on the list
}

TEST_F(GoogleDriveClientTest, IndexWriteIsConditionalOnTheETagRead)
{
    const SyncIndexSnapshot snapshot = freshIndex();
    RevisionEntries entries;
    entries.set(chart(QStringLiteral("guid-1"), QStringLiteral("rev-1")));
    // A single request is enough, because the snapshot already names the file and its ETag.
    client->replaceIndex(kOwner, snapshot, entries);
    EXPECT_EQ(drive.callKinds(), QStringList({"PUT media"}));
    EXPECT_EQ(drive.calls[0].request.header("content-type"), QByteArray("application/json"));
    EXPECT_EQ(drive.files.first().content, writeIndexFile(entries));

    // The snapshot's ETag is no longer the file's.
    EXPECT_EQ(failure([&] { client->replaceIndex(kOwner, snapshot, {}); }), QStringLiteral("syncIndexChanged"));
    EXPECT_EQ(drive.files.first().content, writeIndexFile(entries));
}

TEST_F(GoogleDriveClientTest, ETagsThatCannotBeTrustedFailTheRead)
{
    freshIndex();
    // An ETag that arrives in the response header is accepted as well.
    drive.etagAnswer = FakeDrive::EtagAnswer::inHeader;
    EXPECT_NO_THROW(client->readIndex(kOwner));
    // An empty ETag or a doubled header does not name one state of the file, so no later write
    // could be made conditional on it. The read fails at once instead of returning a snapshot that
    // cannot be written back.
    for (const auto answer : {FakeDrive::EtagAnswer::empty, FakeDrive::EtagAnswer::doubledHeader}) {
        drive.etagAnswer = answer;
        EXPECT_EQ(failure([this] { client->readIndex(kOwner); }), QStringLiteral("syncIndexChanged"));
    }
}

TEST_F(GoogleDriveClientTest, DownloadTakesOneFileUpToTheSizeLimit)
{
    const RevisionRecord record = chart(QStringLiteral("guid-1"), QStringLiteral("rev-1"));
    FakeDriveFile& file = chartFile(record);
    const RevisionRecord back = client->downloadChart(kOwner, QStringLiteral("guid-1"));
    EXPECT_EQ(drive.callKinds(), QStringList({"GET files", "GET media"}));
    // The comparison covers the whole data, so the phone number left out of the summary has to
    // come back from the file.
    EXPECT_EQ(*back.data, *record.data);
    EXPECT_EQ(back.revision, QStringLiteral("rev-1"));

    // Blanks after the JSON fill the file to the limit and one character beyond.
    const QByteArray text = buildCloudChartFile(record);
    // Blanks after a JSON value are still valid JSON, so only the size can decide. The padding is
    // the limit less the length of the text, which brings the file exactly to the limit; one more
    // blank then has to fail.
    file.content = text + QByteArray(GoogleDriveClient::kMaxChartFileCharacters - text.size(), ' ');
    EXPECT_NO_THROW(client->downloadChart(kOwner, QStringLiteral("guid-1")));
    file.content += ' ';
    EXPECT_EQ(failure([this] { client->downloadChart(kOwner, QStringLiteral("guid-1")); }),
        QStringLiteral("syncInvalidData"));

    // Not exactly one file.
    EXPECT_EQ(failure([this] { client->downloadChart(kOwner, QStringLiteral("guid-2")); }),
        QStringLiteral("syncInvalidData"));
}

TEST_F(GoogleDriveClientTest, ChartIdsOutsideTheRuleFailBeforeAnyRequest)
{
    // One id is a character too long, one has an underscore, and one has dots and a slash. The
    // longest id allowed, 80 characters, is tried at the end.
    for (const QString& id : {QString(81, QLatin1Char('a')), QStringLiteral("guid_1"), QStringLiteral("../x")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(failure([&] { client->downloadChart(kOwner, id); }), QStringLiteral("syncInvalidData"));
        // The record is built with a good id and altered afterwards, so the id is its only fault.
        RevisionRecord r = chart(QStringLiteral("x"), QStringLiteral("rev-1"));
        r.id = id;
        EXPECT_EQ(failure([&] { client->deleteChart(kOwner, r); }), QStringLiteral("syncInvalidData"));
    }
    EXPECT_TRUE(drive.calls.isEmpty());
    // Not even an access token is fetched, so the id is checked before anything else.
    EXPECT_EQ(oauthRequests(), 0);

    const QString longest(80, QLatin1Char('a'));
    chartFile(chart(longest, QStringLiteral("rev-1")));
    EXPECT_EQ(client->downloadChart(kOwner, longest).id, longest);
}

TEST_F(GoogleDriveClientTest, DeleteRemovesTheFileThenItsIndexEntry)
{
    const RevisionRecord record = chart(QStringLiteral("guid-1"), QStringLiteral("rev-1"));
    const RevisionRecord other = chart(QStringLiteral("guid-2"), QStringLiteral("rev-1"));
    const SyncIndexSnapshot snapshot = freshIndex();
    RevisionEntries entries;
    entries.set(record);
    entries.set(other);
    client->replaceIndex(kOwner, snapshot, entries);
    // Until now guid-1 was only an index entry; this adds its file. guid-2 gets its file further
    // down, for the refused deletes.
    const QByteArray etag = chartFile(record).etag;
    drive.calls.clear();

    client->deleteChart(kOwner, record);
    // The client reads the index, then the chart file, and changes something only after both
    // reads. The file goes before the index is rewritten, so a stop between the two leaves an
    // entry without a file, not a file that no entry mentions.
    EXPECT_EQ(drive.callKinds(),
        QStringList(
            {"GET files", "GET etag", "GET media", "GET files", "GET etag", "GET media", "DELETE", "PUT media"}));
    EXPECT_EQ(drive.calls[6].request.header("if-match"), etag);
    EXPECT_TRUE(drive.filesNamed(QStringLiteral("guid-1.kvra")).isEmpty());
    QStringList left;
    for (const RevisionRecord& r : readIndexFile(drive.filesNamed(indexFileName(kOwner)).first()->content)) {
        left << r.id;
    }
    EXPECT_EQ(left, QStringList({"guid-2"}));

    // Another revision in the index, or in the file: refused, nothing deleted.
    const RevisionRecord stale = chart(QStringLiteral("guid-2"), QStringLiteral("rev-0"));
    chartFile(other);
    EXPECT_EQ(failure([&] { client->deleteChart(kOwner, stale); }), QStringLiteral("syncConflict"));
    // Only the content moves on to rev-5, while the description still says rev-1. The record
    // matches the index, so the refusal has to come from the revision inside the downloaded file.
    drive.filesNamed(QStringLiteral("guid-2.kvra")).first()->content
        = buildCloudChartFile(chart(QStringLiteral("guid-2"), QStringLiteral("rev-5")));
    EXPECT_EQ(failure([&] { client->deleteChart(kOwner, other); }), QStringLiteral("syncConflict"));
    EXPECT_EQ(drive.filesNamed(QStringLiteral("guid-2.kvra")).size(), 1);
}

TEST_F(GoogleDriveClientTest, QueryValuesAreEscapedForTheDriveSyntax)
{
    // The owner is it's a\b. In the query both the quote and the backslash get a backslash in
    // front. Escaping the quote first and the backslash second would double the backslash just
    // added.
    const QString owner = QStringLiteral("it's a\\b");
    client->uploadChart(owner, chart(QStringLiteral("guid-1"), QStringLiteral("rev-1")));
    EXPECT_TRUE(
        drive.calls.first().request.query(QStringLiteral("q"))->endsWith(QStringLiteral("value='it\\'s a\\\\b' }")));
    // The fake reads the escapes back: the file is found again under that owner.
    client->uploadChart(owner, chart(QStringLiteral("guid-1"), QStringLiteral("rev-1")));
    EXPECT_EQ(drive.files.size(), 1);
}

TEST_F(GoogleDriveClientTest, AccountJoinsPermissionIdAndAddress)
{
    // The argument false means not interactive: the stored refresh token must do, and no browser
    // is opened.
    EXPECT_EQ(client->account(false), QStringLiteral("perm-1|user@example.com"));
    EXPECT_EQ(drive.callKinds(), QStringList({"GET about"}));
    EXPECT_EQ(
        drive.calls[0].request.query(QStringLiteral("fields")), QStringLiteral("user(emailAddress,permissionId)"));
    // The refresh exchange that gave the token.
    ASSERT_EQ(oauthRequests(), 1);
    const QByteArray form = oauth.server().requests().first().body;
    EXPECT_TRUE(form.startsWith("grant_type=refresh_token&refresh_token=refresh-0&client_id="));
}

TEST_F(GoogleDriveClientTest, AfterA401TheNextOperationAuthorisesAgain)
{
    client->account(false);
    // The next Drive request is answered with 401. The error goes to the caller without a retry,
    // which the unchanged count of one OAuth request shows; the client only drops its access
    // token, and the following call fetches a new one.
    drive.unauthorizedNext = 1;
    try {
        client->account(false);
        // Reached only if no error was thrown. The catch is written out because the status is
        // needed, not just the message.
        ADD_FAILURE() << "accepted";
    } catch (const CloudHttpError& error) {
        EXPECT_EQ(error.status(), 401);
    }
    EXPECT_FALSE(client->holdsAccessToken());
    EXPECT_EQ(oauthRequests(), 1);
    EXPECT_EQ(client->account(false), QStringLiteral("perm-1|user@example.com"));
    EXPECT_EQ(oauthRequests(), 2);

    // Without a stored token the next one cannot.
    drive.unauthorizedNext = 1;
    // This 401 makes the client drop its access token. With the store emptied as well, nothing is
    // left to authorise with, and the read fails before it reaches Drive.
    EXPECT_THROW(client->account(false), CloudHttpError);
    store.values.clear();
    drive.calls.clear();
    EXPECT_EQ(failure([this] { client->readIndex(kOwner); }), QStringLiteral("syncReconnect"));
    EXPECT_TRUE(drive.calls.isEmpty());
}

TEST_F(GoogleDriveClientTest, SignInNeedsAStoreAClientIdentityAndATokenToRefresh)
{
    // A refused refresh passes on when not interactive.
    oauth.refreshTokens.clear();
    EXPECT_THROW(client->account(false), CloudHttpError);
    EXPECT_TRUE(drive.calls.isEmpty());

    // An unavailable store is not a signed-out user.
    store.available = false;
    EXPECT_THROW(client->account(false), StateError);
    store.available = true;

    // No client identity: neither way sends anything.
    GoogleDriveSettings unset = settings();
    unset.clientId.clear();
    auto unconfigured = makeClient(unset);
    // Counted here because the refused refresh above already reached the provider.
    const int before = oauthRequests();
    EXPECT_EQ(failure([&] { unconfigured->account(false); }), QStringLiteral("syncGoogleSetup"));
    EXPECT_EQ(failure([&] { unconfigured->account(true); }), QStringLiteral("syncGoogleSetup"));
    store.values.clear();
    EXPECT_EQ(failure([&] { unconfigured->account(true); }), QStringLiteral("syncGoogleSetup"));
    EXPECT_EQ(oauthRequests(), before);
    EXPECT_TRUE(browser.launched.isEmpty());
    EXPECT_TRUE(drive.calls.isEmpty());
}

namespace {

// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList loggedMessages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    loggedMessages << message;
}

bool anyFileHolds(const QString& folder, const QByteArray& secret)
{
    // Hidden files are included, since settings and caches are often kept under names that begin
    // with a dot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (readFile(it.next()).contains(secret)) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(GoogleDriveClientTest, InteractiveSignInKeepsTheRefreshTokenInTheSecureStoreOnly)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Points the home folder and the XDG folders below it into the temporary directory, so that
    // whatever is written there during sign-in falls within the search further down.
    qputenv("HOME", home.path().toUtf8());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    }
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    // Without a stored token the client has to go through the browser.
    store.values.clear();

    const QString account = client->account(true);
    // The previous handler returns right after the sign-in, so the list holds only messages logged
    // while it ran.
    qInstallMessageHandler(previous);
    qputenv("HOME", oldHome);

    EXPECT_EQ(account, QStringLiteral("perm-1|user@example.com"));
    ASSERT_EQ(browser.launched.size(), 1);
    // The address opened must ask for PKCE with SHA-256, for the app data scope alone, and for a
    // redirect to the local machine. Scope and redirect are percent-encoded in the query, so they
    // are decoded before the comparison.
    const QUrlQuery asked(browser.launched.first());
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
        QStringLiteral("https://www.googleapis.com/auth/drive.appdata"));
    EXPECT_TRUE(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)
                    .startsWith(QLatin1String("http://127.0.0.1:")));
    const SecureRead kept = store.read(driveSecureStoreKey(kOwner));
    ASSERT_EQ(kept.status, SecureStoreStatus::found);
    const QString refreshToken = toQString(parseJson(kept.value.toStdString())["refresh_token"]);
    // Confirms that the stored value is a token the provider issued. Searching files and messages
    // for any other text would prove nothing.
    EXPECT_TRUE(oauth.refreshTokens.contains(refreshToken));
    EXPECT_FALSE(anyFileHolds(home.path(), refreshToken.toUtf8()));
    for (const QString& message : std::as_const(loggedMessages)) {
        // The fake's access tokens begin with "access-", so the prefix finds them without knowing
        // the exact value.
        EXPECT_FALSE(message.contains(refreshToken) || message.contains(QLatin1String("access-")))
            << message.toStdString();
    }

    // The kept token serves the next start; disconnecting forgets it.
    auto nextStart = makeClient(settings());
    EXPECT_EQ(nextStart->account(false), account);
    nextStart->forgetCredentials();
    EXPECT_EQ(store.read(driveSecureStoreKey(kOwner)).status, SecureStoreStatus::noKey);
    EXPECT_FALSE(nextStart->holdsAccessToken());
}

TEST_F(GoogleDriveClientTest, RefusedSignInIsCancelled)
{
    // An empty store forces the browser sign-in, which the provider then denies. The refusal must
    // leave nothing in the store and send nothing to Drive.
    store.values.clear();
    oauth.deny = true;
    EXPECT_EQ(failure([this] { client->account(true); }), QStringLiteral("syncCancelled"));
    EXPECT_EQ(store.values.size(), 0);
    EXPECT_TRUE(drive.calls.isEmpty());
}
