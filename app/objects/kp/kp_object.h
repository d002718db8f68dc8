#pragma once

#include <array>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "kp/kp_significators.h"
#include "objects/kp/kp_table_frame.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_content.h"

namespace kelvora {

// The KP object ("KPObjectWidget"): one of eleven tables and charts of a source of the open
// chart. Natal reads the natal bodies and houses, progression the progressed ones, rotated the
// natal bodies on the rotated houses, transit the transit ones, movement the transit bodies on the
// natal houses.

// The moments of a movement print page, filled by the print for the page it prepares: by slot
// number, the positions at that moment and its title ("dd/MM/yyyy HH:mm:ss").
struct MovementSlots {
    std::vector<std::vector<ChartPoint>> positions;
    std::vector<QString> titles;
};

// What the object reads of its stored properties.
struct KPObjectState {
    KPObject member = KPObject::natalChart;
    KPChartSource source = KPChartSource::natal;
    bool movementPrint = false;
    qint64 slot = 0; // the object's "zIndex": its slot on a movement print page
    KPTableSettings settings;
};
// Reads the object with `readKpViewSettings`: absent "objectType" is `natalChart`, absent
// "sourceType" `natal`; TypeError for a value of the wrong type or out of range.
KPObjectState kpObjectStateOf(const DesignObject& object, const ObjectBuildContext& build);

// What a build reads beside the object.
struct KpObjectInputs {
    const ChartAnalysis* analysis = nullptr; // none: no calculated chart yet
    const ChartRecord* record = nullptr; // the open chart; none: a natal chart
    ChartStyle chartStyle = ChartStyle::southIndian;
    VedicRenderContext context;
    ChartDiagramFactory chartDiagram; // the chart painters; none: the chart's body stays empty
    const MovementSlots* slots = nullptr; // on a movement print page only
};

// The positions and the cusps a source reads. StateError when the analysis lacks the list.
std::span<const ChartPoint> kpSourcePositions(KPChartSource source, const ChartAnalysis& analysis);
std::span<const HouseCusp> kpSourceCusps(KPChartSource source, const ChartAnalysis& analysis);

// The nine graha longitudes (Sun … Ketu) of a source's positions. StateError when it has fewer.
std::array<double, 9> kpAspectLongitudes(KPChartSource source, const ChartAnalysis& analysis);

// The four significator levels of house h (0..11) of a kind: natal, progression, transit, or
// movement (the transit bodies in the natal houses); the cusp popup reads them.
HouseSignificators houseSignificators(KPChartSource kind, const ChartAnalysis& analysis, int h);

// The translation key of a member's title ("kpChart", "CuspalPositions" …).
QString kpObjectTitleKey(KPObject member);

// The view of the object's member. A member whose table is not built yet, a missing chart, a list
// the analysis lacks or a movement slot that does not exist shows the titled, empty frame.
LayoutNode buildKpObjectView(const KPObjectState& state, const KpObjectInputs& inputs);

// The chart of `natalChart` ("lagna"), `bhavaChalit` ("chalit") and `navamsha`: every body, and in
// the South style the twelve cusps among them by longitude; degrees for the first two. On a
// movement print page the slot's bodies over the natal houses, whatever the member.
LayoutNode buildKpChartView(const KPObjectState& state, const KpObjectInputs& inputs);

// The twelve signs of a slot's positions with the natal cusps "i" … "xii" placed among them.
// StateError when the slot or the natal cusps are missing.
std::vector<ChartCell> movementSlotChartPlacements(
    qint64 slot, const MovementSlots& slots, const ChartAnalysis& analysis);

} // namespace kelvora
