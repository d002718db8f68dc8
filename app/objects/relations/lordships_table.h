#pragma once

#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The lordships table: for each house of the chart its numeral and where the ruler of its cusp's
// sign stands ("Mars in v"). Two columns (1, 3), no header, no rules under the rows.

// The ruler of the house's cusp sign, "in" and the numeral of the bhava holding the ruler, judged
// by the bhava starts of `houses` (the house's chart); `bodies` is that chart's body list. Empty
// when a house of the list has no bhava start or the list is not twelve houses.
QString houseLordPlacementText(const HouseCusp& house, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, const VedicRenderContext& context);

// One row: the label and value already translated.
std::vector<LayoutNode> lordshipsRow(int row, const QString& label, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode lordshipsTable(const VedicObjectSettings& settings, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, const VedicRenderContext& context);

// The framed "lordships" table of the natal chart.
LayoutNode vedicObjectLordships(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
