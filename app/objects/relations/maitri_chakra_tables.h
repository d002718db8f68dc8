#pragma once

#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The three relationship grids of Sun to Ketu: naisargik (natural friends, enemies, neutrals),
// tatkalik (temporal friends and enemies) and panchadha (the five compound relations). Ten
// columns, the row label then one per body; a tinted header row of body names in their colours;
// each cell lists the translated short labels of the bodies in the row's relation to the
// column's body, each followed by a blank. Cells are parted by rules of the object's border.

// The cell text of a relation list: each body's translated short label and a blank.
QString relationLabels(const std::vector<int>& bodies, const VedicRenderContext& context);

// The header row of every grid: an empty cell, then the body names of Sun to Ketu, centred in
// their colours.
std::vector<LayoutNode> relationGridHeaderRow(const VedicObjectSettings& settings, const VedicRenderContext& context);

// One body row of a grid: the translated label key and the nine cell texts as given, centred.
std::vector<LayoutNode> relationGridRow(int row, const QString& labelKey, const std::vector<QString>& cells,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode naisargikMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode tatkalikMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode panchadhaMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The framed grids of the natal chart.
LayoutNode vedicObjectNaisargikMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);
LayoutNode vedicObjectTatkalikMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);
LayoutNode vedicObjectPanchadhaMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
