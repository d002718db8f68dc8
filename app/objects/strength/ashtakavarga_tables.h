#pragma once

#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/graph_items.h"
#include "objects/strength/ashtakavarga_rows.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The ashtakavarga point tables (eight contributors by twelve signs with totals) and the
// sarvashtakavarga graph of the sign totals, each in the vedic frame.

// Contributor row `row` (0 to 7) of 14 cells: the label in the body colour of entry `row` (entry
// 13 when the host has none for it), the twelve bindus centred, the total right-aligned behind a
// vertical rule; odd rows shaded with the accent at 5 %.
std::vector<LayoutNode> ashtakavargaPointsRow(const VedicObjectSettings& settings, int row,
    const AshtakavargaTableRow& record, const VedicRenderContext& context);

// The framed table of the ten rows (header, eight contributors, total) under the kind's title.
LayoutNode ashtakavargaPointsTable(const VedicObjectSettings& settings, const QString& kindKey,
    const std::vector<AshtakavargaTableRow>& rows, const VedicRenderContext& context);

// The twelve signs of the graph, Aries first: sign key, house numeral key, bindus.
std::vector<ScoreGraphItem> ashtakavargaGraphItems(const std::vector<HouseTotalRow>& signs);

// The framed "ashtakVargaGraph"; the empty frame without a graph factory.
LayoutNode ashtakavargaGraphObject(const VedicObjectSettings& settings, const std::vector<ScoreGraphItem>& items,
    const VedicRenderContext& context, const ScoreGraphFactory& graph);

} // namespace kelvora
