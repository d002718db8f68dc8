/*
 * Checks how a cloud revision record is turned into JSON and back, summarised, copied and
 * validated, how a chart finds its cloud identity, and how cloud file names and Google Drive
 * settings are read. Most tests start from delhi() and fullRecord(), which describe the same
 * chart, and change a few members so that a failure points at one rule. Json has to keep members
 * in insertion order for the key-order checks to hold.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "documents/open_document.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"
#include "sync/google_drive_settings.h"
#include "sync/revision_record.h"

using namespace kelvora;

namespace {

// The id equals chartId in fullRecord(); checkRevisionEntries refuses a record whose data names
// another chart.
ChartRecord delhi()
{
    ChartRecord chart = test::delhiChart();
    chart.id = QStringLiteral("chart-1");
    chart.cityId = 7;
    return chart;
}

// Leaves deviceName, originalFileName, the modified members and place unset, yet
// revisionRecordToJson still writes their keys, as the sixteen names in the first test show.
RevisionRecord fullRecord()
{
    RevisionRecord record;
    record.id = QStringLiteral("guid-1");
    record.chartId = QStringLiteral("chart-1");
    record.data = chartRecordToCloudJson(delhi());
    record.deviceId = QStringLiteral("dev-a");
    record.createdAt = QStringLiteral("2026-01-01T00:00:00.000Z");
    record.revision = QStringLiteral("rev-2");
    record.baseRevision = QStringLiteral("rev-1");
    record.storagePath = QStringLiteral("guid-1.kvra");
    record.matching = birthDataMap(delhi());
    return record;
}

QStringList keysOf(const Json& map)
{
    QStringList keys;
    for (const auto& [key, value] : map.items()) {
        keys << QString::fromStdString(key);
    }
    return keys;
}

} // namespace

TEST(RevisionRecordJson, OldRecordWithParentsWritesBackAsVersionTwoInStoredOrder)
{
    Json stored = revisionRecordToJson(fullRecord());
    // Version 1 with a `parents` list is the older form. Assigning to an existing member keeps its
    // position, so after the later erase and reset `stored` is again what fullRecord() gave, and
    // the last comparison covers all values.
    stored["version"] = 1;
    stored["parents"] = Json::array({"rev-0"});
    const Json written = revisionRecordToJson(chartRevisionFromJson(stored));
    EXPECT_EQ(keysOf(written),
        QStringList({"version", "id", "chartId", "data", "deviceId", "deviceName", "createdAt", "originalFileName",
            "modifiedAt", "modifiedDeviceId", "modifiedDeviceName", "revision", "baseRevision", "storagePath",
            "matching", "place"}));
    EXPECT_EQ(written["version"], 2);
    stored.erase("parents");
    stored["version"] = 2;
    EXPECT_EQ(written, stored);
}

TEST(RevisionRecordJson, SummaryHasEightDataMembersNullWhereMissing)
{
    RevisionRecord bare = fullRecord();
    bare.data.reset();
    const Json summary = revisionSummaryJson(bare);
    EXPECT_EQ(
        keysOf(summary["data"]), QStringList({"id", "name", "sex", "date", "time", "cityId", "longitude", "latitude"}));
    EXPECT_EQ(summary["data"]["id"], "chart-1");
    for (const char* key : {"name", "sex", "date", "time", "cityId", "longitude", "latitude"}) {
        EXPECT_TRUE(summary["data"][key].is_null()) << key;
    }

    RevisionRecord partial = fullRecord();
    partial.data->erase("sex");
    const Json data = revisionSummaryJson(partial)["data"];
    EXPECT_EQ(data["name"], "Test");
    EXPECT_EQ(data["cityId"], 7);
    // A const Json cannot insert a member on access, so this null must be one the summary itself
    // wrote in place of the erased sex.
    EXPECT_TRUE(data["sex"].is_null());
    // Everything beside the data is kept.
    EXPECT_EQ(revisionSummary(partial).revision, QStringLiteral("rev-2"));
}

TEST(RevisionRecord, CopyWithSetsOnlyTheNamedMembers)
{
    const RevisionRecord record = fullRecord();
    RevisionChanges changes;
    changes.revision = QStringLiteral("rev-3");
    changes.baseRevision = QStringLiteral("rev-2");
    // A change that is set but holds an empty optional clears the member. `matching` is left unset
    // in `changes` and so keeps the record's value.
    changes.data = std::optional<Json>();
    const RevisionRecord copy = revisionCopyWith(record, changes);
    EXPECT_EQ(copy.revision, QStringLiteral("rev-3"));
    EXPECT_EQ(copy.baseRevision, QStringLiteral("rev-2"));
    EXPECT_FALSE(copy.data);
    EXPECT_EQ(copy.id, record.id);
    EXPECT_EQ(copy.matching, record.matching);
    EXPECT_EQ(copy.createdAt, record.createdAt);
}

TEST(RevisionRecord, CheckEntriesRefusesRepeatedIdsAndForeignData)
{
    const RevisionRecord a = fullRecord();
    RevisionRecord b = fullRecord();
    b.id = QStringLiteral("guid-2");
    RevisionRecord summaryOnly = revisionSummary(b);
    summaryOnly.id = QStringLiteral("guid-3");
    EXPECT_NO_THROW(checkRevisionEntries(std::vector<RevisionRecord> {a, b, summaryOnly}));

    // `b` passes above with chartId chart-1, so two ids may share a chart. Here chartId changes
    // while data still has the id chart-1, and that mismatch alone makes the list bad; in {a, a}
    // it is the repeated guid-1.
    RevisionRecord foreign = b;
    foreign.chartId = QStringLiteral("another");
    const std::vector<std::vector<RevisionRecord>> bad = {{a, a}, {a, foreign}};
    for (const auto& list : bad) {
        try {
            checkRevisionEntries(list);
            ADD_FAILURE() << "accepted";
        } catch (const SyncError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("syncInvalidData"));
        }
    }
}

TEST(AssignCloudIdentity, JoinsTheCloudChartWithTheSameBirthData)
{
    RevisionRecord other = fullRecord();
    other.id = QStringLiteral("guid-other");
    // `other` differs from the chart in its name and stands first in the mirror, so picking the
    // first entry would give guid-other.
    other.matching = birthDataMap(test::delhiChart());
    other.matching["name"] = "Someone Else";
    RevisionRecord same = fullRecord();
    same.id = QStringLiteral("guid-same");
    same.revision = QStringLiteral("rev-9");
    // Entered on the second computer with other spelling and another city id.
    ChartRecord chart = delhi();
    // Matching must ignore outer blanks, letter case and the city id: "  TEST " with 99 still
    // meets "Test" with 7. cloudMatch then keeps the chart's own spelling, untrimmed.
    chart.name = QStringLiteral("  TEST ");
    chart.cityId = 99;
    const std::vector<RevisionRecord> mirror {other, same};
    assignCloudIdentity({true, QStringLiteral("scope-a"), mirror}, chart);
    EXPECT_EQ(chart.cloudGuid, QStringLiteral("guid-same"));
    EXPECT_EQ(chart.cloudRevision, QStringLiteral("rev-9"));
    EXPECT_EQ(chart.cloudScope, QStringLiteral("scope-a"));
    EXPECT_EQ((*chart.cloudMatch)["name"], "  TEST ");

    // A chart that already has its identity keeps it; only the scope is refreshed.
    chart.cloudGuid = QStringLiteral("guid-mine");
    chart.cloudRevision = QStringLiteral("rev-mine");
    assignCloudIdentity({true, QStringLiteral("scope-b"), mirror}, chart);
    EXPECT_EQ(chart.cloudGuid, QStringLiteral("guid-mine"));
    EXPECT_EQ(chart.cloudRevision, QStringLiteral("rev-mine"));
    EXPECT_EQ(chart.cloudScope, QStringLiteral("scope-b"));
}

TEST(AssignCloudIdentity, NewOrUnconfiguredChartsGetANewGuidOnly)
{
    ChartRecord local = delhi();
    const std::vector<RevisionRecord> mirror {fullRecord()};
    // The mirror holds this very chart, but the leading false marks the cloud as not configured,
    // so no match is taken: the guid is new, and scope and revision stay unset.
    assignCloudIdentity({false, QStringLiteral("scope"), mirror}, local);
    ASSERT_TRUE(local.cloudGuid);
    EXPECT_EQ(local.cloudGuid->size(), 36);
    EXPECT_FALSE(local.cloudScope);
    EXPECT_FALSE(local.cloudRevision);
    EXPECT_TRUE(local.cloudMatch);

    ChartRecord stranger = delhi();
    stranger.name = QStringLiteral("Nobody in the cloud");
    stranger.cloudMatch.reset();
    assignCloudIdentity({true, QStringLiteral("scope"), mirror}, stranger);
    ASSERT_TRUE(stranger.cloudGuid);
    EXPECT_NE(*stranger.cloudGuid, QStringLiteral("guid-1"));
    EXPECT_FALSE(stranger.cloudRevision);
}

TEST(CloudFields, PatchKeepsPlacesAndSyncLeavesTheSignatureAlone)
{
    const Json before = chartRecordToCloudJson(delhi());
    Json synced = before;
    patchCloudFields(synced, fullRecord(), QStringLiteral("scope"));
    // The cloud fields must not count as a chart edit: with them stripped, the chart reads the
    // same before and after a sync.
    EXPECT_EQ(stripCloudFields(before), stripCloudFields(synced));
    EXPECT_EQ(chartRecordFromJson(synced).cloudRevision, QStringLiteral("rev-2"));
    const QStringList keys = keysOf(synced);
    EXPECT_EQ(keys.mid(keys.size() - 4), QStringList({"cloudGuid", "cloudRevision", "cloudMatch", "cloudScope"}));

    // A second sync replaces the values where they are.
    RevisionRecord next = fullRecord();
    next.revision = QStringLiteral("rev-3");
    patchCloudFields(synced, next, QStringLiteral("scope"));
    EXPECT_EQ(keysOf(synced), keys);
    EXPECT_EQ(synced["cloudRevision"], "rev-3");
}

TEST(CloudFileNames, NamesFromTheCloudStayInsideTheirFolder)
{
    // Both kinds of slash end a folder part, and only the last part is kept. Control characters
    // and `..` are dropped as well, so a..b.kvra becomes ab.kvra. An empty result means that no
    // usable name is left, and cloudFileInFolder then takes its fallback.
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"guid-1.kvra", "guid-1.kvra"},
        {"../x.kvra", "x.kvra"},
        {"..\\..\\evil.kvra", "evil.kvra"},
        {"/etc/passwd", "passwd"},
        {"..", ""},
        {"a/..", ""},
        {"Ravi\nKumar\x01.kvra", "RaviKumar.kvra"},
        {"a..b.kvra", "ab.kvra"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(safeCloudFileName(QString::fromLatin1(c.name)), QLatin1String(c.safe));
    }

    QTemporaryDir state;
    const QString folder = state.path() + QStringLiteral("/scope");
    for (const char* name : {"../x.kvra", "../../x.kvra", "..", "sub/../../x.kvra"}) {
        SCOPED_TRACE(name);
        const QString path = cloudFileInFolder(folder, QString::fromLatin1(name), QStringLiteral("fallback.kvra"));
        // Comparing the parent folder catches a path in a subfolder as well as one above it.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    }
    EXPECT_EQ(cloudFileInFolder(folder, QStringLiteral(".."), QStringLiteral("guid-1.kvra")),
        folder + QStringLiteral("/guid-1.kvra"));
}

TEST(GoogleDriveSettings, FreshInstallHasNoClientIdentityAndPreferencesOverrideAddresses)
{
    MemoryPreferences preferences;
    const GoogleDriveSettings fresh = googleDriveSettings(preferences);
    EXPECT_FALSE(fresh.hasClient());
    EXPECT_EQ(fresh.apiBase, QUrl(QStringLiteral("https://www.googleapis.com")));

    preferences.setValue(GoogleDriveSettings::kApiBaseKey, QStringLiteral("http://127.0.0.1:8080"));
    preferences.setValue(GoogleDriveSettings::kTokenEndpointKey, QStringLiteral(" "));
    preferences.setValue(GoogleDriveSettings::kClientIdKey, QStringLiteral("client-1"));
    // `fresh` was read before these values were stored, so it still holds the defaults. The client
    // id alone is enough for hasClient.
    const GoogleDriveSettings set = googleDriveSettings(preferences);
    EXPECT_TRUE(set.hasClient());
    EXPECT_EQ(set.apiBase, QUrl(QStringLiteral("http://127.0.0.1:8080")));
    EXPECT_EQ(set.tokenEndpoint, fresh.tokenEndpoint); // blank keeps the default
}
