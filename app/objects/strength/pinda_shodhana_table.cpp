/*
 * Turns the two pindas of a kind's body and their sum into key and value texts, then lays such
 * pairs out as a framed table of two columns. Computing and drawing are separate steps: the
 * drawing function takes rows ready-made and never looks at the analysis.
 */
#include "objects/strength/pinda_shodhana_table.h"

#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

std::vector<PindaShodhanaRow> pindaShodhanaRows(const ChartAnalysis& analysis, const QString& kindKey)
{
    const Pinda pinda = pindaOf(analysis, vedicKindIndex(kindKey));
    // The third value is added up here rather than read from the analysis: 120 and 45 give "165".
    return {{QStringLiteral("rashiPinda"), QString::number(pinda.rashi)},
        {QStringLiteral("grahaPinda"), QString::number(pinda.graha)},
        {QStringLiteral("shodayaPinda"), QString::number(pinda.rashi + pinda.graha)}};
}

std::vector<LayoutNode> pindaShodhanaRow(
    int row, const PindaShodhanaRow& pair, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const auto cell = [&](const QString& text, int column, int weight) {
        return vedicBodyCell(
            vedicCellText(text, settings, context, weight), row, column, context, VedicRowPattern::adaptive);
    };
    return {cell(vedicKeyText(pair.key, context), 0, context.light() ? 500 : 700), cell(pair.value, 1, 400)};
}

LayoutNode vedicObjectPindaShodhana(const VedicObjectSettings& settings, const QString& kindKey,
    const std::vector<PindaShodhanaRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> cells;
    for (const PindaShodhanaRow& pair : rows) {
        // The count of rows already pushed serves as the index of the next, so the row pattern
        // starts at 0.
        cells.push_back(pindaShodhanaRow(static_cast<int>(cells.size()), pair, settings, context));
    }
    return vedicTableFrame(settings, kindKey, context, vedicTable(std::move(cells), {2.0, 1.0}));
}

} // namespace kelvora
