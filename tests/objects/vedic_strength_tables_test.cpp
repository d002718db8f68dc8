/*
 * Checks the numbers and the look of the shadbala, vimshopaka, divisional, special ascendant and
 * ashtakavarga tables. Expected values are either calculated by calling the strength code directly
 * and formatting the result, or are literals worked out for chosen longitudes. A built table is a
 * tree of layout nodes: tableCellTexts flattens it into rows of strings, and tableOf opens it for
 * colours, weights and widths. The context from keyContext translates each key to itself, so
 * labels are compared as raw keys. Many expectations address rows by fixed position, so inserting
 * or moving a table row means renumbering them here.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "astro/dignity.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "objects/positions/special_ascendants_table.h"
#include "objects/positions/varga_tables.h"
#include "objects/strength/ashtakavarga_rows.h"
#include "objects/strength/shadbala_table.h"
#include "objects/strength/vimshopaka_table.h"
#include "objects/vedic_object_content.h"
#include "support/chart_fixtures.h"
#include "support/delhi_analysis.h"
#include "vedic_chart_fixture.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::tableCellTexts;

// Calculates the strengths afresh from the Delhi analysis with default settings, so the tests have
// raw numbers to compare with the texts of the table. The result is indexed from 0 for the Sun to
// 6 for Saturn.
ShadbalaOfChart delhiShadbala()
{
    return shadbalaOfChart(chartStrengthInputOf(*test::delhiAnalysis(), newSettings()));
}

// Builds seven planets with only their totals filled in. The empty braces zero the other
// components, which is enough for ranks and for ratios to the minimum but not for rows that read a
// single strength.
ShadbalaOfChart withTotals(const std::array<double, 7>& totals)
{
    ShadbalaOfChart planets {};
    for (std::size_t i = 0; i < 7; ++i) {
        planets[i].totalShadbala = totals[i];
    }
    return planets;
}

// The bottom rule and the weight of the first cell of a table row.
struct RowLook {
    // Colour and width of the line drawn under the cell, read back from a plain filled node.
    BorderSide rule;
    // Stays 0 when the text style sets no weight, a value that none of the expected weights uses.
    int weight = 0;
};
// Reads the look of a row from its second cell. The cell holds a column whose first child is the
// content and whose second is a thin filled box that serves as the rule, so fill is its colour and
// height its width. A row with another structure makes at() throw, and the test fails there.
RowLook lookOf(const LayoutNode& row)
{
    RowLook look;
    const LayoutNode& cell = row.children.at(1);
    const LayoutNode& column = cell.children.at(0);
    look.rule.color = *column.children.at(1).fill;
    look.rule.width = *column.children.at(1).height;
    look.weight = test::cellParagraph(cell)->text.style->fontWeight.value_or(0);
    return look;
}

// The 33 rows are the header, 21 strengths copied from ShadbalaComponents, and 11 rows derived
// from them (22 to 32). Row 28 is missing from the loop over the planets because the Sun and Moon
// show a dash there.
TEST(ShadbalaTable, EveryCellOfTheDelhiChartIsTheStrengthOfItsPlanet)
{
    const ShadbalaOfChart planets = delhiShadbala();
    // The table is built from the strengths stored in the analysis, while planets was calculated
    // separately. Without the stored ones there would be no table to read.
    ASSERT_TRUE(test::delhiAnalysis()->natalShadbala);
    const auto rows = tableCellTexts(vedicObjectShadbala({}, *test::delhiAnalysis(), keyContext()));
    ASSERT_EQ(rows.size(), 33u);
    // Two leading columns come before the planets, so planet p stands in column p + 2 of each row.
    EXPECT_EQ(rows[0].mid(2), (QStringList {"sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn"}));
    // Pairs a row number with the member it must show. Pointers to members let one loop check all
    // 21 rows.
    const struct {
        int row;
        double ShadbalaComponents::*field;
    } fields[] = {{1, &ShadbalaComponents::uchchaBala}, {2, &ShadbalaComponents::saptavargajaBala},
        {3, &ShadbalaComponents::ojaYugmaBala}, {4, &ShadbalaComponents::kendradiBala},
        {5, &ShadbalaComponents::drekkanaBala}, {6, &ShadbalaComponents::sthanaBala}, {7, &ShadbalaComponents::digBala},
        {8, &ShadbalaComponents::natonnataBala}, {9, &ShadbalaComponents::pakshaBala},
        {10, &ShadbalaComponents::tribhagaBala}, {11, &ShadbalaComponents::varshaBala},
        {12, &ShadbalaComponents::masaBala}, {13, &ShadbalaComponents::dinaBala}, {14, &ShadbalaComponents::horaBala},
        {15, &ShadbalaComponents::ayanaBala}, {16, &ShadbalaComponents::yuddhaBala},
        {17, &ShadbalaComponents::kaalaBala}, {18, &ShadbalaComponents::cheshtaBala},
        {19, &ShadbalaComponents::naisargikaBala}, {20, &ShadbalaComponents::drikBala},
        {21, &ShadbalaComponents::totalShadbala}};
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE(p);
        const ShadbalaComponents& c = planets[static_cast<std::size_t>(p)];
        const auto at = [&](int row) { return rows[static_cast<std::size_t>(row)][p + 2]; };
        for (const auto& f : fields) {
            EXPECT_EQ(at(f.row), fixed(c.*(f.field), 2)) << f.row;
        }
        // The total is shown a second time divided by 60: a total of 390 reads 6.50.
        EXPECT_EQ(at(22), fixed(c.totalShadbala / 60.0, 2));
        EXPECT_EQ(at(23), fixed(shadbalaMinimums[static_cast<std::size_t>(p)], 2));
        // Row 24 is the share of the required minimum reached, where 1.00 means exactly enough.
        EXPECT_EQ(at(24), fixed(c.totalShadbala / shadbalaMinimums[static_cast<std::size_t>(p)], 2));
        EXPECT_EQ(at(25), fixed(c.sthanaBala / sthanaBalaDivisors[static_cast<std::size_t>(p)], 2));
        EXPECT_EQ(at(26), fixed(c.digBala / digBalaDivisors[static_cast<std::size_t>(p)], 2));
        EXPECT_EQ(at(27), fixed(c.kaalaBala / kaalaBalaDivisors[static_cast<std::size_t>(p)], 2));
        EXPECT_EQ(at(29), fixed(c.ayanaBala / ayanaBalaDivisors[static_cast<std::size_t>(p)], 2));
        EXPECT_EQ(at(30), QString::number(shadbalaRank(p, planets)));
        // Both phalas are geometric means. With an uchchaBala of 45 and a cheshtaValue of 20, row
        // 31 shows the root of 900, 30.00, and row 32 the root of 15 times 40, 24.49. They read
        // cheshtaValue, not the cheshtaBala of row 18, and the two differ for the Sun and Moon.
        EXPECT_EQ(at(31), fixed(std::sqrt(c.uchchaBala * c.cheshtaValue), 2));
        EXPECT_EQ(at(32), fixed(std::sqrt((60 - c.uchchaBala) * (60 - c.cheshtaValue)), 2));
    }
    // Sun and Moon have no motional strength nor its minimum, yet their phalas read a motion.
    for (int p : {0, 1}) {
        // Row 18 prints the absent strength as a plain zero, while row 28, its ratio to a minimum,
        // prints an em dash because there is no minimum to divide by.
        EXPECT_EQ(rows[18][p + 2], "0.00");
        EXPECT_EQ(rows[28][p + 2], QString(QChar(0x2014)));
        // A zero here would turn row 31 into 0.00 for these two, whatever their uchchaBala.
        EXPECT_NE(planets[static_cast<std::size_t>(p)].cheshtaValue, 0.0);
    }
    // Mars is planet 2 and so column 4; its motional strength is divided by 40.
    EXPECT_EQ(rows[28][4], fixed(planets[2].cheshtaBala / 40.0, 2));
}

// The expected ranks equal 7 minus the number of planets with a strictly lower total. Two planets
// sharing the top total of 500 have five below them, so both rank 2 and no planet ranks 1. Seven
// equal totals all rank 7. Comparisons with NaN are false, so a NaN total ranks 7 and also pushes
// the highest real total, 350, down to rank 2.
TEST(ShadbalaTable, RanksShareTheWorsePlaceOnTies)
{
    const struct {
        std::array<double, 7> totals;
        std::array<int, 7> ranks;
    } cases[] = {
        {{400, 300, 350, 420, 390, 330, 310}, {2, 7, 4, 1, 3, 5, 6}},
        {{500, 500, 300, 310, 320, 330, 340}, {2, 2, 7, 6, 5, 4, 3}},
        {{400, 400, 400, 400, 400, 400, 400}, {7, 7, 7, 7, 7, 7, 7}},
        {{NAN, 300, 310, 320, 330, 340, 350}, {7, 7, 6, 5, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        const ShadbalaOfChart planets = withTotals(c.totals);
        for (int p = 0; p < 7; ++p) {
            EXPECT_EQ(shadbalaRank(p, planets), c.ranks[static_cast<std::size_t>(p)]) << p;
        }
    }
}

TEST(ShadbalaTable, ATotalAtItsMinimumIsOneAndNotANumberShowsNaN)
{
    // The Sun's 390 and the Venus total of 330 equal their minimums, so their ratios must print as
    // 1.00.
    ShadbalaOfChart planets = withTotals({390, 360, 300, 420, 390, 330, 300});
    // Saturn's total is overwritten to show that NaN passes through both the division and the
    // number format.
    planets[6].totalShadbala = NAN;
    const auto rows = shadbalaTableTexts(planets, false);
    // The row texts keep the row numbers of the drawn table, but values starts at the Sun without
    // the two leading columns. The label check guards against a shifted row.
    EXPECT_EQ(rows[24].labelKey, "percentOfRequired");
    EXPECT_EQ(rows[24].values[0], "1.00");
    EXPECT_EQ(rows[24].values[5], "1.00");
    EXPECT_EQ(rows[24].values[6], "NaN");
    EXPECT_EQ(rows[21].values[6], "NaN");
}

// Separates the two sources of a rule. The border settings and the theme divider get different
// colours and widths, so a row that takes its rule from the wrong one is caught.
TEST(ShadbalaTable, RowsCarryTheirWeightsAndRules)
{
    VedicObjectSettings settings;
    settings.borderColor = 0xFF123456;
    settings.borderWidth = 2.0;
    VedicRenderContext context = keyContext();
    context.themeDividerColor = 0x1F654321;
    const LayoutNode frame = shadbalaTable(settings, delhiShadbala(), context);
    const LayoutNode& table = test::tableOf(frame);
    // Rows with bold text and a rule in the object's border; row 0 is the header.
    const std::set<int> boldRuled = {0, 6, 7, 17, 18, 19, 20, 22};
    // Rows that take the border rule but keep the normal weight.
    const std::set<int> ruledOnly = {23, 24, 29, 30};
    for (int row = 0; row < 33; ++row) {
        SCOPED_TRACE(row);
        const RowLook look = lookOf(table.children[static_cast<std::size_t>(row)]);
        const bool ruled = boldRuled.count(row) || ruledOnly.count(row);
        // The thin rule stays 1 wide although borderWidth is 2; only the ruled rows follow the
        // settings.
        const BorderSide expected = ruled ? BorderSide {0xFF123456, 2.0} : BorderSide {0x1F654321, 1.0};
        EXPECT_EQ(look.rule, expected);
        // Row 21, the total, is bold but carries only the thin divider, so it belongs to neither
        // set.
        EXPECT_EQ(look.weight, boldRuled.count(row) || row == 21 ? 700 : 400);
        // The header counts as row 0, so the first component row is the first tinted one.
        EXPECT_EQ(table.children[static_cast<std::size_t>(row)].children[0].fill.has_value(), row % 2 == 1);
    }
    EXPECT_DOUBLE_EQ(table.columnWidths[0].flex, 0.5);
    EXPECT_DOUBLE_EQ(table.columnWidths[1].flex, 2.5);

    // A light context shortens the planet names, narrows both leading columns and lowers the
    // weights: row 6 falls from 700 to 400 and row 8 from 400 to 300.
    const LayoutNode light = shadbalaTable(settings, delhiShadbala(), keyContext(true));
    const auto rows = tableCellTexts(light);
    EXPECT_EQ(rows[0].mid(2), (QStringList {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa"}));
    EXPECT_DOUBLE_EQ(test::tableOf(light).columnWidths[0].flex, 0.35);
    EXPECT_DOUBLE_EQ(test::tableOf(light).columnWidths[1].flex, 1.7);
    EXPECT_EQ(lookOf(test::tableOf(light).children[6]).weight, 400);
    EXPECT_EQ(lookOf(test::tableOf(light).children[8]).weight, 300);
}

// Changes one setting in a local copy of the input, leaving the shared Delhi analysis as it was.
// Row 20 must then be the total of the aspects on the planet divided by 4, so a total of 30 reads
// 7.50.
TEST(ShadbalaTable, QuarterWeightTakesAQuarterOfTheAspects)
{
    ChartStrengthInput input = chartStrengthInputOf(*test::delhiAnalysis(), newSettings());
    input.settings.jupiterDrikBala = JupiterDrikBala::quarterWeight;
    const auto rows = shadbalaTableTexts(shadbalaOfChart(input), false);
    for (int p = 0; p < 7; ++p) {
        // Uses the same longitudes and the same mercInDrigbala choice as the input, so the quarter
        // weight is what is being compared.
        const double pinda = aspectsOnPlanet(input.planetLongitudes, p, input.settings.mercInDrigbala).total;
        EXPECT_EQ(rows[20].values[static_cast<std::size_t>(p)], fixed(pinda / 4.0, 2)) << p;
    }
}

// A missing strength pointer must not stop the object from being drawn: title and body remain and
// the table node is left out.
TEST(ShadbalaTable, AChartWithoutItsStrengthsShowsTheEmptyFrame)
{
    ChartAnalysis analysis = test::vedicFixtureChart();
    analysis.natalShadbala = nullptr;
    VedicContentInputs inputs;
    inputs.analysis = &analysis;
    inputs.context = keyContext();
    // Stands in for the graph drawing with an empty node, so the combined kind needs no real
    // graph.
    inputs.strengthGraph
        = [](const std::vector<StrengthRatioItem>&, const VedicRenderContext&) { return LayoutNode {}; };
    for (VedicObject kind : {VedicObject::shadbalaTable, VedicObject::shadbala}) {
        const LayoutNode frame = vedicObjectContent(kind, {}, inputs);
        EXPECT_TRUE(findNode(frame, QStringLiteral("vedic-body")));
        EXPECT_FALSE(findNode(frame, QStringLiteral("vedic-table")));
        EXPECT_EQ(test::nodeText(*findNode(frame, QStringLiteral("vedic-title"))), memberName(kind));
    }
}

// Ties the graph to row 24 of the table. The graph keeps unrounded ratios, so they are formatted
// to two decimals before being compared with the texts.
TEST(ShadbalaGraph, TheGraphShowsTheChartsOwnRatios)
{
    const ShadbalaOfChart planets = delhiShadbala();
    const auto items = shadbalaGraphItems(planets);
    const auto rows = shadbalaTableTexts(planets, false);
    ASSERT_EQ(items.size(), 7u);
    for (std::size_t p = 0; p < 7; ++p) {
        EXPECT_EQ(items[p].label, QStringList({"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa"})[static_cast<int>(p)]);
        EXPECT_EQ(fixed(items[p].ratio, 2), rows[24].values[p]);
    }
}

// EXPECT_EQ on doubles allows no rounding difference, so each product must come out as exactly the
// double its literal stands for. An absent varga (std::nullopt) is a weight of its own, outside
// the Varga values. For it, friendly and enemy give 2.625 and 1.225, a ratio of 15 to 7.
TEST(Vimshopaka, ProductsAreTheirDecimalLiterals)
{
    EXPECT_EQ(vargaPoints(VimshopakaScheme::shodashvarga, std::nullopt, VimshopakaClass::friendly), 2.625);
    EXPECT_EQ(vargaPoints(VimshopakaScheme::saptavarga, Varga::d9, VimshopakaClass::enemy), 1.575);
    EXPECT_EQ(vargaPoints(VimshopakaScheme::shodashvarga, std::nullopt, VimshopakaClass::enemy), 1.225);
    EXPECT_EQ(vargaPoints(VimshopakaScheme::dashavarga, Varga::d60, VimshopakaClass::greatEnemy), 1.25);
    EXPECT_EQ(vargaPoints(VimshopakaScheme::shadvarga, std::nullopt, VimshopakaClass::greatFriend), 5.4);
    // A varga that does not belong to the scheme scores zero rather than failing, which lets the
    // sum further down run over all vargas.
    EXPECT_EQ(vargaPoints(VimshopakaScheme::shadvarga, Varga::d60, VimshopakaClass::own), 0.0);
    EXPECT_EQ(vargaPoints(VimshopakaScheme::shodashvarga, Varga::d4, VimshopakaClass::none), 0.0);
    // 0.125 is exact in binary and therefore a true tie; it must round away from zero, where
    // rounding half to even would give 0.12.
    EXPECT_EQ(fixed(0.125, 2), "0.13");
    // Each scheme's weights sum to 20.
    for (VimshopakaScheme scheme : {VimshopakaScheme::shadvarga, VimshopakaScheme::saptavarga,
             VimshopakaScheme::dashavarga, VimshopakaScheme::shodashvarga}) {
        // Starts with the weight of the absent varga, since allVargas does not supply it. Scoring
        // everything as own makes the points equal to the weights.
        double sum = vargaPoints(scheme, std::nullopt, VimshopakaClass::own);
        for (Varga v : allVargas) {
            sum += vargaPoints(scheme, v, VimshopakaClass::own);
        }
        EXPECT_DOUBLE_EQ(sum, 20.0);
    }
}

// The class depends on the longitude passed in, not on the one stored in the body. For the Sun,
// 10° Aries counts as own because of its exaltation, 11° of the same sign does not, and 125° does
// because Leo is its own sign.
TEST(Vimshopaka, OwnSignInEveryVargaScoresTwentyAndExaltationIsOneDegreeWide)
{
    // Rahu owns every varga sign while its own point stands in Aquarius.
    const std::vector<ChartPoint> bodies = test::nineBodies({10, 40, 70, 100, 130, 160, 190, 305, 125});
    for (VimshopakaScheme scheme : {VimshopakaScheme::shadvarga, VimshopakaScheme::saptavarga,
             VimshopakaScheme::dashavarga, VimshopakaScheme::shodashvarga}) {
        EXPECT_EQ(fixed(vimshopakaOf(scheme, bodies[7], bodies), 2), "20.00");
    }
    const CompoundRelations relations = compoundRelations(bodies[0], bodies);
    EXPECT_EQ(vimshopakaClassOf(bodies[0], 10.0, relations), VimshopakaClass::own);
    EXPECT_NE(vimshopakaClassOf(bodies[0], 11.0, relations), VimshopakaClass::own);
    EXPECT_EQ(vimshopakaClassOf(bodies[0], 125.0, relations), VimshopakaClass::own);

    // On a large screen the four schemes are rows and the nine bodies columns; a light context
    // turns the table round, giving a header and nine body rows.
    const auto wide = tableCellTexts(vimshopakaTable({}, bodies, keyContext()));
    ASSERT_EQ(wide.size(), 5u);
    EXPECT_EQ(wide[0][1], "sun");
    EXPECT_EQ(wide[4][0], "shodashVarga");
    EXPECT_EQ(wide[4][8], "20.00");
    const auto narrow = tableCellTexts(vimshopakaTable({}, bodies, keyContext(true)));
    ASSERT_EQ(narrow.size(), 10u);
    EXPECT_EQ(narrow[0], (QStringList {"", "shadaVarga", "saptaVarga", "dashaVarga", "shodashVarga"}));
    EXPECT_EQ(narrow[8][0], "Ra");
    // The same numbers in both layouts.
    for (int s = 0; s < 4; ++s) {
        for (int b = 0; b < 9; ++b) {
            // Body b and scheme s swap row and column between the layouts; the + 1 steps over the
            // header and the label column.
            EXPECT_EQ(narrow[static_cast<std::size_t>(b) + 1][s + 1], wide[static_cast<std::size_t>(s) + 1][b + 1]);
        }
    }
}

// A sign has 60 parts of half a degree. In odd signs the index is the part itself: 10.5° gives 21.
// In even signs it is 59 minus the part: 30.25° is part 0 of Taurus and gives 59, and 59.75° is
// part 59 and gives 0.
TEST(Shashtiamsha, IndexRunsBackwardsInEvenSigns)
{
    const struct {
        double longitude;
        int index;
        const char* key;
    } cases[] = {
        {0.25, 0, "ghora"},
        {30.25, 59, "chandrarekha"},
        {29.75, 59, "chandrarekha"},
        {59.75, 0, "ghora"},
        {10.5, 21, "brahma_shashti"},
        {16.75, 33, "ghora"},
        {12.25, 24, "deva"},
    };
    for (const auto& c : cases) {
        // The index is checked as well as the key because keys repeat: both 0 and 33 are ghora.
        EXPECT_EQ(shashtiamshaIndex(c.longitude), c.index) << c.longitude;
        EXPECT_EQ(shashtiamshaDeityKey(shashtiamshaIndex(c.longitude)), c.key) << c.longitude;
    }
    // Valid indexes run from 0 to 59, so 60 is the first one past the end.
    EXPECT_EQ(shashtiamshaDeityKey(60), "unknown");
    // The ascendant follows the same reversal (Taurus 0°15').
    const auto rows = tableCellTexts(shashtiamshaDeitiesTable({}, 30.25, test::nineBodies({0.25}), keyContext()));
    // The ascendant and nine bodies, with no header row.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (QStringList {"ascendant", "chandrarekha"}));
    EXPECT_EQ(rows[1], (QStringList {"sun", "ghora"}));
}

// A kind is looked up by its full name, so navamsha without the Table ending selects no varga.
TEST(DivisionalTables, KindsSelectTheirVargaAndOthersShowZero)
{
    EXPECT_EQ(divisionalVargaOfKind("sapthamsaTable"), Varga::d7);
    EXPECT_EQ(divisionalVargaOfKind("shashthamsaTable"), Varga::d6);
    EXPECT_EQ(divisionalVargaOfKind("shashtiamshaTable"), Varga::d60);
    EXPECT_EQ(divisionalVargaOfKind("nadiamsaTable"), Varga::d150);
    EXPECT_FALSE(divisionalVargaOfKind("navamsha"));
    EXPECT_EQ(divisionalLongitudeOfKind(3.34, "navamshaTable"), vargaPosition(Varga::d9, 3.34).longitude);

    const std::vector<ChartPoint> bodies = test::nineBodies({120, 33.5, 250.25, 100, 8, 300, 181, 45, 225});
    // An unknown kind still gives a full table, with every longitude taken as 0. The ascendant and
    // most bodies stand elsewhere, so identical rows at 0° Aries show that their own longitudes
    // were not used.
    const auto unknown = tableCellTexts(divisionalPositionsTable("someTable", {}, 95.0, bodies, keyContext()));
    ASSERT_EQ(unknown.size(), 11u);
    EXPECT_EQ(unknown[0], (QStringList {"Planet", "Sign", "Degree", "nakshatra", "lordships"}));
    EXPECT_EQ(unknown[1][0], "asc");
    for (std::size_t row = 1; row < unknown.size(); ++row) {
        EXPECT_EQ(unknown[row].mid(1), (QStringList {"ari", "00°00'00\"", "ashwini 1", "Ke/Ke/Ke"})) << row;
    }
    const auto light = tableCellTexts(divisionalPositionsTable("navamshaTable", {}, 95.0, bodies, keyContext(true)));
    EXPECT_EQ(light[0][0], "plnt");
    // Row 1 is the ascendant, which puts the Sun in row 2.
    EXPECT_EQ(light[2][0], "Su");
}

// Sign and degree must come from the same rounded value. If the sign came from the raw longitude,
// 59.99999° would read as Taurus beside 00°00'00", a whole sign off.
TEST(DivisionalTables, TheSignIsThatOfTheRoundedDegree)
{
    const VedicRenderContext context = keyContext();
    const DivisionalPositionTexts end = divisionalPositionTexts(0, 359.99, context);
    EXPECT_EQ(end.signKey, "pis");
    EXPECT_EQ(end.degree, "29°59'24\"");
    // 29°59'59.9" rounds to the next sign's 00°00'00".
    const DivisionalPositionTexts rounded = divisionalPositionTexts(0, 59.99999, context);
    EXPECT_EQ(rounded.signKey, "gem");
    EXPECT_EQ(rounded.degree, "00°00'00\"");
}

TEST(SixteenDivisions, SignsAndDignitiesByDivision)
{
    const std::vector<ChartPoint> bodies = test::nineBodies({3.34, 0, 359.99, 100, 8, 300, 181, 45, 225});
    const auto signs = tableCellTexts(signsIn16DivisionsTable({}, bodies, keyContext()));
    ASSERT_EQ(signs.size(), 17u);
    EXPECT_EQ(signs[0].mid(1, 2), (QStringList {"sun", "moon"}));
    EXPECT_EQ(signs[1].mid(0, 4), (QStringList {"janma", "ari", "ari", "pis"}));
    EXPECT_EQ(signs[6][0], "navamsha");
    // 3.34° lies just past the first navamsha of Aries, which ends at 3°20', so the ninth division
    // gives Taurus.
    EXPECT_EQ(signs[6][1], "tau");
    EXPECT_EQ(tableCellTexts(signsIn16DivisionsTable({}, bodies, keyContext(true)))[0][9], "Ke");

    const auto dignities = tableCellTexts(shodashvargaDignitiesTable({}, bodies, keyContext()));
    ASSERT_EQ(dignities.size(), 17u);
    for (std::size_t row = 1; row < 17; ++row) {
        // The divisions count from 0 while row 0 of the table is the header.
        const ShodashvargaDivision& division = kShodashvargaDivisions[row - 1];
        EXPECT_EQ(dignities[row][0], division.key);
        for (std::size_t b = 0; b < 9; ++b) {
            // The dignity is judged at the longitude inside the division, but the bodies handed
            // over for relations keep their birth positions.
            EXPECT_EQ(dignities[row][static_cast<int>(b) + 1],
                dignityKey(bodies[b], vargaLongitudeOf(division.varga, bodies[b].longitude), bodies));
        }
    }
    // Rows alternate their tint from the janma row untinted: dwadashamsa tinted, shodasamsa not.
    const LayoutNode frame = shodashvargaDignitiesTable({}, bodies, keyContext());
    EXPECT_FALSE(test::tableOf(frame).children[1].children[0].fill);
    EXPECT_TRUE(test::tableOf(frame).children[8].children[0].fill);
    EXPECT_FALSE(test::tableOf(frame).children[9].children[0].fill);
}

// With the Sun at 100° and 10.5 ghatis elapsed, the three lagnas move 6°, 12° and 30° per ghati:
// 163° is 13° Virgo, 226° is 16° Scorpio, and 415° wraps to 55°, 25° Taurus.
TEST(SpecialAscendants, LagnasOfTheSunriseAndTheInduLagna)
{
    ChartAnalysis analysis = test::vedicFixtureChart();
    // The details are held by shared pointer, so a copy is edited and then put back into this
    // analysis alone.
    auto details = std::make_shared<ChartDayDetails>(*analysis.natalDetails);
    details->sunriseDay->sunAtSunrise = 100.0;
    details->sunriseDay->ghatisSinceSunrise = 10.5;
    analysis.natalDetails = details;
    const auto rows = tableCellTexts(vedicObjectSpecialAscendants({}, analysis, keyContext()));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (QStringList {"bhavaLagna", "virgo 13°00'00\""}));
    EXPECT_EQ(rows[1], (QStringList {"horaLagna", "scorpio 16°00'00\""}));
    EXPECT_EQ(rows[2], (QStringList {"ghatikaLagna", "taurus 25°00'00\""}));
    EXPECT_EQ(rows[3], (QStringList {"geminiLagnas", ""}));
    EXPECT_EQ(rows[4][0], "horaLagna");
    EXPECT_EQ(rows[4][1], "scorpio 11°00'00\""); // 126° on from the ascendant after four signs
    EXPECT_EQ(rows[5][0], "induLagna");

    // Signs are numbered from 0 at Aries, so 11 is the last one.
    EXPECT_EQ(induLagnaSign(40.0, 250.0), 11); // Pisces
    EXPECT_EQ(induLagnaSign(10.0, 280.0), 10); // Aquarius

    const LayoutNode frame = vedicObjectSpecialAscendants({}, analysis, keyContext());
    // Row 3 is a heading inside the table: it is tinted, bold and has an empty value cell, while
    // the row before it has no tint.
    const LayoutNode& heading = test::tableOf(frame).children[3];
    EXPECT_TRUE(heading.children[0].fill);
    EXPECT_FALSE(test::tableOf(frame).children[2].children[0].fill);
    EXPECT_EQ(test::cellParagraph(heading.children[0])->text.style->fontWeight, 700);
    EXPECT_EQ(test::cellParagraph(heading.children[0])->text.style->fontSize, 14.0);
}

// The columns begin at the sign of the body that owns the table and wrap after 12. For a Sun in
// Leo the header runs from 5 to 12 and then from 1 to 4. The ten rows are the header, eight
// contributors and the total.
TEST(AshtakavargaRows, BinduTablesStartAtTheBodysSign)
{
    const ChartAnalysis analysis = test::vedicFixtureChart(); // Sun at 120°, Leo
    const auto rows = ashtakavargaTableRows("binashtakVargaTableSun", analysis, keyContext(true));
    ASSERT_EQ(rows.size(), 10u);
    QStringList header(rows[0].cells.begin(), rows[0].cells.end());
    EXPECT_EQ(header, (QStringList {"5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3", "4"}));
    QStringList labels;
    for (const auto& row : rows) {
        labels << row.label;
    }
    EXPECT_EQ(labels, (QStringList {"planet", "Sa", "Ju", "Ma", "Su", "Ve", "Me", "Mo", "asc", "total"}));
    EXPECT_EQ(ashtakavargaTableRows("binashtakVargaTableSun", analysis, keyContext())[1].label, "saturn");
    // Saturn's contributions to the Sun's table, from Leo on.
    const PrastaraTable& sun = analysis.natalValues->ashtakavargaPrastara[0];
    // The stored table is indexed by contributor from the Sun and by sign from Aries, both from 0,
    // so Saturn is 6 and Leo is 4. The shown rows start with Saturn instead, hence row 1 and
    // column 0.
    EXPECT_EQ(rows[1].cells[0], QString::number(sun[6][4]));
    int columns = 0;
    // The total of the last row must equal the sum of its twelve column sums.
    for (const QString& cell : rows[9].cells) {
        columns += cell.toInt();
    }
    EXPECT_EQ(rows[9].total.toInt(), columns);
    // The ascendant's table starts at the ascendant's sign (Cancer).
    EXPECT_EQ(ashtakavargaTableRows("binashtakVargaTableAscendant", analysis, keyContext())[0].cells[0], "4");
    // Rahu has no such table and its key must be refused. A try block is used because the message
    // is checked too; ADD_FAILURE catches the case where nothing is thrown.
    try {
        ashtakavargaTableRows("binashtakVargaTableRahu", analysis, keyContext());
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), "Invalid field: binashtakVargaTableRahu");
    }
}

// The seven planets' tables hold 337 bindus in all, a fixed sum in this system. The last row must
// give it both as its total and as the sum of its cells.
TEST(AshtakavargaRows, SarvashtakavargaLeavesTheAscendantOut)
{
    const auto rows = ashtakavargaTableRows("sarashatakVargaTable", *test::delhiAnalysis(), keyContext());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[1].label, "asc");
    EXPECT_EQ(rows[2].label, "sun");
    EXPECT_EQ(rows[9].label, "total");
    EXPECT_EQ(rows[9].total, "337");
    int cells = 0;
    for (const QString& cell : rows[9].cells) {
        cells += cell.toInt();
    }
    EXPECT_EQ(cells, 337);

    ChartAnalysis analysis = test::vedicFixtureChart();
    auto houses = std::make_shared<std::vector<HouseCusp>>(*analysis.natalCusps);
    // Only the first cusp is moved. Results are ordered by sign from Aries, so Leo at index 4
    // becomes house i, index 5 house ii, and index 3 wraps round to xii.
    houses->front().kpCusp = 125.0; // Leo
    analysis.natalCusps = houses;
    const auto byHouse = sarvashtakavargaByHouse(analysis);
    ASSERT_EQ(byHouse.size(), 12u);
    EXPECT_EQ(byHouse[4].signKey, "leo");
    EXPECT_EQ(byHouse[4].houseKey, "i");
    EXPECT_EQ(byHouse[5].houseKey, "ii");
    EXPECT_EQ(byHouse[3].houseKey, "xii");
    const auto sarva = sarvashtakavargaRows(analysis, keyContext());
    for (std::size_t s = 0; s < 12; ++s) {
        // The totals by house and the cells of the sarva table both run from Aries, so equal
        // indexes mean equal signs.
        EXPECT_EQ(QString::number(byHouse[s].total), sarva[9].cells[s]);
    }
}

} // namespace
} // namespace kelvora
