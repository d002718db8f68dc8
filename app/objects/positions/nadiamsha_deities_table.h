#pragma once

#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The nadiamsha deities table: for each of Sun to Ketu the deity of the nadiamsha (a 150th of a
// sign, 0.2°) it stands in. Two columns (1, 1), no header, no rules under the rows.

// The nadi ordinal 0..149 of a longitude: n = floor((L mod 30) / 0.2) counted from the start of
// a movable sign, 149 − n in a fixed sign (counted from its end) and n + 75 (less 150 from 150 on)
// in a dual sign (counted from its middle). Unlike the D150 number of the varga, which runs
// 150 down to 1 in fixed signs, this is the deity table's own count.
int nadiamshaOrdinal(double longitude);

// The deity key of an ordinal 0..149; "unknown" for any other.
QString nadiamshaDeityKey(int ordinal);

// One row: the body key in its colour, the deity key; both translated here.
std::vector<LayoutNode> nadiamshaDeityRow(int row, const QString& bodyKey, const QString& deityKey,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode nadiamshaDeitiesTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);

// The framed "nadiamshaDeities" table of the natal Sun to Ketu.
LayoutNode vedicObjectNadiamshaDeities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
