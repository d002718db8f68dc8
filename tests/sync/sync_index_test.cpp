/*
 * Exercises the cloud index code against plain text and a client held in memory, so no network is
 * involved. The first tests take records to file text and back, once as index summaries and once
 * as a whole chart file. The fold test merges two lists by time stamp. The update tests drive the
 * read, change and write loop: a refused write makes the loop read the index again and try anew,
 * up to five times, and the counters of the client show how often that happened.
 */
#include <deque>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "sync/cloud_store_client.h"

using namespace kelvora;

namespace {

// The chart id is derived from the record id, so "a" gets "chart-a". No data is set here; tests
// that need chart contents add them afterwards.
RevisionRecord record(const char* id, const char* revision, const char* modifiedAt, const char* createdAt = "")
{
    RevisionRecord r;
    r.id = QLatin1String(id);
    r.chartId = QStringLiteral("chart-") + QLatin1String(id);
    r.revision = QLatin1String(revision);
    r.modifiedAt = QLatin1String(modifiedAt);
    r.createdAt = QLatin1String(createdAt);
    return r;
}

// Keeps the order of `values()`, so comparing the result checks the places of the entries as well
// as their revisions, for example "a@r1" before "b@r1".
QStringList idsAndRevisions(const RevisionEntries& entries)
{
    QStringList out;
    for (const RevisionRecord& r : entries.values()) {
        out << r.id + QLatin1Char('@') + r.revision;
    }
    return out;
}

// An index in memory whose writes are refused while `refusals` lasts; `onRead` plays another
// computer's change before each read.
class MemoryIndexClient : public CloudStoreClient {
public:
    // What the next read returns. A test may set it directly to play a change from elsewhere, and
    // an accepted write replaces it.
    RevisionEntries cloud;
    // Counts down by one with each refused write, so a value of 2 lets the third write through.
    int refusals = 0;
    int reads = 0;
    // Accepted writes alone; a refused one leaves no trace here.
    QList<RevisionEntries> writes;

    QString account(bool) override { return {}; }
    SyncIndexSnapshot readIndex(const QString&) override
    {
        ++reads;
        // The read count doubles as the version in the snapshot, so two reads never give the same
        // one. `replaceIndex` does not compare versions: whether a write is refused depends on
        // `refusals` alone.
        return {cloud, QString::number(reads)};
    }
    void uploadChart(const QString&, const RevisionRecord&) override { }
    void replaceIndex(const QString&, const SyncIndexSnapshot&, const RevisionEntries& entries) override
    {
        // Throws before anything is stored, so a refused write leaves `cloud` as it was and the
        // next read still shows the old state.
        if (refusals > 0) {
            --refusals;
            throw SyncError(QStringLiteral("syncIndexChanged"));
        }
        writes.append(entries);
        cloud = entries;
    }
    void deleteChart(const QString&, const RevisionRecord&) override { }
    RevisionRecord downloadChart(const QString&, const QString&) override { return {}; }
    void forgetCredentials() override { }
};

// Gives the message of the SyncError that `step` throws, or an empty string when it finishes.
// Other exception types are not caught and fail the test.
QString syncFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const SyncError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(SyncIndexFile, WritesSummariesAndReadsThemBack)
{
    EXPECT_EQ(emptyIndexFile(), QByteArray(R"({"version":2,"charts":[]})"));
    RevisionEntries entries;
    RevisionRecord full = record("a", "r1", "2026-01-01");
    // The address must not survive the writing, while id and name come back below.
    full.data = Json::object({{"id", "chart-a"}, {"name", "Ravi"}, {"address", "kept out of the index"}});
    entries.set(full);
    // A record without data is still written; its summary then has the chart id as "id" and a null
    // name.
    entries.set(record("b", "r1", ""));
    const QByteArray text = writeIndexFile(entries);
    EXPECT_FALSE(text.contains("address"));
    // None of the values that belong in the index contains a space, so this holds only if the JSON
    // is written compactly.
    EXPECT_FALSE(text.contains(' '));
    const QList<RevisionRecord> back = readIndexFile(text);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ((*back[0].data)["name"], "Ravi");
    EXPECT_TRUE((*back[1].data)["name"].is_null());
    EXPECT_EQ((*back[1].data)["id"], "chart-b");

    // A wrong version is reported as a SyncError with a message key, whereas text that is not JSON
    // or an entry that is not an object gives a TypeError. Callers can tell the two apart.
    EXPECT_EQ(syncFailure([] { readIndexFile(R"({"version":1,"charts":[]})"); }), QStringLiteral("syncInvalidData"));
    EXPECT_THROW(readIndexFile(R"({"version":2,"charts":[3]})"), TypeError);
    EXPECT_THROW(readIndexFile("not json"), TypeError);
    // The record reader's refusal passes on.
    EXPECT_THROW(readIndexFile(R"({"version":2,"charts":[{"version":2,"id":"a_b","chartId":"c"}]})"), ArgumentError);
}

TEST(SyncIndexFile, ChartFileCarriesTheRecordBesideItsData)
{
    RevisionRecord full = record("guid-1", "rev-2", "2026-02-01T10:00:00.000Z", "2026-01-01T00:00:00.000Z");
    full.baseRevision = QStringLiteral("rev-1");
    full.storagePath = QStringLiteral("guid-1.kvra");
    full.matching = Json::object({{"name", "Ravi"}});
    // The stale "_kelvoraSync" stands before "rotation" on purpose, so that the position check
    // below can tell replacing in place from removing and appending.
    full.data = Json::object({{"id", "chart-guid-1"}, {"name", "Ravi"}, {"_kelvoraSync", "stale"}, {"rotation", 1}});
    const QByteArray text = buildCloudChartFile(full);
    // An old "_kelvoraSync" is replaced where it stands.
    EXPECT_LT(text.indexOf("_kelvoraSync"), text.indexOf("rotation"));
    const RevisionRecord back = readCloudChartFile(text);
    // Reading takes "_kelvoraSync" out of the data again, so the chart contents come back without
    // any sync member.
    EXPECT_EQ(*back.data, Json::object({{"id", "chart-guid-1"}, {"name", "Ravi"}, {"rotation", 1}}));
    // The expected record differs from the written one in its data alone. Comparing both as JSON
    // covers the remaining fields, such as base revision and storage path, in one step.
    Json expected = revisionRecordToJson(full);
    expected["data"] = *back.data;
    EXPECT_EQ(revisionRecordToJson(back), expected);

    // Without data there is nothing to write, which is refused on the writing side. The reading
    // side refuses a missing "_kelvoraSync", one that is not an object, and a root that is not an
    // object.
    RevisionRecord bare = full;
    bare.data.reset();
    EXPECT_THROW(buildCloudChartFile(bare), ArgumentError);
    EXPECT_THROW(readCloudChartFile(R"({"id":"x"})"), TypeError);
    EXPECT_THROW(readCloudChartFile(R"({"id":"x","_kelvoraSync":"text"})"), TypeError);
    EXPECT_THROW(readCloudChartFile("[]"), TypeError);
}

TEST(SyncIndexFold, LaterTimeStampsWinAndKeepTheOlderPlace)
{
    RevisionEntries entries;
    foldIndexEntries(entries,
        {record("a", "old-later", "2026-05-01"), record("b", "old-tie", "2026-03-01"),
            record("c", "old-earlier", "2026-01-01"), record("d", "old-created", "", "2026-01-01")});
    // "a" stays because 2026-05-01 is later than 2026-04-01, "c" is replaced because 2026-02-01
    // beats 2026-01-01, and the tie on "b" keeps the entry already there. "d" has no modification
    // time at first, so its creation time 2026-01-01 is compared and loses to 2026-01-02. "e"
    // comes first in this list but lands last, since known ids keep their places.
    foldIndexEntries(entries,
        {record("e", "new-only", "2026-01-01"), record("a", "new-earlier", "2026-04-01"),
            record("b", "new-tie", "2026-03-01"), record("c", "new-later", "2026-02-01"),
            record("d", "new-modified", "2026-01-02")});
    EXPECT_EQ(idsAndRevisions(entries),
        QStringList({"a@old-later", "b@old-tie", "c@new-later", "d@new-modified", "e@new-only"}));
}

TEST(SyncIndexUpdate, RemovalRetriesOnChangedIndexAndStopsWhenNothingIsLeft)
{
    const RevisionRecord deleted = record("a", "r1", "");
    MemoryIndexClient client;
    client.cloud.set(deleted);
    client.cloud.set(record("b", "r1", ""));
    client.refusals = 2;
    removeIndexEntry(client, QStringLiteral("owner"), client.readIndex({}), deleted);
    ASSERT_EQ(client.writes.size(), 1);
    EXPECT_EQ(idsAndRevisions(client.writes.first()), QStringList({"b@r1"}));
    // One read by the test itself and one after each of the two refusals.
    EXPECT_EQ(client.reads, 3);

    // Already removed by another computer: nothing is written.
    MemoryIndexClient gone;
    removeIndexEntry(gone, QStringLiteral("owner"), gone.readIndex({}), deleted);
    EXPECT_TRUE(gone.writes.isEmpty());

    // Changed meanwhile to another revision: the next attempt sees it and refuses.
    MemoryIndexClient changed;
    changed.cloud.set(deleted);
    const SyncIndexSnapshot first = changed.readIndex({});
    changed.cloud.set(record("a", "r2", ""));
    // Refusing the write based on the outdated snapshot forces a second read. That read finds "r2"
    // where "r1" was to be removed, and the removal ends with a conflict instead of deleting the
    // newer entry.
    changed.refusals = 1;
    EXPECT_EQ(syncFailure([&] { removeIndexEntry(changed, QStringLiteral("owner"), first, deleted); }),
        QStringLiteral("syncConflict"));
    EXPECT_TRUE(changed.writes.isEmpty());
}

TEST(SyncIndexUpdate, GivesUpAfterFiveRefusedWrites)
{
    MemoryIndexClient client;
    client.refusals = 5;
    RevisionRecord stored = record("a", "r1", "");
    stored.data = Json::object({{"id", "chart-a"}, {"name", "Ravi"}, {"phone", "123"}});
    int checks = 0;
    const auto check = [&checks](const SyncIndexSnapshot&) { ++checks; };
    EXPECT_EQ(syncFailure([&] { setIndexEntry(client, QStringLiteral("owner"), client.readIndex({}), stored, check); }),
        QStringLiteral("syncIndexChanged"));
    // The check runs once per attempt, before the write is tried, so a retry is judged again on
    // the index just read.
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(client.reads, 5); // the first read and one after each of the first four refusals

    // One refusal fewer than the limit: the fifth attempt gets through.
    client.refusals = 4;
    setIndexEntry(client, QStringLiteral("owner"), client.readIndex({}), stored, check);
    ASSERT_EQ(client.writes.size(), 1);
    // The entry is the summary: no contact fields in the index.
    EXPECT_FALSE(client.writes.first().find(QStringLiteral("a"))->data->contains("phone"));
}

TEST(CloudChartIdRule, LettersDigitsAndDashesUpToEighty)
{
    // The longest id allowed; the list below starts with one character more.
    EXPECT_TRUE(isValidCloudChartId(QString(80, QLatin1Char('a'))));
    EXPECT_TRUE(isValidCloudChartId(QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b")));
    for (const QString& id : {QString(81, QLatin1Char('a')), QString(), QStringLiteral("a_b"), QStringLiteral("a b"),
             QStringLiteral("../x")}) {
        EXPECT_FALSE(isValidCloudChartId(id)) << id.toStdString();
    }
}
