/*
 * Checks what ICloudChannelClient sends over a MethodChannel and what it makes of the replies,
 * with no real iCloud behind it. Each test builds a NativeSide first and then a client on the
 * address of its channel, so the client is destroyed first. The test scripts `answers` or
 * `failure`, calls the client, and judges it by its results, its exceptions and the recorded
 * `calls`. Expected texts mostly come from writeIndexFile and buildCloudChartFile themselves, so
 * what is tested is the transport and not the layout of those files.
 */
#include <QVariantMap>

#include <gtest/gtest.h>

#include "common/method_channel.h"
#include "support/test_support.h"
#include "sync/icloud_channel_client.h"

using namespace kelvora;

namespace {

struct Call {
    QString method;
    QVariantMap arguments;
};

// Native code as the channel sees it: answers by method, or throws what `failure` gives.
struct NativeSide {
    MethodChannel channel {QStringLiteral("test/chart_sync")};
    QList<Call> calls;
    QHash<QString, QVariant> answers;
    std::function<void(const QString& method)> failure;

    NativeSide()
    {
        // The handler captures `this`, so the object must stay at its address for as long as the
        // channel can be called.
        channel.setMethodCallHandler([this](const QString& method, const QVariant& argument) {
            // Recorded before `failure` runs, so a refused call still shows up in `calls`. An
            // argument that is not a map is stored as an empty one.
            calls.append({method, argument.toMap()});
            if (failure) {
                failure(method);
            }
            // A method with no entry yields an invalid QVariant. The first test relies on this:
            // `write` has no answer there, and uploadChart must still succeed.
            return answers.value(method);
        });
    }
};

// The id is the same in every record built here, so two calls with different revisions describe
// one cloud chart at two points, as the delete test needs. The id inside `data` repeats chartId.
RevisionRecord chartRecord(const char* revision)
{
    RevisionRecord r;
    r.id = QStringLiteral("guid-1");
    r.chartId = QStringLiteral("chart-1");
    r.revision = QLatin1String(revision);
    r.baseRevision = QStringLiteral("rev-0");
    r.data = Json::object({{"id", "chart-1"}, {"name", "Ravi"}});
    return r;
}

QString indexText(const QList<RevisionRecord>& records)
{
    RevisionEntries entries;
    for (const RevisionRecord& r : records) {
        entries.set(r);
    }
    return QString::fromUtf8(writeIndexFile(entries));
}

} // namespace

TEST(ICloudChannelClient, SendsBaseArgumentsAndTheTextsOfTheIndexAndCharts)
{
    NativeSide native;
    ICloudChannelClient client(&native.channel);
    // Before `account`, the account goes as absent.
    native.answers[QStringLiteral("readIndex")]
        = QVariantMap {{QStringLiteral("data"), indexText({})}, {QStringLiteral("token"), QStringLiteral("t1")}};
    client.readIndex(QStringLiteral("owner"));
    ASSERT_EQ(native.calls.size(), 1);
    // QVariantMap::value returns an invalid QVariant for an absent key too, so contains() is what
    // shows that the key is sent with no value.
    EXPECT_TRUE(native.calls[0].arguments.contains(QStringLiteral("account")));
    EXPECT_FALSE(native.calls[0].arguments.value(QStringLiteral("account")).isValid());

    native.answers[QStringLiteral("account")] = QStringLiteral("icloud-user");
    EXPECT_EQ(client.account(false), QStringLiteral("icloud-user"));
    const RevisionRecord r = chartRecord("rev-1");
    client.uploadChart(QStringLiteral("owner"), r);
    const Call write = native.calls.last();
    EXPECT_EQ(write.method, QStringLiteral("write"));
    EXPECT_EQ(write.arguments.value(QStringLiteral("namespace")), QStringLiteral("owner"));
    EXPECT_EQ(write.arguments.value(QStringLiteral("account")), QStringLiteral("icloud-user"));
    EXPECT_EQ(write.arguments.value(QStringLiteral("baseRevision")), QStringLiteral("rev-0"));
    EXPECT_EQ(write.arguments.value(QStringLiteral("data")).toString().toUtf8(), buildCloudChartFile(r));

    // The last readIndex was answered with token t1. Sending a different one shows that
    // replaceIndex takes the token from the snapshot it is given and not from an earlier read.
    SyncIndexSnapshot snapshot {{}, QStringLiteral("opaque")};
    RevisionEntries entries;
    entries.set(r);
    client.replaceIndex(QStringLiteral("owner"), snapshot, entries);
    EXPECT_EQ(native.calls.last().arguments.value(QStringLiteral("token")), QStringLiteral("opaque"));
    EXPECT_EQ(native.calls.last().arguments.value(QStringLiteral("data")).toString().toUtf8(), writeIndexFile(entries));

    native.answers[QStringLiteral("download")] = QString::fromUtf8(buildCloudChartFile(r));
    EXPECT_EQ(*client.downloadChart(QStringLiteral("owner"), QStringLiteral("guid-1")).data, *r.data);
}

TEST(ICloudChannelClient, IndexWithARepeatedIdKeepsTheLaterEntry)
{
    NativeSide native;
    ICloudChannelClient client(&native.channel);
    // Three rows shrink to two: a/r1, b/r1, then a/r2 replaces the first row. As b holds r1,
    // finding r2 at position 0 shows that the later entry took over the earlier one's place.
    // Sharing chartId c and revision r1 does not make a and b duplicates; only the id counts.
    native.answers[QStringLiteral("readIndex")]
        = QVariantMap {{QStringLiteral("data"),
                           QStringLiteral(R"({"version":2,"charts":[)"
                                          R"({"version":2,"id":"a","chartId":"c","revision":"r1"},)"
                                          R"({"version":2,"id":"b","chartId":"c","revision":"r1"},)"
                                          R"({"version":2,"id":"a","chartId":"c","revision":"r2"}]})")},
            {QStringLiteral("token"), QStringLiteral("t")}};
    const SyncIndexSnapshot snapshot = client.readIndex(QStringLiteral("owner"));
    ASSERT_EQ(snapshot.entries.size(), 2);
    EXPECT_EQ(snapshot.entries.values()[0].revision, QStringLiteral("r2"));
    EXPECT_EQ(snapshot.token, QStringLiteral("t"));

    native.answers[QStringLiteral("readIndex")] = QVariantMap {
        {QStringLiteral("data"), QStringLiteral(R"({"version":3,"charts":[]})")}, {QStringLiteral("token"), "t"}};
    try {
        client.readIndex(QStringLiteral("owner"));
        ADD_FAILURE();
    } catch (const SyncError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("syncInvalidData"));
    }
}

TEST(ICloudChannelClient, RefusedChangesBecomeStatusKeysOtherErrorsPassOn)
{
    NativeSide native;
    ICloudChannelClient client(&native.channel);
    QString code;
    // Captures `code` by reference, so the loop below picks the next failure by assigning to it.
    native.failure = [&code](const QString& method) {
        if (method != QLatin1String("readIndex") && !code.isEmpty()) {
            throw PlatformError(code, QStringLiteral("native says no"));
        }
    };
    const struct {
        const char* code;
        const char* statusKey; // empty: the platform error itself passes on
    } cases[] = {
        {"syncConflict", "syncConflict"},
        {"syncIndexChanged", "syncIndexChanged"},
        {"syncICloudDownloading", ""},
        {"syncICloudUnavailable", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        code = QLatin1String(c.code);
        try {
            client.uploadChart(QStringLiteral("owner"), chartRecord("rev-1"));
            ADD_FAILURE() << "accepted";
        } catch (const SyncError& error) {
            EXPECT_EQ(error.message(), QLatin1String(c.statusKey));
        } catch (const PlatformError& error) {
            EXPECT_STREQ(c.statusKey, "");
            EXPECT_EQ(error.code(), QLatin1String(c.code));
        }
    }
    // A reading call passes even the refusal codes on as they came.
    native.failure = [](const QString&) { throw PlatformError(QStringLiteral("syncConflict")); };
    EXPECT_THROW(client.account(false), PlatformError);
    // No native side: no answer where one is required.
    MethodChannel silent(QStringLiteral("test/silent"));
    ICloudChannelClient unanswered(&silent);
    EXPECT_THROW(unanswered.account(false), TypeError);
    EXPECT_THROW(unanswered.downloadChart(QStringLiteral("o"), QStringLiteral("guid-1")), TypeError);
}

TEST(ICloudChannelClient, DeleteChecksTheIndexDeletesThenRemovesTheEntry)
{
    NativeSide native;
    ICloudChannelClient client(&native.channel);
    const RevisionRecord deleted = chartRecord("rev-1");
    native.answers[QStringLiteral("readIndex")]
        = QVariantMap {{QStringLiteral("data"), indexText({deleted})}, {QStringLiteral("token"), QStringLiteral("t")}};
    client.deleteChart(QStringLiteral("owner"), deleted);
    QStringList methods;
    for (const Call& call : native.calls) {
        methods << call.method;
    }
    // The order matters: a stale record is found out before the file goes, and the index entry
    // goes last.
    EXPECT_EQ(methods, QStringList({"readIndex", "delete", "replaceIndex"}));
    EXPECT_EQ(native.calls[1].arguments.value(QStringLiteral("revision")), QStringLiteral("rev-1"));
    EXPECT_EQ(native.calls[2].arguments.value(QStringLiteral("data")), indexText({}));

    native.calls.clear();
    native.answers[QStringLiteral("readIndex")] = QVariantMap {
        {QStringLiteral("data"), indexText({chartRecord("rev-2")})}, {QStringLiteral("token"), QStringLiteral("t")}};
    // The index now has rev-2 for guid-1 while `deleted` still says rev-1, so the client must stop
    // after its first call.
    EXPECT_THROW(client.deleteChart(QStringLiteral("owner"), deleted), SyncError);
    EXPECT_EQ(native.calls.size(), 1); // nothing deleted
}
