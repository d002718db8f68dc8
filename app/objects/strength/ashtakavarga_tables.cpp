/*
 * Lays out ready-made ashtakavarga rows as cells of 14 columns (label, twelve bindus, total) and
 * wraps the result in the vedic frame. The table goes by position: the first row becomes the
 * header, the last the total, and what lies between the contributors, so the order of the rows
 * handed in decides how they are drawn. One builder makes the contributor cells for both the
 * single-row function and the table, which differ in the rule they draw below. The graph functions
 * turn sign totals into items and leave the drawing to a factory given by the caller.
 */
#include "objects/strength/ashtakavarga_tables.h"

#include <algorithm>

#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// The label column gets wider sides than the figures; in light contexts all columns share the same
// narrow padding.
Insets pointsPadding(int column, const VedicRenderContext& context)
{
    if (context.light()) {
        return Insets::all(1);
    }
    return column == 0 ? Insets {5, 1, 5, 1} : Insets {3, 1, 3, 1};
}

int boldWeight(const VedicRenderContext& context)
{
    return context.light() ? 400 : 700;
}

TextAlign alignOf(int column)
{
    return column == 0 ? TextAlign::left : column == 13 ? TextAlign::right : TextAlign::center;
}

std::vector<LayoutNode> pointsRowCells(const VedicObjectSettings& settings, int row, const AshtakavargaTableRow& record,
    const VedicRenderContext& context, BorderSide under)
{
    // The colour of the body the row names, not of its place in the table.
    std::optional<quint32> labelColor = vedicBodyColor(record.body, context);
    // A body without a colour falls back to entry 13; if that has none either, the label is passed
    // on without a colour.
    if (!labelColor) {
        labelColor = vedicBodyColor(13, context);
    }
    // `row` counts contributors from 0 and leaves the header out, so rows 1, 3, 5 and 7 are
    // shaded.
    const std::optional<quint32> shade
        = row % 2 == 1 ? std::optional(colorWithOpacity(context.accentColor, 0.05)) : std::nullopt;
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 14; ++column) {
        // Columns 0 and 13 must be caught first: column 1 reads cells[0] and column 12 reads
        // cells[11], so either outer column would index outside the array.
        const QString text = column == 0 ? vedicKeyText(record.label, context)
            : column == 13               ? record.total
                                         : record.cells[static_cast<std::size_t>(column - 1)];
        const int weight = column == 0 ? boldWeight(context) : 400;
        LayoutNode content
            = vedicCellText(text, settings, context, weight, column == 0 ? labelColor : std::nullopt, alignOf(column));
        std::optional<BorderSide> right;
        if (column == 12) {
            right = vedicBorderRule(settings);
        }
        cells.push_back(vedicCell(std::move(content), {pointsPadding(column, context), shade, under, right}));
    }
    return cells;
}

} // namespace

std::vector<LayoutNode> ashtakavargaPointsRow(
    const VedicObjectSettings& settings, int row, const AshtakavargaTableRow& record, const VedicRenderContext& context)
{
    // Used alone, a row gets the divider rule even when it is the last contributor; only the table
    // knows which one is last.
    return pointsRowCells(settings, row, record, context, vedicDividerRule(context));
}

LayoutNode ashtakavargaPointsTable(const VedicObjectSettings& settings, const QString& kindKey,
    const std::vector<AshtakavargaTableRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> cells;
    if (!rows.empty()) {
        const AshtakavargaTableRow& head = rows.front();
        const quint32 tint = colorWithOpacity(context.accentColor, 0.1);
        std::vector<LayoutNode> header;
        for (int column = 0; column < 14; ++column) {
            // The header's own `total` is not read; its last cell stays blank.
            const QString text = column == 0 ? vedicKeyText(head.label, context)
                : column == 13               ? QString()
                                             : head.cells[static_cast<std::size_t>(column - 1)];
            header.push_back(
                vedicCell(vedicCellText(text, settings, context, boldWeight(context), std::nullopt, alignOf(column)),
                    {pointsPadding(column, context), tint, vedicBorderRule(settings), std::nullopt}));
        }
        cells.push_back(std::move(header));
    }
    // Ten rows give eight contributors. The size is cast before the subtraction because it is
    // unsigned: for an empty list, 0 - 2 would wrap to a huge number instead of being raised to 0.
    const int contributors = std::max(0, static_cast<int>(rows.size()) - 2);
    for (int n = 0; n < contributors; ++n) {
        // The border rule under the last contributor sets the total row off from the body.
        const BorderSide under = n == contributors - 1 ? vedicBorderRule(settings) : vedicDividerRule(context);
        // n + 1 steps over the header, while the plain n is passed as the row so that the first
        // contributor is unshaded.
        cells.push_back(pointsRowCells(settings, n, rows[static_cast<std::size_t>(n + 1)], context, under));
    }
    // A single row is a header only; without this check it would be drawn a second time as the
    // total.
    if (rows.size() >= 2) {
        const AshtakavargaTableRow& last = rows.back();
        std::vector<LayoutNode> total;
        for (int column = 0; column < 14; ++column) {
            const QString text = column == 0 ? vedicKeyText(last.label, context)
                : column == 13               ? last.total
                                             : last.cells[static_cast<std::size_t>(column - 1)];
            const int weight = column == 0 || column == 13 ? boldWeight(context) : 400;
            total.push_back(vedicCell(vedicCellText(text, settings, context, weight, std::nullopt, alignOf(column)),
                {pointsPadding(column, context), std::nullopt, std::nullopt, std::nullopt}));
        }
        cells.push_back(std::move(total));
    }
    // One width per column, 1 + 12 + 1 = 14, to match the cells pushed for each row.
    std::vector<double> weights {2.5};
    weights.insert(weights.end(), 12, 1.0);
    weights.push_back(1.2);
    return vedicTableFrame(settings, kindKey, context, vedicTable(std::move(cells), weights));
}

std::vector<ScoreGraphItem> ashtakavargaGraphItems(const std::vector<HouseTotalRow>& signs)
{
    std::vector<ScoreGraphItem> items;
    for (const HouseTotalRow& sign : signs) {
        items.push_back({sign.signKey, sign.houseKey, sign.total});
    }
    return items;
}

LayoutNode ashtakavargaGraphObject(const VedicObjectSettings& settings, const std::vector<ScoreGraphItem>& items,
    const VedicRenderContext& context, const ScoreGraphFactory& graph)
{
    std::optional<LayoutNode> content;
    if (graph) {
        content = vedicBodyFill(settings, graph(items, context));
    }
    return vedicTableFrame(settings, QStringLiteral("ashtakVargaGraph"), context, std::move(content));
}

} // namespace kelvora
