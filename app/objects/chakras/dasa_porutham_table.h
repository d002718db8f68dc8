#pragma once

#include <array>
#include <vector>

#include "drawing/layout_node.h"
#include "objects/chakras/koota_table.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The south Indian dasa porutham: twelve kootas of the boy's and the girl's Moons, each with its
// own maximum (40 points in all). Score tables and the total row are the koota table's.

// 0 when the two nakshatras (0 to 26) pierce each other (vedha pairs in either order), else 1.
double vedhaScore(int boyNakshatra, int girlNakshatra);

// The twelve kootas, tara first, nadi last (no dosha or significance keys); ArgumentError when a
// chart has no Moon.
std::array<KootaRowTexts, 12> poruthamRows(const MatchPair& pair);

// Adds the row's maximum and gained points to the totals and returns its five cells.
std::vector<LayoutNode> poruthamRow(
    KootaTotals& totals, int row, const KootaRowTexts& texts, const VedicRenderContext& context);

// The table (header, twelve kootas, total) in a rounded box; totals start from 0 on every build.
// Keys "porutham-table", "porutham-box", "porutham-boy", "porutham-girl".
LayoutNode dasaPoruthamTable(const MatchPair& pair, const VedicRenderContext& context);

} // namespace kelvora
