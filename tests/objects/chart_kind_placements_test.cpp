/*
 * Checks how a chart key, bodies and house cusps become twelve cells, where a cell's position is
 * its place in the drawing and its number is the sign. Kinds differ in what sets the first cell:
 * the ascendant, the Sun or Moon, a special lagna, the first cusp, or the zodiac itself. A context
 * carries the sunrise and transit data that some kinds need beside the plain lists. The last test
 * works one level higher, where the lists are picked from an analysis by source and style.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "objects/charts/chart_kind_placements.h"
#include "support/chart_kind_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Gives the sign numbers by position, which shows both the starting sign and that the order runs
// on past Pisces to Aries.
std::vector<int> signOrder(const std::vector<ChartCell>& signs)
{
    std::vector<int> order;
    for (const ChartCell& s : signs) {
        order.push_back(s.number);
    }
    return order;
}

// Position (0 = house 1) of the element holding `label`, or -1.
int elementOf(const std::vector<ChartCell>& signs, const QString& label)
{
    // The result is a position, not a sign number: with Cancer first, Libra is at 3. The
    // comparison respects case, so a label made from the body's index, such as Fo, differs from a
    // record's own fo.
    for (std::size_t i = 0; i < signs.size(); ++i) {
        for (const ChartCellBody& p : signs[i].bodies) {
            if (p.labelKey == label) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

} // namespace

TEST(ChartKindPlacements, LagnaStartsAtTheAscendantSign)
{
    const auto bodies = fixtureBodies();
    const auto cusps = fixtureCusps(95.0);
    const auto signs = chartKindPlacements(false, QStringLiteral("lagna"), bodies, cusps, false);
    EXPECT_EQ(signOrder(signs), (std::vector<int> {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}));
    ASSERT_FALSE(signs[0].bodies.empty());
    // The ascendant entry comes after the bodies in its cell, so back() finds it here and in the
    // transit test.
    EXPECT_EQ(signs[0].bodies.back(), (ChartCellBody {"asc", ChartPointId::cusp1, 95.0}));
    EXPECT_EQ(signs[0].bodies.front(), (ChartCellBody {"Su", ChartPointId::sun, 100.0}));
    EXPECT_EQ(elementOf(signs, "Fo"), -1) << "non-grahas need all bodies";
    EXPECT_EQ(elementOf(chartKindPlacements(true, QStringLiteral("lagna"), bodies, cusps, false), "Fo"), 3);
}

TEST(ChartKindPlacements, ChalitKindsArePlacedByHouseAndNotRotated)
{
    std::vector<ChartPoint> bodies = {placedBody(0, 93.0, true), placedBody(1, 112.0, true), placedBody(2, 82.0, true)};
    const auto cusps = fixtureCusps(95.0); // bhava starts at 80, 110, …
    const auto chalit = chartKindPlacements(false, QStringLiteral("chalit"), bodies, cusps, false);
    // The first cell keeps number 1 although 95° lies in Cancer: a cell's position here means the
    // house, and the cells are not turned to the ascendant's sign.
    EXPECT_EQ(chalit[0].number, 1);
    EXPECT_EQ(elementOf(chalit, "asc"), 0);
    for (const ChartPoint& b : bodies) {
        EXPECT_EQ(elementOf(chalit, bodyLabel(b.index)), chalitHouseOfLongitude(cusps, false, b.longitude));
    }
    const auto bhava = chartKindPlacements(false, QStringLiteral("bhavaChalit"), bodies, cusps, false);
    // The first bhava runs from 80° to 110°, so the Sun at 93° is in it although it stands before
    // the 95° cusp; the Moon at 112° is in the second.
    EXPECT_EQ(elementOf(bhava, "Su"), 0);
    EXPECT_EQ(elementOf(bhava, "Mo"), 1);
    EXPECT_EQ(elementOf(bhava, "asc"), 0);
}

TEST(ChartKindPlacements, SunAndMoonChartsStartAtTheirBody)
{
    auto bodies = fixtureBodies();
    const auto cusps = fixtureCusps(95.0);
    const auto chandra = chartKindPlacements(false, QStringLiteral("chandraKundli"), bodies, cusps, false);
    EXPECT_EQ(chandra[0].number, 8);
    // The ascendant entry goes to the Moon's sign, Scorpio, not to Cancer where 95° lies.
    EXPECT_EQ(elementOf(chandra, "asc"), 0);

    // A hidden Sun still sets the Sun chart, and the Moon the Moon chart.
    bodies[0].isGraha = false;
    const auto surya = chartKindPlacements(false, QStringLiteral("suryaKundli"), bodies, cusps, false);
    EXPECT_EQ(surya[0].number, 4);
    // The starting sign is read from the whole list, so dropping the Sun from the drawing does not
    // move the start.
    EXPECT_EQ(elementOf(surya, "Su"), -1);
    EXPECT_EQ(chartKindPlacements(false, QStringLiteral("chandraKundli"), bodies, cusps, false)[0].number, 8);
}

TEST(ChartKindPlacements, SwamshaBodiesByNavamshaAscendantByRasi)
{
    const auto bodies = fixtureBodies();
    const auto cusps = fixtureCusps(95.0);
    const auto signs = chartKindPlacements(false, QStringLiteral("swamsha"), bodies, cusps, false);
    EXPECT_EQ(signs[0].number, 4);
    for (int i = 0; i <= 8; ++i) {
        const int element = elementOf(signs, bodyLabel(i));
        // elementOf may give -1, which must not reach the index below.
        ASSERT_GE(element, 0);
        // vargaSign counts signs from 0 and the cells count from 1, hence the + 1.
        EXPECT_EQ(signs[element].number, vargaSign(Varga::d9, bodies[i].longitude) + 1) << i;
    }
    const auto d60 = chartKindPlacements(false, QStringLiteral("shashtiamsha"), bodies, cusps, false);
    // Here the ascendant too goes by its varga sign, unlike the swamsha above, which starts at its
    // rasi, Cancer.
    EXPECT_EQ(d60[0].number, vargaSign(Varga::d60, 95.0) + 1);
}

TEST(ChartKindPlacements, TransitChartsFollowTheTransitSetting)
{
    // 200° is in Libra, sign 7, and 310° in Aquarius, sign 11, so the first sign shows which
    // ascendant was used.
    const auto natal = fixtureCusps(200.0);
    const auto transit = fixtureCusps(310.0);
    // Transit Sun in Aries, Moon in Gemini, Mars at 305 (house 12 by the transit bhavas starting 295).
    std::vector<ChartPoint> transitBodies
        = {placedBody(0, 10.0, true), placedBody(1, 70.0, true), placedBody(2, 305.0, true)};
    ChartKindContext context;
    context.natalCusps = natal;
    context.transitCusps = transit;
    context.transitBodies = transitBodies;

    struct Case {
        LagnaInTransit setting;
        int gocharaFirstSign;
        int chalitFirstSign;
        // The Moon row expects 8: with Gemini first, Aquarius, where 305° lies, is the ninth cell.
        int marsElement;
    };
    const Case cases[] = {
        {LagnaInTransit::lagnaAtTimeOfEvent, 11, 1, chalitHouseOfLongitude(transit, true, 305.0)},
        {LagnaInTransit::lagnaFromBirthChart, 7, 1, chalitHouseOfLongitude(natal, true, 305.0)},
        // Bodies by sign, the chart set on the transit Moon's sign as the transit chart is.
        {LagnaInTransit::moonAtTimeOfEvent, 3, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        context.lagnaInTransit = c.setting;
        const auto gochara
            = chartKindPlacements(false, QStringLiteral("gochara"), transitBodies, transit, false, context);
        EXPECT_EQ(gochara[0].number, c.gocharaFirstSign);
        const int asc = elementOf(gochara, "asc");
        // Whichever setting picks its cell, the ascendant entry keeps the longitude of the transit
        // ascendant.
        EXPECT_EQ(gochara[asc].bodies.back().longitude, 310.0);

        const auto chalit
            = chartKindPlacements(false, QStringLiteral("gocharaBhavaChalit"), transitBodies, transit, false, context);
        // Both ascendant settings place by house and leave number 1 in front; the Moon setting
        // places by sign and starts at Gemini.
        EXPECT_EQ(chalit[0].number, c.chalitFirstSign);
        EXPECT_EQ(elementOf(chalit, "asc"), 0);
        EXPECT_EQ(elementOf(chalit, "Ma"), c.marsElement);
    }
}

TEST(ChartKindPlacements, SpecialLagnaCharts)
{
    const auto bodies = fixtureBodies();
    const auto cusps = fixtureCusps(95.0);
    ChartKindContext context;
    // One reckoning serves all three keys, yet they start at Taurus, Scorpio and Virgo, and none
    // at the ascendant's sign, Cancer.
    context.sunrise = SunriseReckoning {100.0, 10.0};
    EXPECT_EQ(chartKindPlacements(false, QStringLiteral("ghatikaLagna"), bodies, cusps, false, context)[0].number, 2);
    EXPECT_EQ(chartKindPlacements(false, QStringLiteral("horaLagna"), bodies, cusps, false, context)[0].number, 8);
    EXPECT_EQ(chartKindPlacements(false, QStringLiteral("bhavaLagna"), bodies, cusps, false, context)[0].number, 6);
}

TEST(ChartKindPlacements, MarkerChartsStartAtTheFirstCusp)
{
    std::vector<ChartPoint> markers;
    for (int j = 0; j < 12; ++j) {
        markers.push_back(placedBody(j, 5.0 + 30.0 * j, true, QString::number(j)));
    }
    const auto cusps = fixtureCusps(95.0);
    const auto signs = chartKindPlacements(false, QStringLiteral("binashtakVargaMars"), markers, cusps, true);
    // The markers bring no ascendant entry, so the start comes from the first cusp, 95°; marker 3
    // stands at 5 + 90 = 95° and falls in the first cell.
    EXPECT_EQ(signs[0].number, 4);
    // The marker keeps its own label and gets the id unknown, even though its index is 3.
    EXPECT_EQ(signs[0].bodies, (std::vector<ChartCellBody> {{"3", ChartPointId::unknown, 95.0}}));
    EXPECT_EQ(elementOf(signs, "asc"), -1);

    // The last argument says that the points bring their own labels. Without it a marker key is
    // refused, even with nothing to place.
    EXPECT_EQ(argumentErrorOf(
                  [&] { chartKindPlacements(false, QStringLiteral("binashtakVargaMars"), markers, cusps, false); }),
        "Invalid field: binashtakVargaMars");
    EXPECT_EQ(argumentErrorOf([&] { chartKindPlacements(false, QStringLiteral("upagrahas"), {}, cusps, false); }),
        "Invalid field: upagrahas");
}

TEST(ChartKindPlacements, UnknownKeysAndMissingCusps)
{
    const auto bodies = fixtureBodies();
    const auto cusps = fixtureCusps(95.0);
    EXPECT_EQ(argumentErrorOf([&] { chartKindPlacements(false, QStringLiteral("rasi"), bodies, cusps, false); }),
        "Invalid field: rasi");
    EXPECT_EQ(argumentErrorOf([&] { chartKindPlacements(false, QStringLiteral("rasi"), {}, cusps, false); }),
        "Invalid field: rasi");

    // With labelled markers and nothing to place, nothing meets the key: twelve empty signs.
    const auto empty = chartKindPlacements(false, QStringLiteral("rasi"), {}, cusps, true);
    EXPECT_EQ(signOrder(empty), (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (const ChartCell& s : empty) {
        EXPECT_TRUE(s.bodies.empty());
    }
    // No "asc" entry: zodiac order.
    EXPECT_EQ(chartKindPlacements(false, QStringLiteral("lagna"), bodies, cusps, true)[0].number, 1);

    EXPECT_THROW(chartKindPlacements(false, QStringLiteral("lagna"), bodies, {}, false), ArgumentError);
    // Cusps are required even for a labelled chart with nothing to place.
    EXPECT_THROW(chartKindPlacements(false, QStringLiteral("sarashatakVarga"), {}, {}, true), ArgumentError);
}

TEST(ChartSourceKind, NamesTheChartType)
{
    struct Case {
        ChartKind type;
        const char* kind;
    };
    const Case cases[] = {{ChartKind::natal, "natal"}, {ChartKind::horary249, "horary"},
        {ChartKind::horary2193, "horary"}, {ChartKind::horary19689, "horary"}, {ChartKind::jamakol, "jamakol"}};
    for (const Case& c : cases) {
        ChartRecord record;
        record.chartType = c.type;
        EXPECT_EQ(chartSourceKind(record), QString::fromLatin1(c.kind));
    }
}

TEST(ChartKindPlacements, ChartRecordsArePlacedAsTheyAre)
{
    std::vector<ChartPoint> points(3);
    points[0].index = 0;
    points[0].longitude = 100.0;
    points[0].isGraha = true;
    points[1].index = 1;
    points[1].longitude = 215.5;
    points[1].isGraha = true;
    points[2].index = 12;
    points[2].longitude = 181.0;
    points[2].label = QStringLiteral("fo");
    std::vector<HouseCusp> houses(12);
    for (int i = 0; i < 12; ++i) {
        houses[i].index = i;
        // The sum is not taken round at 360 here: the twelfth house gets 95 + 330 = 425.
        houses[i].kpCusp = 95.0 + 30.0 * i;
        houses[i].bhavaStart = 80.0 + 30.0 * i;
    }
    const auto signs = chartKindPlacements(false, QStringLiteral("lagna"), points, houses, false);
    EXPECT_EQ(signs[0].number, 4);
    EXPECT_EQ(elementOf(signs, "Mo"), 4);
    EXPECT_EQ(elementOf(signs, "Fo"), -1);
    // The bhava chalit reads the bhava starts, a marker chart the records' own labels.
    const auto chalit = chartKindPlacements(false, QStringLiteral("bhavaChalit"), points, houses, false);
    EXPECT_EQ(elementOf(chalit, "Su"), 0);
    EXPECT_EQ(elementOf(chalit, "Mo"), 4);
    const auto labelled = chartKindPlacements(true, QStringLiteral("upagrahas"), points, houses, true);
    EXPECT_EQ(elementOf(labelled, "fo"), 3);
}

namespace {

std::vector<ChartPoint> chartPoints(std::initializer_list<double> longitudes)
{
    std::vector<ChartPoint> points;
    for (double x : longitudes) {
        ChartPoint p;
        p.index = static_cast<int>(points.size());
        p.longitude = x;
        // The first nine indexes, 0 to 8, count as grahas, which leaves the thirteenth entry, Fo,
        // for charts with all bodies.
        p.isGraha = p.index <= 8;
        points.push_back(p);
    }
    return points;
}

std::vector<HouseCusp> houseCusps(double ascendant)
{
    std::vector<HouseCusp> houses(12);
    for (int i = 0; i < 12; ++i) {
        houses[i].index = i;
        // Taking the sum round keeps a cusp below 360: from 310°, the third house gets 370 - 360 =
        // 10°. Only the index and this field are filled, so the list suits kinds that read no
        // bhava starts.
        houses[i].kpCusp = std::fmod(ascendant + 30.0 * i, 360.0);
    }
    return houses;
}

} // namespace

TEST(SourceChartPlacements, PicksTheSourceListsAndTheStyle)
{
    ChartAnalysis chart;
    chart.natalPoints = std::make_shared<const std::vector<ChartPoint>>(
        chartPoints({100.0, 215.5, 45.0, 95.5, 253.0, 12.0, 300.0, 40.0, 220.0, 5.0, 330.0, 275.0, 181.0}));
    chart.natalCusps = std::make_shared<const std::vector<HouseCusp>>(houseCusps(95.0));
    chart.transitPoints = std::make_shared<const std::vector<ChartPoint>>(chartPoints({10.0, 70.0}));
    chart.transitCusps = std::make_shared<const std::vector<HouseCusp>>(houseCusps(310.0));
    const auto at = LagnaInTransit::lagnaAtTimeOfEvent;

    const auto south = sourceChartPlacements("lagna", KPChartSource::natal, chart, {}, ChartStyle::southIndian, at);
    EXPECT_EQ(south[0].number, 1);
    EXPECT_EQ(elementOf(south, "i"), 3) << "the South chart shows the cusps";
    // The same 181° is cell 6 here and cell 3 in the north chart, since south counts from Aries
    // and north from Cancer.
    EXPECT_EQ(elementOf(south, "Fo"), 6) << "with all bodies";

    const auto north = sourceChartPlacements("lagna", KPChartSource::natal, chart, {}, ChartStyle::northIndian, at);
    EXPECT_EQ(north[0].number, 4);
    EXPECT_EQ(elementOf(north, "Fo"), 3);

    // Movement: the transit bodies on the natal houses.
    const auto movement
        = sourceChartPlacements("lagna", KPChartSource::movement, chart, {}, ChartStyle::northIndian, at);
    EXPECT_EQ(movement[0].number, 4);
    // The Moon at 70° is in Gemini, the sign before Cancer, and so in the last cell of the natal
    // houses.
    EXPECT_EQ(elementOf(movement, "Mo"), 11);
    const auto transit = sourceChartPlacements("lagna", KPChartSource::transit, chart, {}, ChartStyle::northIndian, at);
    EXPECT_EQ(transit[0].number, 11);
    // The transit chart under the transit Moon, read from the same chart's lists.
    const auto gochara = sourceChartPlacements(
        "gochara", KPChartSource::transit, chart, {}, ChartStyle::northIndian, LagnaInTransit::moonAtTimeOfEvent);
    EXPECT_EQ(gochara[0].number, 3);

    // The chart was given natal and transit lists only; these two sources raise an error instead
    // of borrowing them.
    EXPECT_THROW(
        sourceChartPlacements("lagna", KPChartSource::rotated, chart, {}, ChartStyle::northIndian, at), StateError);
    EXPECT_THROW(
        sourceChartPlacements("lagna", KPChartSource::progression, chart, {}, ChartStyle::southIndian, at), StateError);
}
