/*
 * Checks the tables that compare two partners' charts: the twelve-koota porutham, the six-by-eight
 * sign count and the ten-part KP comparison. Helpers build artificial charts from plain
 * longitudes, so a case can aim at one rule while the other bodies stay at known places. The
 * charts go to the scoring functions for single results and to the table builders, whose layout
 * trees are read back as rows of cell texts. Expected labels are mostly translation keys, and the
 * tests share no state.
 */
#include <memory>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "common/errors.h"
#include "match_pair_fixture.h"
#include "objects/chakras/dasa_porutham_table.h"
#include "objects/chakras/kp_match_table.h"
#include "objects/chakras/six_by_eight_table.h"
#include "objects/vedic_table_frame.h"
#include "support/chart_point_fixture.h"
#include "support/delhi_analysis.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

using test::keyContext;
using test::moonWith;
using test::nakshatraMiddle;
using test::nodeText;
using test::pairOf;
using test::tableCellTexts;

// ---- Dasa porutham

// Row indices of the twelve kootas.
enum Koota { tara, gana, mahendra, streeDirgham, yoni, bhakoot, grahamaitri, vashya, rajju, vedha, varna, nadi };

// The enumerator doubles as the array index, so Koota must keep the order in which the rows are
// built: nadi is 11, the last of twelve. The result refers into the array passed in; with a
// temporary it holds until the end of that full expression.
const KootaRowTexts& rowOf(const std::array<KootaRowTexts, 12>& rows, Koota k)
{
    return rows[static_cast<std::size_t>(k)];
}

// Most of these rules rest on a count c from the girl's nakshatra to the boy's, both ends
// included: (boy - girl + 27) % 27 + 1. Boy 4 with girl 5 gives 27, boy 0 with girl 17 gives 11.
// Tara goes by c % 9, so 4 and 13 are both kshema. Stree dirgham gives nothing at 4, half at 7, 11
// and 12, and the full point at 13, 18 and 27.
TEST(DasaPorutham, StarCountRulesOfTaraMahendraStreeDirghamRajjuAndVedha)
{
    const struct {
        double boy;
        double girl;
        const char* tara;
        const char* taraPoints;
        const char* mahendra;
        const char* stree;
        const char* rajju;
        const char* vedha;
    } cases[] = {
        // Same nakshatra (Pushya): c = 1.
        {100.0, 100.5, "janma", "3.00", "0.00", "0.00", "0.00", "1.00"},
        // The boy's nakshatra just before the girl's: c = 27.
        {nakshatraMiddle(4), nakshatraMiddle(5), "paramaMaitra", "3.00", "0.00", "1.00", "1.00", "1.00"},
        // c = 12.
        {nakshatraMiddle(11), nakshatraMiddle(0), "vibath", "0.00", "0.00", "0.50", "1.00", "1.00"},
        // c = 4: mahendra; c = 7 starts the middle stree dirgham band.
        {nakshatraMiddle(3), nakshatraMiddle(0), "kshema", "3.00", "1.00", "0.00", "1.00", "1.00"},
        {nakshatraMiddle(6), nakshatraMiddle(0), "vadhai", "0.00", "1.00", "0.50", "1.00", "1.00"},
        {nakshatraMiddle(12), nakshatraMiddle(0), "kshema", "3.00", "1.00", "1.00", "1.00", "1.00"},
        // Ashwini and Jyeshta pierce each other, in either order.
        {nakshatraMiddle(17), nakshatraMiddle(0), "paramaMaitra", "3.00", "0.00", "1.00", "1.00", "0.00"},
        {nakshatraMiddle(0), nakshatraMiddle(17), "sampath", "3.00", "0.00", "0.50", "1.00", "0.00"},
    };
    for (const auto& c : cases) {
        // Packs both longitudes into one number for the failure message: 100.0 and 100.5 become
        // 100100.5.
        SCOPED_TRACE(c.boy * 1000 + c.girl);
        const auto rows = poruthamRows(pairOf(c.boy, c.girl));
        // Tara belongs to the pair, so both columns carry the same class, while the mahendra and
        // vedha rows name each partner's own nakshatra.
        EXPECT_EQ(rowOf(rows, tara).boyKey, c.tara);
        EXPECT_EQ(rowOf(rows, tara).girlKey, c.tara);
        EXPECT_EQ(rowOf(rows, tara).gained, c.taraPoints);
        EXPECT_EQ(rowOf(rows, mahendra).gained, c.mahendra);
        EXPECT_EQ(rowOf(rows, streeDirgham).gained, c.stree);
        EXPECT_EQ(rowOf(rows, rajju).gained, c.rajju);
        EXPECT_EQ(rowOf(rows, vedha).gained, c.vedha);
        EXPECT_EQ(rowOf(rows, mahendra).boyKey, nakshatraKey(moonNakshatraIndex(c.boy)));
        EXPECT_EQ(rowOf(rows, vedha).girlKey, nakshatraKey(moonNakshatraIndex(c.girl)));
    }
    // The same nakshatra shares its nadi: no points.
    EXPECT_EQ(rowOf(poruthamRows(pairOf(100.0, 100.5)), nadi).gained, "0.00");
    for (int n = 0; n < 27; ++n) {
        EXPECT_EQ(vedhaScore(n, n), 1.0) << n;
    }
    // Two piercing pairs, then 26 with a partner other than 9, which keeps the point.
    EXPECT_EQ(vedhaScore(12, 23), 0.0);
    EXPECT_EQ(vedhaScore(26, 9), 0.0);
    EXPECT_EQ(vedhaScore(13, 26), 1.0);
}

// Bhakoot counts s from the boy's sign to the girl's, so signs 0 and 4 give 4. The same sign (s =
// 0) and the opposite one (s = 6) earn the full 7. Varna depends on which partner has the higher
// class, nadi on whether the classes differ.
TEST(DasaPorutham, BhakootVarnaAndNadiByTheirRules)
{
    const struct {
        int boySign;
        int girlSign;
        const char* gained;
    } bhakoots[] = {
        {0, 4, "4.00"}, // s = 4, Mars to the Sun 5 softens it
        {2, 3, "0.00"}, // s = 1, Mercury to the Moon 1
        {5, 5, "7.00"},
        {0, 6, "7.00"},
    };
    for (const auto& c : bhakoots) {
        SCOPED_TRACE(c.boySign * 100 + c.girlSign);
        const auto rows = poruthamRows(pairOf(c.boySign * 30.0 + 10.0, c.girlSign * 30.0 + 12.0));
        EXPECT_EQ(rowOf(rows, bhakoot).gained, c.gained);
        EXPECT_EQ(rowOf(rows, bhakoot).boyKey, signNameKey(c.boySign));
        EXPECT_EQ(rowOf(rows, bhakoot).girlKey, signNameKey(c.girlSign));
    }
    // Longitudes are looked up by class instead of being written out. Class 0 ranks above class 1,
    // so the boy of class 1 with the girl of class 0 gets nothing.
    const double brahmin = moonWith(moonVarna, 0);
    const double kshatriya = moonWith(moonVarna, 1);
    EXPECT_EQ(rowOf(poruthamRows(pairOf(kshatriya, brahmin)), varna).gained, "0.00");
    EXPECT_EQ(rowOf(poruthamRows(pairOf(brahmin, kshatriya)), varna).gained, "1.00");
    // A quarter is 3.33 degrees wide and moonWith returns its middle, so one degree further is
    // still the same quarter.
    EXPECT_EQ(rowOf(poruthamRows(pairOf(brahmin, brahmin + 1.0)), varna).gained, "1.00");
    EXPECT_EQ(rowOf(poruthamRows(pairOf(kshatriya, brahmin)), varna).girlKey, "brahmin");

    const double adya = moonWith(moonNadi, 0);
    const double madhya = moonWith(moonNadi, 1);
    EXPECT_EQ(rowOf(poruthamRows(pairOf(adya, madhya)), nadi).gained, "8.00");
    // The boy's list ends before the second entry, where pairOf puts the Moon; such a pair must
    // throw rather than be scored.
    EXPECT_THROW(poruthamRows({"a", "b", {ChartPoint {}}, {ChartPoint {}, test::moonAt(1.0)}}), ArgumentError);
}

// Builds the table twice from one pair: totals carried over from the first build would make the
// second total row larger. The 40.00 is the sum of the twelve maxima.
TEST(DasaPorutham, EachRowShowsItsOwnMaximumAndTheTotalsRestartOnEveryBuild)
{
    const MatchPair pair = pairOf(nakshatraMiddle(3), nakshatraMiddle(20));
    const LayoutNode first = dasaPoruthamTable(pair, keyContext());
    const LayoutNode second = dasaPoruthamTable(pair, keyContext());
    const auto rows = tableCellTexts(first, QStringLiteral("porutham-table"));
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], (QStringList {"koot", "boy", "girl", "max", "gained"}));
    const QStringList kootas = {"tara", "gana", "mahendra", "streeDirgham", "yoni", "bhakoot", "grahamaitri", "vashya",
        "rajju", "vedhaKoota", "varna", "nadi"};
    const QStringList maxima
        = {"3.00", "6.00", "1.00", "1.00", "4.00", "7.00", "5.00", "2.00", "1.00", "1.00", "1.00", "8.00"};
    // Sums the gains as printed, so the total must agree with what a reader can add up on the
    // page.
    double gained = 0.0;
    for (int k = 0; k < 12; ++k) {
        const QStringList& row = rows[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(row[0], kootas[k]);
        EXPECT_EQ(row[3], maxima[k]) << k;
        EXPECT_LE(row[4].toDouble(), row[3].toDouble()) << k;
        gained += row[4].toDouble();
    }
    EXPECT_EQ(rows.back(), (QStringList {"total", "", "", "40.00", QString::number(gained, 'f', 2)}));
    EXPECT_EQ(tableCellTexts(second, QStringLiteral("porutham-table")).back(), rows.back());
    EXPECT_EQ(findNode(first, QStringLiteral("porutham-boy"))->tooltip, "Ravi");
    EXPECT_EQ(findNode(first, QStringLiteral("porutham-girl"))->tooltip, "Sita");
    const LayoutNode& table = *findNode(first, QStringLiteral("porutham-table"));
    EXPECT_EQ(table.columnWidths.size(), 5u);
    // Shading alternates below the header: the first koota is plain, the second filled.
    EXPECT_FALSE(table.children[1].children[0].fill);
    EXPECT_TRUE(table.children[2].children[0].fill);
}

// ---- Six-by-eight

// A chart whose ascendant and Sun to Saturn stand in the given signs (mid-sign), Rahu and Ketu in
// Aries.
std::shared_ptr<const ChartAnalysis> chartInSigns(int ascendantSign, const std::vector<int>& planetSigns)
{
    auto chart = std::make_shared<ChartAnalysis>();
    std::vector<double> bodies;
    for (const int sign : planetSigns) {
        bodies.push_back(sign * 30.0 + 15.0);
    }
    // Pads to thirteen bodies at 15 degrees Aries, so an empty planetSigns is valid and serves
    // cases that look at the ascendant alone.
    bodies.resize(13, 15.0);
    chart->natalPoints = std::make_shared<const std::vector<ChartPoint>>(test::bodiesAt(bodies));
    std::vector<double> cusps;
    for (int house = 0; house < 12; ++house) {
        // With ascendant sign 10 the third cusp is 310 + 60 = 370, which wraps to 10.
        cusps.push_back(std::fmod(ascendantSign * 30.0 + 10.0 + house * 30.0, 360.0));
    }
    chart->natalCusps = std::make_shared<const std::vector<HouseCusp>>(test::cuspsAt(cusps));
    return chart;
}

// Scoring rows run from the ascendant (0) through the Sun (1) to Saturn (7). The count starts at
// the girl's sign and includes both ends: Aries to Scorpio is eight and scores 0, Scorpio to Aries
// is six and scores 10, so the argument order matters.
TEST(SixByEight, OnlyTheBoysEighthSignFromTheGirlsScoresNothing)
{
    // Row 2 is the Moon: boy Scorpio / girl Aries is the eighth, the reverse the sixth.
    const auto scorpioMoon = chartInSigns(3, {0, 7, 0, 0, 0, 0, 0});
    const auto ariesMoon = chartInSigns(3, {0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(sixByEightGained(*scorpioMoon, *ariesMoon, 2), 0);
    EXPECT_EQ(sixByEightGained(*ariesMoon, *scorpioMoon, 2), 10);
    EXPECT_EQ(sixByEightGained(*ariesMoon, *scorpioMoon, 0), 10); // equal ascendants
    EXPECT_EQ(sixByEightGained(*chartInSigns(10, {}), *chartInSigns(3, {}), 0), 0);
    EXPECT_THROW(sixByEightGained(*ariesMoon, *ariesMoon, 8), ArgumentError);

    // The header takes index 0, so the Moon's scoring row 2 appears at rows[3].
    const auto rows = tableCellTexts(sixByEightTable({"Ravi", "Sita", scorpioMoon, ariesMoon, false}, keyContext()),
        QStringLiteral("six-by-eight-table"));
    ASSERT_EQ(rows.size(), 9u); // no row for Rahu, Ketu or the outer bodies
    EXPECT_EQ(rows[0], (QStringList {"plnt", "boy", "girl", "gained"}));
    EXPECT_EQ(rows[1], (QStringList {"asc", "can", "can", "10"}));
    EXPECT_EQ(rows[3], (QStringList {"moon", "sco", "ari", "0"}));
    EXPECT_EQ(rows[8][0], "saturn");
}

// Compact sets the vertical padding, light sets the side padding and the font weights. Either flag
// brings the short label; the full key "sun" needs both off.
TEST(SixByEight, LabelsPaddingAndWeightsFollowTheFormAndTheScreen)
{
    const auto chart = chartInSigns(0, {0, 1, 2, 3, 4, 5, 6});
    const QStringList shortLabels = {"asc", "Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa"};
    const struct {
        bool compact;
        bool light;
        const char* sun;
        double vertical;
        double side;
        int labelWeight;
        int valueWeight;
    } cases[] = {
        {true, false, "Su", 7.0, 5.0, 700, 500},
        {true, true, "Su", 7.0, 1.0, 400, 300},
        {false, true, "Su", 0.0, 1.0, 400, 300},
        {false, false, "sun", 0.0, 5.0, 700, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compact * 10 + c.light);
        const LayoutNode tree = sixByEightTable({"Ravi", "Sita", chart, chart, c.compact}, keyContext(c.light));
        const LayoutNode& table = *findNode(tree, QStringLiteral("six-by-eight-table"));
        EXPECT_EQ(table.columnWidths.size(), 4u);
        const auto rows = tableCellTexts(tree, QStringLiteral("six-by-eight-table"));
        EXPECT_EQ(rows[2][0], c.sun);
        if (c.compact) {
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(rows[static_cast<std::size_t>(k + 1)][0], shortLabels[k]);
            }
        }
        // Child 0 is the header and child 1 the ascendant. In the Sun's row the first cell is the
        // label and the second a value, with different weights.
        const LayoutNode& sunRow = table.children[2];
        EXPECT_EQ(test::paddingOf(sunRow.children[0]).top, c.vertical);
        EXPECT_EQ(test::paddingOf(sunRow.children[0]).bottom, c.vertical);
        EXPECT_EQ(test::paddingOf(sunRow.children[0]).left, c.side);
        EXPECT_EQ(test::cellParagraph(sunRow.children[0])->text.style->fontWeight, c.labelWeight);
        EXPECT_EQ(test::cellParagraph(sunRow.children[1])->text.style->fontWeight, c.valueWeight);
        const LayoutNode& boyHeader = *findNode(tree, QStringLiteral("six-by-eight-boy"));
        EXPECT_EQ(boyHeader.tooltip, "Ravi");
        EXPECT_EQ(test::cellParagraph(boyHeader)->maxLines, 2);
        EXPECT_EQ(test::paddingOf(table.children[0].children[0]).top, 1.0);
    }
}

// ---- KP matching comparison

// A chart of twelve cusps and thirteen bodies at the given longitudes (0 for bodies not given),
// born on a Thursday (1 January 1970).
std::shared_ptr<ChartAnalysis> kpChart(std::vector<double> cusps, std::vector<double> bodies)
{
    auto chart = std::make_shared<ChartAnalysis>();
    // A body left out stands at 0 degrees and still has a sign and star lord there, so {} means
    // known positions, not missing bodies.
    bodies.resize(13, 0.0);
    chart->natalPoints = std::make_shared<const std::vector<ChartPoint>>(test::bodiesAt(bodies));
    chart->natalCusps = std::make_shared<const std::vector<HouseCusp>>(test::cuspsAt(cusps));
    return chart;
}

// Equal houses of 30 degrees from the first cusp.
std::vector<double> equalCusps(double first)
{
    std::vector<double> cusps;
    for (int house = 0; house < 12; ++house) {
        // Index 6 is the seventh cusp: starting from 185 it reaches 365 and wraps to 5.
        cusps.push_back(std::fmod(first + house * 30.0, 360.0));
    }
    return cusps;
}

// The first longitude from `from` on, in steps of a tenth of a degree, that `accept` takes.
template <typename F> double longitudeWhere(double from, F accept)
{
    // The shortest sub, the Sun's, spans 6/120 of 13.33 degrees, about 0.67, so steps of 0.1
    // cannot jump over a single sub lord. If nothing matches, the test is marked failed but goes
    // on with 0.
    for (double l = from; l < from + 360.0; l += 0.1) {
        if (accept(std::fmod(l, 360.0))) {
            return std::fmod(l, 360.0);
        }
    }
    ADD_FAILURE() << "no such longitude";
    return 0.0;
}

// In the chain, position 0 is the star lord and position 1 the sub lord. The result is a body
// index and may be a node (7 or 8).
int subLordAt(double longitude)
{
    return kpLordChain(2, longitude).lords[1];
}
int starLordAt(double longitude)
{
    return kpLordChain(1, longitude).lords[0];
}

// The moment stays at its default, so use this for parts that do not depend on the running dasa,
// which is part 9.
KpMatchCharts chartsOf(std::shared_ptr<const ChartAnalysis> boy, std::shared_ptr<const ChartAnalysis> girl)
{
    return {QStringLiteral("Ravi"), QStringLiteral("Sita"), std::move(boy), std::move(girl), {}};
}

// The arc runs forward from the first longitude to the second: 10 to 100 is 90 and scores 0, but
// 100 to 10 is 270 and scores 25. Crossing 0 Aries, 358 to 2 is an arc of 4 and 5 to 359 one of
// 354, both worth 50.
TEST(KpMatch, ArcBandsAndRelationTables)
{
    const struct {
        double from;
        double to;
        double score;
    } arcs[] = {
        {10, 100, 0},
        {10, 70, 50},
        {10, 55, 12.5},
        {100, 10, 25}, // 270
        {358, 2, 50},
        {5, 359, 50},
        {0, 180, 0},
        {0, 150, 0},
        {0, 135, 12.5},
        {0, 126, 50},
        {0, 128, 50},
        {0, 100, 25},
        {0, 200, 25},
        {0, 96, 0},
        {0, 84, 0},
    };
    for (const auto& a : arcs) {
        EXPECT_EQ(kpArcScore(a.from, a.to), a.score) << a.from << " to " << a.to;
    }
    // The relation tables take bodies 0 to 6, Sun to Saturn. Index 7 throws, so a node must first
    // be replaced by its sign lord.
    EXPECT_EQ(kpPartnerRelationScore(4, 2), 100.0); // Jupiter to Mars
    EXPECT_EQ(kpPartnerRelationScore(3, 1), 0.0); // Mercury to the Moon
    EXPECT_EQ(kpPartnerRelationScore(1, 6), 50.0);
    EXPECT_EQ(kpSeventhRelationScore(5, 2), 50.0); // Venus to Mars
    EXPECT_EQ(kpSeventhRelationScore(1, 5), 25.0);
    EXPECT_THROW(kpPartnerRelationScore(7, 0), ArgumentError);
}

TEST(KpMatch, ANodeSubLordSpeaksForTheLordOfItsSign)
{
    // The boy's first cusp has the sub lord Rahu, and Rahu stands in Sagittarius (Jupiter's).
    const double rahuSub = longitudeWhere(0.0, [](double l) { return subLordAt(l) == body::rahu; });
    std::vector<double> boyBodies(13, 0.0);
    boyBodies[body::rahu] = 250.0;
    const double marsSub = longitudeWhere(0.0, [](double l) { return subLordAt(l) == body::mars; });
    const auto charts = chartsOf(kpChart(equalCusps(rahuSub), boyBodies), kpChart(equalCusps(marsSub), {}));
    // Part 0 compares the sub lords of the two first cusps. The expected score comes from the
    // relation function itself, so this checks that Jupiter replaces Rahu, not the table's value.
    const KpMatchTestResult result = kpMatchTest(charts, 0, keyContext());
    EXPECT_EQ(result.boyText, "Ra(Ju)");
    EXPECT_EQ(result.girlText, "Ma");
    EXPECT_EQ(result.score, kpPartnerRelationScore(body::jupiter, body::mars));
    // Parts run from 0 to 9; a number past them gives empty texts and 0 instead of an exception.
    const KpMatchTestResult none = kpMatchTest(charts, 10, keyContext());
    EXPECT_EQ(none.boyText, "");
    EXPECT_EQ(none.score, 0.0);
}

// Part 2 compares the elements of the lagna signs, which repeat every four signs as fire, earth,
// air and water. Cancer and Scorpio (3 and 7) are both water; fire with air and earth with water
// also score 100. Part 3 adds the arc scores between the two lagna lords from both charts.
TEST(KpMatch, LagnaElementsAndLagnaLordArcs)
{
    const struct {
        int boySign;
        int girlSign;
        double score;
    } elements[] = {{3, 7, 100}, {0, 1, 0}, {9, 4, 0}, {0, 11, 0}, {0, 2, 100}, {1, 3, 100}};
    for (const auto& e : elements) {
        const auto charts = chartsOf(
            kpChart(equalCusps(e.boySign * 30.0 + 5.0), {}), kpChart(equalCusps(e.girlSign * 30.0 + 5.0), {}));
        const KpMatchTestResult result = kpMatchTest(charts, 2, keyContext());
        EXPECT_EQ(result.score, e.score) << e.boySign << "/" << e.girlSign;
        EXPECT_EQ(result.boyText, signAbbreviation(e.boySign));
    }

    // Boy's lagna Aries (Mars), girl's Taurus (Venus). In the girl's chart both lords stand
    // together (arc 0: 50); the boy's chart sets Venus 90, 60 or 45 degrees after Mars.
    std::vector<double> girlBodies(13, 0.0);
    girlBodies[body::mars] = 200.0;
    girlBodies[body::venus] = 200.0;
    // The girl's chart adds 50 each time, so the boy's 0, 50 and 12.5 become 50, 100 and 62.5.
    const struct {
        double apart;
        double score;
        const char* text;
    } arcs[] = {{90, 50, "Ma-10.00 | Ve-100.00"}, {60, 100, "Ma-10.00 | Ve-70.00"}, {45, 62.5, "Ma-10.00 | Ve-55.00"}};
    for (const auto& a : arcs) {
        std::vector<double> boyBodies(13, 0.0);
        boyBodies[body::mars] = 10.0;
        boyBodies[body::venus] = 10.0 + a.apart;
        const auto charts = chartsOf(kpChart(equalCusps(5.0), boyBodies), kpChart(equalCusps(35.0), girlBodies));
        const KpMatchTestResult result = kpMatchTest(charts, 3, keyContext());
        EXPECT_EQ(result.score, a.score) << a.apart;
        EXPECT_EQ(result.boyText, a.text);
        // Each text puts the partner's own lagna lord first.
        EXPECT_EQ(result.girlText, "Ve-200.00 | Ma-200.00");
    }
}

// The score has two halves, one for each partner's seventh cusp. The charts are built so that the
// boy's half is met in full and the girl's not at all.
TEST(KpMatch, SeventhCuspLordsAmongThePartnersRulingPlanetsCountAsFifty)
{
    // The boy's seventh cusp at 185 (Libra, Chitra): its sign lord and star lord are the girl's
    // lagna lords when her first cusp is there too, and her Moon's star lord is its sub lord.
    const double seventh = 185.0;
    // 185 is 11.67 degrees into Chitra, or 105 of 120 Vimshottari parts. Counted from Mars,
    // Venus's sub ends at 104 and the Sun's at 110, so this is the Sun.
    const int sub = subLordAt(seventh);
    // A node would be shown with its sign lord in brackets, and the text expected below would not
    // match.
    ASSERT_LT(sub, 7);
    std::vector<double> boyCusps = equalCusps(5.0);
    std::vector<double> boyBodies(13, 0.0);
    boyBodies[body::moon] = 5.0;
    const auto boy = kpChart(boyCusps, boyBodies);
    // Needed before the girl's chart, because her seventh cusp is chosen to avoid these planets.
    const std::vector<int> boyRuling = kpRulingPlanets(*boy);
    std::vector<double> girlBodies(13, 0.0);
    girlBodies[body::moon] = longitudeWhere(0.0, [&](double l) { return starLordAt(l) == sub; });
    // Her own seventh cusp's lords are none of the boy's ruling planets, so her part is 0.
    const auto foreign
        = [&](int lord) { return lord < 7 && std::find(boyRuling.begin(), boyRuling.end(), lord) == boyRuling.end(); };
    const double girlSeventh = longitudeWhere(0.0,
        [&](double l) { return foreign(signLordOfLongitude(l)) && foreign(starLordAt(l)) && foreign(subLordAt(l)); });
    std::vector<double> girlCusps = equalCusps(seventh);
    // Equal houses from 185 would put this cusp at 5 degrees, on the boy's own lagna and Moon,
    // whose lords are among his ruling planets.
    girlCusps[6] = girlSeventh;
    const auto girl = kpChart(girlCusps, girlBodies);

    const KpMatchTestResult result = kpMatchTest(chartsOf(boy, girl), 6, keyContext());
    EXPECT_EQ(result.score, 50.0);
    EXPECT_TRUE(result.boyText.startsWith(QStringLiteral("Ve,Ma,") + bodyLabel(sub) + QLatin1Char('/')))
        << result.boyText.toStdString();
    EXPECT_TRUE(result.boyText.endsWith(QStringLiteral(",Ju"))) << result.boyText.toStdString(); // a Thursday
}

TEST(KpMatch, TheTotalAveragesTheTenRows)
{
    const auto delhi = test::delhiAnalysis();
    // A fixed moment keeps the dasa row the same whatever day the test runs.
    const KpMatchCharts charts {"Delhi", "Delhi", delhi, delhi, momentOfUtc(2025, 1, 1)};
    const LayoutNode tree = kpMatchComparisonTable(charts, keyContext());
    const auto rows = tableCellTexts(tree, QStringLiteral("kp-match-table"));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], (QStringList {"", "boy", "girl", "max", "gained"}));
    double sum = 0.0;
    for (int n = 0; n < 10; ++n) {
        const QStringList& row = rows[static_cast<std::size_t>(n + 1)];
        EXPECT_EQ(row[0], QString::number(n + 1) + QLatin1Char('.'));
        EXPECT_EQ(row[3], "100%");
        // Stops here if the sign is missing, since chopped(1) would then remove a digit and spoil
        // the sum.
        ASSERT_TRUE(row[4].endsWith(QLatin1Char('%')));
        sum += row[4].chopped(1).toDouble();
    }
    EXPECT_EQ(rows.back()[0], "total");
    EXPECT_EQ(rows.back()[3], "100%");
    EXPECT_EQ(rows.back()[4], QString::number(sum / 10.0, 'f', 2) + QLatin1Char('%'));
    // The running lords of the dasa test are those running at the present.
    const QString dasa = rows[10][1];
    EXPECT_TRUE(dasa.contains(QLatin1Char('/'))) << dasa.toStdString();
    // The argument is the sum of the ten scores, not their mean: 1000 / 10 is 100.
    EXPECT_EQ(kpMatchAverageText(1000.0), "100.00%");
}

} // namespace
} // namespace kelvora
