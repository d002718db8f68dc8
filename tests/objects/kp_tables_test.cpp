/*
 * Exercises the KP position tables, object titles, chart objects and table frame at two levels.
 * Row and cell builders are called directly, while complete objects go through buildKpObjectView,
 * which takes a KPObjectState for what to show and KpObjectInputs for the chart, record, slots and
 * drawing callback. Tables and titles are read back from the layout tree by node key or cell text;
 * what a chart object draws is judged by the requests that a recording factory receives. The
 * inputs refer to the analysis, record and slots by pointer, so these must outlive each build.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/design_enums.h"
#include "drawing/layout_engine.h"
#include "objects/kp/kp_object.h"
#include "objects/kp/kp_position_tables.h"
#include "support/chart_point_fixture.h"
#include "support/english_texts_fixture.h"
#include "support/fake_measurer.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::tableCellTexts;

// Lord chains below were worked out by hand from the vimshottari years: a nakshatra of 13°20'
// split 7:20:6:10:7:18:16:19:17 from its own lord, and each part again the same way.
constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8;

using test::cuspsAt;

// Thirteen bodies Sun … Fortuna: the given longitudes first, the others at 200°.
std::vector<ChartPoint> bodiesAt(std::vector<double> longitudes)
{
    // resize both fills and cuts: a shorter list is padded to thirteen, a longer one would lose
    // its tail.
    longitudes.resize(13, 200.0);
    return test::bodiesAt(longitudes);
}

TEST(KpCuspalPositions, RowsGiveSignDegreeAndTheFiveLordsOfEachCusp)
{
    // Three cases: the exact start of the zodiac, a point inside a sign, and one 0.00018" short of
    // 30°, close enough for the printed seconds to round up.
    const auto cusps = cuspsAt({0.0, 45.5, 29.99999995});
    const auto rows = cuspalPositionRows(cusps, keyContext());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, QStringLiteral("i"));
    EXPECT_EQ(rows[0].sign, 0);
    EXPECT_EQ(rows[0].degree, QStringLiteral("00°00'00\""));
    // At 0° each level is in its first part, and the first part belongs to the lord whose span is
    // being split, so Ketu repeats through all four levels below the sign lord.
    EXPECT_EQ(std::vector<int>(
                  {rows[0].signLord, rows[0].starLord, rows[0].subLord, rows[0].subSubLord, rows[0].subSubSubLord}),
        std::vector<int>({Ma, Ke, Ke, Ke, Ke}));
    // 15°30' Taurus: Rohini (Moon), its Jupiter sub from 43°53'20", the Rahu part of that from
    // 45°24' and the Saturn part of that from 45°28'33.6".
    EXPECT_EQ(rows[1].sign, 1);
    EXPECT_EQ(rows[1].degree, QStringLiteral("15°30'00\""));
    EXPECT_EQ(std::vector<int>(
                  {rows[1].signLord, rows[1].starLord, rows[1].subLord, rows[1].subSubLord, rows[1].subSubSubLord}),
        std::vector<int>({Ve, Mo, Ju, Ra, Sa}));
    // A cusp that rounds to the next sign's 00°00'00" is shown in that sign; its lords stay those of
    // the longitude, the last part of Krittika in Aries.
    EXPECT_EQ(rows[2].sign, 1);
    EXPECT_EQ(rows[2].degree, QStringLiteral("00°00'00\""));
    // The sign shown comes from the rounded degree, 1 for Taurus, but Mars still rules because
    // 29.99999995° lies in Aries. Code that derives one of the two fields from the other would
    // break this.
    EXPECT_EQ(rows[2].signLord, Ma);
    EXPECT_EQ(rows[2].starLord, Su);

    VedicRenderContext millis = keyContext();
    millis.showMilliSeconds = true;
    // 0.000125° x 3600 = 0.45", shown as 00.450 with milliseconds and rounded down to 00 without
    // them.
    const auto fine = cuspsAt({10.000125});
    EXPECT_EQ(cuspalPositionRows(fine, millis)[0].degree, QStringLiteral("10°00'00.450\""));
    EXPECT_EQ(cuspalPositionRows(fine, keyContext())[0].degree, QStringLiteral("10°00'00\""));
}

// The source goes into both the state and its settings, so the two agree whichever one a view
// reads.
KPObjectState stateOf(KPObject member, KPChartSource source = KPChartSource::natal)
{
    KPObjectState state;
    state.member = member;
    state.source = source;
    state.settings.frame.width = 600;
    state.settings.frame.height = 500;
    state.settings.source = source;
    return state;
}

KpObjectInputs englishInputs(const ChartAnalysis& analysis)
{
    KpObjectInputs inputs;
    inputs.analysis = &analysis;
    inputs.context = keyContext();
    inputs.context.translate = test::englishText;
    return inputs;
}

// Reads the first child of the title node. A view without a title gives an empty string, so the
// comparison fails instead of following a null pointer.
QString titleOf(const LayoutNode& view)
{
    const LayoutNode* title = findNode(view, QStringLiteral("vedic-title"));
    return title ? title->children.front().text.text : QString();
}

TEST(KpCuspalPositions, TheTableShowsTheSourcesCuspsUnderTheEnglishHeader)
{
    ChartAnalysis analysis = test::vedicFixtureChart();
    // The rotated cusps start at 185°, 5° into Libra, away from the natal start in Cancer and the
    // transit start in Leo. The first rows of these three sources therefore differ, and reading
    // the wrong list shows up.
    analysis.rotatedCusps = std::make_shared<const std::vector<HouseCusp>>(
        cuspsAt({185.0, 215.0, 245.0, 275.0, 305.0, 335.0, 5.0, 35.0, 65.0, 95.0, 125.0, 155.0}));
    const KpObjectInputs inputs = englishInputs(analysis);

    const auto natal = tableCellTexts(buildKpObjectView(stateOf(KPObject::cuspalPositions), inputs));
    ASSERT_EQ(natal.size(), 13u);
    EXPECT_EQ(natal[0], QStringList({"Cusp", "Sign", "Degree", "SGL", "STL", "SL", "SSL", "SSSL"}));
    QStringList labels;
    for (size_t r = 1; r < natal.size(); ++r) {
        labels << natal[r][0];
    }
    EXPECT_EQ(labels, QStringList({"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"}));
    // The fixture's houses start at 95°: 5°00' Cancer.
    EXPECT_EQ(natal[1].mid(1, 2), QStringList({"Can", "05°00'00\""}));

    // Movement reads the natal cusps, rotated its own, transit the transit ones (40° on).
    const auto movement
        = tableCellTexts(buildKpObjectView(stateOf(KPObject::cuspalPositions, KPChartSource::movement), inputs));
    EXPECT_EQ(movement[1].mid(1), natal[1].mid(1));
    const auto rotated
        = tableCellTexts(buildKpObjectView(stateOf(KPObject::cuspalPositions, KPChartSource::rotated), inputs));
    EXPECT_EQ(rotated[1].mid(1, 2), QStringList({"Lib", "05°00'00\""}));
    const auto transit
        = tableCellTexts(buildKpObjectView(stateOf(KPObject::cuspalPositions, KPChartSource::transit), inputs));
    EXPECT_EQ(transit[1].mid(1, 2), QStringList({"Leo", "15°00'00\""}));
}

TEST(KpPlanetaryPositions, ThirteenRowsSunToFortunaWithSignLordsOfThePlanetsOnly)
{
    std::vector<double> longitudes;
    for (int i = 0; i < 13; ++i) {
        // Steps of 27.7° run from 3.3° to 335.7° at i = 12, below 360°, so no value has to be
        // wrapped. Once the first two are replaced below, Aries is empty, but Mars still appears
        // through Scorpio at 224.9°.
        longitudes.push_back(i * 27.7 + 3.3); // every sign lord of the zodiac comes up
    }
    // A longitude exactly on a boundary belongs to the sign that begins there: 30.0° is 0° Taurus,
    // not the end of Aries.
    longitudes[0] = 30.0;
    longitudes[1] = 123.5;
    const auto points = bodiesAt(longitudes);
    const auto rows = planetaryPositionRows(points, keyContext());
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().bodyLabel, QStringLiteral("Su"));
    EXPECT_EQ(rows.back().bodyLabel, QStringLiteral("Fo"));
    EXPECT_EQ(rows[0].sign, 1);
    EXPECT_EQ(rows[0].degree, QStringLiteral("00°00'00\""));
    EXPECT_EQ(rows[1].sign, 4);
    EXPECT_EQ(rows[1].degree, QStringLiteral("03°30'00\""));
    EXPECT_EQ(rows[1].signLord, Su);
    EXPECT_EQ(rows[1].starLord, Ke); // Magha
    for (const auto& row : rows) {
        // Signs are ruled by Su through Sa only; the lords taken from the nakshatra may also be Ra
        // or Ke, the last two indices.
        EXPECT_GE(row.signLord, Su);
        EXPECT_LE(row.signLord, Sa);
        for (int lord : {row.starLord, row.subLord, row.subSubLord, row.subSubSubLord}) {
            EXPECT_GE(lord, Su);
            EXPECT_LE(lord, Ke);
        }
    }
    // A list without Fortuna cannot fill the table.
    EXPECT_THROW(planetaryPositionRows(std::span(points).first(12), keyContext()), StateError);

    const ChartAnalysis analysis = test::vedicFixtureChart();
    const auto table
        = tableCellTexts(buildKpObjectView(stateOf(KPObject::planetaryPositions), englishInputs(analysis)));
    ASSERT_EQ(table.size(), 14u); // header and thirteen bodies, no ascendant
    EXPECT_EQ(table[0], QStringList({"Plnt", "Sign", "Degree", "SGL", "STL", "SL", "SSL", "SSSL"}));
    EXPECT_EQ(table[13][0], QStringLiteral("Fo"));
    // Rotated reads the natal bodies, movement the transit ones.
    const auto rotated = tableCellTexts(
        buildKpObjectView(stateOf(KPObject::planetaryPositions, KPChartSource::rotated), englishInputs(analysis)));
    EXPECT_EQ(rotated, table);
    const auto movement = tableCellTexts(
        buildKpObjectView(stateOf(KPObject::planetaryPositions, KPChartSource::movement), englishInputs(analysis)));
    EXPECT_EQ(movement[1].mid(1, 2), QStringList({"Vir", "10°00'00\""})); // the Sun 120° + 40°
}

TEST(KpObjectTitles, TheSourceNamesTheChartKindOnlyForNatal)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    KpObjectInputs inputs = englishInputs(analysis);
    ChartRecord record;
    // The record is shared by address, so a chartType set in the loop reaches the next build
    // without touching inputs again.
    inputs.record = &record;
    struct Case {
        ChartKind chart;
        KPChartSource source;
        const char* title;
    };
    // The chart kind shows only with the natal source: jamakol is titled Jamakol there but Transit
    // with the transit source. The horary kinds share one word, so the title does not tell them
    // apart.
    const Case cases[] = {
        {ChartKind::natal, KPChartSource::natal, "Cuspal Positions (Natal)"},
        {ChartKind::horary249, KPChartSource::natal, "Cuspal Positions (Horary)"},
        {ChartKind::horary19689, KPChartSource::natal, "Cuspal Positions (Horary)"},
        {ChartKind::jamakol, KPChartSource::natal, "Cuspal Positions (Jamakol)"},
        {ChartKind::jamakol, KPChartSource::transit, "Cuspal Positions (Transit)"},
        {ChartKind::horary2193, KPChartSource::progression, "Cuspal Positions (Progression)"},
    };
    for (const Case& c : cases) {
        record.chartType = c.chart;
        EXPECT_EQ(
            titleOf(buildKpObjectView(stateOf(KPObject::cuspalPositions, c.source), inputs)), QLatin1String(c.title));
    }
    // The decision is taken on the key, whatever the language.
    record.chartType = ChartKind::horary249;
    EXPECT_EQ(kpTableSourceKey(KPChartSource::natal, &record), QStringLiteral("horary"));
    EXPECT_EQ(kpTableSourceKey(KPChartSource::natal, nullptr), QStringLiteral("natal"));
}

TEST(KpObjectTitles, AMovementPrintObjectIsTitledWithItsSlotOrShowsAnEmptyFrame)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    MovementSlots slots;
    // Positions and titles are matched by index. Slot 1 is thus the second entry, with the Sun at
    // 123.5°, which is 3°30' Leo, and the second title.
    slots.positions = {bodiesAt({10.0}), bodiesAt({123.5})};
    slots.titles = {QStringLiteral("01/01/2025 06:30:00"), QStringLiteral("02/01/2025 06:30:00")};
    KpObjectInputs inputs = englishInputs(analysis);
    inputs.slots = &slots;
    KPObjectState state = stateOf(KPObject::planetaryPositions);
    state.movementPrint = true;
    state.slot = 1;
    const LayoutNode view = buildKpObjectView(state, inputs);
    EXPECT_EQ(titleOf(view), QStringLiteral("02/01/2025 06:30:00"));
    EXPECT_EQ(tableCellTexts(view)[1].mid(1, 2), QStringList({"Leo", "03°30'00\""}));

    // A slot the page does not hold: the ordinary title over an empty body.
    state.slot = 5;
    const LayoutNode missing = buildKpObjectView(state, inputs);
    EXPECT_EQ(titleOf(missing), QStringLiteral("Planetary Positions (Natal)"));
    EXPECT_TRUE(findNode(missing, QStringLiteral("vedic-body")));
    EXPECT_FALSE(findNode(missing, QStringLiteral("vedic-table")));
}

// The chart painters are the view's: here a double that keeps what the chart asked for.
struct ChartRequests {
    // Holds copies in build order, so back() is the latest request. A reference taken from it is
    // good only until the next chart is built, because adding a request may move the vector's
    // storage.
    std::vector<ChartDiagramRequest> seen;
    // The returned callable captures this, so the ChartRequests object has to stay in place while
    // any inputs hold the factory. It ignores the settings and answers with a fixed 10 by 10 node,
    // which lets the view be built without real drawing.
    ChartDiagramFactory factory()
    {
        return [this](const ChartDiagramRequest& request, const VedicObjectSettings&) {
            seen.push_back(request);
            LayoutNode node = sizedNode(10, 10);
            node.key = QStringLiteral("chart-double");
            return node;
        };
    }
};

std::vector<QString> labelsIn(const ChartCell& cell)
{
    std::vector<QString> labels;
    for (const auto& b : cell.bodies) {
        labels.push_back(b.labelKey);
    }
    return labels;
}

TEST(KpChart, TheDefaultObjectIsTheNatalChartWithCuspsAmongTheBodiesInTheSouthStyle)
{
    ChartAnalysis analysis = test::vedicFixtureChart();
    std::vector<double> longitudes;
    for (int h = 0; h < 12; ++h) {
        longitudes.push_back(5.0 + 30.0 * h);
    }
    analysis.natalCusps = std::make_shared<const std::vector<HouseCusp>>(cuspsAt(longitudes)); // the fourth at 95°
    auto bodies = *analysis.natalPoints;
    // Cell 3 is Cancer. The Moon at 93°, the cusp at 95° and Mercury at 100° must come out in that
    // order, which shows that cusps are placed by longitude among the bodies and not appended
    // after them.
    bodies[1].longitude = 93.0; // the Moon in Cancer before the cusp; Mercury is at 100°
    analysis.natalPoints = std::make_shared<const std::vector<ChartPoint>>(bodies);

    ChartRequests requests;
    KpObjectInputs inputs = englishInputs(analysis);
    inputs.chartDiagram = requests.factory();
    const DesignObject bare(QStringLiteral("[#k]"), QStringLiteral("KPObjectWidget"), 0, 0, 400, 400);
    // Nothing beyond an id, a type and a rectangle is given, so the member and source checked next
    // are the defaults.
    const KPObjectState state = kpObjectStateOf(bare, {});
    EXPECT_EQ(state.member, KPObject::natalChart);
    EXPECT_EQ(state.source, KPChartSource::natal);
    const LayoutNode view = buildKpObjectView(state, inputs);
    EXPECT_EQ(titleOf(view), QStringLiteral("KP Chart (Natal)"));
    ASSERT_EQ(requests.seen.size(), 1u);
    const ChartDiagramRequest& chart = requests.seen.back();
    EXPECT_EQ(chart.kindKey, QStringLiteral("lagna"));
    EXPECT_TRUE(chart.secondFlag); // degrees
    ASSERT_EQ(chart.cells.size(), 12u);
    EXPECT_EQ(chart.cells[3].number, 4);
    EXPECT_EQ(labelsIn(chart.cells[3]), (std::vector<QString> {"Mo", "iv", "Me"}));
    // Every body is drawn, the outer planets and Fortuna too.
    int entries = 0;
    for (const auto& cell : chart.cells) {
        entries += static_cast<int>(cell.bodies.size());
    }
    // Thirteen bodies and twelve cusps make 25 entries; a body left out or drawn twice would
    // change the sum.
    EXPECT_EQ(entries, 13 + 12);

    // The North style places the same bodies by house, without cusp entries.
    inputs.chartStyle = ChartStyle::northIndian;
    buildKpObjectView(state, inputs);
    for (const auto& cell : requests.seen.back().cells) {
        for (const auto& b : cell.bodies) {
            EXPECT_FALSE(b.labelKey == QStringLiteral("iv")) << "cusp among the North placements";
        }
    }
}

TEST(KpChart, NavamshaHasNoDegreesAndMovementDrawsTransitBodiesInNatalHouses)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    ChartRequests requests;
    KpObjectInputs inputs = englishInputs(analysis);
    inputs.chartDiagram = requests.factory();

    // The title has to be taken before seen.back() is read, since building the view is what adds
    // the navamsha request.
    EXPECT_EQ(titleOf(buildKpObjectView(stateOf(KPObject::navamsha), inputs)), QStringLiteral("Navamsha (Natal)"));
    EXPECT_FALSE(requests.seen.back().secondFlag);
    EXPECT_EQ(requests.seen.back().kindKey, QStringLiteral("navamsha"));
    EXPECT_EQ(
        titleOf(buildKpObjectView(stateOf(KPObject::bhavaChalit), inputs)), QStringLiteral("KP Bhava Chalit (Natal)"));
    EXPECT_TRUE(requests.seen.back().secondFlag);

    buildKpObjectView(stateOf(KPObject::natalChart, KPChartSource::movement), inputs);
    const auto& cells = requests.seen.back().cells;
    // The transit Sun (160°, Virgo) and the natal first cusp (95°, Cancer).
    const auto at = [&](int sign, const QString& label) -> const ChartCellBody* {
        for (const auto& b : cells[static_cast<size_t>(sign)].bodies) {
            if (b.labelKey == label) {
                return &b;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(at(5, QStringLiteral("Su")));
    EXPECT_DOUBLE_EQ(at(5, QStringLiteral("Su"))->longitude, 160.0);
    ASSERT_TRUE(at(3, QStringLiteral("i")));
    EXPECT_DOUBLE_EQ(at(3, QStringLiteral("i"))->longitude, 95.0);

    // A movement print navamsha shows the slot's rasi placements, titled with the slot.
    MovementSlots slots;
    // Only the Sun is given a longitude of its own; the other twelve bodies sit at 200° in Libra,
    // which leaves Aries to the Sun and the tenth cusp.
    slots.positions = {bodiesAt({10.0})};
    slots.titles = {QStringLiteral("01/01/2025 06:30:00")};
    inputs.slots = &slots;
    KPObjectState state = stateOf(KPObject::navamsha);
    state.movementPrint = true;
    EXPECT_EQ(titleOf(buildKpObjectView(state, inputs)), QStringLiteral("01/01/2025 06:30:00"));
    // The kind switches to lagna although the member is navamsha, while the degree flag stays off
    // as for an ordinary navamsha.
    EXPECT_EQ(requests.seen.back().kindKey, QStringLiteral("lagna"));
    EXPECT_FALSE(requests.seen.back().secondFlag);
    // Aries holds the slot's Sun at 10° after the natal tenth cusp at 5°.
    EXPECT_EQ(labelsIn(requests.seen.back().cells[0]), (std::vector<QString> {"x", "Su"}));
}

TEST(KpTableFrame, ThickBorderAndRulesAndCellWeights)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    KPObjectState state = stateOf(KPObject::cuspalPositions);
    state.settings.frame.borderWidth = 3.0;
    const LayoutNode view = buildKpObjectView(state, englishInputs(analysis));
    test::FakeMeasurer measurer;
    // Heights exist only after layout, so the tree is laid out within the 600 by 500 that stateOf
    // gives the frame; the body then gets 500 - 32 = 468.
    const LaidOutNode laid = layoutTree(view, Constraints::loose({600, 500}), measurer);
    const auto rect = [&](const char* key) { return findLaidOut(laid, QLatin1String(key))->rect(); };
    EXPECT_EQ(rect("vedic-title").height(), 28.0);
    EXPECT_EQ(rect("vedic-gap").height(), 2.0);
    EXPECT_EQ(rect("vedic-body").height(), 500.0 - 32.0);

    // The rule under a cell is the last node of its column.
    const LayoutNode* table = findNode(view, QStringLiteral("vedic-table"));
    ASSERT_TRUE(table);
    // Goes from the cell to its inner column and takes the height of the last child. A node added
    // below the rule would make this measure the wrong thing.
    const auto ruleOf = [](const LayoutNode& cell) { return *cell.children.front().children.back().height; };
    // The rule under the header is as thick as the border, 3, while the rules under body rows stay
    // at 1, including the one under the last row.
    EXPECT_EQ(ruleOf(table->children[0].children[3]), 3.0);
    EXPECT_EQ(ruleOf(table->children[1].children[3]), 1.0);
    EXPECT_EQ(ruleOf(table->children[12].children[0]), 1.0);

    // Weights: header and labels 700, values and lords 500; all 400 in light display mode.
    const auto weightOf = [](const LayoutNode& cell) { return *test::cellParagraph(cell)->text.style->fontWeight; };
    EXPECT_EQ(weightOf(table->children[0].children[0]), 700);
    EXPECT_EQ(weightOf(table->children[1].children[0]), 700);
    EXPECT_EQ(weightOf(table->children[1].children[2]), 500);
    EXPECT_EQ(weightOf(table->children[1].children[5]), 500);
    KpObjectInputs light = englishInputs(analysis);
    // Turning largeScreen off in display mode selects the light look, in which the four kinds of
    // cell checked above lose their differences in weight.
    light.context.largeScreen = false;
    const LayoutNode lightView = buildKpObjectView(state, light);
    const LayoutNode* lightTable = findNode(lightView, QStringLiteral("vedic-table"));
    ASSERT_TRUE(lightTable);
    for (const LayoutNode* cell : {&lightTable->children[0].children[0], &lightTable->children[1].children[0],
             &lightTable->children[1].children[2], &lightTable->children[1].children[5]}) {
        EXPECT_EQ(weightOf(*cell), 400);
    }
}

TEST(KpTableFrame, OnlyAShownPageGivesCellsTheirActionKeys)
{
    const ChartAnalysis analysis = test::vedicFixtureChart();
    KpObjectInputs inputs = englishInputs(analysis);
    // Puts the body index in the low byte, so a cell's colour tells which body it was drawn for:
    // 0xFF000007 is Ra, index 7.
    inputs.context.bodyColor
        = [](int body) -> std::optional<quint32> { return 0xFF000000u + static_cast<quint32>(body); };
    std::vector<QString> keys;
    const auto collect = [&keys](const LayoutNode& node) {
        // The list is shared by the checks of this test and is emptied at the start of each call;
        // otherwise keys from the display view would remain when print mode is expected to give
        // none.
        keys.clear();
        forEachNode(node, [&keys](const LayoutNode& n) {
            if (n.key.startsWith(QLatin1String("open:"))) {
                keys.push_back(n.key);
            }
        });
    };
    const LayoutNode cuspal = buildKpObjectView(stateOf(KPObject::cuspalPositions), inputs);
    collect(cuspal);
    EXPECT_EQ(keys.size(), 12u * 6u); // the cusp label and five lords of every row
    EXPECT_NE(std::find(keys.begin(), keys.end(), QStringLiteral("open:cusp4")), keys.end());
    const LayoutNode* table = findNode(cuspal, QStringLiteral("vedic-table"));
    EXPECT_EQ(table->children[4].children[0].key, QStringLiteral("open:cusp4"));

    // The body cell of a planetary row opens its body and takes its colour.
    const LayoutNode planets = buildKpObjectView(stateOf(KPObject::planetaryPositions), inputs);
    const LayoutNode& rahu = findNode(planets, QStringLiteral("vedic-table"))->children[8].children[0];
    EXPECT_EQ(rahu.key, QStringLiteral("open:rahu"));
    EXPECT_EQ(test::cellParagraph(rahu)->text.style->color, 0xFF000007u);

    inputs.context.mode = DesignMode::print;
    collect(buildKpObjectView(stateOf(KPObject::cuspalPositions), inputs));
    EXPECT_TRUE(keys.empty());
    collect(buildKpObjectView(stateOf(KPObject::planetaryPositions), inputs));
    EXPECT_TRUE(keys.empty());
}

TEST(KpTableFrame, LordCellsOfTheAscendantOpenTheFirstCuspInItsColour)
{
    VedicRenderContext context = keyContext();
    // Only index 13, the ascendant, gets a different colour, so finding it in the cell proves that
    // the lookup used 13 and not some other body.
    context.bodyColor = [](int body) -> std::optional<quint32> { return body == 13 ? 0xFFAA0000u : 0xFF000000u; };
    VedicObjectSettings settings;
    const LayoutNode asc = kpLordCell(13, 0, 3, settings, context);
    EXPECT_EQ(asc.key, QStringLiteral("open:cusp1"));
    EXPECT_EQ(test::cellParagraph(asc)->text.text, QStringLiteral("asc"));
    EXPECT_EQ(test::cellParagraph(asc)->text.style->color, 0xFFAA0000u);
    // The index after the ascendant gets a cell without an action key.
    EXPECT_TRUE(kpLordCell(14, 0, 3, settings, context).key.isEmpty());
}

} // namespace
} // namespace kelvora
