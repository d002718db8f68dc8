#pragma once

#include <array>
#include <span>
#include <vector>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The planetary aspects table: Sun to Ketu as aspected rows and as aspecting columns, each cell
// the aspect strength (0 to 60 on the base curve, more with the special aspects of Mars, Jupiter
// and Saturn) with two decimals; no aspect: an empty cell.

// The strengths that Sun … Ketu of `bodies` cast on a longitude: the aspect value across how far
// the longitude lies ahead of each body, 0 up to 360. The nodes take the base curve only; nothing
// is cast across 0, so a body casts nothing on itself.
std::array<double, 9> aspectStrengthsAt(double longitude, std::span<const ChartPoint> bodies);
// The same on a point, from the bodies of its chart.
std::array<double, 9> aspectStrengthsOn(const ChartPoint& point, std::span<const ChartPoint> bodies);

// Cell texts of strengths: `fixed(v, 2)` above 0, else empty.
std::vector<QString> aspectStrengthTexts(const std::array<double, 9>& strengths);
// The nine cell texts of a row.
std::vector<QString> planetaryAspectsRowOf(const ChartPoint& point, std::span<const ChartPoint> bodies);

// Body row `row`: the aspected body's name in its colour, then the nine texts centred.
std::vector<LayoutNode> planetaryAspectsRow(int row, int body, const std::vector<QString>& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode planetaryAspectsTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The framed "planetaryAspects" table of the natal chart.
LayoutNode vedicObjectPlanetaryAspects(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
