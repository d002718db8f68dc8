/*
 * Exercises the Nadi tables, the stored object and the analysis dialogs, mostly on one shared
 * Delhi chart. nadiSourceData reads the analysis, nadiCoordinatesOf derives rows from it,
 * nadiTableModel turns both into cells, and layoutNadiTable sizes those cells for a box before
 * nadiTableNode builds the nodes. buildNadiObjectView goes from a state and its inputs to the
 * titled view, while the dialogs take the source data through nadiAnalysisDataOf. A test that
 * moves a planet or cusp must edit the source data before deriving rows, or rows and data would
 * disagree.
 */
#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "objects/nadi/nadi_analysis_content.h"
#include "objects/nadi/nadi_object.h"
#include "support/delhi_analysis.h"
#include "support/english_texts_fixture.h"
#include "support/fake_measurer.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

// Zero-based body indexes. Tables put a header in row 0 and a label in column 0, so the tests
// reach a body's row or column at its index + 1.
constexpr int Mo = 1, Ju = 4;

// Widths grow with the weight, so a fit test that measured lighter cells would pass where 700
// does not.
class WeightedMeasurer : public TextMeasurer {
public:
    // Records the weight of the span, then returns a size computed from its length alone, so
    // results do not depend on installed fonts. Ten characters at size 10 measure 62 × 12 at
    // weight 700 and 50 × 12 at weight 400. A span without a style counts as size 14, weight 400.
    QSizeF measure(const TextSpan& text, const Params&, double) override
    {
        const TextStyle style = text.style.value_or(TextStyle {});
        weights.push_back(style.fontWeight.value_or(400));
        const double size = style.fontSize.value_or(14.0);
        const double boldness = style.fontWeight.value_or(400) >= 700 ? 0.62 : 0.5;
        return {boldness * size * static_cast<double>(text.text.size()), 1.2 * size};
    }
    std::vector<int> weights;
};

// Starts from the key context and swaps in the English translator, so tests using it compare
// readable words, while those on the plain key context compare keys such as "gem".
VedicRenderContext englishContext(DesignMode mode = DesignMode::display)
{
    VedicRenderContext context = test::keyContext();
    context.translate = test::englishText;
    context.mode = mode;
    return context;
}

// The mode goes in twice, as the flag before the context and inside the context itself. Deriving
// both from one parameter keeps them from contradicting each other.
NadiTableModel delhiModel(NadiObject member, DesignMode mode = DesignMode::display)
{
    const NadiSourceData data = nadiSourceData(KPChartSource::natal, test::delhiAnalysis().get());
    return nadiTableModel(
        member, KPChartSource::natal, nadiCoordinatesOf(data), data, mode == DesignMode::display, englishContext(mode));
}

TEST(NadiTableLayout, RowsShareTheBoxAndTheFontIsTheLargestThatFitsInBold)
{
    const NadiTableModel model = delhiModel(NadiObject::nadiCoordinates);
    // One header row and twelve rows below it; the row heights expected here are the available
    // height divided by 13.
    ASSERT_EQ(model.rows.size(), 13u);
    const QSizeF box(400, 300);
    WeightedMeasurer measurer;
    const NadiTableLayout layout = layoutNadiTable(model, box, measurer);
    EXPECT_NEAR(layout.rowHeight, 300.0 / 13.0, 1e-9); // 23.08
    EXPECT_EQ(layout.legendHeight, 0.0);
    // Runs before the direct nadiTextFits calls, so the weights seen here come from
    // layoutNadiTable alone.
    for (const int weight : measurer.weights) {
        ASSERT_EQ(weight, 700);
    }
    // The size found must fit, and a size just above it must not. The search range, from 0.1 to
    // the row height, is halved 15 times, hence the divisor 32768: (23.08 − 0.1) / 32768 is about
    // 0.0007. The factor 1.001 steps slightly past the last upper bound, so rounding cannot land
    // the probe back below it.
    EXPECT_TRUE(nadiTextFits(model, layout.fontSize, box, layout.rowHeight, measurer, {}));
    // The bisection's last upper bound, one step above the size found, does not fit.
    const double step = (std::max(layout.rowHeight, 1.0) - 0.1) / 32768.0;
    EXPECT_FALSE(nadiTextFits(model, layout.fontSize + step * 1.001, box, layout.rowHeight, measurer, {}));
    // A wider box lets the height decide: 1.2 × size ≤ row height − 3.
    const NadiTableLayout wide = layoutNadiTable(model, {4000, 300}, measurer);
    // Comes to (23.08 − 3) / 1.2, about 16.73. The tolerance of 0.01 leaves ample room for the
    // search step of about 0.0007.
    EXPECT_NEAR(wide.fontSize, (300.0 / 13.0 - 3.0) / 1.2, 0.01);
}

TEST(NadiTableLayout, TheAspectsLegendTakesItsLineOffTheRows)
{
    const NadiTableModel model = delhiModel(NadiObject::nadiAspects);
    ASSERT_EQ(model.rows.size(), 13u);
    EXPECT_FALSE(model.legend.isEmpty());
    test::FakeMeasurer measurer;
    const NadiTableLayout small = layoutNadiTable(model, {600, 200}, measurer);
    // The legend is taken off before the height is shared out: 200 − 16 = 184, and 184 / 13 gives
    // rows of about 14.15.
    EXPECT_DOUBLE_EQ(small.legendHeight, 16.0);
    EXPECT_NEAR(small.rowHeight, 184.0 / 13.0, 1e-9);
    const NadiTableLayout large = layoutNadiTable(model, {600, 400}, measurer);
    // The legend does not grow in proportion to the box: doubling the height from 200 to 400 takes
    // it only from 16 to 24.
    EXPECT_DOUBLE_EQ(large.legendHeight, 24.0);
    EXPECT_LE(large.legendFontSize, 12.0);
    // The legend is scaled to its line: it fits the width less the padding.
    EXPECT_LE(0.5 * large.legendFontSize * static_cast<double>(model.legend.size()), 600.0 - 8.0 + 1e-9);

    // The node is built for the same box the layout was computed for, so the legend height can be
    // compared directly.
    const LayoutNode node = nadiTableNode(model, large, {600, 400}, {}, englishContext());
    const LayoutNode* legend = findNode(node, QStringLiteral("nadi-legend"));
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->height, 24.0);
}

TEST(NadiTableModel, CellsBodiesAndTaps)
{
    const NadiTableModel aspects = delhiModel(NadiObject::nadiAspects);
    const auto& moonRow = aspects.rows[Mo + 1];
    EXPECT_EQ(moonRow[0].text, QStringLiteral("Mo"));
    EXPECT_EQ(moonRow[0].body, Mo);
    EXPECT_EQ(moonRow[Mo + 1].text, QStringLiteral("\u2014")); // no mark onto itself
    // Starts at 1 because column 0 holds the planet's own label, not a mark.
    for (size_t c = 1; c < moonRow.size(); ++c) {
        // A mark opens its caster; "—" opens nothing.
        EXPECT_EQ(moonRow[c].action.has_value(), moonRow[c].text != QStringLiteral("\u2014"));
        if (moonRow[c].action) {
            // The action names the planet of the row, whichever column was tapped. The false marks
            // a body, not a cusp.
            EXPECT_EQ(*moonRow[c].action, (NadiAction {KPChartSource::natal, false, Mo}));
        }
    }
    EXPECT_EQ(aspects.rows[0][Ju + 1].body, Ju); // header cells of the body columns

    const NadiTableModel cusps = delhiModel(NadiObject::nadiCuspalPositions);
    ASSERT_EQ(cusps.rows.size(), 13u);
    // Cusp indexes are zero-based too: index 3 is cusp IV, found in row 4 below the header.
    EXPECT_EQ(cusps.rows[4][0].text, QStringLiteral("IV"));
    // The first three cells of the row all open the cusp itself, so their actions carry true and
    // index 3.
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(*cusps.rows[4][c].action, (NadiAction {KPChartSource::natal, true, 3}));
    }
    EXPECT_EQ(cusps.rows[4][3].action->cusp, false); // the star lord opens its body
    EXPECT_EQ(cusps.rows[0][0].action, std::nullopt); // headers do not react

    // Printed tables carry no taps; colours and weights stay.
    const NadiTableModel printed = delhiModel(NadiObject::nadiCoordinates, DesignMode::print);
    for (const auto& row : printed.rows) {
        for (const NadiCell& item : row) {
            EXPECT_FALSE(item.action);
        }
    }
    // Dropping the tap must not drop the body, which the cell still carries in print.
    EXPECT_EQ(printed.rows[Mo + 1][1].body, Mo);

    // Index 11 is the last of the twelve cusps, so this key survives the trip to text and back,
    // while 12 is out of range and gives nullopt. A key with a foreign prefix gives nullopt as
    // well.
    const NadiAction action {KPChartSource::transit, true, 11};
    EXPECT_EQ(nadiActionKey(action), QStringLiteral("nadi:transit:cusp:11"));
    EXPECT_EQ(nadiActionOf(nadiActionKey(action)), action);
    EXPECT_EQ(nadiActionOf(QStringLiteral("nadi:transit:cusp:12")), std::nullopt);
    EXPECT_EQ(nadiActionOf(QStringLiteral("open:sun")), std::nullopt);
}

TEST(NadiTableModel, APlanetOnACuspIsInTheHouseItBegins)
{
    NadiSourceData data = nadiSourceData(KPChartSource::natal, test::delhiAnalysis().get());
    // Puts Jupiter exactly on cusp index 3, the start of house 4. The start belongs to the house
    // it opens, so the expected answer is 4 and not 3. The change precedes nadiCoordinatesOf, so
    // rows and data describe the same place.
    data.positions[Ju].longitude = data.cusps[3].kpCusp;
    const NadiTableModel model = nadiTableModel(NadiObject::nadiPlanetaryPositions, KPChartSource::natal,
        nadiCoordinatesOf(data), data, true, englishContext());
    EXPECT_EQ(model.rows[Ju + 1][3].text, QStringLiteral("4"));
}

// The sign beside a degree is the one the whole-second reading belongs to.
TEST(NadiTableModel, TheSignFollowsTheRoundedDegree)
{
    // At 59.8 seconds the reading rounds to 60 and carries through minutes and degrees to 30°,
    // which is 0° of Taurus. At 59.4 it rounds down and stays in Aries. Just below 360° the carry
    // wraps round to Aries. Picking the sign from the unrounded longitude would print Aries beside
    // 00°00'00" in the first case.
    const struct {
        double longitude;
        const char* sign;
        const char* degree;
    } cases[] = {
        {29.0 + 59.0 / 60 + 59.8 / 3600, "tau", "00°00'00\""},
        {29.0 + 59.0 / 60 + 59.4 / 3600, "ari", "29°59'59\""},
        {359.0 + 59.0 / 60 + 59.6 / 3600, "ari", "00°00'00\""},
        {30.0, "tau", "00°00'00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const NadiPositionTexts texts = nadiPositionTexts(c.longitude);
        EXPECT_EQ(texts.signKey, QLatin1String(c.sign));
        EXPECT_EQ(texts.degree, QString::fromUtf8(c.degree));
    }
    // Jupiter and cusp IV at 29°59'59.8" of Taurus and of Cancer, in the tables and the dialogs.
    NadiSourceData data = nadiSourceData(KPChartSource::natal, test::delhiAnalysis().get());
    // Both values lie 0.2 seconds short of a sign boundary, 60° and 120°, so the carry moves them
    // into Gemini and Leo.
    data.positions[Ju].longitude = 59.0 + 59.0 / 60 + 59.8 / 3600;
    data.cusps[3].kpCusp = 119.0 + 59.0 / 60 + 59.8 / 3600;
    const auto rows = nadiCoordinatesOf(data);
    const VedicRenderContext keys = test::keyContext();
    const NadiTableModel planets
        = nadiTableModel(NadiObject::nadiPlanetaryPositions, KPChartSource::natal, rows, data, true, keys);
    EXPECT_EQ(planets.rows[Ju + 1][1].text, QStringLiteral("gem"));
    EXPECT_EQ(planets.rows[Ju + 1][2].text, QStringLiteral("00°00'00\""));
    const NadiTableModel cusps
        = nadiTableModel(NadiObject::nadiCuspalPositions, KPChartSource::natal, rows, data, true, keys);
    EXPECT_EQ(cusps.rows[4][1].text, QStringLiteral("leo"));
    NadiDialogStyle style;
    style.context = keys;
    // Built from the same edited data, so dialogs and tables must agree on the sign.
    const NadiAnalysisData dialog = nadiAnalysisDataOf(KPChartSource::natal, data);
    EXPECT_TRUE(test::nodeText(nadiAnalysisContent(dialog, Ju, style)).contains(QStringLiteral("gem 00°00'00\"")));
    EXPECT_TRUE(test::nodeText(nadiCuspAnalysisContent(dialog, 3, style)).contains(QStringLiteral("leo 00°00'00\"")));
}

DesignObject nadiObject(Json properties, double width = 400, double height = 330)
{
    return DesignObject(QStringLiteral("[#n]"), QStringLiteral("NadiWidget"), 0, 0, width, height, 0, properties);
}

TEST(NadiObject, StoredIndexesAreClampedAndTheTitleNamesTheSource)
{
    const ObjectBuildContext build;
    // An index past the end lands on nadiCuspalPositions and a negative one on natal. That differs
    // from a missing objectType, which falls back to nadiCoordinates below.
    NadiObjectState state = nadiObjectStateOf(nadiObject({{"objectType", 9}, {"sourceType", -1}}), build);
    EXPECT_EQ(state.member, NadiObject::nadiCuspalPositions);
    EXPECT_EQ(state.source, KPChartSource::natal);
    // Fractional numbers are accepted as indexes instead of being treated as missing.
    state = nadiObjectStateOf(nadiObject({{"objectType", 1.7}, {"sourceType", 3.2}}), build);
    EXPECT_EQ(state.member, NadiObject::nadiAspects);
    EXPECT_EQ(state.source, KPChartSource::transit);
    state = nadiObjectStateOf(nadiObject(Json::object()), build);
    EXPECT_EQ(state.member, NadiObject::nadiCoordinates);

    const VedicRenderContext english = englishContext();
    EXPECT_EQ(nadiObjectTitle(NadiObject::nadiCoordinates, KPChartSource::natal, nullptr, english),
        QStringLiteral("Nadi Coordinates (Natal)"));
    // With a horary record the natal source is titled Horary, but the transit source keeps its own
    // name. Without a record the natal title stands.
    ChartRecord horary;
    horary.chartType = ChartKind::horary249;
    EXPECT_EQ(nadiObjectTitle(NadiObject::nadiAspects, KPChartSource::natal, &horary, english),
        QStringLiteral("Nadi Aspects (Horary)"));
    EXPECT_EQ(nadiObjectTitle(NadiObject::nadiAspects, KPChartSource::transit, &horary, english),
        QStringLiteral("Nadi Aspects (Transit)"));
}

TEST(NadiObject, MissingDataShowsTheMessageInTheTitledBox)
{
    test::FakeMeasurer measurer;
    // Covers the chart member as well as a table member; inputs.analysis is left unset, which is
    // what brings up the message.
    for (const NadiObject member : {NadiObject::nadiChart, NadiObject::nadiCoordinates}) {
        NadiObjectState state;
        state.member = member;
        NadiObjectInputs inputs;
        inputs.context = englishContext();
        inputs.measurer = &measurer;
        const LayoutNode view = buildNadiObjectView(state, inputs);
        const LayoutNode* message = findNode(view, QStringLiteral("nadi-no-data"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text.text, QStringLiteral("Chart data is not available for this source."));
        EXPECT_TRUE(test::nodeText(*findNode(view, QStringLiteral("vedic-title"))).startsWith(QStringLiteral("Nadi")));
    }
    // With the chart: the table of the member, every row as high as the others.
    NadiObjectState state;
    state.frame.width = 400;
    state.frame.height = 330;
    NadiObjectInputs inputs;
    inputs.analysis = test::delhiAnalysis().get();
    inputs.context = englishContext();
    inputs.measurer = &measurer;
    const LayoutNode view = buildNadiObjectView(state, inputs);
    const LayoutNode* table = findNode(view, QStringLiteral("nadi-table"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->children.size(), 13u);
    // The inner height works out at 330 − 30 = 300, so each of the 13 rows is about 23.08 high.
    const QSizeF inner = nadiInnerSize(state.frame);
    // Less the title box (24 and its outline), the gap and the box's inner padding.
    EXPECT_DOUBLE_EQ(inner.height(), 330.0 - 26.0 - 2.0 - 2.0);
    for (const LayoutNode& row : table->children) {
        EXPECT_DOUBLE_EQ(*row.children.front().height, inner.height() / 13.0);
    }
}

TEST(NadiAnalysisContent, TitlesAndBodyButtons)
{
    const VedicRenderContext english = englishContext();
    EXPECT_EQ(
        nadiAnalysisTitle(KPChartSource::natal, Mo, english), QStringLiteral("Nadi Analysis \u00B7 Moon (Natal)"));
    // Cusp index 3 is shown as IV, just as in the cusp table.
    EXPECT_EQ(nadiCuspAnalysisTitle(KPChartSource::progression, 3, english),
        QStringLiteral("Nadi Cusp Analysis \u00B7 IV (Progression)"));
    const NadiAnalysisData data
        = nadiAnalysisDataOf(KPChartSource::natal, nadiSourceData(KPChartSource::natal, test::delhiAnalysis().get()));
    NadiDialogStyle style;
    style.context = english;
    const LayoutNode moon = nadiAnalysisContent(data, Mo, style);
    const NadiCoordinates& row = data.rows[Mo];
    // The Moon's dialog must offer a button for the Moon itself and for its star lord and
    // sub-lord, found by the body index in the node id.
    for (const int body : {Mo, row.starLord, row.subLord}) {
        EXPECT_TRUE(findNode(moon, QStringLiteral("nadi-show:%1").arg(body))) << body;
    }
    const QString text = test::nodeText(moon);
    EXPECT_TRUE(text.contains(QStringLiteral("House lists use cusp starts.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Outgoing")));
    // The show-button ids and the table's action keys are separate formats: a key such as
    // "nadi:natal:body:4" is refused here although it also ends in a body index.
    EXPECT_EQ(nadiShownBodyOf(QStringLiteral("nadi-show:4")), Ju);
    EXPECT_EQ(nadiShownBodyOf(QStringLiteral("nadi:natal:body:4")), std::nullopt);

    const LayoutNode cusp = nadiCuspAnalysisContent(data, 0, style);
    // The expected button is worked out from the cusp's own position data instead of a fixed
    // number, so it follows the shared chart.
    EXPECT_TRUE(findNode(cusp, QStringLiteral("nadi-show:%1").arg(positionSubLord(data.cusps[0]))));
    EXPECT_TRUE(test::nodeText(cusp).contains(QStringLiteral("The cuspal sub-lord is examined")));
}

} // namespace
} // namespace kelvora
