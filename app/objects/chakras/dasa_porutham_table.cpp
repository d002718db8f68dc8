/*
 * Scores a pair of charts on twelve kootas and lays the result out as a five-column table.
 * poruthamRows works out all the texts first; dasaPoruthamTable then turns them into cells row by
 * row while one totals object gathers the points, and adds the total row last because it needs the
 * finished sums. Points travel as formatted text and are read back as numbers for the totals.
 * Classes, score tables, header and box come from helpers shared with the koota table, so a change
 * to those shows in both.
 */
#include "objects/chakras/dasa_porutham_table.h"

#include <algorithm>
#include <utility>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "common/errors.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// The vedha pairs of the 27 nakshatras (Ashwini with Jyeshta, …); Mrigashira, Chitra and Dhanishta
// pierce each other and have no partner of their own here.
constexpr std::pair<int, int> kVedhaPairs[] = {{0, 17}, {1, 16}, {2, 15}, {3, 14}, {4, 22}, {5, 21}, {6, 20}, {7, 19},
    {8, 18}, {9, 26}, {10, 25}, {11, 24}, {12, 23}};

// The largest entry of a square score table of `size` classes.
template <typename Score> double largestScore(Score score, int size)
{
    double largest = 0.0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            largest = std::max(largest, score(row, column));
        }
    }
    return largest;
}

// For counts of 1 to 27 the point goes to 4, 7, 10, 13, 16, 19, 22 and 25. The lower bound is what
// shuts out 1, which also leaves a remainder of 1.
double mahendraScore(int count)
{
    return count % 3 == 1 && count >= 4 && count <= 25 ? 1.0 : 0.0;
}

// Steps up with the distance: a count of 6 earns nothing, 7 to 12 earn half a point, and 13
// onwards the full point.
double streeDirghamScore(int count)
{
    return count <= 6 ? 0.0 : count <= 12 ? 0.5 : 1.0;
}

// One weight for each cell of a row, in column order; a new column needs an entry here as well as
// in the header, poruthamRow and the total row's cell count.
const std::vector<double> kPoruthamColumnWeights = {2, 2, 2, 1, 1};

} // namespace

double vedhaScore(int boyNakshatra, int girlNakshatra)
{
    // Each pair is listed once, so both orders are tested: boy 17 with girl 0 matches {0, 17} and
    // scores 0. A star paired with itself matches no entry and scores 1.
    for (const auto& [a, b] : kVedhaPairs) {
        if ((boyNakshatra == a && girlNakshatra == b) || (boyNakshatra == b && girlNakshatra == a)) {
            return 0.0;
        }
    }
    return 1.0;
}

std::array<KootaRowTexts, 12> poruthamRows(const MatchPair& pair)
{
    // These two calls come first because they throw when a chart has fewer than two points; the
    // direct reads of index 1 further down rely on that.
    const double boy = matchMoonLongitude(pair.boyChart, "boy");
    const double girl = matchMoonLongitude(pair.girlChart, "girl");

    const int boyStar = moonNakshatraIndex(boy);
    const int girlStar = moonNakshatraIndex(girl);
    // The count runs from the girl's star to the boy's, so swapping the arguments changes tara,
    // mahendra and streeDirgham.
    const int count = taraCount(boyStar, girlStar);
    const QString tara = taraKey(taraIndexOfCount(count));
    const int boyGana = moonGana(boy);
    const int girlGana = moonGana(girl);
    const int boyYoni = moonYoni(boy).yoni;
    const int girlYoni = moonYoni(girl).yoni;
    const int boySign = signIndexOfValue(boy);
    const int girlSign = signIndexOfValue(girl);
    const int boyLord = planetSignLord(pair.boyChart[1]);
    const int girlLord = planetSignLord(pair.girlChart[1]);
    const int boyVashya = moonVashya(boy);
    const int girlVashya = moonVashya(girl);
    const int boyVarna = moonVarna(boy);
    const int girlVarna = moonVarna(girl);
    const int boyNadi = moonNadi(boy);
    const int girlNadi = moonNadi(girl);

    // Kept in a variable because it is used twice: as the grahamaitri points and as the value that
    // can soften a bhakoot dosha.
    const double maitri = lookupKootaScoreB(boyLord, girlLord);
    const QString boyStarKey = nakshatraKey(boyStar);
    const QString girlStarKey = nakshatraKey(girlStar);
    const auto max = [](double value) { return kootaPoints(value); };

    // The maxima add up to 3 + 6 + 1 + 1 + 4 + 7 + 5 + 2 + 1 + 1 + 1 + 8 = 40. Those of gana,
    // yoni, grahamaitri and vashya are searched in their score tables and so follow a changed
    // entry; the others are written here and must be kept in step with their scoring rule.
    return {{
        {"tara", tara, tara, max(3), kootaPoints(taraScore(count)), "", ""},
        {"gana", ganaKey(boyGana), ganaKey(girlGana), max(largestScore(lookupKootaScoreA, 3)),
            kootaPoints(lookupKootaScoreA(boyGana, girlGana)), "", ""},
        {"mahendra", boyStarKey, girlStarKey, max(1), kootaPoints(mahendraScore(count)), "", ""},
        {"streeDirgham", boyStarKey, girlStarKey, max(1), kootaPoints(streeDirghamScore(count)), "", ""},
        {"yoni", yoniKey(boyYoni), yoniKey(girlYoni), max(largestScore(lookupKootaScoreC, 14)),
            kootaPoints(lookupKootaScoreC(boyYoni, girlYoni)), "", ""},
        {"bhakoot", signNameKey(boySign), signNameKey(girlSign), max(7),
            kootaPoints(bhakootScore(boySign, girlSign, maitri)), "", ""},
        {"grahamaitri", bodyFullNameKey(boyLord), bodyFullNameKey(girlLord), max(largestScore(lookupKootaScoreB, 7)),
            kootaPoints(maitri), "", ""},
        {"vashya", vashyaKey(boyVashya), vashyaKey(girlVashya), max(largestScore(vashyaPoints, 5)),
            kootaPoints(vashyaPoints(boyVashya, girlVashya)), "", ""},
        {"rajju", boyStarKey, girlStarKey, max(1), kootaPoints(boyStar == girlStar ? 0.0 : 1.0), "", ""},
        {"vedhaKoota", boyStarKey, girlStarKey, max(1), kootaPoints(vedhaScore(boyStar, girlStar)), "", ""},
        {"varna", varnaKey(boyVarna), varnaKey(girlVarna), max(1), kootaPoints(girlVarna < boyVarna ? 0.0 : 1.0), "",
            ""},
        {"nadi", nadiKey(boyNadi), nadiKey(girlNadi), max(8), kootaPoints(boyNadi == girlNadi ? 0.0 : 8.0), "", ""},
    }};
}

std::vector<LayoutNode> poruthamRow(
    KootaTotals& totals, int row, const KootaRowTexts& texts, const VedicRenderContext& context)
{
    // The sums are taken from the displayed texts, so the total agrees with the rows above it.
    // Scores come in steps of 0.5, which two decimals hold without loss. Each row must pass
    // through here once, or the total is off.
    totals.maximum += texts.maximum.toDouble();
    totals.gained += texts.gained.toDouble();
    const std::optional<quint32> tint = vedicRowTint(row, context);
    // The order of these values is the column order of the header, and the loop below reads
    // exactly five.
    const QString values[] = {vedicKeyText(texts.kootaKey, context), vedicKeyText(texts.boyKey, context),
        vedicKeyText(texts.girlKey, context), texts.maximum, texts.gained};
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 5; ++column) {
        cells.push_back(vedicCell(kootaText(values[column], context, column == 0 ? 700 : 500),
            {kootaPadding(column, false), tint, vedicDividerRule(context), std::nullopt}));
    }
    return cells;
}

LayoutNode dasaPoruthamTable(const MatchPair& pair, const VedicRenderContext& context)
{
    const std::array<KootaRowTexts, 12> texts = poruthamRows(pair);
    KootaTotals totals;
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(kootaHeaderRow({QStringLiteral("koot"), QStringLiteral("boy"), QStringLiteral("girl"),
                                      QStringLiteral("max"), QStringLiteral("gained")},
        pair.boyName, pair.girlName, QStringLiteral("porutham"), context));
    // Has to run before the total row is made, since each call adds to the totals.
    for (int row = 0; row < 12; ++row) {
        rows.push_back(poruthamRow(totals, row, texts[static_cast<std::size_t>(row)], context));
    }
    rows.push_back(kootaTotalRow(context, 5, kootaPoints(totals.gained), kootaPoints(totals.maximum)));
    return kootaTableBox(vedicTable(std::move(rows), kPoruthamColumnWeights), QStringLiteral("porutham"), context);
}

} // namespace kelvora
