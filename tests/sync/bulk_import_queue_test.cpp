/*
 * Tests the queue of paths waiting for a bulk import, and the import run itself against a scripted
 * cloud. The fixture puts one chart in the cloud and localCopy writes variants of it to disk, so
 * each test decides how a file differs from the cloud's version. Tests read the outcome from the
 * status text and from the service's pending uploads.
 */
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/platform/preferences.h"
#include "documents/chart_files.h"
#include "support/chart_fixtures.h"
#include "support/test_support.h"
#include "sync/bulk_import_queue.h"
#include "sync/view/scripted_cloud.h"

using namespace kelvora;
using kelvora::test::CloudScript;

namespace {

// The service is declared last and so destroyed first, before the preferences, the cloud script
// and the folder it was built with.
class BulkImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kelvora::test::ensureCoreApplication(); }

    void SetUp() override
    {
        cloudCopy = kelvora::test::cloudChartNamed(QStringLiteral("Ravi"));
        cloud.charts = {kelvora::test::cloudRecordOf(cloudCopy)};
        service = std::make_shared<ChartSyncService>(
            kelvora::test::scriptedSyncParts(preferences, dir.filePath(QStringLiteral("support")), cloud));
    }

    void connectGoogle()
    {
        service->connectProvider(QStringLiteral("google"));
        ASSERT_TRUE(service->configured());
    }

    // The cloud chart as a file of this computer, with `change` applied.
    QString localCopy(const QString& name, const std::function<void(ChartRecord&)>& change = {})
    {
        // Starts from the cloud's chart, so without a `change` the file has the same content as
        // the cloud.
        ChartRecord chart = cloudCopy;
        if (change) {
            change(chart);
        }
        const QString path = dir.filePath(name);
        writeFileAtomically(path, chartFileBytes(chart));
        return path;
    }

    QTemporaryDir dir;
    MemoryPreferences preferences;
    CloudScript cloud;
    ChartRecord cloudCopy;
    std::shared_ptr<ChartSyncService> service;
};

} // namespace

// Paths are compared as given: a folder and a file inside it are both kept. An exact repeat and an
// empty path are refused with false and leave the order as it was.
TEST(BulkImportQueue, KeepsEachPathOnceInTheOrderAdded)
{
    BulkImportQueue queue;
    EXPECT_TRUE(queue.add(QStringLiteral("/charts/a.kvra")));
    EXPECT_TRUE(queue.add(QStringLiteral("/charts")));
    EXPECT_FALSE(queue.add(QStringLiteral("/charts/a.kvra")));
    EXPECT_FALSE(queue.add(QString()));
    EXPECT_TRUE(queue.add(QStringLiteral("/old/b.kvra")));
    EXPECT_EQ(queue.paths(), QStringList({"/charts/a.kvra", "/charts", "/old/b.kvra"}));
    queue.remove(QStringLiteral("/charts"));
    EXPECT_EQ(queue.paths(), QStringList({"/charts/a.kvra", "/old/b.kvra"}));
    // Removed, a path can be queued again, now at the end.
    EXPECT_TRUE(queue.add(QStringLiteral("/charts")));
    EXPECT_EQ(queue.paths().last(), QStringLiteral("/charts"));
}

// The replace question is asked only when the cloud holds different content: a copy that differs
// in its id and cloud fields only is skipped without asking.
TEST_F(BulkImportTest, OnlyADifferentCloudVersionAsksAndTheAnswerDecides)
{
    connectGoogle();
    // The id, revision and scope all differ from the cloud's record while the chart's content
    // stays the same.
    const QString same = localCopy(QStringLiteral("same.kvra"), [](ChartRecord& chart) {
        chart.id = newChartId();
        chart.cloudRevision = QStringLiteral("rev-0");
        chart.cloudScope = QStringLiteral("elsewhere");
    });
    const QString edited
        = localCopy(QStringLiteral("edited.kvra"), [](ChartRecord& chart) { chart.name = QStringLiteral("Ravi K"); });

    // The lambda captures `answer` by reference, so the same function refuses in the first run and
    // agrees in the second.
    QStringList asked;
    bool answer = false;
    const auto replace = [&](const QString& path, const ChartRecord& chart) {
        asked << path + QLatin1Char(':') + chart.name;
        return answer;
    };
    const BulkImportOutcome kept = runBulkImport(*service, {same, edited}, replace);
    EXPECT_TRUE(kept.succeeded);
    // Both files count as skipped, for different reasons: one matches the cloud, the other was
    // asked about and refused. The list of questions below tells the two apart.
    EXPECT_EQ(kept.statusText, QStringLiteral("Queued for upload: 0. Skipped: 2. Failed: 0."));
    EXPECT_EQ(asked, QStringList({edited + QStringLiteral(":Ravi K")}));
    EXPECT_TRUE(service->pending().isEmpty());

    answer = true;
    const BulkImportOutcome replaced = runBulkImport(*service, {edited}, replace);
    EXPECT_EQ(replaced.statusText, QStringLiteral("Queued for upload: 1. Skipped: 0. Failed: 0."));
    // A new revision of the cloud chart, based on the revision the cloud holds.
    ASSERT_EQ(service->pending().size(), 1);
    const RevisionRecord& upload = service->pending().first();
    EXPECT_EQ(upload.id, cloud.charts.first().id);
    EXPECT_EQ(upload.baseRevision, QStringLiteral("rev-1"));
}

// Both ways to fail give the same text without counts, so a caller cannot take a failed run for
// one that found nothing to upload.
TEST_F(BulkImportTest, AFailedRunGivesSyncFailedAndNoCounts)
{
    const QString file = localCopy(QStringLiteral("a.kvra"));
    // Not connected.
    const BulkImportOutcome unconfigured = runBulkImport(*service, {file}, {});
    EXPECT_FALSE(unconfigured.succeeded);
    EXPECT_EQ(unconfigured.statusText, QStringLiteral("Cloud sync failed."));
    // The sync before the upload fails.
    connectGoogle();
    // Set after connecting, because the connection itself has to succeed for the run to get as far
    // as its sync.
    cloud.accountFailure = QStringLiteral("syncReconnect");
    const BulkImportOutcome failedSync = runBulkImport(*service, {file}, {});
    EXPECT_FALSE(failedSync.succeeded);
    EXPECT_EQ(failedSync.statusText, QStringLiteral("Cloud sync failed."));
    // The importing flag must be released on the failure path too, not just after a completed run.
    EXPECT_FALSE(service->importing());
}
