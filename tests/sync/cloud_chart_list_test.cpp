/*
 * Checks how a list of cloud chart revisions is filtered, searched, sorted and summed up by
 * device. The tests build revision records in memory and hand them to free functions, so no
 * account, network or file takes part. Gender, search and sort checks go through
 * visibleCloudCharts, which takes the records, a search text, the filters and a sort order, while
 * day ranges are tried on passesCloudChartFilter one record at a time. Lists are compared by id,
 * which pins down both which records remain and in what order.
 */
#include <QDateTime>

#include <gtest/gtest.h>

#include "sync/cloud_chart_list.h"

using namespace kelvora;

namespace {

// The record id doubles as the chart id. Without a sex the key is left out of the data altogether,
// which is a different input from an unrecognised value. Every record starts with the same
// creation time, so a test that depends on time must set its own.
RevisionRecord entry(const QString& id, const QString& name, const std::optional<QString>& sex = std::nullopt)
{
    RevisionRecord record;
    record.id = id;
    record.chartId = id;
    Json data = Json::object();
    data["name"] = name.toStdString();
    if (sex) {
        data["sex"] = sex->toStdString();
    }
    record.data = data;
    record.createdAt = QStringLiteral("2026-01-01T00:00:00Z");
    return record;
}

// An ISO time of a local wall-clock moment, written in UTC as the cloud stores it.
QString utcOfLocal(QDate day, QTime time)
{
    // The date and time are read in the machine's own zone and then converted, so the cases hold
    // wherever the tests run. In a zone five and a half hours ahead of UTC, midnight on 14 March
    // 2026 becomes 2026-03-13T18:30:00.000Z.
    return QDateTime(day, time).toUTC().toString(Qt::ISODateWithMs);
}

QStringList ids(const QList<RevisionRecord>& records)
{
    QStringList result;
    for (const RevisionRecord& r : records) {
        result << r.id;
    }
    return result;
}

} // namespace

TEST(CloudChartList, GenderFilterIgnoresCaseAndOtherTakesTheRest)
{
    // Two records fit neither named gender: x has an unrecognised value and none has no value.
    // Both must land under "other", and since their creation times are equal they are expected in
    // input order.
    const QList<RevisionRecord> entries {entry(QStringLiteral("m"), QStringLiteral("Ravi"), QStringLiteral("Male")),
        entry(QStringLiteral("f"), QStringLiteral("Sita"), QStringLiteral("Female")),
        entry(QStringLiteral("x"), QStringLiteral("Anon"), QStringLiteral("Unknown")),
        entry(QStringLiteral("none"), QStringLiteral("Blank"))};
    struct Case {
        const char* gender;
        QStringList shown;
    };
    const Case cases[] = {
        {"male", {QStringLiteral("m")}},
        {"female", {QStringLiteral("f")}},
        {"other", {QStringLiteral("x"), QStringLiteral("none")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gender);
        CloudChartFilters filters;
        filters.gender = QString::fromLatin1(c.gender);
        EXPECT_EQ(ids(visibleCloudCharts(entries, {}, filters, CloudChartSort::newest)), c.shown);
    }
}

TEST(CloudChartList, SearchTrimsAndFallsBackToTheMatchingName)
{
    // The name in the data shares nothing with "Ravi Kumar", so the search for KUMAR can succeed
    // only through the matching data.
    RevisionRecord renamed = entry(QStringLiteral("r"), QStringLiteral("Chart 1"));
    renamed.matching = Json::object({{"name", "Ravi Kumar"}});
    const RevisionRecord plain = entry(QStringLiteral("p"), QStringLiteral("Sita"));
    const QList<RevisionRecord> entries {renamed, plain};
    // Blanks alone trim to an empty search, which hides nothing.
    EXPECT_EQ(ids(visibleCloudCharts(entries, QStringLiteral("  "), {}, CloudChartSort::newest)).size(), 2);
    EXPECT_EQ(ids(visibleCloudCharts(entries, QStringLiteral(" KUMAR "), {}, CloudChartSort::newest)),
        QStringList {QStringLiteral("r")});
    EXPECT_EQ(ids(visibleCloudCharts(entries, QStringLiteral("sit"), {}, CloudChartSort::newest)),
        QStringList {QStringLiteral("p")});
    EXPECT_TRUE(visibleCloudCharts(entries, QStringLiteral("zz"), {}, CloudChartSort::newest).isEmpty());
}

TEST(CloudChartList, ADayRangeRunsFromLocalMidnightToTheNextAndBadTimesFail)
{
    const QDate day(2026, 3, 14);
    struct Case {
        const char* id;
        QString createdAt;
        bool shown;
    };
    // The range takes in its first midnight and leaves out the next one. A time that cannot be
    // read counts as outside the range.
    const Case cases[] = {
        {"before", utcOfLocal(day.addDays(-1), QTime(23, 59, 59)), false},
        {"midnight", utcOfLocal(day, QTime(0, 0)), true},
        {"late", utcOfLocal(day, QTime(23, 59, 59)), true},
        {"next", utcOfLocal(day.addDays(1), QTime(0, 0)), false},
        {"garbled", QStringLiteral("yesterday"), false},
    };
    CloudChartFilters filters;
    // The same day at both ends means that one whole day, not an empty span.
    filters.uploadRange = DayRange {day, day};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RevisionRecord record = entry(QString::fromLatin1(c.id), QStringLiteral("A"));
        record.createdAt = c.createdAt;
        EXPECT_EQ(passesCloudChartFilter(record, {}, filters), c.shown);
        // The modified range reads the last change: "createdAt" while nothing was changed.
        CloudChartFilters modified;
        modified.modifiedRange = DayRange {day, day};
        EXPECT_EQ(passesCloudChartFilter(record, {}, modified), c.shown);
    }
}

TEST(CloudChartList, SortsAndDeviceChoices)
{
    // By creation the order is a (3 January), c (2nd), b (1st). Only b was changed later, on the
    // 5th, so by last change it moves to the front while a and c are placed by their creation
    // times.
    RevisionRecord a = entry(QStringLiteral("a"), QStringLiteral("beta"));
    a.createdAt = QStringLiteral("2026-01-03T00:00:00Z");
    a.deviceId = QStringLiteral("d1");
    a.deviceName = QStringLiteral("Desk");
    RevisionRecord b = entry(QStringLiteral("b"), QStringLiteral("Alpha"));
    b.createdAt = QStringLiteral("2026-01-01T00:00:00Z");
    b.modifiedAt = QStringLiteral("2026-01-05T00:00:00Z");
    b.deviceId = QStringLiteral("d2");
    b.deviceName = QStringLiteral("Laptop");
    b.modifiedDeviceId = QStringLiteral("d1");
    b.modifiedDeviceName = QStringLiteral("Desk renamed");
    RevisionRecord c = entry(QStringLiteral("c"), QStringLiteral("gamma"));
    c.createdAt = QStringLiteral("2026-01-02T00:00:00Z");
    const QList<RevisionRecord> entries {a, b, c};

    EXPECT_EQ(ids(visibleCloudCharts(entries, {}, {}, CloudChartSort::newest)),
        (QStringList {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
    EXPECT_EQ(ids(visibleCloudCharts(entries, {}, {}, CloudChartSort::byName)),
        (QStringList {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(ids(visibleCloudCharts(entries, {}, {}, CloudChartSort::latestModified)),
        (QStringList {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));

    using Devices = QList<std::pair<QString, QString>>;
    // c names no device and so adds no entry.
    EXPECT_EQ(cloudUploadDevices(entries),
        (Devices {{QStringLiteral("d1"), QStringLiteral("Desk")}, {QStringLiteral("d2"), QStringLiteral("Laptop")}}));
    // d1 keeps its first place and takes the later name.
    EXPECT_EQ(cloudModifiedDevices(entries), (Devices {{QStringLiteral("d1"), QStringLiteral("Desk renamed")}}));
    CloudChartFilters filters;
    // a was never modified, so its upload device d1 stands in; b matches through its modifying
    // device, although d2 uploaded it.
    filters.modifiedDevice = QStringLiteral("d1");
    EXPECT_EQ(ids(visibleCloudCharts(entries, {}, filters, CloudChartSort::byName)),
        (QStringList {QStringLiteral("b"), QStringLiteral("a")}));
}
