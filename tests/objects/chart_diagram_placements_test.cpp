#include <QSet>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "objects/chart_diagram_placements.h"
#include "vedic_chart_fixture.h"

namespace kelvora {
namespace {

QStringList labelsIn(const SignPlacements& sign)
{
    QStringList labels;
    for (const ChartPlacement& p : sign.placements) {
        labels << p.label;
    }
    labels.sort();
    return labels;
}

QHash<int, QStringList> bySign(const std::vector<SignPlacements>& signs)
{
    QHash<int, QStringList> map;
    for (const SignPlacements& s : signs) {
        map.insert(s.sign, labelsIn(s));
    }
    return map;
}

const SignPlacements& signOf(const std::vector<SignPlacements>& signs, int sign)
{
    return *std::find_if(signs.begin(), signs.end(), [&](const SignPlacements& s) { return s.sign == sign; });
}

TEST(ChartDiagramPlacements, SarvashtakavargaAddsTheSevenPlanetsTotalsOnly)
{
    VedicChartData chart = test::vedicFixtureChart();
    chart.ashtakavargaTotals[0].fill(100); // the ascendant's own totals never enter
    const auto signs = chartDiagramPlacements(QStringLiteral("sarashatakVarga"), chart, ChartStyle::southIndian);
    ASSERT_EQ(signs.size(), 12u);
    int labelled = 0;
    int expectedSum = 0;
    for (int list = 1; list <= 7; ++list) {
        for (int v : chart.ashtakavargaTotals[list]) {
            expectedSum += v;
        }
    }
    for (const SignPlacements& s : signs) {
        ASSERT_EQ(s.placements.size(), 1u) << s.sign;
        labelled += s.placements.front().label.toInt();
    }
    EXPECT_EQ(labelled, expectedSum);
    int aries = 0;
    for (int list = 1; list <= 7; ++list) {
        aries += chart.ashtakavargaTotals[list][0];
    }
    EXPECT_EQ(signOf(signs, 1).placements.front().label, QString::number(aries));
}

TEST(ChartDiagramPlacements, MarkerFamiliesPlaceTwelveLabelsFromTheirLists)
{
    const VedicChartData chart = test::vedicFixtureChart();
    // Binashtakavarga of the Sun (table 1): each label the eight contributors' bindus, at most 8.
    const auto sun = chartDiagramPoints(QStringLiteral("binashtakVargaSun"), chart);
    ASSERT_EQ(sun.points.size(), 12u);
    for (int j = 0; j < 12; ++j) {
        int sum = 0;
        for (const SignValues& row : chart.ashtakavargaContributions[1]) {
            sum += row[j];
        }
        EXPECT_EQ(sun.points[j].label, QString::number(sum));
        EXPECT_EQ(sun.points[j].longitude, 5.0 + 30.0 * j);
        EXPECT_LE(sum, 8);
    }
    EXPECT_TRUE(sun.markers);
    // The ascendant's chart keeps the stored spelling.
    EXPECT_EQ(chartDiagramPoints(QStringLiteral("binashtakVargaAcendant"), chart).points[3].label,
        QString::number(chart.ashtakavargaTotals[0][3]));

    const auto trikona = chartDiagramPoints(QStringLiteral("trikonaReductionsMoon"), chart);
    const auto ekadhipatiya = chartDiagramPoints(QStringLiteral("ekadhipatiyaReductionsMoon"), chart);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(trikona.points[j].label, QString::number(chart.trikonaReduced[2][j]));
        EXPECT_EQ(trikona.points[j].longitude, 30.0 * j + 10.0);
        EXPECT_EQ(ekadhipatiya.points[j].label, QString::number(chart.ekadhipatiyaReduced[2][j]));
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
        int pada;
        int upapada;
    };
    const Case cases[] = {
        {15.0, 9, 0}, // D 0: the tenth from the house
        {185.0, 9, 0}, // D 6: the tenth as well; upapada 6 + 6
        {95.0, 0, 6}, // D 3: the house itself; upapada the seventh
        {45.0, 2, 2}, // D 1: lord's sign counted on by D
        {335.0, 10, 10}, // D 11: 11 + 11, taken round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mars);
        std::vector<ChartPoint> bodies = test::vedicFixtureChart().lists.bodies(PositionSetKind::natal);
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
    const VedicChartData chart = test::vedicFixtureChart();
    for (const char* key : {"karkamsha", "swamsha"}) {
        for (ChartStyle style : {ChartStyle::southIndian, ChartStyle::northIndian}) {
            SCOPED_TRACE(testing::Message() << key << static_cast<int>(style));
            const auto signs = chartDiagramPlacements(QLatin1String(key), chart, style);
            ASSERT_EQ(signs.size(), 12u);
            EXPECT_TRUE(labelsIn(signOf(signs, 4)).contains(QStringLiteral("asc")));
            int ascendants = 0;
            for (const auto& s : signs) {
                ascendants += labelsIn(s).count(QStringLiteral("asc"));
            }
            EXPECT_EQ(ascendants, 1);
        }
    }
    // Karkamsha keeps the bodies in their rasi, swamsha moves them to their navamsha: the Sun
    // at 120° is in Leo, its navamsha Aries.
    EXPECT_TRUE(labelsIn(signOf(chartDiagramPlacements(QStringLiteral("karkamsha"), chart, ChartStyle::southIndian), 5))
                    .contains(QStringLiteral("Su")));
    EXPECT_TRUE(labelsIn(signOf(chartDiagramPlacements(QStringLiteral("swamsha"), chart, ChartStyle::southIndian), 1))
                    .contains(QStringLiteral("Su")));
}

TEST(ChartDiagramPlacements, NorthAndSouthHoldTheSameItemsPerSignNorthFromTheFirstHouse)
{
    const VedicChartData chart = test::vedicFixtureChart();
    for (const char* key : {"birthChart", "navamsha", "gochara", "sarashatakVarga", "upagrahas", "bhavaPadas",
             "horaLagna", "trikonaReductionsSaturn"}) {
        SCOPED_TRACE(key);
        const auto south = chartDiagramPlacements(QLatin1String(key), chart, ChartStyle::southIndian);
        const auto north = chartDiagramPlacements(QLatin1String(key), chart, ChartStyle::northIndian);
        ASSERT_EQ(south.size(), 12u);
        ASSERT_EQ(north.size(), 12u);
        EXPECT_EQ(south.front().sign, 1);
        EXPECT_EQ(bySign(south), bySign(north));
    }
    // The birth chart's first house is Cancer (ascendant 95°); the transit chart's Leo (135°).
    EXPECT_EQ(chartDiagramPlacements(QStringLiteral("birthChart"), chart, ChartStyle::northIndian).front().sign, 4);
    EXPECT_EQ(
        chartDiagramPlacements(QStringLiteral("sarashatakVarga"), chart, ChartStyle::northIndian).front().sign, 4);
    EXPECT_EQ(chartDiagramPlacements(QStringLiteral("gochara"), chart, ChartStyle::northIndian).front().sign, 5);
}

TEST(ChartDiagramPlacements, MissingListsAndUnknownKeysFail)
{
    VedicChartData chart = test::vedicFixtureChart();
    EXPECT_THROW(chartDiagramPlacements(QStringLiteral("noSuchChart"), chart, ChartStyle::southIndian), ArgumentError);
    chart.ashtakavargaTotals.resize(3);
    EXPECT_THROW(chartDiagramPlacements(QStringLiteral("sarashatakVarga"), chart, ChartStyle::southIndian), StateError);
    chart.atmakaraka.reset();
    EXPECT_THROW(chartDiagramPlacements(QStringLiteral("karkamsha"), chart, ChartStyle::southIndian), StateError);
    chart.gulikaadi.clear();
    EXPECT_THROW(chartDiagramPlacements(QStringLiteral("upagrahas"), chart, ChartStyle::southIndian), StateError);
}

} // namespace
} // namespace kelvora
