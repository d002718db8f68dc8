/*
 * Checks the matching-periods page from its text helpers up to the whole layout. twoPeriodAnalysis
 * supplies a small period list with known boundaries for the tests of kpMatchingPeriodValues,
 * which returns the running dasa, bhukti and antara as three strings. The age test reads a stored
 * birth date and time against a reference moment. The last test builds the full page for two
 * persons, with a stub factory that captures the cells meant for each chart.
 */
#include <memory>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "dasa/vimshottari_dasa.h"
#include "objects/chakras/kp_matching_periods_view.h"
#include "support/chart_fixtures.h"
#include "support/delhi_analysis.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::nodeText;

// Returns the key itself, so the expected strings hold keys such as "venus" and do not depend on a
// language.
const KeyTranslator asKey = [](const QString& key) { return key; };

// An analysis whose Vimshottari list is two main periods: Ketu from 2020 to 5 March 2030 (clock
// readings), then Venus to 2050.
std::shared_ptr<const ChartAnalysis> twoPeriodAnalysis()
{
    const Moment ketuStart = momentOfUtc(2020, 1, 1);
    const Moment venusStart = momentOfUtc(2030, 3, 5);
    // Both periods use the same venusStart, so there is neither a gap nor an overlap at the
    // boundary that the tests probe. The leading numbers are lords in Vimshottari order: 0 is Ketu
    // and 1 is Venus.
    const VimshottariPeriod main[] = {{0, ketuStart, venusStart, {}}, {1, venusStart, momentOfUtc(2050, 3, 5), {}}};
    auto analysis = std::make_shared<ChartAnalysis>();
    analysis->vimshottariPeriods = std::make_shared<const VimshottariTree>(main, dasaYearDays(u"days365"));
    return analysis;
}

TEST(KpMatchingPeriods, RunningLevelsStartInsideAndEndOutside)
{
    const auto analysis = twoPeriodAnalysis();
    // The references below point into the tree owned by analysis, so analysis has to stay alive
    // for the whole test.
    const VimshottariTree& tree = *analysis->vimshottariPeriods;
    const VimshottariPeriod& venus = tree[1];
    const VimshottariPeriod& firstBhukti = venus.subPeriods.front();
    const VimshottariPeriod& firstAnthra = firstBhukti.subPeriods.front();

    // The end of Ketu is the start of Venus and of its first bhukti and antara.
    const auto atBoundary = kpMatchingPeriodValues(analysis.get(), venus.start, false, asKey);
    EXPECT_EQ(atBoundary[0], QStringLiteral("venus  05/03/2030 - 05/03/2050"));
    EXPECT_TRUE(atBoundary[1].startsWith(QStringLiteral("venus  05/03/2030 - "))) << atBoundary[1].toStdString();
    EXPECT_TRUE(atBoundary[2].startsWith(QStringLiteral("venus  05/03/2030 - "))) << atBoundary[2].toStdString();

    // One microsecond earlier Ketu still runs.
    const auto before = kpMatchingPeriodValues(analysis.get(), venus.start - Microseconds(1), false, asKey);
    EXPECT_EQ(before[0], QStringLiteral("ketu  01/01/2020 - 05/03/2030"));
    EXPECT_NE(before[1], atBoundary[1]);
    EXPECT_FALSE(before[2].startsWith(QStringLiteral("venus  05/03/2030")));

    // An antara's own end moves to the next antara.
    const auto afterFirstAnthra = kpMatchingPeriodValues(analysis.get(), firstAnthra.end, false, asKey);
    EXPECT_NE(afterFirstAnthra[2], atBoundary[2]);
    EXPECT_EQ(afterFirstAnthra[1], atBoundary[1]);
}

TEST(KpMatchingPeriods, MissingListsAndReferencesOutsideShowDashes)
{
    const QString dash = QStringLiteral("\u2014");
    const std::array<QString, 3> none {dash, dash, dash};
    const ChartAnalysis withoutList;
    // An analysis without a period list and a null analysis give the same result: three dashes and
    // no exception.
    EXPECT_EQ(kpMatchingPeriodValues(&withoutList, momentOfUtc(2025, 1, 1), false, asKey), none);
    EXPECT_EQ(kpMatchingPeriodValues(nullptr, momentOfUtc(2025, 1, 1), false, asKey), none);
    // Before the first period and at the very end of the last nothing runs.
    const auto analysis = twoPeriodAnalysis();
    EXPECT_EQ(kpMatchingPeriodValues(analysis.get(), momentOfUtc(2019, 1, 1), false, asKey), none);
    // This moment is the exclusive end of Venus with no period after it, so the last boundary
    // yields dashes and not Venus.
    EXPECT_EQ(kpMatchingPeriodValues(analysis.get(), momentOfUtc(2050, 3, 5), false, asKey), none);
}

TEST(KpMatchingPeriods, MonthFirstDatesReadMonthDayYear)
{
    const auto analysis = twoPeriodAnalysis();
    // The flag only swaps the day and month in the output: 5 March 2030 becomes 03/05/2030, while
    // the same period is found.
    const auto values = kpMatchingPeriodValues(analysis.get(), momentOfUtc(2031, 1, 1), true, asKey);
    EXPECT_EQ(values[0], QStringLiteral("venus  03/05/2030 - 03/05/2050"));
}

TEST(KpMatchingPeriods, AgeTextCountsCalendarYearsMonthsAndDays)
{
    ChartRecord record = test::delhiChart();
    record.date = QStringLiteral("15/07/1985");
    record.time = QStringLiteral("23:59:00");
    // From 15 July 1985, 40 years lead to 15 July 2025, two months to 15 September and three days
    // to the 18th. By the clock, 23:59 to 01:00 would leave only two full days, so the result
    // shows that dates alone are counted.
    const Moment reference = momentOfUtc(2025, 9, 18, 1, 0, 0);
    EXPECT_EQ(kpMatchingAgeText(record, reference, asKey), QStringLiteral("40 years 2 months 3 days"));
    // The stored order is day first whatever the display order; anything else reads as nothing.
    for (const auto& [date, time] : {std::pair {"07/15/1985", "10:00:00"}, std::pair {"15/07/1985", "10:00"}}) {
        record.date = QString::fromLatin1(date);
        record.time = QString::fromLatin1(time);
        EXPECT_TRUE(kpMatchingAgeText(record, reference, asKey).isEmpty()) << date << ' ' << time;
    }
}

TEST(KpMatchingPeriods, ThePageKeysBothPersonsAndMarksRetrogradePlanetsOnly)
{
    const auto delhi = test::delhiAnalysis();
    // The girl gets her own analysis with a new vector of points. Copying the analysis copies only
    // the pointer to the points, so changing them in place would change the boy's chart too.
    auto girlAnalysis = std::make_shared<ChartAnalysis>(*delhi);
    auto points = std::make_shared<std::vector<ChartPoint>>(delhi->pointsOf(ChartLayer::natal));
    for (ChartPoint& point : *points) {
        // The assignment also clears the flag on the other points, which is what makes the exact
        // count of marked labels further down predictable.
        point.retrograde = point.index == 6 || point.index == 7; // Saturn and Rahu
    }
    girlAnalysis->natalPoints = points;
    auto boy = std::make_shared<ChartRecord>(test::delhiChart());
    auto girl = std::make_shared<ChartRecord>(test::delhiChart());
    girl->name = QStringLiteral("Sita");
    girl->sex = QStringLiteral("Female");

    int charts = 0;
    std::vector<std::vector<ChartCell>> drawn;
    // Stands in for the real chart drawing: it keeps the cells it is handed and returns a plain
    // box. The tests below rely on the call order, with the boy's chart at index 0 and the girl's
    // at index 1.
    const KpMatchingChartFactory factory = [&](std::vector<ChartCell> cells, ChartStyle) {
        ++charts;
        drawn.push_back(cells);
        return boxNode();
    };
    KpMatchingPeriodsInput input {{boy, girl, delhi, girlAnalysis}, delhi, momentOfUtc(2025, 1, 1)};
    const LayoutNode page = kpMatchingPeriodsView(input, keyContext(), factory);
    EXPECT_EQ(charts, 2);
    for (const char* key : {"kp-matching-periods-Male", "kp-matching-periods-Female", "kp-matching-chart-Male",
             "kp-matching-chart-Female", "kp-matching-name-Male", "kp-matching-name-Female", "porutham-table",
             "six-by-eight-table", "kp-match-table"}) {
        EXPECT_TRUE(findNode(page, QString::fromLatin1(key))) << key;
    }
    EXPECT_EQ(nodeText(*findNode(page, QStringLiteral("kp-matching-name-Female"))), QStringLiteral("Sita"));
    EXPECT_TRUE(
        nodeText(*findNode(page, QStringLiteral("kp-matching-periods-Male"))).startsWith(QStringLiteral("dasa: ")));
    // The compact six-by-eight form of the wide page: short labels.
    EXPECT_TRUE(nodeText(*findNode(page, QStringLiteral("six-by-eight-table"))).contains(QStringLiteral("Su")));

    const auto labels = [](const std::vector<ChartCell>& cells) {
        QStringList out;
        for (const ChartCell& cell : cells) {
            for (const ChartCellBody& body : cell.bodies) {
                out << body.labelKey;
            }
        }
        return out;
    };
    const QStringList boyLabels = labels(drawn[0]);
    const QStringList girlLabels = labels(drawn[1]);
    EXPECT_EQ(boyLabels.size(), 10) << boyLabels.join(u' ').toStdString(); // Sun to Ketu and the ascendant
    EXPECT_TRUE(girlLabels.contains(QStringLiteral("SaR")));
    EXPECT_TRUE(girlLabels.contains(QStringLiteral("Ra")));
    EXPECT_FALSE(girlLabels.contains(QStringLiteral("RaR")));
    // The pattern matches labels ending in a capital R. "SaR" counts and "Ra" does not, so exactly
    // one match proves that Rahu's flag was ignored and no other planet was marked.
    EXPECT_EQ(girlLabels.filter(QRegularExpression(QStringLiteral("R$"))).size(), 1);

    // A missing analysis is refused for the page as a whole, unlike the period texts, which turn a
    // null analysis into dashes.
    input.pair.girlAnalysis.reset();
    EXPECT_THROW(kpMatchingPeriodsView(input, keyContext(), factory), ArgumentError);
}

} // namespace
} // namespace kelvora
