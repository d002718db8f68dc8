/*
 * Checks how a chart key, an analysis and a drawing style become twelve sign cells, each with a
 * number from 1 and the labels of what stands in it. Some tests read the labelled points of a
 * chart before they are placed, others the finished cells. Expectations come partly from the
 * analysis's own lists and partly from longitudes worked by hand. Tests that need changed natal
 * values first give the analysis its own copy, because those values are held through a shared
 * pointer.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/positions/vedic_chart_values.h"
#include "vedic_chart_fixture.h"

namespace kelvora {
namespace {

// Sorting drops the order of the bodies inside a sign, so two charts can be compared by content
// alone.
QStringList labelsIn(const ChartCell& sign)
{
    QStringList labels;
    for (const ChartCellBody& p : sign.bodies) {
        labels << p.labelKey;
    }
    labels.sort();
    return labels;
}

// Keying by sign number hides where the chart starts; if a number came twice, the later cell would
// replace the earlier one.
QHash<int, QStringList> bySign(const std::vector<ChartCell>& signs)
{
    QHash<int, QStringList> map;
    for (const ChartCell& s : signs) {
        map.insert(s.number, labelsIn(s));
    }
    return map;
}

// The number must be present, because the search result is dereferenced directly. The reference
// points into the given vector, so with a temporary it holds only until the end of that full
// expression.
const ChartCell& signOf(const std::vector<ChartCell>& signs, int sign)
{
    return *std::find_if(signs.begin(), signs.end(), [&](const ChartCell& s) { return s.number == sign; });
}

std::vector<ChartCell> placementsOf(const QString& key, const ChartAnalysis& analysis, ChartStyle style)
{
    return chartDiagramPlacements(key, analysis, LagnaInTransit::lagnaAtTimeOfEvent, style);
}

// The natal values of the analysis, made its own so that a test can change them.
NatalDerivedValues& ownValues(ChartAnalysis& analysis)
{
    // The copy starts from the current values, so earlier edits carry over to the next call. Each
    // call also replaces the pointer, so use a returned reference before calling again, and call
    // only while natalValues is set.
    auto values = std::make_shared<NatalDerivedValues>(*analysis.natalValues);
    analysis.natalValues = values;
    return *values;
}

TEST(ChartDiagramPlacements, SarvashtakavargaAddsTheSevenPlanetsTotalsOnly)
{
    ChartAnalysis chart = test::vedicFixtureChart();
    ownValues(chart).binashtakVarga[7].points.fill(100); // the ascendant's own totals never enter
    const auto signs = placementsOf(QStringLiteral("sarashatakVarga"), chart, ChartStyle::southIndian);
    ASSERT_EQ(signs.size(), 12u);
    // toInt gives 0 for a label that is not a number, so such a label would be missing from the
    // total.
    int labelled = 0;
    int expectedSum = 0;
    for (int list = 1; list <= 7; ++list) {
        for (int v : ashtakavargaTotalsOf(chart, list)) {
            expectedSum += v;
        }
    }
    for (const ChartCell& s : signs) {
        ASSERT_EQ(s.bodies.size(), 1u) << s.number;
        labelled += s.bodies.front().labelKey.toInt();
    }
    EXPECT_EQ(labelled, expectedSum);
    // Equal grand totals would not reveal totals put in the wrong signs, so Aries is also checked
    // alone: entry 0 of each list belongs to sign 1.
    int aries = 0;
    for (int list = 1; list <= 7; ++list) {
        aries += ashtakavargaTotalsOf(chart, list)[0];
    }
    EXPECT_EQ(signOf(signs, 1).bodies.front().labelKey, QString::number(aries));
}

TEST(ChartDiagramPlacements, MarkerFamiliesPlaceTwelveLabelsFromTheirLists)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    // Binashtakavarga of the Sun (table 1): each label the eight contributors' bindus, at most 8.
    const auto sun = chartDiagramPoints(QStringLiteral("binashtakVargaSun"), chart);
    ASSERT_EQ(sun.points.size(), 12u);
    for (int j = 0; j < 12; ++j) {
        int sum = 0;
        for (const SignValues& row : ashtakavargaContributionsOf(chart, 1)) {
            sum += row[j];
        }
        EXPECT_EQ(sun.points[j].label, QString::number(sum));
        // The points stand at 5°, 35°, 65° and so on, one inside each sign, so label j falls in
        // sign j + 1.
        EXPECT_EQ(sun.points[j].longitude, 5.0 + 30.0 * j);
        EXPECT_LE(sum, 8);
    }
    EXPECT_TRUE(sun.markers);
    // The ascendant's chart keeps the stored spelling.
    EXPECT_EQ(chartDiagramPoints(QStringLiteral("binashtakVargaAcendant"), chart).points[3].label,
        QString::number(ashtakavargaTotalsOf(chart, 0)[3]));

    const auto trikona = chartDiagramPoints(QStringLiteral("trikonaReductionsMoon"), chart);
    const auto ekadhipatiya = chartDiagramPoints(QStringLiteral("ekadhipatiyaReductionsMoon"), chart);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(trikona.points[j].label, QString::number(trikonaReducedOf(chart, 2)[j]));
        EXPECT_EQ(trikona.points[j].longitude, 30.0 * j + 10.0);
        EXPECT_EQ(ekadhipatiya.points[j].label, QString::number(ekadhipatiyaReducedOf(chart, 2)[j]));
    }

    const auto upagrahas = chartDiagramPoints(QStringLiteral("upagrahas"), chart);
    ASSERT_EQ(upagrahas.points.size(), 12u);
    EXPECT_EQ(upagrahas.points[0].label, QStringLiteral("gu"));
    EXPECT_EQ(upagrahas.points[7].label, QStringLiteral("dh"));
    EXPECT_EQ(upagrahas.points[7].index, 0); // the second group repeats 0 to 4
    EXPECT_EQ(upagrahas.points[11].index, 4);
    EXPECT_EQ(upagrahas.points[11].longitude, 340.0);
}

TEST(ChartDiagramPlacements, BhavaPadaAndUpapadaSigns)
{
    // Cusp in Aries (lord Mars). Cases by the distance D from the cusp's sign to Mars's sign.
    struct Case {
        double mars;
        // Both results count signs from 0 for Aries, so 9 is Capricorn, the tenth from the cusp's
        // sign.
        int pada;
        int upapada;
    };
    // In these rows the upapada is 2D taken round twelve, as 11 + 11 = 22 gives 10. The pada
    // agrees with that except at D 0, 3 and 6, where 2D lands on the house itself or its seventh.
    const Case cases[] = {
        {15.0, 9, 0}, // D 0: the tenth from the house
        {185.0, 9, 0}, // D 6: the tenth as well; upapada 6 + 6
        {95.0, 0, 6}, // D 3: the house itself; upapada the seventh
        {45.0, 2, 2}, // D 1: lord's sign counted on by D
        {335.0, 10, 10}, // D 11: 11 + 11, taken round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mars);
        std::vector<ChartPoint> bodies = *test::vedicFixtureChart().natalPoints;
        // Entry 2 is Mars. The list is a fresh copy for each case, so no longitude carries over.
        bodies[2].longitude = c.mars;
        EXPECT_EQ(bhavaPadaSign(3.0, bodies, false), c.pada);
        EXPECT_EQ(bhavaPadaSign(3.0, bodies, true), c.upapada);
    }
    const auto padas = chartDiagramPoints(QStringLiteral("bhavaPadas"), test::vedicFixtureChart(),
        [](const QString& key) { return key == QLatin1String("padaStr") ? QStringLiteral("P") : key; });
    ASSERT_EQ(padas.points.size(), 12u);
    EXPECT_EQ(padas.points.front().label, QStringLiteral("1P"));
    EXPECT_EQ(padas.points.back().label, QStringLiteral("12P"));
}

TEST(ChartDiagramPlacements, KarakamshaPutsTheAscendantInTheAtmakarakasNavamsha)
{
    // Atmakaraka Mars at 250.25°: 10.25° into Sagittarius, its fourth navamsha, Cancer.
    const ChartAnalysis chart = test::vedicFixtureChart();
    for (const char* key : {"karkamsha", "swamsha"}) {
        for (ChartStyle style : {ChartStyle::southIndian, ChartStyle::northIndian}) {
            SCOPED_TRACE(testing::Message() << key << static_cast<int>(style));
            const auto signs = placementsOf(QLatin1String(key), chart, style);
            ASSERT_EQ(signs.size(), 12u);
            EXPECT_TRUE(labelsIn(signOf(signs, 4)).contains(QStringLiteral("asc")));
            // Counting over all signs shows that no second ascendant entry is left elsewhere.
            int ascendants = 0;
            for (const auto& s : signs) {
                ascendants += labelsIn(s).count(QStringLiteral("asc"));
            }
            EXPECT_EQ(ascendants, 1);
        }
    }
    // Karkamsha keeps the bodies in their rasi, swamsha moves them to their navamsha: the Sun
    // at 120° is in Leo, its navamsha Aries.
    EXPECT_TRUE(labelsIn(signOf(placementsOf(QStringLiteral("karkamsha"), chart, ChartStyle::southIndian), 5))
                    .contains(QStringLiteral("Su")));
    EXPECT_TRUE(labelsIn(signOf(placementsOf(QStringLiteral("swamsha"), chart, ChartStyle::southIndian), 1))
                    .contains(QStringLiteral("Su")));
}

TEST(ChartDiagramPlacements, NorthAndSouthHoldTheSameItemsPerSignNorthFromTheFirstHouse)
{
    const ChartAnalysis chart = test::vedicFixtureChart();
    for (const char* key : {"birthChart", "navamsha", "gochara", "sarashatakVarga", "upagrahas", "bhavaPadas",
             "horaLagna", "trikonaReductionsSaturn"}) {
        SCOPED_TRACE(key);
        const auto south = placementsOf(QLatin1String(key), chart, ChartStyle::southIndian);
        const auto north = placementsOf(QLatin1String(key), chart, ChartStyle::northIndian);
        ASSERT_EQ(south.size(), 12u);
        ASSERT_EQ(north.size(), 12u);
        EXPECT_EQ(south.front().number, 1);
        // South starts at Aries and north at the first house, so the cells are matched by number,
        // not by position.
        EXPECT_EQ(bySign(south), bySign(north));
    }
    // The birth chart's first house is Cancer (ascendant 95°); the transit chart's Leo (135°).
    EXPECT_EQ(placementsOf(QStringLiteral("birthChart"), chart, ChartStyle::northIndian).front().number, 4);
    // This chart holds just one total per sign and no ascendant label, yet north still turns it to
    // the first house.
    EXPECT_EQ(placementsOf(QStringLiteral("sarashatakVarga"), chart, ChartStyle::northIndian).front().number, 4);
    EXPECT_EQ(placementsOf(QStringLiteral("gochara"), chart, ChartStyle::northIndian).front().number, 5);
}

TEST(ChartDiagramPlacements, MissingListsAndUnknownKeysFail)
{
    ChartAnalysis chart = test::vedicFixtureChart();
    // An unknown key gives ArgumentError; a known key whose data is missing from the analysis
    // gives StateError.
    EXPECT_THROW(placementsOf(QStringLiteral("noSuchChart"), chart, ChartStyle::southIndian), ArgumentError);
    // The edits in this test add up and are not undone, so each expectation rests on a list that
    // was whole until the step just before it.
    ownValues(chart).binashtakVarga.resize(3);
    EXPECT_THROW(placementsOf(QStringLiteral("sarashatakVarga"), chart, ChartStyle::southIndian), StateError);
    ownValues(chart).charaKarakas = CharaKarakas {};
    EXPECT_THROW(placementsOf(QStringLiteral("karkamsha"), chart, ChartStyle::southIndian), StateError);
    ownValues(chart).planetDayParts.pop_back();
    EXPECT_THROW(placementsOf(QStringLiteral("upagrahas"), chart, ChartStyle::southIndian), StateError);
    // Without the transit layer the transit chart fails; the birth chart still draws.
    chart.transitPoints.reset();
    chart.transitCusps.reset();
    EXPECT_THROW(placementsOf(QStringLiteral("gochara"), chart, ChartStyle::northIndian), StateError);
    EXPECT_EQ(placementsOf(QStringLiteral("birthChart"), chart, ChartStyle::northIndian).size(), 12u);
    // ownValues must not be called after this, since it copies from the pointer just cleared.
    chart.natalValues.reset();
    EXPECT_THROW(placementsOf(QStringLiteral("upagrahas"), chart, ChartStyle::southIndian), StateError);
}

} // namespace
} // namespace kelvora
