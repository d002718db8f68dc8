#pragma once

#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The special ascendants: the bhava, hora and ghatika lagnas of the birth day's sunrise, the
// Jaimini hora lagna under its group heading, and the sign of the indu lagna.

// The indu lagna's sign 0..11: the rays of the lords of the ninth sign from the Moon and of the
// ninth house's middle, counted on from the Moon's sign (which counts as the first).
int induLagnaSign(double moonLongitude, double ninthHouseMiddle);
int induLagnaSign(const ChartAnalysis& analysis);

// The translated sign name, a blank and the degrees within the sign rounded as shown; the sign is
// the one the rounded degrees belong to.
QString signNameAndDegrees(double longitude, const VedicRenderContext& context);

// The label key and value text of the six rows; row 3 is the bold group heading.
struct SpecialAscendantTexts {
    QString labelKey;
    QString value;
    bool bold = false;
};
std::vector<SpecialAscendantTexts> specialAscendantTexts(
    const ChartAnalysis& analysis, const VedicRenderContext& context);

std::vector<LayoutNode> specialAscendantRow(int row, bool bold, const QString& labelKey, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode vedicObjectSpecialAscendants(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
