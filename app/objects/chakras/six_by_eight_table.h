#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The six-by-eight (shashtashtaka) test of matchmaking: the ascendant and Sun to Saturn of the boy
// score 0 where they stand in the eighth sign from the same point of the girl, else 10.

struct SixByEightTable {
    QString boyName;
    QString girlName;
    std::shared_ptr<const ChartAnalysis> boyChart;
    std::shared_ptr<const ChartAnalysis> girlChart;
    bool compact = false; // the wide matching page: short labels and taller rows
};

// Row 0 is the natal ascendant (first cusp), rows 1 to 7 the natal Sun to Saturn: 0 when the boy's
// sign is the eighth counted from the girl's (both counted), else 10. ArgumentError outside 0 to 7.
int sixByEightGained(const ChartAnalysis& boyChart, const ChartAnalysis& girlChart, int row);

// One row: the translated label, the two translated sign short keys and the gained text.
std::vector<LayoutNode> sixByEightRow(int row, const QString& labelKey, const QString& boySign, const QString& girlSign,
    const QString& gained, bool compact, const VedicRenderContext& context);

// The table (header and eight points) in a rounded box. Keys "six-by-eight-table",
// "six-by-eight-box", "six-by-eight-boy", "six-by-eight-girl".
LayoutNode sixByEightTable(const SixByEightTable& input, const VedicRenderContext& context);

} // namespace kelvora
