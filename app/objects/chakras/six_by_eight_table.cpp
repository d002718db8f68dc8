/*
 * Compares eight points of two charts sign by sign and lays the result out as a table. For each
 * row the point's natal longitude is read from both charts, reduced to a sign index, and used
 * twice: as a translated sign label and in the score of 0 or 10. One row number selects the
 * longitude, the label and the score, so all three must keep the same order. Lookups that fail
 * throw ArgumentError, so no partly filled table is returned.
 */
#include "objects/chakras/six_by_eight_table.h"

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/chakras/koota_table.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

double pointLongitude(const ChartAnalysis& chart, int row)
{
    // Checked before anything else because row - 1 is used as a vector index below.
    if (row < 0 || row > 7) {
        throw ArgumentError(QStringLiteral("Invalid six-by-eight row: %1").arg(row));
    }
    if (row == 0) {
        const std::vector<HouseCusp>& cusps = chart.cuspsOf(ChartLayer::natal);
        if (cusps.empty()) {
            throw ArgumentError(QStringLiteral("The chart has no cusps"));
        }
        return cusps.front().kpCusp;
    }
    const std::vector<ChartPoint>& points = chart.pointsOf(ChartLayer::natal);
    // Bodies are taken by position in the list, not by their index field, so the natal list must
    // be in body order. Row 7 reads element 6 and therefore needs at least seven entries.
    if (static_cast<int>(points.size()) < row) {
        throw ArgumentError(QStringLiteral("The chart has no body %1").arg(row - 1));
    }
    return points[static_cast<std::size_t>(row - 1)].longitude;
}

Insets sixByEightPadding(int column, bool compact, const VedicRenderContext& context)
{
    // The light style uses 1 on both sides of every column; otherwise the label column gets 5 and
    // the value columns 3.
    const double side = context.light() ? 1.0 : column == 0 ? 5.0 : 3.0;
    const double vertical = compact ? 7.0 : 0.0;
    return {side, vertical, side, vertical};
}

QString labelKeyOf(int row, bool compact, const VedicRenderContext& context)
{
    if (row == 0) {
        return QStringLiteral("asc");
    }
    // Both forms are keys, not finished text; sixByEightRow translates them. Body numbers are one
    // less than row numbers because row 0 is the ascendant.
    return compact ? bodyLabel(row - 1) : vedicBodyNameKey(row - 1, context);
}

} // namespace

int sixByEightGained(const ChartAnalysis& boyChart, const ChartAnalysis& girlChart, int row)
{
    const int boy = signIndexOfValue(pointLongitude(boyChart, row));
    const int girl = signIndexOfValue(pointLongitude(girlChart, row));
    // The count includes both signs, hence the + 1, and posMod keeps the difference in 0 to 11.
    // Girl in sign 0 and boy in sign 7 give 7 + 1 = 8, so 0; swapped, posMod(-7, 12) + 1 = 6, so
    // 10. The order of the charts therefore matters.
    return posMod(boy - girl, 12) + 1 == 8 ? 0 : 10;
}

std::vector<LayoutNode> sixByEightRow(int row, const QString& labelKey, const QString& boySign, const QString& girlSign,
    const QString& gained, bool compact, const VedicRenderContext& context)
{
    const QString texts[]
        = {vedicKeyText(labelKey, context), vedicKeyText(boySign, context), vedicKeyText(girlSign, context), gained};
    const std::optional<quint32> tint = vedicRowTint(row, context);
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 4; ++column) {
        const int weight = column == 0 ? vedicLabelWeight(context) : vedicValueWeight(context);
        cells.push_back(vedicCell(kootaText(texts[column], context, weight),
            {sixByEightPadding(column, compact, context), tint, vedicDividerRule(context), std::nullopt}));
    }
    return cells;
}

LayoutNode sixByEightTable(const SixByEightTable& input, const VedicRenderContext& context)
{
    // Both pointers are dereferenced in every row below, so a missing chart is refused here.
    if (!input.boyChart || !input.girlChart) {
        throw ArgumentError(QStringLiteral("The six-by-eight table needs both charts"));
    }
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(kootaHeaderRow(
        {QStringLiteral("plnt"), QStringLiteral("boy"), QStringLiteral("girl"), QStringLiteral("gained")},
        input.boyName, input.girlName, QStringLiteral("six-by-eight"), context,
        {vedicLabelWeight(context), 2, context.light(), -1}));
    for (int row = 0; row < 8; ++row) {
        const QString boySign = signAbbreviation(signIndexOfValue(pointLongitude(*input.boyChart, row)));
        const QString girlSign = signAbbreviation(signIndexOfValue(pointLongitude(*input.girlChart, row)));
        rows.push_back(sixByEightRow(row, labelKeyOf(row, input.compact, context), boySign, girlSign,
            QString::number(sixByEightGained(*input.boyChart, *input.girlChart, row)), input.compact, context));
    }
    // One weight per column, in the order label, boy, girl, gained; the count must match the four
    // cells of a row.
    const std::vector<double> weights
        = input.compact ? std::vector<double> {1, 1.5, 1.5, 1.5} : std::vector<double> {1, 2, 2, 1};
    return kootaTableBox(vedicTable(std::move(rows), weights), QStringLiteral("six-by-eight"), context);
}

} // namespace kelvora
