/*
 * Runs the chart sync service against an in-process fake Drive and OAuth provider. A Computer
 * bundles a service with its own preferences, secure store, folder and open documents, so two of
 * them on one Drive act as two machines of the same user. Saving a chart writes its file and
 * queues a pending revision; syncNow uploads it, writes the cloud id and revision back to the file
 * and the open document, and clears the queue. Time is fixed, and timers and deferred work are
 * collected instead of run, so a test decides when each step happens.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/application_lifecycle.h"
#include "common/atomic_file.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "support/chart_fixtures.h"
#include "support/fake_drive.h"
#include "support/test_support.h"
#include "sync/chart_sync_seams.h"
#include "sync/chart_sync_service.h"
#include "sync/google_drive_client.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The account text the service reports once it is connected to the fake Drive. Its hash is the
// last part of the scope and of the state folder's path.
const QString kAccount = QStringLiteral("perm-1|user@example.com");

// Keeps posted notices in order, together with the audience passed along, so a test can check that
// the service hands on the audience it was given here.
class RecordingNotices : public SyncNotices {
public:
    QList<std::pair<Json, QString>> posted;
    QString audience() const override { return QStringLiteral("user-scope"); }
    void post(const Json& notice, const QString& audience) override { posted.append({notice, audience}); }
};

// Answers a save question with cancel and swallows messages, so no test waits for a user.
class SilentPrompts : public DocumentPrompts {
public:
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::cancel; }
    void showMessage(const QString&, const QString&, const QString&) override { }
    void showNotice(const QString&, std::chrono::milliseconds) override { }
};

// Fails the rename of every atomic write to one path.
class FailingRename : public FileWriteSteps {
public:
    QString target;
    QString replace(const QString& from, const QString& to) override
    {
        // Returning a text reports the failure without touching the target file. An empty target
        // switches the failure off, and paths other than the target are renamed as usual.
        if (!target.isEmpty() && to == target) {
            return QStringLiteral("disk full");
        }
        return FileWriteSteps::replace(from, to);
    }
};

// change() sets the address and emits the signal. A test that assigns `address` directly changes
// the identity silently and has to call loadConfiguration itself.
class SwitchableIdentity : public SyncIdentity {
public:
    QString address;
    QString email() const override { return address; }
    void change(const QString& next)
    {
        address = next;
        Q_EMIT emailChanged();
    }
};

// One computer: its own preferences, secure store, support folder, open documents and service.
struct Computer {
    // The service and the documents are given raw pointers to the members above them. Those are
    // declared first and so destroyed after their users; keep that order when adding a member.
    QTemporaryDir dir;
    MemoryPreferences preferences;
    MemorySecureStore store;
    BrowserUrlLauncher browser;
    RecordingNotices notices;
    SilentPrompts prompts;
    FakeFileChooser chooser;
    FailingRename steps;
    SwitchableIdentity identity;
    std::shared_ptr<ChartSyncService> service;
    std::unique_ptr<OpenDocuments> documents;
    std::vector<std::function<void()>> deferred;
    std::vector<std::pair<std::chrono::seconds, std::function<void()>>> timers;

    // The callbacks below capture `this`, so a Computer has to stay where it was constructed and
    // cannot be moved or copied into a container.
    Computer(FakeDrive& drive, FakeOAuthProvider& oauth, const QString& host)
    {
        // Both identities the tests use, the one without an address and the second one, start with
        // the refresh token that SetUp registers with the fake provider.
        for (const QString& email : {QString(), QStringLiteral("other@example.com")}) {
            store.values.insert(
                driveSecureStoreKey(syncAccountHash(email)), QStringLiteral(R"({"refresh_token":"refresh-0"})"));
        }
        ChartSyncParts parts;
        parts.preferences = &preferences;
        parts.supportFolder = dir.filePath(QStringLiteral("support"));
        parts.identity = &identity;
        parts.notices = &notices;
        parts.fileSteps = &steps;
        parts.hostName = host;
        // Gives the same place for any id, which is why a chart made from the Delhi fixture is
        // recorded with Chennai.
        parts.placeLookup = [](qint64) { return std::optional<Place>(chennaiPlace()); };
        parts.periodic = [this](std::chrono::seconds interval, QObject*, std::function<void()> fire) {
            // The timer is stored with its interval and not started; a test fires it by calling
            // the stored function.
            timers.push_back({interval, std::move(fire)});
        };
        // The passes run when a test asks for them.
        parts.later = [this](QObject*, std::function<void()> work) { deferred.push_back(std::move(work)); };
        // The secure store key comes from the identity's hash, so a client finds the token of the
        // identity it was made for. Clients of all Computers in a test talk to the same fake
        // Drive.
        parts.makeClient = [this, &drive, &oauth](const QString&, const QString& hash) {
            GoogleDriveClientParts client;
            client.secureStoreKey = driveSecureStoreKey(hash);
            client.secureStore = &store;
            client.settings = fakeDriveSettings(drive, oauth);
            client.urlLauncher = &browser;
            return std::make_unique<GoogleDriveClient>(std::move(client));
        };
        service = std::make_shared<ChartSyncService>(std::move(parts));
        DocumentServices services;
        services.preferences = &preferences;
        services.fileChooser = &chooser;
        services.prompts = &prompts;
        services.documentsFolder = dir.filePath(QStringLiteral("documents"));
        services.supportFolder = dir.filePath(QStringLiteral("support"));
        // Saving goes through the service, so the service has to exist before the documents. The
        // service in turn learns of the documents below, once they are made, to write uploaded
        // revisions back into them.
        services.saving = std::make_shared<SyncChartSaving>(service);
        documents = std::make_unique<OpenDocuments>(std::move(services));
        service->setOpenDocuments(documents.get());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A chart file on disk, open in a tab.
    std::shared_ptr<OpenDocument> openChart(ChartRecord chart, const QString& fileName)
    {
        const QString file = path(fileName);
        writeFileAtomically(file, chartFileBytes(chart));
        // The document gets its own copy of the chart. Tests edit it through document->chart, and
        // the file keeps the old content until save() is called.
        auto record = std::make_shared<ChartRecord>(chart);
        auto document = newOpenDocument(record, record->id, file);
        documents->addDocument(document);
        return document;
    }

    void save(const std::shared_ptr<OpenDocument>& document) { documents->saveChart(document->chart); }

    // Lists what is on disk, unlike service->pending(), which is the service's view in memory.
    // Tests check both, since they can differ after a disconnect.
    QStringList pendingFiles() const
    {
        return QDir(service->stateFolder() + QStringLiteral("/pending")).entryList(QDir::Files, QDir::Name);
    }
};

// A new id for each chart, so that two charts from the same fixture are not taken for one.
ChartRecord chartNamed(const QString& name)
{
    ChartRecord chart = delhiChart();
    chart.id = newChartId();
    chart.name = name;
    return chart;
}

// Holds the Drive, the OAuth provider and the clock that the Computers of one test share. A test
// makes its Computers as locals, so they are gone before these members are.
class ChartSyncTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kelvora::test::ensureCoreApplication(); }

    void SetUp() override
    {
        oauth.refreshTokens.insert(QStringLiteral("refresh-0"));
        // The same moment as the initial value of `now`. If the two differed, the first advance()
        // would jump by more than it was asked to.
        fixPresentInstant(momentOfUtc(2026, 3, 1, 10, 0, 0));
    }
    // The fixed instant is not a member of the fixture, so it is cleared here or it would carry
    // over into the next test.
    void TearDown() override { fixPresentInstant(std::nullopt); }

    void advance(std::chrono::seconds by)
    {
        now += by;
        fixPresentInstant(now);
    }

    Computer& connected(Computer& computer)
    {
        computer.service->connectProvider(QStringLiteral("google"));
        EXPECT_EQ(computer.service->statusKey(), std::nullopt);
        EXPECT_TRUE(computer.service->configured());
        return computer;
    }

    // Counts index requests in the Drive's call log, for the identity without an address only.
    // Calls of all Computers on this Drive are in the log, so tests compare counts taken before
    // and after a step.
    int indexReads() const
    {
        int reads = 0;
        for (const FakeDriveCall& call : drive.calls) {
            reads += call.kind == QLatin1String("GET files")
                && call.request.target.contains((syncAccountHash({}) + QStringLiteral("-index")).toUtf8());
        }
        return reads;
    }

    Moment now = momentOfUtc(2026, 3, 1, 10, 0, 0);
    FakeDrive drive;
    FakeOAuthProvider oauth {drive};
};

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Json fileJson(const QString& path)
{
    return parseJson(fileText(path).toUtf8());
}

} // namespace

TEST(ChartSyncKeys, AccountHashNoticeIdAndStatusKeys)
{
    EXPECT_EQ(
        syncAccountHash(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // Surrounding spaces and letter case do not matter, so one address written two ways leads to
    // the same stored state.
    EXPECT_EQ(
        syncAccountHash(QStringLiteral("  User@Example.COM ")), syncAccountHash(QStringLiteral("user@example.com")));
    // The id follows from its four inputs alone: the same upload gives the same id whenever and
    // wherever it is computed.
    EXPECT_EQ(uploadNoticeEventId(
                  QStringLiteral("google"), QStringLiteral("abc"), QStringLiteral("chart-1"), QStringLiteral("rev-1")),
        QStringLiteral("bf5b99f6-e66f-55db-bd55-683ad4b27ebf"));

    // Neither the text nor the exception type is enough alone: "syncConflict" passes through from
    // a SyncError but becomes "syncFailed" from an IoError, and an ArgumentError passes
    // "syncInvalidData" but not "syncVersion". A PlatformError is judged by its first argument.
    const struct {
        std::exception_ptr failure;
        const char* key;
    } cases[] = {
        {std::make_exception_ptr(SyncError(QStringLiteral("syncConflict"))), "syncConflict"},
        {std::make_exception_ptr(StateError(QStringLiteral("syncReconnect"))), "syncReconnect"},
        {std::make_exception_ptr(ArgumentError(QStringLiteral("syncInvalidData"))), "syncInvalidData"},
        {std::make_exception_ptr(ArgumentError(QStringLiteral("syncVersion"))), "syncFailed"},
        {std::make_exception_ptr(PlatformError(QStringLiteral("syncCancelled"), QStringLiteral("no"))),
            "syncCancelled"},
        {std::make_exception_ptr(IoError(QStringLiteral("syncConflict"))), "syncFailed"},
        {std::make_exception_ptr(std::runtime_error("boom")), "syncFailed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syncStatusKeyOf(c.failure), QLatin1String(c.key)) << c.key;
    }
}

TEST(ChartSyncKeys, ContentDigestIgnoresIdCloudFieldsAndUnderscoreMembersButNotContent)
{
    Json a = chartRecordToCloudJson(chartNamed(QStringLiteral("Asha")));
    Json b = a;
    b["id"] = "other-id";
    b["cloudGuid"] = "guid";
    b["cloudMatch"] = Json::object({{"name", "x"}});
    b["_localPath"] = "/tmp/x";
    EXPECT_EQ(contentDigest(a), contentDigest(b));
    // Puts the members in again from last to first: the digest has to depend on the members and
    // their values, not on the order they were added.
    Json reordered = Json::object();
    for (auto it = a.rbegin(); it != a.rend(); ++it) {
        reordered[it.key()] = it.value();
    }
    EXPECT_EQ(contentDigest(a), contentDigest(reordered));
    // `b` still has the changed id and the extra members, which made no difference above, so the
    // name alone accounts for the new digest.
    b["name"] = "Asha K";
    EXPECT_NE(contentDigest(a), contentDigest(b));
}

TEST_F(ChartSyncTest, ProvidersAndStoredConfiguration)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    const QString hash = syncAccountHash({});
    // A stored provider that this platform cannot use must leave the service unconfigured instead
    // of half connected. Connecting later replaces the entry under the same key.
    pc.preferences.setValue(
        QStringLiteral("chartSync.") + hash, QStringLiteral(R"({"provider":"icloud","account":"a"})"));
    pc.service->loadConfiguration();
    EXPECT_FALSE(pc.service->configured());

    // Both providers are refused, with different keys: one is known but belongs to another
    // platform, the other is not known at all.
    for (const auto& [provider, key] :
        {std::pair {"icloud", "syncAppleOnly"}, std::pair {"dropbox", "syncInvalidData"}}) {
        pc.service->connectProvider(QLatin1String(provider));
        EXPECT_EQ(pc.service->statusKey(), QLatin1String(key)) << provider;
        EXPECT_FALSE(pc.service->configured());
    }
    // A failed operation's key stays until the next wrapped operation starts.
    EXPECT_EQ(pc.service->statusKey(), QStringLiteral("syncInvalidData"));
    connected(pc);
    EXPECT_EQ(pc.service->accountText(), kAccount);
    // The scope is made of the identity's hash, the provider and the account's hash, and it
    // doubles as the folder below chart_sync. A change in one of the three gives separate state.
    EXPECT_EQ(*pc.service->scope(), hash + QStringLiteral("/google/") + syncAccountHash(kAccount));
    EXPECT_EQ(pc.service->stateFolder(),
        QDir(pc.path(QStringLiteral("support/chart_sync/")) + *pc.service->scope()).absolutePath());
    EXPECT_EQ(parseJson(pc.preferences.string(QStringLiteral("chartSync.") + hash)->toUtf8()),
        Json::parse(R"({"provider":"google","account":"perm-1|user@example.com"})"));
    EXPECT_TRUE(QFileInfo::exists(pc.service->stateFolder() + QStringLiteral("/state.json")));
}

TEST_F(ChartSyncTest, TwoSavesThenOnePassUploadWritesBackAndClearsPending)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Asha")), QStringLiteral("asha.kvra"));
    pc.save(document);
    // Gives the two saves different times; the sort by modifiedAt below needs that to tell the
    // first from the second.
    advance(std::chrono::seconds(1));
    document->chart->name = QStringLiteral("Asha K");
    pc.save(document);

    // Two saves leave two records: the second does not replace the first in the queue.
    ASSERT_EQ(pc.pendingFiles().size(), 2);
    ASSERT_EQ(pc.service->pending().size(), 2);
    QList<RevisionRecord> records = pc.service->pending().values();
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.modifiedAt < b.modifiedAt; });
    const RevisionRecord& first = records[0];
    const RevisionRecord& second = records[1];
    EXPECT_EQ(first.baseRevision, QString());
    // The second save builds on the first one's revision although that is not uploaded yet, so one
    // pass can upload both in turn without a conflict.
    EXPECT_EQ(second.baseRevision, first.revision);
    EXPECT_EQ(second.deviceName, QStringLiteral("linux - pc"));
    EXPECT_EQ(second.place, QStringLiteral("Chennai"));
    EXPECT_EQ(second.originalFileName, QStringLiteral("asha.kvra"));

    const int revisionBefore = pc.documents->documentsRevision().value();
    advance(std::chrono::seconds(1));
    pc.service->syncNow();
    EXPECT_EQ(pc.service->statusKey(), std::nullopt);
    EXPECT_TRUE(pc.pendingFiles().isEmpty());
    EXPECT_TRUE(pc.service->pending().isEmpty());
    ASSERT_EQ(pc.service->mirror().size(), 1);
    const RevisionRecord cloud = pc.service->mirror().values().first();
    EXPECT_EQ(cloud.revision, second.revision);

    // The new revision has to reach the file, the open chart and the original text kept with the
    // document. The document must then count as unchanged, or the user would be asked to save a
    // change made by the sync.
    const Json file = fileJson(document->path.value());
    EXPECT_EQ(toQString(file["cloudGuid"]), cloud.id);
    EXPECT_EQ(toQString(file["cloudRevision"]), second.revision);
    EXPECT_EQ(toQString(file["name"]), QStringLiteral("Asha K"));
    EXPECT_EQ(document->chart->cloudRevision, second.revision);
    EXPECT_EQ(toQString(parseJson(document->originalJson.toUtf8())["cloudRevision"]), second.revision);
    EXPECT_FALSE(document->markedChanged);
    EXPECT_FALSE(isDocumentDirty(*document));
    EXPECT_GT(pc.documents->documentsRevision().value(), revisionBefore);

    // One notice for each uploaded revision, so two here; the last one belongs to the second save.
    ASSERT_EQ(pc.notices.posted.size(), 2);
    const auto& [notice, audience] = pc.notices.posted.last();
    EXPECT_EQ(audience, QStringLiteral("user-scope"));
    EXPECT_EQ(toQString(notice["eventId"]),
        uploadNoticeEventId(QStringLiteral("google"), syncAccountHash(kAccount), cloud.id, second.revision));
    EXPECT_EQ(toQString(notice["storageAccountHash"]), syncAccountHash(kAccount));
    // The names are compared as a list, so the notice has to hold exactly these members in this
    // order. An extra member, such as a chart's name, would fail the test.
    QStringList members;
    for (auto it = notice.begin(); it != notice.end(); ++it) {
        members << QString::fromStdString(it.key());
    }
    EXPECT_EQ(members,
        (QStringList {QStringLiteral("eventId"), QStringLiteral("chartGuid"), QStringLiteral("revision"),
            QStringLiteral("provider"), QStringLiteral("storageAccountHash")}));
}

TEST_F(ChartSyncTest, ConflictStaysPendingUntilResolved)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Ravi")), QStringLiteral("ravi.kvra"));
    pc.save(document);
    pc.service->syncNow();
    const RevisionRecord uploaded = pc.service->mirror().values().first();

    // Another computer moves the cloud copy on, then this one saves on the old base.
    const auto conflictOn = [&] {
        // A new Computer for each call, with an empty folder and the same identity. Connecting
        // fills its mirror with the cloud's current state, whatever earlier calls left there.
        Computer other(drive, oauth, QStringLiteral("other"));
        connected(other);
        auto theirs = other.openChart(*document->chart, QStringLiteral("theirs.kvra"));
        // Takes the cloud's current revision as its base, so this upload is accepted and the cloud
        // moves on. The chart of `pc` keeps the older base, and its own upload below is the one
        // that conflicts.
        theirs->chart->cloudRevision = other.service->mirror().find(*theirs->chart->cloudGuid)->revision;
        theirs->chart->phone = QStringLiteral("123");
        other.save(theirs);
        other.service->syncNow();
        EXPECT_EQ(other.service->statusKey(), std::nullopt);
        document->chart->name = QStringLiteral("Ravi S");
        pc.save(document);
        pc.service->syncNow();
        EXPECT_EQ(pc.service->statusKey(), QStringLiteral("syncConflict"));
        EXPECT_EQ(pc.pendingFiles().size(), 1);
        return pc.service->pending().firstKey();
    };

    const QString keep = conflictOn();
    const QByteArray localBefore = fileText(*document->path).toUtf8();
    // False gives up the pending upload: it leaves the queue, and the chart file stays as the user
    // saved it.
    pc.service->resolvePending(keep, false);
    EXPECT_EQ(pc.service->statusKey(), std::nullopt);
    EXPECT_TRUE(pc.pendingFiles().isEmpty());
    EXPECT_EQ(fileText(*document->path).toUtf8(), localBefore);

    // The first conflict is gone after it was resolved, so a second one is made to try the other
    // answer.
    const QString use = conflictOn();
    // True uploads the local version over the cloud's. The file then carries the revision that the
    // mirror holds and keeps its own name, "Ravi S".
    pc.service->resolvePending(use, true);
    EXPECT_EQ(pc.service->statusKey(), std::nullopt);
    EXPECT_TRUE(pc.pendingFiles().isEmpty());
    const RevisionRecord now
        = pc.service->mirror().find(uploaded.id) ? *pc.service->mirror().find(uploaded.id) : RevisionRecord();
    EXPECT_NE(now.revision, uploaded.revision);
    EXPECT_EQ(toQString(fileJson(*document->path)["cloudRevision"]), now.revision);
    EXPECT_EQ(toQString(fileJson(*document->path)["name"]), QStringLiteral("Ravi S"));
}

TEST_F(ChartSyncTest, RefreshReadsTheIndexAtMostOnceAMinuteUnlessForced)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    const int afterConnect = indexReads();
    ASSERT_GE(afterConnect, 1);
    // Traced in seconds after connecting: at 59 neither refreshIndex nor the resume hook reads, at
    // 60 a plain refresh reads once, and a forced one reads again at the same instant.
    advance(std::chrono::seconds(59));
    pc.service->refreshIndex();
    EXPECT_EQ(indexReads(), afterConnect);
    pc.service->resumeHook();
    EXPECT_EQ(indexReads(), afterConnect);
    advance(std::chrono::seconds(1));
    pc.service->refreshIndex();
    EXPECT_EQ(indexReads(), afterConnect + 1);
    pc.service->refreshIndex(true);
    EXPECT_EQ(indexReads(), afterConnect + 2);
}

TEST_F(ChartSyncTest, AnIndexThatKeepsChangingLeavesTheUploadPending)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Mala")), QStringLiteral("mala.kvra"));
    pc.save(document);
    // More refusals than the service is willing to retry, so it has to give up with a status of
    // its own. The revision stays queued for a later pass.
    drive.preconditionFailsNext = 1000;
    pc.service->syncNow();
    EXPECT_EQ(pc.service->statusKey(), QStringLiteral("syncIndexChanged"));
    EXPECT_EQ(pc.pendingFiles().size(), 1);
    drive.preconditionFailsNext = 0;
}

TEST_F(ChartSyncTest, ReconnectAndIdentityChangeKeepEachStateApart)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Uma")), QStringLiteral("uma.kvra"));
    pc.save(document);
    const QString folder = pc.service->stateFolder();
    // A left temporary file and another case are not pending uploads.
    QFile::copy(
        folder + QStringLiteral("/pending/") + pc.pendingFiles().first(), folder + QStringLiteral("/pending/x.KVRA"));
    QFile::copy(folder + QStringLiteral("/pending/") + pc.pendingFiles().first(),
        folder + QStringLiteral("/pending/y.kvra.tmp"));

    // Disconnecting empties the queue in memory but leaves the files. Connecting again reads them
    // back, and the count of one shows that the two copies made above were passed over.
    pc.service->disconnect();
    EXPECT_FALSE(pc.service->configured());
    EXPECT_TRUE(pc.service->pending().isEmpty());
    connected(pc);
    EXPECT_EQ(pc.service->pending().size(), 1);

    pc.service->refreshIndex(true);
    // Assigned without the signal: configured() has to turn false at once, before
    // loadConfiguration has had a chance to run.
    pc.identity.address = QStringLiteral("other@example.com");
    EXPECT_FALSE(pc.service->configured());
    pc.service->loadConfiguration();
    EXPECT_TRUE(pc.service->mirror().isEmpty());
    EXPECT_TRUE(pc.service->pending().isEmpty());
    EXPECT_FALSE(pc.service->configured());
    connected(pc);
    EXPECT_NE(pc.service->stateFolder(), folder);
    EXPECT_TRUE(pc.service->pending().isEmpty());
    // Back at the first identity, loading the stored configuration is enough: folder and pending
    // upload return without connecting again.
    pc.identity.address.clear();
    pc.service->loadConfiguration();
    EXPECT_EQ(pc.service->stateFolder(), folder);
    EXPECT_EQ(pc.service->pending().size(), 1);
}

TEST_F(ChartSyncTest, OpenAndDeleteCloudCharts)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Devi")), QStringLiteral("devi.kvra"));
    pc.save(document);
    pc.service->syncNow();
    const RevisionRecord entry = pc.service->cloudChartEntries().first();

    // Gives the document and the failure key as a pair. Both callbacks write to locals and the
    // pair is built right after the call, so this relies on openCloudChart finishing before it
    // returns.
    const auto open = [&](const ChartSyncService::PathChooser& chooser) {
        std::shared_ptr<OpenDocument> result;
        QString failure;
        pc.service->openCloudChart(
            entry, chooser, [&](std::shared_ptr<OpenDocument> d) { result = std::move(d); },
            [&](std::exception_ptr e) { failure = syncStatusKeyOf(e); });
        return std::pair {result, failure};
    };
    document->chart->name = QStringLiteral("Devi unsaved");
    // The chart is already open with unsaved edits, so opening the cloud's version is refused
    // rather than dropping them.
    EXPECT_EQ(open({}).second, QStringLiteral("syncOpenDirty"));
    pc.save(document);
    // The save queued a new revision; open what the cloud holds.
    const QString target = pc.path(QStringLiteral("downloads/devi.kvra"));
    const auto [opened, failure] = open([&](const ChartRecord&) { return std::optional<QString>(target); });
    ASSERT_TRUE(opened) << failure.toStdString();
    // The document keeps its id but now points to the chosen file. That file holds the cloud's
    // name "Devi", not the newer name that is still waiting in the queue.
    EXPECT_EQ(opened->id, document->id);
    EXPECT_EQ(opened->path, QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(toQString(fileJson(target)["name"]), QStringLiteral("Devi"));
    EXPECT_EQ(toQString(fileJson(target)["cloudRevision"]), entry.revision);

    // Delete with a pending upload deletes nothing.
    const int deletes = int(drive.callKinds().count(QStringLiteral("DELETE")));
    pc.service->deleteCloudChart(entry);
    EXPECT_EQ(pc.service->statusKey(), QStringLiteral("syncDeletePending"));
    // The number of delete requests is unchanged: the refusal comes before anything is sent to the
    // Drive.
    EXPECT_EQ(drive.callKinds().count(QStringLiteral("DELETE")), deletes);

    // Uploads the queued save, after which `entry` names a revision that is no longer the cloud's
    // current one.
    pc.service->syncNow();
    // The entry is superseded: nothing opens, and no error.
    const auto stale = open({});
    EXPECT_FALSE(stale.first);
    EXPECT_TRUE(stale.second.isEmpty());
}

TEST_F(ChartSyncTest, UploadLocalChartsCountsSkipsAndChangedFiles)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    const QString folder = pc.path(QStringLiteral("old charts"));
    QDir().mkpath(folder + QStringLiteral("/nested"));
    writeFileAtomically(folder + QStringLiteral("/a.kvra"), chartFileBytes(chartNamed(QStringLiteral("A"))));
    writeFileAtomically(folder + QStringLiteral("/nested/b.KVRA"), chartFileBytes(chartNamed(QStringLiteral("B"))));
    writeFileAtomically(folder + QStringLiteral("/notes.txt"), "not a chart");

    // a.kvra is given twice, by its folder and by its own path, but counts once. The nested folder
    // is searched, the upper-case extension is accepted and the text file is not counted at all,
    // which makes two.
    const UploadCounts first = pc.service->uploadLocalCharts({folder, folder + QStringLiteral("/a.kvra")}, {});
    EXPECT_EQ(first.uploaded, 2);
    EXPECT_EQ(first.skipped, 0);
    EXPECT_EQ(first.failed, 0);
    EXPECT_FALSE(pc.service->importing());
    // The cloud id is written to the file when the chart is queued, before syncNow has run.
    EXPECT_TRUE(fileJson(folder + QStringLiteral("/a.kvra"))["cloudGuid"].is_string());
    pc.service->syncNow();
    EXPECT_EQ(pc.service->mirror().size(), 2);

    const UploadCounts again = pc.service->uploadLocalCharts({folder}, {});
    EXPECT_EQ(again.uploaded, 0);
    // The files now have the content the cloud holds, so no question is needed and the empty
    // function is enough.
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(again.failed, 0);

    // A file changed while the replace question was open counts as failed and is not queued.
    Json changed = fileJson(folder + QStringLiteral("/a.kvra"));
    changed["name"] = "A changed";
    writeFileAtomically(folder + QStringLiteral("/a.kvra"), QByteArray::fromStdString(jsonCompact(changed)));
    const auto replace = [&](const QString& path, const ChartRecord&) {
        // Writes the same JSON with one space more. The content is equal but the bytes are not,
        // and that is enough for the file to count as changed, even though the answer is yes.
        writeFileAtomically(path, QByteArray::fromStdString(jsonCompact(changed)) + " ");
        return true;
    };
    const UploadCounts third = pc.service->uploadLocalCharts({folder}, replace);
    EXPECT_EQ(third.uploaded, 0);
    // The skipped one is b, which still matches the cloud.
    EXPECT_EQ(third.skipped, 1);
    EXPECT_EQ(third.failed, 1);
    EXPECT_TRUE(pc.service->pending().isEmpty());
}

TEST_F(ChartSyncTest, AFailedWriteBackLeavesTheChartFileByteForByte)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Lata")), QStringLiteral("lata.kvra"));
    pc.save(document);
    const QByteArray before = fileText(*document->path).toUtf8();
    // Set after the save, which writes to the same path and would have failed too. From here on
    // the write-back is the step that fails.
    pc.steps.target = *document->path;
    pc.service->syncNow();
    EXPECT_EQ(pc.service->statusKey(), QStringLiteral("syncFailed"));
    EXPECT_EQ(fileText(*document->path).toUtf8(), before);
    EXPECT_EQ(pc.pendingFiles().size(), 1); // the upload is tried again by the next pass

    pc.steps.target.clear();
    // The upload the save asked for, run once the save has returned.
    ASSERT_FALSE(pc.deferred.empty());
    // The last entry is the most recent deferred work. Running it shows that the upload queued by
    // the save recovers by itself, without another syncNow.
    pc.deferred.back()();
    EXPECT_EQ(pc.service->statusKey(), std::nullopt);
    EXPECT_TRUE(pc.pendingFiles().isEmpty());
    // File and open chart have to name the same revision again; the next save takes it as its
    // base.
    EXPECT_EQ(toQString(fileJson(*document->path)["cloudRevision"]), *document->chart->cloudRevision);
}

TEST_F(ChartSyncTest, TwoComputersEditingOneChartLoseNeitherChange)
{
    Computer home(drive, oauth, QStringLiteral("home"));
    Computer office(drive, oauth, QStringLiteral("office"));
    connected(home);
    connected(office);
    auto mine = home.openChart(chartNamed(QStringLiteral("Kiran")), QStringLiteral("kiran.kvra"));
    home.save(mine);
    home.service->syncNow();
    // Forced, because the clock stands still in this test: office read the index when it
    // connected, and a plain refresh within the same minute would not see home's upload.
    office.service->refreshIndex(true);
    ASSERT_EQ(office.service->cloudChartEntries().size(), 1);

    std::shared_ptr<OpenDocument> theirs;
    office.service->openCloudChart(
        office.service->cloudChartEntries().first(),
        [&](const ChartRecord&) { return std::optional<QString>(office.path(QStringLiteral("kiran.kvra"))); },
        [&](std::shared_ptr<OpenDocument> d) { theirs = std::move(d); }, {});
    ASSERT_TRUE(theirs);
    office.documents->addDocument(theirs);

    // Both computers edit and save on the same base before either one syncs. Home syncs first and
    // is accepted; office then finds that the cloud has moved on.
    mine->chart->phone = QStringLiteral("111");
    home.save(mine);
    theirs->chart->address = QStringLiteral("Office street");
    office.save(theirs);

    home.service->syncNow();
    EXPECT_EQ(home.service->statusKey(), std::nullopt);
    office.service->syncNow();
    EXPECT_EQ(office.service->statusKey(), QStringLiteral("syncConflict"));
    // Office insists on its version, which becomes the newest revision in the cloud on top of
    // home's.
    office.service->resolvePending(office.service->pending().firstKey(), true);
    EXPECT_EQ(office.service->statusKey(), std::nullopt);

    home.service->refreshIndex(true);
    const RevisionRecord cloud = home.service->mirror().values().first();
    EXPECT_EQ(cloud.revision, office.service->mirror().values().first().revision);
    // A separate client fetches the whole chart straight from the Drive, so the check rests on
    // what is stored there and not on either computer's mirror. It uses home's store for the
    // token.
    const RevisionRecord full = GoogleDriveClient([&] {
        GoogleDriveClientParts parts;
        parts.secureStoreKey = driveSecureStoreKey(syncAccountHash({}));
        parts.secureStore = &home.store;
        parts.settings.apiBase = drive.origin();
        parts.settings.tokenEndpoint = oauth.tokenEndpoint();
        parts.settings.clientId = oauth.clientId;
        return parts;
    }())
                                    .downloadChart(syncAccountHash({}), cloud.id);
    // The office's change is in the cloud; the home change is in the home file and its history.
    EXPECT_EQ(toQString((*full.data)["address"]), QStringLiteral("Office street"));
    EXPECT_EQ(toQString(fileJson(*mine->path)["phone"]), QStringLiteral("111"));
    EXPECT_TRUE(home.service->pending().isEmpty());
    EXPECT_TRUE(office.service->pending().isEmpty());
}

TEST_F(ChartSyncTest, StartWiresTheTimersTheResumeAndTheIdentityChange)
{
    Computer pc(drive, oauth, QStringLiteral("pc"));
    connected(pc);
    auto document = pc.openChart(chartNamed(QStringLiteral("Gita")), QStringLiteral("gita.kvra"));
    pc.save(document);
    bool started = false;
    pc.service->start([&] { started = true; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(pc.pendingFiles().isEmpty()); // the start's resume hook pushed the pending upload
    ASSERT_EQ(pc.timers.size(), std::size_t {2});
    EXPECT_EQ(pc.timers[0].first, std::chrono::seconds(120));
    EXPECT_EQ(pc.timers[1].first, std::chrono::seconds(900));

    // The 120-second timer pushes pending uploads; the 900-second one reads the index when due.
    document->chart->name = QStringLiteral("Gita R");
    pc.save(document);
    // The upload that the save asked for sits in `deferred` and is not run here, so an empty queue
    // can only come from this timer. The same holds for the resume signal further down.
    pc.timers[0].second();
    EXPECT_TRUE(pc.pendingFiles().isEmpty());
    const int reads = indexReads();
    pc.timers[1].second();
    // Less than a minute has passed since the last index read, so the timer fires without a
    // request. After 60 seconds the same timer does read.
    EXPECT_EQ(indexReads(), reads);
    advance(std::chrono::seconds(60));
    pc.timers[1].second();
    EXPECT_EQ(indexReads(), reads + 1);

    // Back in the foreground: the resume hook.
    document->chart->name = QStringLiteral("Gita Rao");
    pc.save(document);
    Q_EMIT applicationLifecycle().resumed();
    EXPECT_TRUE(pc.pendingFiles().isEmpty());

    // Sent with the signal this time: the service has to drop the old identity's state by itself,
    // without a call to loadConfiguration.
    pc.identity.change(QStringLiteral("other@example.com"));
    EXPECT_FALSE(pc.service->configured());
    EXPECT_TRUE(pc.service->mirror().isEmpty());
    // A second start must not register another pair of timers, or uploads and index reads would
    // run twice as often.
    pc.service->start(); // once per run
    EXPECT_EQ(pc.timers.size(), std::size_t {2});
}
