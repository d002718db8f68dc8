#pragma once

#include <array>
#include <span>
#include <vector>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The cuspal aspects table: each house of the natal chart as a row, the strength with which each
// of Sun … Ketu aspects the house's middle (0 to 60 on the aspect curve, more with the special
// aspects of Mars, Jupiter and Saturn) with two decimals, no aspect an empty cell. Title key
// "cuspalAspects"; ten columns of weight 1, every cell ruled on its right in the border colour but
// the Sun's header cell; the compact row pattern.

// The strengths that Sun … Ketu of `bodies` (the house's chart) cast on the house's middle (its
// cusp when it has none).
std::array<double, 9> cuspalAspectStrengths(const HouseCusp& house, std::span<const ChartPoint> bodies);

// Body row `row`: the numeral key (translated here) and the nine strength texts.
std::vector<LayoutNode> cuspalAspectsRow(int row, const QString& numeralKey, const std::vector<QString>& strengths,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode cuspalAspectsTable(const VedicObjectSettings& settings, const std::vector<HouseCusp>& houses,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The framed table of the natal houses and bodies.
LayoutNode vedicObjectCuspalAspects(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
