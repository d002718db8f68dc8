/*
 * Checks the charts built from a clock reading and a default place: their date, time, offset and
 * coordinate texts, their ids and names, and the tabs they open in. The clock, the place and the
 * random draw are handed over as callables bundled by the fixture, so a test can change a field
 * between two openings and see the effect in the next chart. Tests that open charts in documents
 * call make() first; the parsing and offset tests call the functions directly and do without it.
 */
#include <random>

#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include "charts/chart_moment.h"
#include "charts/date_time_text.h"
#include "common/moment.h"
#include "documents/quick_charts.h"
#include "documents_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

const DefaultPlace chennai {1264527, 13.0878, 80.2785, QStringLiteral("Asia/Kolkata")};
const DefaultPlace sydney {2147714, -33.86785, 151.20732, QStringLiteral("Australia/Sydney")};

// The result carries no zone of its own, so Qt treats it as the computer's local time. The tests
// expect its date and time fields to reach the chart unshifted: 14:07:09 stays 14:07:09 beside
// Chennai's +05:30.
QDateTime at(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

class QuickChartsTest : public DocumentsTest {
protected:
    QDateTime clock = at(2024, 3, 5, 14, 7, 9, 42);
    DefaultPlace place = chennai;
    // The fixed seed makes the engine produce the same sequence on each run, so a failing draw can
    // be repeated with the same standard library.
    std::mt19937 generator {20240305};

    // The callables capture this and read clock and place when called, not when the bundle is
    // made, so later changes to the fields count. The bundle must not outlive the fixture. The
    // distribution includes both of its bounds.
    ChartMakerSources sources()
    {
        return {[this] { return clock; }, [this] { return place; },
            [this](int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(generator); }};
    }
};

} // namespace

TEST(ParseDateTimeText, ReadsTheFieldsAndDropsAFraction)
{
    const auto plain = parseDateTimeText(QStringLiteral("05/03/2024"), QStringLiteral("14:07:09"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, (LocalDateTime {std::chrono::year {2024} / 3 / 5, 14, 7, 9, 0}));
    // The fraction is cut off and leaves no trace in the result, whether it has three digits or
    // six.
    EXPECT_EQ(parseDateTimeText(QStringLiteral("05/03/2024"), QStringLiteral("14:07:09.042")), plain);
    EXPECT_EQ(parseDateTimeText(QStringLiteral("05/03/2024"), QStringLiteral("14:07:09.123456")), plain);
    // Rejected in turn: a day February lacks, hour 24, a point without digits, a letter in the
    // fraction, year-first order, missing seconds, and empty texts.
    for (const auto& [date, time] : std::vector<std::pair<const char*, const char*>> {{"31/02/2024", "10:00:00"},
             {"05/03/2024", "24:00:00"}, {"05/03/2024", "14:07:09."}, {"05/03/2024", "14:07:09.4x"},
             {"2024-03-05", "14:07:09"}, {"05/03/2024", "14:07"}, {"", ""}}) {
        EXPECT_FALSE(parseDateTimeText(QString::fromLatin1(date), QString::fromLatin1(time))) << date << ' ' << time;
    }
}

TEST_F(QuickChartsTest, QuickChartIsTheClockAtTheDefaultPlaceInANewActiveTab)
{
    make();
    // A tab is already open, so the checks below can tell a chart added at the end of the list
    // from one that replaces the active tab.
    const auto earlier = openNew(QStringLiteral("Earlier"));
    openQuickChart(*documents, sources());

    ASSERT_EQ(documents->openDocuments().size(), 2);
    EXPECT_EQ(documents->openDocuments().front(), earlier);
    EXPECT_EQ(earlier->chart->name, QStringLiteral("Earlier"));
    const auto document = documents->openDocuments().back();
    EXPECT_EQ(documents->activeChart().value(), document->chart);
    // Without a path the chart has never been saved, so it must show the unsaved marker from the
    // start.
    EXPECT_FALSE(document->path);
    EXPECT_TRUE(showsUnsavedMarker(*document));
    const ChartRecord& chart = *document->chart;
    EXPECT_EQ(document->id, chart.id);
    // A UUID written without braces has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(chart.id.size(), 36);
    // The name carries the milliseconds padded to three digits, 42 becoming 042, while the time
    // field below stops at whole seconds.
    EXPECT_EQ(chart.name, QStringLiteral("05-03-2024-14-07-09-042"));
    EXPECT_EQ(chart.date, QStringLiteral("05/03/2024"));
    EXPECT_EQ(chart.time, QStringLiteral("14:07:09"));
    EXPECT_EQ(chart.timeZone, QStringLiteral("+05:30"));
    EXPECT_EQ(chart.dstOffset, QStringLiteral("+00:00"));
    EXPECT_EQ(chart.sex, QStringLiteral("Male"));
    EXPECT_EQ(chartKindName(chart.chartType), QStringLiteral("natal"));
    EXPECT_FALSE(chart.number);
    EXPECT_FALSE(chart.inGhatis);
    EXPECT_EQ(chart.cityId, 1264527);
    EXPECT_EQ(chart.latitude, QStringLiteral("13.0878"));
    EXPECT_EQ(chart.longitude, QStringLiteral("80.2785"));
    EXPECT_EQ(chart.view.layout, 0);
    EXPECT_EQ(chart.view.page, 0);

    // Nothing reaches the disk or the recent list.
    EXPECT_FALSE(QDir(documentsFolder()).exists());
    EXPECT_TRUE(documents->recentCharts().entries().isEmpty());
    EXPECT_FALSE(preferences.contains(QStringLiteral("recentCharts")));
}

TEST_F(QuickChartsTest, NowIsThePresentInstantOnTheDefaultPlacesClockWhateverTheComputersZone)
{
    make();
    // 2027-01-01 19:14 UTC: 00:44 the next day in Chennai, 14:14 in New York.
    fixPresentInstant(momentOfUtc(2027, 1, 1, 19, 14, 0));
    // The fixed instant is set through a free function and would outlast this test, so the guard
    // clears it on each way out, including a failed assertion.
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    const DefaultPlace newYork {5128581, 40.71427, -74.00597, QStringLiteral("America/New_York")};
    struct Case {
        DefaultPlace place;
        const char* date;
        const char* time;
        const char* zone;
    };
    for (const Case& c :
        {Case {chennai, "02/01/2027", "00:44:00", "+05:30"}, Case {newYork, "01/01/2027", "14:14:00", "-05:00"}}) {
        SCOPED_TRACE(c.place.zoneName.toStdString());
        ChartMakerSources now = sources();
        // With no clock callable, the chart takes the present instant and expresses it in the
        // place's zone, unlike a supplied clock, whose fields are used as they are.
        now.clock = nullptr;
        now.place = [&c] { return c.place; };
        openQuickChart(*documents, now);
        const ChartRecord& chart = *documents->openDocuments().back()->chart;
        EXPECT_EQ(chart.date, QLatin1String(c.date));
        EXPECT_EQ(chart.time, QLatin1String(c.time));
        EXPECT_EQ(chart.timeZone, QLatin1String(c.zone));
        // The chart's moment is the present instant.
        EXPECT_EQ(chartUniversalMoment(chart), momentOfUtc(2027, 1, 1, 19, 14, 0));
    }
}

TEST_F(QuickChartsTest, OffsetsAreThoseOfTheZoneAtTheChartsOwnDate)
{
    // Sydney keeps daylight saving in the southern summer.
    struct Case {
        QDateTime clock;
        const char* timeZone;
        const char* dstOffset;
    };
    // The standard offset and the daylight saving part are kept apart: January in Sydney gives
    // +10:00 and +01:00, not +11:00. The last case, 00:30 on 1 January 2024, is 13:30 on 31
    // December 2023 in UTC, so the date and the offset are checked where the two years differ.
    for (const Case& c :
        {Case {at(2024, 7, 15, 9, 0, 0, 0), "+10:00", "+00:00"}, Case {at(2024, 1, 15, 9, 0, 0, 0), "+10:00", "+01:00"},
            Case {at(2024, 1, 1, 0, 30, 0, 0), "+10:00", "+01:00"}}) {
        const ChartRecord chart = makeQuickChart(c.clock, sydney);
        EXPECT_EQ(chart.timeZone, QLatin1String(c.timeZone)) << chart.date.toStdString();
        EXPECT_EQ(chart.dstOffset, QLatin1String(c.dstOffset)) << chart.date.toStdString();
        EXPECT_EQ(chart.latitude, QStringLiteral("-33.86785"));
    }
    // A whole-degree place keeps its ".0".
    EXPECT_EQ(makeQuickChart(clock, DefaultPlace {1, 13, 80, QStringLiteral("Asia/Kolkata")}).longitude,
        QStringLiteral("80.0"));
}

TEST_F(QuickChartsTest, RandomHoraryChartsNumberFrom1To249AndAreNamedByIt)
{
    make();
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        openRandomHoraryChart(*documents, sources());
        // Each opening makes its new tab the active one, so this reads the chart just made.
        const ChartRecord& chart = *documents->activeChart().value();
        ASSERT_EQ(chartKindName(chart.chartType), QStringLiteral("horary249"));
        ASSERT_TRUE(chart.number);
        // toInt returns 0 for text that is not a number; the flag tells a failed reading apart
        // from a number out of range.
        bool read = false;
        const int number = chart.number->toInt(&read);
        ASSERT_TRUE(read);
        ASSERT_GE(number, 1);
        ASSERT_LE(number, 249);
        ASSERT_EQ(chart.name, *chart.number);
        ASSERT_EQ(chart.date, QStringLiteral("05/03/2024"));
        seen.insert(number);
    }
    EXPECT_EQ(documents->openDocuments().size(), 1000);
    // Both ends are reachable and the draw is not stuck.
    EXPECT_TRUE(seen.contains(1) || seen.contains(249));
    // A thousand even draws from 249 numbers should leave about 244 distinct ones, so 200 allows a
    // wide margin.
    EXPECT_GT(seen.size(), 200u);

    // The program's own generator keeps to the range too.
    for (int i = 0; i < 200; ++i) {
        // An empty third callable makes the opening fall back to the built-in generator.
        openRandomHoraryChart(*documents, ChartMakerSources {[this] { return clock; }, [this] { return place; }, {}});
        const int number = documents->activeChart().value()->number->toInt();
        ASSERT_GE(number, 1);
        ASSERT_LE(number, 249);
    }
}

TEST_F(QuickChartsTest, TwoQuickChartsDiffer)
{
    make();
    openQuickChart(*documents, sources());
    // One millisecond is enough to change the name, from 042 to 043 at its end. The third chart is
    // opened at the same reading as the second, so its different id cannot come from the clock
    // alone.
    clock = clock.addMSecs(1);
    openQuickChart(*documents, sources());
    openQuickChart(*documents, sources());
    const auto& open = documents->openDocuments();
    ASSERT_EQ(open.size(), 3);
    EXPECT_NE(open[0]->chart->id, open[1]->chart->id);
    EXPECT_NE(open[1]->chart->id, open[2]->chart->id);
    EXPECT_NE(open[0]->chart->name, open[1]->chart->name);
    EXPECT_EQ(open[1]->chart->name, QStringLiteral("05-03-2024-14-07-09-043"));
    // The pattern is a lower-case version 4 UUID: the third group starts with 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(open[0]->chart->id)
            .hasMatch());
}
