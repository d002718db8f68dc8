#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "kp/nadi_coordinates.h"
#include "objects/nadi/nadi_object.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The bodies of the Nadi analysis dialogs: the coordinates, representatives and marks of one body,
// and the star and sub lords of one cusp. The dialogs show the title themselves (with its help
// button) and put these trees under it; a body button is a node keyed "nadi-show:<b>".

// What a dialog works on: the rows, longitudes and cusps of the moment it was opened.
struct NadiAnalysisData {
    KPChartSource source = KPChartSource::natal;
    std::vector<NadiCoordinates> rows;
    std::vector<double> longitudes;
    std::vector<HouseCusp> cusps;
};
NadiAnalysisData nadiAnalysisDataOf(KPChartSource source, const NadiSourceData& data);

inline constexpr const char* kNadiShowScheme = "nadi-show";
// The body of a "nadi-show:<b>" key; none for any other text.
std::optional<int> nadiShownBodyOf(const QString& key);

// "Nadi Analysis · Moon (Natal)", "Nadi Cusp Analysis · iv (Natal)": the source's own name.
QString nadiAnalysisTitle(KPChartSource source, int body, const VedicRenderContext& context);
QString nadiCuspAnalysisTitle(KPChartSource source, int cusp, const VedicRenderContext& context);

// The text colour of the dialog; bodies take `bodyColor` of the context.
struct NadiDialogStyle {
    VedicRenderContext context;
    quint32 textColor = 0xFF000000;
    quint32 dividerColor = 0x1F000000;
    double fontSize = 14;
};
// Position, house, the three house lines, the representatives, the outgoing and incoming marks and
// the rules. A body outside the rows shows its title alone.
LayoutNode nadiAnalysisContent(const NadiAnalysisData& data, int body, const NadiDialogStyle& style);
// Position, star and sub lords with their houses, and the cusp rule.
LayoutNode nadiCuspAnalysisContent(const NadiAnalysisData& data, int cusp, const NadiDialogStyle& style);

} // namespace kelvora
