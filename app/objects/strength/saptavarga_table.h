#pragma once

#include <array>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The saptavarga table: the sign numbers (1 Aries … 12 Pisces) of the ascendant and of Sun to
// Saturn in the rasi and the D3, D7, D9, D10, D12 and D16 divisions, under a header of
// "Planet", "1", "1/3", "1/7", "1/9", "1/10", "1/12", "1/16".

// The seven sign-number texts of a longitude, rasi first.
std::array<QString, 7> saptavargaSignTexts(double longitude);

// Body row `row` (0 the ascendant): the translated label in `labelColor`, the seven numbers centred.
std::vector<LayoutNode> saptavargaRow(int row, const QString& labelKey, const std::array<QString, 7>& signs,
    std::optional<quint32> labelColor, const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode saptavargaTable(const VedicObjectSettings& settings, double ascendant, std::span<const ChartPoint> bodies,
    const VedicRenderContext& context);

// The framed "saptavarga" table of the natal chart; StateError without houses.
LayoutNode vedicObjectSaptavarga(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
