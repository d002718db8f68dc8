#pragma once

#include <optional>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "kp/ruling_planets.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The KP ruling planets of the natal and the transit moment of a chart, each a small titled table
// of five lords. Not a page object: the ruling planets panel and the KP matching page show it.

struct RulingPlanetsSettings {
    // The chart whose lords are shown; none: the open chart's (`CurrentChartSets`).
    std::shared_ptr<const ChartAnalysis> chart;
    std::optional<bool> variant; // none: both tables; false: natal only; true: transit only
    bool shortNames = false; // "Ju" instead of "Jupiter"
};

enum class RulingPlanetsVariant { natal, transit };

// The lords of a variant; none when its cusps, positions or moment details are missing or empty.
std::optional<RulingPlanets> rulingPlanetsOfVariant(const ChartAnalysis* chart, RulingPlanetsVariant variant);

// One titled table ("Natal Ruling Planets"), or the plain text "—" when its data is incomplete.
// `limitWidth` (the two tables side by side) makes a table with full names 300 wide.
LayoutNode rulingPlanetsTable(const ChartAnalysis* chart, RulingPlanetsVariant variant, bool shortNames,
    bool limitWidth, const VedicRenderContext& context);

// The view: both tables side by side on a desktop or tablet and in print, one above the other on a
// phone; or the one variant asked for.
LayoutNode rulingPlanetsView(
    const RulingPlanetsSettings& settings, const ChartAnalysis* chart, const VedicRenderContext& context);

} // namespace kelvora
