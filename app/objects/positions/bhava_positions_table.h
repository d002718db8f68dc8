#pragma once

#include <vector>

#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

struct ChartAnalysis;

// The bhava positions table: each house with the sign and degrees of its start (arambha), middle
// (madhya) and end (antya). Title key "bhavaPositions"; columns "bhava", "arambha", "madhya",
// "antya" with weights 1, 2, 2, 2; the compact row pattern.

// The texts of one longitude cell: sign abbreviation key ("" outside the signs) and degree text.
struct BhavaLongitudeTexts {
    QString signKey;
    QString degree;
};
BhavaLongitudeTexts bhavaLongitudeTexts(std::optional<double> longitude, const VedicRenderContext& context);

// One body row: the numeral key and the three longitude cells, translated here.
std::vector<LayoutNode> bhavaPositionsRow(int row, const QString& numeralKey, const BhavaLongitudeTexts& start,
    const BhavaLongitudeTexts& middle, const BhavaLongitudeTexts& end, const VedicObjectSettings& settings,
    const VedicRenderContext& context);

// The framed table of a house list, one row per record in list order.
LayoutNode bhavaPositionsTable(
    const VedicObjectSettings& settings, const std::vector<HouseCusp>& houses, const VedicRenderContext& context);
// The same for an analysis: the annual houses when the host is the varshaphala object, else the natal.
LayoutNode bhavaPositionsTableOf(const VedicObjectSettings& settings, const ChartAnalysis& analysis, bool annualHouses,
    const VedicRenderContext& context);

} // namespace kelvora
