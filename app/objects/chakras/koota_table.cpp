/*
 * Holds the scoring rules and layout helpers of the matching tables, and builds the eight-koota
 * table from them. A Moon longitude is turned into classes such as varna, yoni or gana, the
 * classes index fixed score tables through one bounds-checked lookup, and the points become
 * two-decimal text. kootaTable puts header, rows and total together in that order, the rows adding
 * to a totals object that the last row prints. The score tables are function-local statics, built
 * on first use and constant afterwards, so no state passes from one table build to the next.
 */
#include "objects/chakras/koota_table.h"

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "common/number_format.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

using ScoreTable = std::vector<std::vector<double>>;

// Rows are the boy's class and columns the girl's, and the order matters: boy 0 with girl 1 gives
// 5, the reverse gives 6. The largest entry, 6, is repeated as the written maximum in kootaRows,
// so the two have to change together.
const ScoreTable& ganaScoreTable()
{
    static const ScoreTable table = {{6, 5, 1}, {6, 6, 0}, {1, 0, 6}};
    return table;
}

// Jupiter and Saturn are each neutral to the other, 3 both ways, as the natural relations give.
const ScoreTable& grahaMaitriScoreTable()
{
    // The rows and columns follow the planet index of the sign lords, 0 to 6; a lord outside that
    // range makes lookup throw. The value 5 has a second role, as bhakootScore tests for it.
    static const ScoreTable table = {
        {5, 5, 5, 4, 5, 0, 0},
        {5, 5, 4, 1, 4, 0.5, 0.5},
        {5, 4, 5, 0.5, 5, 3, 0.5},
        {4, 1, 0.5, 5, 0.5, 5, 4},
        {5, 4, 5, 0.5, 5, 0.5, 3},
        {0, 0.5, 3, 5, 0.5, 5, 5},
        {0, 0.5, 0.5, 4, 3, 5, 5},
    };
    return table;
}

// A same-yoni pair always earns the full 4.
const ScoreTable& yoniScoreTable()
{
    // Fourteen classes each way. poruthamRows repeats that 14 when it searches for the maximum, so
    // a change of size has to be made there too.
    static const ScoreTable table = {
        {4, 2, 2, 3, 2, 2, 2, 1, 0, 1, 3, 3, 2, 1},
        {2, 4, 3, 3, 2, 2, 2, 2, 3, 1, 2, 0, 2, 3},
        {2, 3, 4, 2, 1, 2, 1, 3, 3, 1, 2, 0, 3, 1},
        {3, 3, 2, 4, 2, 1, 1, 1, 1, 2, 2, 2, 0, 2},
        {2, 2, 1, 2, 4, 2, 1, 2, 2, 1, 0, 2, 1, 1},
        {2, 2, 2, 2, 2, 4, 0, 2, 2, 1, 3, 3, 2, 2},
        {2, 2, 2, 1, 1, 1, 4, 4, 2, 2, 2, 2, 2, 1},
        {1, 2, 3, 2, 2, 2, 2, 4, 3, 0, 3, 2, 2, 1},
        {0, 3, 3, 2, 2, 2, 2, 3, 4, 1, 2, 2, 2, 3},
        {1, 2, 1, 1, 1, 1, 2, 0, 1, 4, 1, 1, 2, 2},
        {3, 2, 2, 2, 0, 3, 2, 3, 2, 1, 4, 2, 2, 2},
        {3, 3, 0, 2, 2, 3, 2, 3, 2, 1, 4, 4, 2, 2},
        {2, 3, 3, 0, 1, 2, 2, 2, 2, 2, 2, 3, 4, 2},
        {1, 0, 0, 2, 1, 1, 1, 1, 3, 2, 2, 2, 2, 4},
    };
    return table;
}

// Its largest entry, 2, is found by search in poruthamRows but written as "2" in kootaRows.
const ScoreTable& vashyaScoreTable()
{
    static const ScoreTable table = {
        {2, 0.5, 1, 0.5, 1},
        {0.5, 2, 0, 0, 0},
        {1, 0, 2, 2, 2},
        {0.5, 0, 2, 2, 0},
        {1, 0, 2, 0, 2},
    };
    return table;
}

// The number of rows serves as the limit for both indices, so a table must be square: a shorter
// row would be read past its end. The name only goes into the error text, for example "Invalid
// gana index: 3, 0".
double lookup(const ScoreTable& table, int row, int column, const char* name)
{
    const auto size = static_cast<int>(table.size());
    if (row < 0 || row >= size || column < 0 || column >= size) {
        throw ArgumentError(QStringLiteral("Invalid %1 index: %2, %3").arg(QLatin1String(name)).arg(row).arg(column));
    }
    return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Unlike lookup, an index out of range is no error here and yields a null string.
QString keyAt(const std::vector<const char*>& keys, int index)
{
    return index >= 0 && index < static_cast<int>(keys.size()) ? QLatin1String(keys[static_cast<std::size_t>(index)])
                                                               : QString();
}

// The position in this list is the tara index that taraIndexOfCount returns, so the order is part
// of the scoring and not just of the display.
const std::vector<const char*> kTaraKeys
    = {"janma", "sampath", "vibath", "kshema", "prathiyak", "sathaka", "vadhai", "maitra", "paramaMaitra"};

// Says whether there is a dosha, not whether points were gained: only exactly 0 gives "yes". A
// bhakoot softened to 4 therefore reads "no". The exact comparison works because the scores are
// constants, not results of arithmetic.
QString yesNo(double gained)
{
    return gained == 0.0 ? QStringLiteral("yes") : QStringLiteral("no");
}

// Seven weights for the seven cells that kootaRow returns, in the same order.
const std::vector<double> kKootaColumnWeights = {2, 2, 2, 1, 1, 1, 2};

} // namespace

// Besides reading the longitude this acts as the check on the chart: once it has returned, index 1
// exists, and kootaRows and poruthamRows read chart[1] directly on the strength of that.
double matchMoonLongitude(const std::vector<ChartPoint>& chart, const char* whose)
{
    if (chart.size() < 2) {
        throw ArgumentError(QStringLiteral("The %1's chart has no Moon").arg(QLatin1String(whose)));
    }
    return chart[1].longitude;
}

QString kootaPoints(double value)
{
    return fixed(value, 2);
}

Insets kootaPadding(int column, bool header)
{
    const double side = column == 0 ? 5.0 : 3.0;
    const double vertical = header ? 1.0 : 0.0;
    return {side, vertical, side, vertical};
}

LayoutNode kootaText(const QString& text, const VedicRenderContext& context, int weight)
{
    TextStyle style;
    style.color = context.themeBaseColor;
    style.fontSize = context.baseFontSize;
    style.fontWeight = weight;
    return textNode(text, style, TextAlign::left);
}

std::vector<LayoutNode> kootaHeaderRow(const std::vector<QString>& columnKeys, const QString& boyName,
    const QString& girlName, const QString& keyPrefix, const VedicRenderContext& context, const KootaHeaderLook& look)
{
    std::vector<LayoutNode> header;
    for (int column = 0; column < static_cast<int>(columnKeys.size()); ++column) {
        LayoutNode text = kootaText(context.tr(columnKeys[static_cast<std::size_t>(column)]), context, look.weight);
        // The default of -1 fails the first test, which leaves all columns left-aligned; a value
        // of 3 would right-align columns 3 and beyond.
        if (look.rightAlignedFrom >= 0 && column >= look.rightAlignedFrom) {
            text.textAlign = TextAlign::right;
        }
        const bool person = column == 1 || column == 2;
        // Names are held to nameLines lines, wrapping only when more than one is allowed. The
        // ellipsis marks a cut text, and the tooltip set further down carries the full name.
        if (person) {
            text.softWrap = look.nameLines > 1;
            text.maxLines = look.nameLines;
            text.ellipsis = true;
        }
        const Insets padding = look.narrow ? Insets {1.0, 1.0, 1.0, 1.0} : kootaPadding(column, true);
        LayoutNode cell
            = vedicCell(std::move(text), {padding, vedicHeaderTint(context), vedicDividerRule(context), std::nullopt});
        // Set after the cell is made because the key and the hint belong to the cell, not to the
        // text inside it. The key prefix keeps the cells of different matching tables apart.
        if (person) {
            cell.key = keyPrefix + (column == 1 ? QStringLiteral("-boy") : QStringLiteral("-girl"));
            cell.tooltip = column == 1 ? boyName : girlName;
        }
        header.push_back(std::move(cell));
    }
    return header;
}

// Clipping keeps the tinted cells from painting over the rounded corners.
LayoutNode kootaTableBox(LayoutNode table, const QString& keyPrefix, const VedicRenderContext& context)
{
    table.key = keyPrefix + QStringLiteral("-table");
    LayoutNode box = boxNode(std::move(table));
    box.border = BorderSide {context.outlineColor, 1.0};
    box.radius = 8.0;
    box.padding = Insets::all(1.0);
    box.clip = true;
    box.key = keyPrefix + QStringLiteral("-box");
    LayoutNode column = columnNode({std::move(box)});
    column.crossAxisAlignment = CrossAxisAlignment::start;
    return column;
}

double lookupKootaScoreA(int boyGana, int girlGana)
{
    return lookup(ganaScoreTable(), boyGana, girlGana, "gana");
}

double lookupKootaScoreB(int boyMoonSignLord, int girlMoonSignLord)
{
    return lookup(grahaMaitriScoreTable(), boyMoonSignLord, girlMoonSignLord, "planet");
}

double lookupKootaScoreC(int boyYoni, int girlYoni)
{
    return lookup(yoniScoreTable(), boyYoni, girlYoni, "yoni");
}

double vashyaPoints(int boyVashya, int girlVashya)
{
    return lookup(vashyaScoreTable(), boyVashya, girlVashya, "vashya");
}

// Counts inclusively from the girl's star to the boy's. The same star gives 1; boy 0 and girl 26
// give -26, which wraps to 1, and so a count of 2. posMod is needed because % would leave the
// negative value.
int taraCount(int boyNakshatra, int girlNakshatra)
{
    return posMod(boyNakshatra - girlNakshatra, 27) + 1;
}

int taraIndexOfCount(int count)
{
    // Every ninth count leaves a remainder of 0 and so -1 here, which stands for the last tara, 8.
    // Count 10 gives 0 again, the start of the second round.
    const int index = count % 9 - 1;
    return index < 0 ? 8 : index;
}

QString taraKey(int tara)
{
    return keyAt(kTaraKeys, tara);
}

double taraScore(int count)
{
    // These remainders match the tara indices 2, 4 and 6, that is vibath, prathiyak and vadhai.
    // Count 12, for instance, leaves 3 and earns nothing.
    return count % 9 == 3 || count % 9 == 5 || count % 9 == 7 ? 0.0 : 3.0;
}

double bhakootScore(int boySign, int girlSign, double maitri)
{
    // The distance is taken from the boy's sign forward to the girl's, so the order counts: boy 11
    // and girl 0 give 1, a dosha, while boy 0 and girl 11 give 11 and the full 7.
    const int d = posMod(girlSign - boySign, 12);
    if (d == 1 || d == 4 || d == 5) {
        // Comparing with 5.0 exactly is sound because maitri is an entry copied from the table;
        // the next lower entry, 4, doesn't soften anything.
        return maitri == 5.0 ? 4.0 : 0.0; // friendly sign lords soften the dosha
    }
    return 7.0;
}

std::array<KootaRowTexts, 8> kootaRows(const MatchPair& pair)
{
    // Must precede the reads of index 1 below, as it throws for a chart that is too short.
    const double boy = matchMoonLongitude(pair.boyChart, "boy");
    const double girl = matchMoonLongitude(pair.girlChart, "girl");

    const int boyVarna = moonVarna(boy);
    const int girlVarna = moonVarna(girl);
    const int boyVashya = moonVashya(boy);
    const int girlVashya = moonVashya(girl);
    const int count = taraCount(moonNakshatraIndex(boy), moonNakshatraIndex(girl));
    const int tara = taraIndexOfCount(count);
    const int boyYoni = moonYoni(boy).yoni;
    const int girlYoni = moonYoni(girl).yoni;
    const int boyLord = planetSignLord(pair.boyChart[1]);
    const int girlLord = planetSignLord(pair.girlChart[1]);
    const int boyGana = moonGana(boy);
    const int girlGana = moonGana(girl);
    const int boySign = signIndexOfValue(boy);
    const int girlSign = signIndexOfValue(girl);
    const int boyNadi = moonNadi(boy);
    const int girlNadi = moonNadi(girl);

    // Only a girl's index below the boy's loses the point; equal classes keep it.
    const double varna = girlVarna < boyVarna ? 0.0 : 1.0;
    const double taraPoints = taraScore(count);
    const double maitri = lookupKootaScoreB(boyLord, girlLord);
    const double gana = lookupKootaScoreA(boyGana, girlGana);
    const double bhakoot = bhakootScore(boySign, girlSign, maitri);
    const double nadi = boyNadi == girlNadi ? 0.0 : 8.0;

    // The maxima are plain texts here, 1 to 8, adding up to 36. Only gana, bhakoot and nadi fill
    // the dosha cell; the others pass an empty key.
    return {{
        {"varna", varnaKey(boyVarna), varnaKey(girlVarna), "1", kootaPoints(varna), "", "work"},
        {"vashya", vashyaKey(boyVashya), vashyaKey(girlVashya), "2", kootaPoints(vashyaPoints(boyVashya, girlVashya)),
            "", "dominance"},
        {"tara", taraKey(tara), taraKey(tara), "3", kootaPoints(taraPoints), "", "destiny"},
        {"yoni", yoniKey(boyYoni), yoniKey(girlYoni), "4", kootaPoints(lookupKootaScoreC(boyYoni, girlYoni)), "",
            "mentality"},
        {"grahamaitri", bodyFullNameKey(boyLord), bodyFullNameKey(girlLord), "5", kootaPoints(maitri), "",
            "compatibility"},
        {"gana", ganaKey(boyGana), ganaKey(girlGana), "6", kootaPoints(gana), yesNo(gana), "gunaLevel"},
        {"bhakoot", signNameKey(boySign), signNameKey(girlSign), "7", kootaPoints(bhakoot), yesNo(bhakoot), "love"},
        {"nadi", nadiKey(boyNadi), nadiKey(girlNadi), "8", kootaPoints(nadi), yesNo(nadi), "health"},
    }};
}

std::vector<LayoutNode> kootaRow(
    KootaTotals& totals, int row, const KootaRowTexts& texts, const VedicRenderContext& context)
{
    // Both texts are parsed back into numbers, so a row whose maximum isn't a number would add 0
    // to the total without any error.
    totals.maximum += texts.maximum.toDouble();
    totals.gained += texts.gained.toDouble();
    const std::optional<quint32> tint = vedicRowTint(row, context);
    // Seven values in header order; the loop below counts to seven as well, so a new column has to
    // be added in both places and in kKootaColumnWeights.
    const QString values[] = {vedicKeyText(texts.kootaKey, context), vedicKeyText(texts.boyKey, context),
        vedicKeyText(texts.girlKey, context), texts.maximum, texts.gained, vedicKeyText(texts.doshaKey, context),
        vedicKeyText(texts.significanceKey, context)};
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 7; ++column) {
        const int weight = column == 0 ? 700 : column == 6 ? 500 : 400;
        cells.push_back(vedicCell(kootaText(values[column], context, weight),
            {kootaPadding(column, false), tint, vedicDividerRule(context), std::nullopt}));
    }
    return cells;
}

// Takes the gained points before the maximum, while the cells show them the other way round; both
// are strings, so a swapped call would still compile. Fewer than five cells would drop a sum.
std::vector<LayoutNode> kootaTotalRow(
    const VedicRenderContext& context, int cellCount, const QString& gained, const QString& maximum)
{
    std::vector<LayoutNode> cells;
    for (int column = 0; column < cellCount; ++column) {
        const QString text = column == 0 ? context.tr(QStringLiteral("total"))
            : column == 3                ? maximum
            : column == 4                ? gained
                                         : QString();
        LayoutNode label = kootaText(text, context, 700);
        // The word stays whole in a narrow first column: it reaches into the empty cell beside it.
        label.softWrap = false;
        LayoutNode cell = boxNode(paddingNode(kootaPadding(column, false), std::move(label)));
        cell.border = vedicDividerRule(context);
        cells.push_back(std::move(cell));
    }
    return cells;
}

LayoutNode kootaTable(const MatchPair& pair, const VedicRenderContext& context)
{
    const std::array<KootaRowTexts, 8> texts = kootaRows(pair);
    KootaTotals totals;
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(
        kootaHeaderRow({QStringLiteral("koot"), QStringLiteral("boy"), QStringLiteral("girl"), QStringLiteral("max"),
                           QStringLiteral("gained"), QStringLiteral("dosha"), QStringLiteral("significance")},
            pair.boyName, pair.girlName, QStringLiteral("koota"), context));
    // The totals are complete only after this loop, which is why the total row comes after it.
    // They are local, so building the table again starts from 0.
    for (int row = 0; row < 8; ++row) {
        rows.push_back(kootaRow(totals, row, texts[static_cast<std::size_t>(row)], context));
    }
    rows.push_back(kootaTotalRow(context, 7, kootaPoints(totals.gained), kootaPoints(totals.maximum)));
    return kootaTableBox(vedicTable(std::move(rows), kKootaColumnWeights), QStringLiteral("koota"), context);
}

} // namespace kelvora
