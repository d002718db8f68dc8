/*
 * Checks three groups of chart objects: the ashtakavarga points tables and graph, the house
 * strength table, and the koota table for matching two charts. The tests build the layout tree the
 * program would draw and read back its texts, fills, weights and heights. The context normally
 * gives translation keys instead of words, so expected texts are mostly keys. Where a figure comes
 * from a calculation, the same calculation is called directly and compared with the cell, which
 * catches a value shown in the wrong row or column.
 */
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "match_pair_fixture.h"
#include "objects/chakras/koota_table.h"
#include "objects/strength/ashtakavarga_tables.h"
#include "objects/strength/house_strength_table.h"
#include "objects/vedic_object_content.h"
#include "objects/vedic_table_frame.h"
#include "settings/app_settings.h"
#include "settings/english_text_table.h"
#include "support/delhi_analysis.h"
#include "vedic/bhava_bala.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::nodeText;
using test::tableCellTexts;

// The fill of a table cell (its box) and the weight of its text.
std::optional<quint32> fillOf(const LayoutNode& cell)
{
    return cell.fill;
}
// Gives 0 for a text whose style sets no weight, which matches none of the weights expected below.
int weightOf(const LayoutNode& cell)
{
    return test::cellParagraph(cell)->text.style->fontWeight.value_or(0);
}

// ---- Ashtakavarga points tables and graph

TEST(AshtakavargaPointsTable, ShadesOddContributorsAndBoldsOnlyTheGrandTotal)
{
    const VedicRenderContext context = keyContext();
    const auto rows = ashtakavargaTableRows(QStringLiteral("binashtakVargaTableSun"), *test::delhiAnalysis(), context);
    const LayoutNode frame = ashtakavargaPointsTable({}, QStringLiteral("binashtakVargaTableSun"), rows, context);
    const LayoutNode& table = test::tableOf(frame);
    // A header, eight contributors and the grand total make 10 rows. A label, twelve values and
    // the row's total make 14 columns, so column 13 is the total.
    ASSERT_EQ(table.children.size(), 10u);
    EXPECT_EQ(table.columnWidths.size(), 14u);
    const quint32 header = colorWithOpacity(context.accentColor, 0.1);
    const quint32 shade = colorWithOpacity(context.accentColor, 0.05);
    for (const LayoutNode& cell : table.children[0].children) {
        EXPECT_EQ(fillOf(cell), header);
    }
    // n counts contributors from 0 and the header is row 0, so contributor n sits in row n + 1.
    // Shading falls on n = 1, 3, 5 and 7.
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const LayoutNode& row = table.children[static_cast<std::size_t>(n + 1)];
        ASSERT_EQ(row.children.size(), 14u);
        for (const LayoutNode& cell : row.children) {
            // A plain row has no fill at all, which is not the same as a fill in the background
            // colour.
            EXPECT_EQ(fillOf(cell), n % 2 == 1 ? std::optional(shade) : std::nullopt);
        }
        // A contributor's own total keeps the normal weight; 700 is kept for the last row's total.
        EXPECT_EQ(weightOf(row.children[13]), 400);
        EXPECT_EQ(test::cellParagraph(row.children[13])->textAlign, TextAlign::right);
    }
    const LayoutNode& total = table.children[9];
    EXPECT_EQ(weightOf(total.children[13]), 700);
    EXPECT_FALSE(fillOf(total.children[5]));
    // The texts are the rows as given.
    const auto texts = tableCellTexts(frame);
    // The header is row 0 in both lists, so one index serves both. Cell 0 of a record lands in
    // column 1, after the label.
    for (std::size_t r = 1; r < 10; ++r) {
        EXPECT_EQ(texts[r][0], rows[r].label);
        EXPECT_EQ(texts[r][1], rows[r].cells[0]);
        EXPECT_EQ(texts[r][13], rows[r].total);
    }
    EXPECT_EQ(texts[0][13], "");
}

TEST(AshtakavargaPointsTable, EachLabelTakesTheColourOfTheBodyItNames)
{
    VedicRenderContext context = keyContext();
    // A colour of its own for each body: 0xFF0000<body>; the ascendant is 13.
    context.bodyColor = [](int body) -> std::optional<quint32> { return 0xFF000000u + static_cast<quint32>(body); };
    const std::map<QString, quint32> expected {{QStringLiteral("sun"), 0}, {QStringLiteral("moon"), 1},
        {QStringLiteral("mars"), 2}, {QStringLiteral("mercury"), 3}, {QStringLiteral("jupiter"), 4},
        {QStringLiteral("venus"), 5}, {QStringLiteral("saturn"), 6}, {QStringLiteral("asc"), 13}};
    // The sarvashtakavarga rows start with the ascendant; the binashtakavarga rows with Saturn.
    for (const char* kind : {"sarashatakVargaTable", "binashtakVargaTableSun"}) {
        SCOPED_TRACE(kind);
        const auto rows = ashtakavargaTableRows(QLatin1String(kind), *test::delhiAnalysis(), context);
        ASSERT_EQ(rows.size(), 10U); // header, eight contributors, total
        for (int n = 0; n < 8; ++n) {
            // The record is taken at n + 1 to skip the header, while ashtakavargaPointsRow
            // receives the contributor's own number n.
            const AshtakavargaTableRow& record = rows[static_cast<std::size_t>(n + 1)];
            // The assertion has to come before expected.at(), which throws for a label that is not
            // in the map.
            ASSERT_TRUE(expected.contains(record.label)) << record.label.toStdString();
            const auto cells = ashtakavargaPointsRow({}, n, record, context);
            EXPECT_EQ(test::cellParagraph(cells[0])->text.style->color, 0xFF000000u + expected.at(record.label))
                << record.label.toStdString();
            EXPECT_EQ(weightOf(cells[0]), 700);
        }
    }
}

TEST(AshtakavargaPointsTable, TitleIsTheKindAndWithoutItTheBoxTakesTheWholeHeight)
{
    VedicRenderContext context = keyContext();
    // Real English words replace the keys here, because the title is expected as readable text. A
    // key without an entry is returned unchanged.
    context.translate = [](const QString& key) { return builtInEnglishTable().value(key, key); };
    const auto rows = ashtakavargaTableRows(QStringLiteral("binashtakVargaTableSun"), *test::delhiAnalysis(), context);
    VedicObjectSettings settings;
    settings.height = 400;
    const LayoutNode titled
        = ashtakavargaPointsTable(settings, QStringLiteral("binashtakVargaTableSun"), rows, context);
    EXPECT_EQ(nodeText(*findNode(titled, QStringLiteral("vedic-title"))), "Binashtak Varga Table Sun");
    // With a title, the title and the gap below it take their room out of the 400, so the body
    // gets less.
    EXPECT_LT(*findNode(titled, QStringLiteral("vedic-body"))->height, 400.0);
    settings.showTitle = false;
    const LayoutNode bare = ashtakavargaPointsTable(settings, QStringLiteral("binashtakVargaTableSun"), rows, context);
    // Title and gap must vanish together; a gap left behind would keep the body from reaching the
    // full 400.
    EXPECT_FALSE(findNode(bare, QStringLiteral("vedic-title")));
    EXPECT_FALSE(findNode(bare, QStringLiteral("vedic-gap")));
    EXPECT_EQ(*findNode(bare, QStringLiteral("vedic-body"))->height, 400.0);
}

TEST(AshtakavargaGraph, DrawsTheTwelveSignSumsWithTheirHouseFromTheAscendant)
{
    const ChartAnalysis& analysis = *test::delhiAnalysis();
    std::vector<ScoreGraphItem> seen;
    VedicContentInputs inputs;
    inputs.analysis = &analysis;
    inputs.context = keyContext();
    // Stands in for the real graph: it records the items it is given and returns a box with a
    // known key, so the test can check both the data and that the returned node ends up in the
    // frame.
    inputs.scoreGraph = [&](const std::vector<ScoreGraphItem>& items, const VedicRenderContext&) {
        seen = items;
        LayoutNode node = boxNode();
        node.key = QStringLiteral("graph-probe");
        return node;
    };
    const LayoutNode frame = vedicObjectContent(VedicObject::ashtakVargaGraph, {}, inputs);
    ASSERT_TRUE(findNode(frame, QStringLiteral("graph-probe")));
    EXPECT_EQ(nodeText(*findNode(frame, QStringLiteral("vedic-title"))), "ashtakVargaGraph");
    // The list is indexed by sign from Aries, and each entry carries the key of the house that
    // sign forms. It must not be read as starting at the first house.
    const auto sums = sarvashtakavargaByHouse(analysis);
    ASSERT_EQ(seen.size(), 12u);
    // The first cusp fixes the ascendant's sign, and that sign's item must be labelled as house i.
    const int ascendantSign = signIndexOfValue(analysis.natalCusps->at(0).kpCusp);
    int grand = 0;
    for (int s = 0; s < 12; ++s) {
        const auto i = static_cast<std::size_t>(s);
        EXPECT_EQ(seen[i].labelKey, signAbbreviation(s));
        EXPECT_EQ(seen[i].score, sums[i].total);
        EXPECT_EQ(seen[i].subLabelKey, sums[i].houseKey);
        grand += seen[i].score;
    }
    EXPECT_EQ(seen[static_cast<std::size_t>(ascendantSign)].subLabelKey, "i");
    EXPECT_EQ(grand, 337); // the sarvashtakavarga of any chart
}

// ---- House strength table

HouseStrengthRecord houseAt(int house, double longitude)
{
    HouseStrengthRecord record;
    record.house = house;
    record.longitude = longitude;
    return record;
}

TEST(HouseStrengthTable, SignAndTruncatedDegreeOfTheHouseLongitude)
{
    std::array<HouseStrengthRecord, 12> houses;
    // Degrees are cut, not rounded: 29.999 stays in Aries at 29, and 359.99 is Pisces at 29. 200
    // is 20 degrees into Libra, as 200 - 180 = 20.
    const double longitudes[] = {359.99, 30.0, 29.999, 0.0, 59.5, 200.0, 0, 0, 0, 0, 0, 0};
    for (int h = 0; h < 12; ++h) {
        houses[static_cast<std::size_t>(h)] = houseAt(h, longitudes[h]);
    }
    const auto rows = tableCellTexts(houseTable({}, houses, JupiterDrikBala::fullWeight, keyContext()));
    // The rows are the house numerals, sign, degree, three strength parts and the total.
    ASSERT_EQ(rows.size(), 7u);
    // The corner cell holds one space, not an empty text.
    EXPECT_EQ(rows[0][0], " ");
    EXPECT_EQ(rows[0][1], "i");
    EXPECT_EQ(rows[0][12], "xii");
    EXPECT_EQ(rows[1].mid(0, 7), (QStringList {"Sign", "pis", "tau", "ari", "ari", "tau", "lib"}));
    EXPECT_EQ(rows[2].mid(0, 7), (QStringList {"Degree", "29", "0", "29", "0", "29", "20"}));
    EXPECT_EQ(rows[6][0], "total");
    EXPECT_EQ(rows[3][1], "0.00");
}

TEST(HouseStrengthTable, DrishtiCountsJupiterAndMercuryInFullUnderFullWeight)
{
    // An aspect counts for a quarter, 15 giving 3.75, except that Jupiter (4) and Mercury (3)
    // count whole under fullWeight. A negative value keeps its sign: -30 gives -7.50.
    const struct {
        JupiterDrikBala weight;
        int planet;
        double value;
        const char* shown;
    } cases[] = {
        {JupiterDrikBala::quarterWeight, 0, 15.0, "3.75"},
        {JupiterDrikBala::quarterWeight, 4, 40.0, "10.00"},
        {JupiterDrikBala::fullWeight, 4, 40.0, "40.00"},
        {JupiterDrikBala::fullWeight, 3, 20.0, "20.00"},
        {JupiterDrikBala::fullWeight, 0, 40.0, "10.00"},
        {JupiterDrikBala::fullWeight, 6, -30.0, "-7.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::array<HouseStrengthRecord, 12> houses;
        for (int h = 0; h < 12; ++h) {
            houses[static_cast<std::size_t>(h)] = houseAt(h, 30.0 * h);
        }
        // The value goes into both the planet's slot and the total, as the total must equal the
        // sum of the slots, here a sum of one.
        houses[2].aspects.values[static_cast<std::size_t>(c.planet)] = c.value;
        houses[2].aspects.total = c.value;
        EXPECT_EQ(fixed(houseDrishtiBala(houses[2], c.weight), 2), c.shown);
        const auto rows = tableCellTexts(houseTable({}, houses, c.weight, keyContext()));
        // Column 0 holds the label, so house index 2 is read in column 3. Column 1 shows that a
        // house without aspects stays at zero.
        EXPECT_EQ(rows[5][3], c.shown);
        EXPECT_EQ(rows[5][1], "0.00");
    }
}

TEST(HouseStrengthTable, DelhiTotalsAreTheBhavaBalaAndTheSumOfTheShownParts)
{
    for (JupiterDrikBala weight : {JupiterDrikBala::fullWeight, JupiterDrikBala::quarterWeight}) {
        AppSettings settings = newSettings();
        settings.jupiterDrikBala = weight;
        // The weight is a calculation setting: the program computes the chart with the settings the
        // table reads, and the stored shadbala follows it.
        ChartAnalysisCaches caches;
        // A fixed place and a fixed clock keep the result independent of where and when the test
        // runs.
        const AnalysisEnvironment environment {
            fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
        const auto computed
            = computeChartAnalysis(std::make_shared<ChartRecord>(test::delhiChart()), settings, environment, caches);
        const ChartAnalysis& analysis = *computed;
        ASSERT_TRUE(analysis.natalShadbala);
        VedicContentInputs inputs;
        inputs.analysis = &analysis;
        inputs.context = keyContext();
        inputs.settings = &settings;
        const auto rows = tableCellTexts(vedicObjectContent(VedicObject::bhavabalaTable, {}, inputs));
        ASSERT_EQ(rows.size(), 7u);
        // Built from the same analysis and settings as the table, so the direct results below use
        // the weight the table uses.
        const ChartStrengthInput chart = chartStrengthInputOf(analysis, settings);
        for (int h = 0; h < 12; ++h) {
            SCOPED_TRACE(h);
            // Rows 3 to 6 are the lord's strength, the directional strength, the aspect strength
            // and the total; house h stands in column h + 1.
            EXPECT_EQ(rows[3][h + 1], fixed(houseLordStrength(chart, h), 2));
            EXPECT_EQ(rows[4][h + 1], fixed(houseDigBala(chart, h), 2));
            EXPECT_EQ(rows[5][h + 1], fixed(houseDrikBala(chart, h), 2));
            EXPECT_EQ(rows[6][h + 1], fixed(houseBhavaBalaTotal(chart, h), 2));
            const double parts = rows[3][h + 1].toDouble() + rows[4][h + 1].toDouble() + rows[5][h + 1].toDouble();
            // Each figure is rounded to two decimals on its own, so the shown total can differ
            // from the sum of the shown parts by a hundredth. The tolerance lets 0.01 pass but not
            // 0.02.
            EXPECT_NEAR(rows[6][h + 1].toDouble(), parts, 0.0151);
        }
    }
}

TEST(BhavaBalaObject, WithoutTitleTheTableKeepsItsPlaceBelowTheTitlesRoom)
{
    std::array<HouseStrengthRecord, 12> houses;
    for (double border : {1.0, 3.0}) {
        VedicObjectSettings settings;
        settings.borderWidth = border;
        settings.showTitle = false;
        const LayoutNode frame = bhavaBalaTableObject(settings, houses, JupiterDrikBala::fullWeight, keyContext());
        EXPECT_FALSE(findNode(frame, QStringLiteral("vedic-title")));
        const LayoutNode* padded = nullptr;
        forEachNode(*findNode(frame, QStringLiteral("vedic-body")), [&](const LayoutNode& n) {
            // Keeps only the first padding node of the walk; later ones lie further on in the
            // body. The pointer refers into frame, which must outlive it.
            if (!padded && n.kind == LayoutKind::padding) {
                padded = &n;
            }
        });
        ASSERT_TRUE(padded);
        // The room is 28 for a border of 1 and grows by 2 for each further unit, so a border of 3
        // gives 32.
        EXPECT_EQ(padded->padding.top, 28.0 + 2.0 * (border - 1.0));
        settings.showTitle = true;
        const LayoutNode titled = bhavaBalaTableObject(settings, houses, JupiterDrikBala::fullWeight, keyContext());
        EXPECT_EQ(nodeText(*findNode(titled, QStringLiteral("vedic-title"))), "bhavabalaTable");
    }
}

// ---- Koota table

using test::moonAt;
using test::moonWith;
using test::nakshatraMiddle;
using test::pairOf;

// The texts of the total row of a koota table.
QStringList totalRowOf(const MatchPair& pair)
{
    // The key picks the koota table out of the tree, and its last row is the total.
    const auto rows = tableCellTexts(kootaTable(pair, keyContext()), QStringLiteral("koota-table"));
    return rows.back();
}

TEST(KootaTable, TaraCountsFromTheBoysNakshatra)
{
    // The count includes both ends, runs from the girl's index up to the boy's and wraps at 27:
    // boy 0 and girl 26 give 2, boy 26 and girl 0 give 27. The tara repeats every nine counts, so
    // 3, 12 and 21 are all vibath. In these cases vibath, prathiyak and vadhai earn nothing.
    const struct {
        int boy;
        int girl;
        int count;
        const char* tara;
        const char* gained;
    } cases[] = {
        {5, 5, 1, "janma", "3.00"},
        {0, 26, 2, "sampath", "3.00"},
        {26, 0, 27, "paramaMaitra", "3.00"},
        {2, 0, 3, "vibath", "0.00"},
        {11, 0, 12, "vibath", "0.00"},
        {20, 0, 21, "vibath", "0.00"},
        {4, 0, 5, "prathiyak", "0.00"},
        {6, 0, 7, "vadhai", "0.00"},
        {9, 0, 10, "janma", "3.00"},
        {8, 0, 9, "paramaMaitra", "3.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(taraCount(c.boy, c.girl), c.count);
        const auto rows = kootaRows(pairOf(nakshatraMiddle(c.boy), nakshatraMiddle(c.girl)));
        EXPECT_EQ(rows[2].boyKey, c.tara);
        EXPECT_EQ(rows[2].girlKey, c.tara);
        EXPECT_EQ(rows[2].gained, c.gained);
        // Column 3 is the maximum, which stays 36.00 whatever the pair gains.
        EXPECT_EQ(totalRowOf(pairOf(nakshatraMiddle(c.boy), nakshatraMiddle(c.girl)))[3], "36.00");
    }
}

TEST(KootaTable, SameNakshatraSharesEveryClassAndNadiGivesTheDosha)
{
    // Both longitudes lie in one nakshatra: at 13°20' each, 100 and 100.5 both fall in the eighth,
    // from 93°20' to 106°40'.
    const auto rows = kootaRows(pairOf(100.0, 100.5));
    EXPECT_EQ(rows[2].boyKey, "janma");
    // Rows 3, 5 and 7 are yoni, gana and nadi.
    for (int k : {3, 5, 7}) {
        EXPECT_EQ(rows[static_cast<std::size_t>(k)].boyKey, rows[static_cast<std::size_t>(k)].girlKey);
    }
    EXPECT_EQ(rows[3].gained, "4.00");
    // Nadi works the other way round from yoni: equal classes earn nothing and raise the dosha.
    EXPECT_EQ(rows[7].gained, "0.00");
    EXPECT_EQ(rows[7].doshaKey, "yes");
}

TEST(KootaTable, BhakootByTheGirlsSignFromTheBoysSoftenedByFriendlyLords)
{
    // The distance is counted from the boy's sign to the girl's. Distances 1, 4 and 5 give 0 and a
    // dosha, unless the two lords score 5 together, which turns the result into 4.00 without a
    // dosha. Distances 6 and 11 earn the full 7.00, so swapping boy and girl changes the result: 0
    // to 1 fails, 1 to 0 passes.
    const struct {
        int boySign;
        int girlSign;
        const char* gained;
        const char* dosha;
    } cases[] = {
        {0, 1, "0.00", "yes"}, // Mars to Venus 3
        {2, 6, "4.00", "no"}, // d 4, Mercury to Venus 5
        {3, 7, "0.00", "yes"}, // d 4, the Moon to Mars 4
        {0, 4, "4.00", "no"}, // Mars to the Sun 5
        {0, 5, "0.00", "yes"}, // Mars to Mercury 0.5
        {1, 0, "7.00", "no"}, // the boy's Moon one sign after the girl's
        {0, 6, "7.00", "no"},
    };
    for (const auto& c : cases) {
        // Packs both signs into one number for the failure message: boy 2 and girl 6 show as 206.
        SCOPED_TRACE(c.boySign * 100 + c.girlSign);
        // Ten degrees into the sign, well away from either boundary.
        const auto rows = kootaRows(pairOf(c.boySign * 30.0 + 10.0, c.girlSign * 30.0 + 10.0));
        EXPECT_EQ(rows[6].gained, c.gained);
        EXPECT_EQ(rows[6].doshaKey, c.dosha);
        EXPECT_EQ(rows[6].boyKey, signNameKey(c.boySign));
    }
}

TEST(KootaTable, ScoreTablesReadBoyByRowAndGirlByColumn)
{
    // The two varnas are tried in both orders, as only an uneven pair reveals swapped rows and
    // columns.
    const double brahmin = moonWith(moonVarna, 0);
    const double kshatriya = moonWith(moonVarna, 1);
    EXPECT_EQ(kootaRows(pairOf(brahmin, kshatriya))[0].gained, "1.00");
    EXPECT_EQ(kootaRows(pairOf(kshatriya, brahmin))[0].gained, "0.00");
    // moonYoni returns more than the yoni number, so the lambda picks out the one member that
    // moonWith compares.
    const auto yoni = [](double l) { return moonYoni(l).yoni; };
    const auto gajaSimha = kootaRows(pairOf(moonWith(yoni, 1), moonWith(yoni, 13)));
    EXPECT_EQ(gajaSimha[3].boyKey, "gaja");
    EXPECT_EQ(gajaSimha[3].girlKey, "simha");
    EXPECT_EQ(gajaSimha[3].gained, "3.00");
    EXPECT_EQ(kootaRows(pairOf(moonWith(yoni, 13), moonWith(yoni, 1)))[3].gained, "0.00");
    // Equal yonis earn the koota's maximum of 4 for each of the 14 classes.
    for (int y = 0; y < 14; ++y) {
        EXPECT_EQ(lookupKootaScoreC(y, y), 4.0) << y;
    }
    // This pair scores the same in both orders, unlike the yoni pair above.
    EXPECT_EQ(lookupKootaScoreB(4, 6), 3.0);
    EXPECT_EQ(lookupKootaScoreB(6, 4), 3.0);
    EXPECT_EQ(lookupKootaScoreA(0, 2), 1.0);
    EXPECT_EQ(lookupKootaScoreA(1, 2), 0.0);
    EXPECT_EQ(vashyaPoints(0, 1), 0.5);
    EXPECT_EQ(vashyaPoints(3, 4), 0.0);
    // The indexes just outside a table, 7, 14 and -1, must throw and not read beyond it.
    EXPECT_THROW(lookupKootaScoreB(7, 0), ArgumentError);
    EXPECT_THROW(lookupKootaScoreC(0, 14), ArgumentError);
    EXPECT_THROW(lookupKootaScoreA(-1, 0), ArgumentError);
    // One side has a single point and the other has its Moon as the second, so the missing Moon is
    // refused.
    EXPECT_THROW(kootaRows({"a", "b", {ChartPoint {}}, {ChartPoint {}, moonAt(1.0)}}), ArgumentError);
}

TEST(KootaTable, TotalsShowTwoDecimalsAndFullAgreementIsThirtySix)
{
    // Every koota at its maximum: the running totals reach 36 on both sides.
    const VedicRenderContext context = keyContext();
    // kootaRow adds each row to these totals as it builds it, so all eight calls must come before
    // the total row is made.
    KootaTotals totals;
    auto rows = kootaRows(pairOf(100.0, 250.0));
    for (int r = 0; r < 8; ++r) {
        KootaRowTexts full = rows[static_cast<std::size_t>(r)];
        // The gained text is replaced by the row's own maximum. The maxima run from 1 to 8, and
        // their sum is 36.
        full.gained = fixed(full.maximum.toDouble(), 2);
        kootaRow(totals, r, full, context);
    }
    EXPECT_EQ(totals.maximum, 36.0);
    EXPECT_EQ(totals.gained, 36.0);
    QStringList total;
    for (const LayoutNode& cell : kootaTotalRow(context, 7, fixed(totals.gained, 2), fixed(totals.maximum, 2))) {
        total << nodeText(cell);
    }
    // The total row has seven cells like the others; the cells for boy, girl, dosha and
    // significance stay empty.
    EXPECT_EQ(total, (QStringList {"total", "", "", "36.00", "36.00", "", ""}));

    const QStringList some = totalRowOf(pairOf(100.0, 100.5));
    // Column 3 is the maximum and column 4 the points gained. This pair shares its nadi and loses
    // those 8 points, so it must stay below 36.
    EXPECT_EQ(some[3], "36.00");
    bool ok = false;
    EXPECT_LT(some[4].toDouble(&ok), 36.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(some[4].section('.', 1).size(), 2);
}

TEST(KootaTable, HeaderRowsAndTotalRowLook)
{
    const MatchPair pair = pairOf(100.0, 250.0);
    const LayoutNode tree = kootaTable(pair, keyContext());
    const auto rows = tableCellTexts(tree, QStringLiteral("koota-table"));
    // A header, eight kootas and the total.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (QStringList {"koot", "boy", "girl", "max", "gained", "dosha", "significance"}));
    const QStringList kootas = {"varna", "vashya", "tara", "yoni", "grahamaitri", "gana", "bhakoot", "nadi"};
    const QStringList maxima = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(rows[static_cast<std::size_t>(r + 1)][0], kootas[r]);
        EXPECT_EQ(rows[static_cast<std::size_t>(r + 1)][3], maxima[r]);
    }
    // The varna row leaves its dosha cell empty, neither yes nor no.
    EXPECT_EQ(rows[1][5], "");
    EXPECT_EQ(rows[1][6], "work");
    const LayoutNode& table = *findNode(tree, QStringLiteral("koota-table"));
    // Every cell of the total row is bold and bordered, the empty ones included.
    for (const LayoutNode& cell : table.children.back().children) {
        EXPECT_EQ(weightOf(cell), 700);
        EXPECT_TRUE(cell.border);
    }
    // The names are the hover hints of the boy and girl headers.
    EXPECT_EQ(findNode(tree, QStringLiteral("koota-boy"))->tooltip, "Ravi");
    EXPECT_EQ(findNode(tree, QStringLiteral("koota-girl"))->tooltip, "Sita");
    // Odd koota rows tinted, even plain.
    EXPECT_FALSE(table.children[1].children[0].fill);
    // The header is child 0, so child 1 is koota row 0 and plain, and child 2 is koota row 1 and
    // tinted.
    EXPECT_TRUE(table.children[2].children[0].fill);
}

} // namespace
} // namespace kelvora
