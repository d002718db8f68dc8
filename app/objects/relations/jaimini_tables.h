#pragma once

#include <optional>
#include <vector>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The Jaimini objects. "jaiminiAspects": which of Sun … Ketu aspect which others by whole-sign
// aspects, in two headed groups (dual signs, then movable and fixed signs), a column of lines
// padded 5 in the body box (key "vedic-list"), no table. "jaiminiSpecialPoints": eight rows of
// label and value (hora lagna, varnada, pranapada, arudha, upapada, Brahma, Maheshvara, Rudra),
// widths 1 : 2, no header, value cells padded 3 all round.

// The body indexes of Sun … Ketu of the point's own layer (the natal layer for a point of no layer
// of the analysis) that the point aspects by sign, in list order; points in its own sign are not.
std::vector<int> jaiminiAspectedPoints(const ChartPoint& point, const ChartAnalysis& analysis);

// "Mo -  Ma, Sa": the point's short label, " - ", " " and the labels of the aspected points joined
// by ", "; the empty text when it aspects none.
QString jaiminiAspectLine(const ChartPoint& point, const ChartAnalysis& analysis, const VedicRenderContext& context);

// The framed list of the natal points.
LayoutNode jaiminiAspectsList(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

// The values of the special points table. Signs 0..11, bodies 0..8.
struct JaiminiSpecialPoints {
    // The three reckoned from the sunrise; none on a day without one (polar day or night).
    std::optional<double> horaLagna; // the Jaimini hora lagna, degrees
    std::optional<int> varnada;
    std::optional<double> pranapada; // degrees
    int arudha = 0; // the pada of the first house, as the "bhavaPadas" chart places it
    int upapada = 0; // the pada of the twelfth house, as the "upapadaLagnaJaimini" chart places it
    int brahma = 0; // never Saturn or a node
    int maheshvara = 0;
    int rudra = 0;
};
// StateError when the analysis lacks the natal points, houses, day details or natal values.
JaiminiSpecialPoints jaiminiSpecialPointsOf(const ChartAnalysis& analysis);

// A row: the translated label key and the value text.
std::vector<LayoutNode> specialPointRow(int row, const QString& labelKey, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

// The eight value texts in row order: full sign keys and full body keys translated, longitudes as
// the sign their degree text belongs to, a blank and that text.
std::vector<QString> jaiminiSpecialPointTexts(const JaiminiSpecialPoints& points, const VedicRenderContext& context);

LayoutNode jaiminiSpecialPointsTable(
    const VedicObjectSettings& settings, const JaiminiSpecialPoints& points, const VedicRenderContext& context);
LayoutNode vedicObjectJaiminiSpecialPoints(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
