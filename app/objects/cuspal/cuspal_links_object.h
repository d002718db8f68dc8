#pragma once

#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "kp/cuspal_links.h"
#include "objects/kp/kp_table_frame.h"
#include "objects/object_kinds.h"

namespace kelvora {

// The cuspal links object ("CuspalLinksObjectWidget"): one of eight KP tables linking the cusps of
// a source with the nine planets: the cuspal significance and cuspal points tables at three link
// levels, and the advanced cuspal signification by cusp and by planet. No cell reacts to a tap.

// What its tables receive: the frame values, the source and, for the points and significance
// tables, the link level (0 up to the sub lord, 1 adds the sub-sub, 2 the sub-sub-sub lord).
struct CuspalLinksTableSettings {
    VedicObjectSettings frame;
    KPChartSource source = KPChartSource::natal;
    int linkLevel = 0;
};

struct CuspalLinksObjectState {
    CuspLinkObject member = CuspLinkObject::cuspalPoints;
    CuspalLinksTableSettings settings;
};
// Reads the object with `readCuspalLinksViewSettings`: absent "objectType" is `cuspalPoints`,
// absent "sourceType" `natal`; TypeError for a value of the wrong type or out of range.
CuspalLinksObjectState cuspalLinksObjectStateOf(const DesignObject& object, const ObjectBuildContext& build);

// The link level of a points or significance member (0, 1, 2); 0 for the other two.
int cuspalLinkLevel(CuspLinkObject member);
// The title key of a member ("cuspalPoints1" …).
QString cuspalLinksTitleKey(CuspLinkObject member);
// The translated source, a space and the translated title key ("Natal Cuspal Points"), whatever
// the kind of the chart.
QString cuspalLinksTitle(KPChartSource source, CuspLinkObject member, const VedicRenderContext& context);

// The rows' data: the nine planets (bodies 0 to 8) and the twelve cusps of the source.
struct CuspalLinksData {
    std::span<const ChartPoint> planets;
    std::span<const HouseCusp> cusps;
};
// StateError when the analysis lacks a list, or holds fewer than nine positions or twelve cusps.
CuspalLinksData cuspalLinksDataOf(KPChartSource source, const ChartAnalysis& analysis);

// The lord label, " (", its signified houses and ")": "Ju (2,5,11)", "Ju (-)".
QString lordWithHousesText(
    int body, const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context);

// The rows of cell texts of each table, without the header.
std::vector<std::vector<QString>> cuspSignificationRows(
    const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context);
std::vector<std::vector<QString>> planetSignificationRows(
    const CuspalLinksData& data, const CuspalOrder& order, const VedicRenderContext& context);
std::vector<std::vector<QString>> cuspalPointsRows(
    const CuspalLinksData& data, int linkLevel, const VedicRenderContext& context);
std::vector<std::vector<QString>> cuspalSignificanceRows(
    const CuspalLinksData& data, int linkLevel, const VedicRenderContext& context);

// The header keys of the points and significance tables at a link level.
std::vector<QString> cuspalPointsColumns(int linkLevel);
std::vector<QString> cuspalSignificanceColumns(int linkLevel);

// The framed tables.
LayoutNode buildCuspSignificationTable(const CuspalLinksTableSettings& settings, const CuspalLinksData& data,
    const CuspalOrder& order, const VedicRenderContext& context);
LayoutNode buildPlanetSignificationTable(const CuspalLinksTableSettings& settings, const CuspalLinksData& data,
    const CuspalOrder& order, const VedicRenderContext& context);
LayoutNode buildCuspalPointsTable(
    const CuspalLinksTableSettings& settings, const CuspalLinksData& data, const VedicRenderContext& context);
LayoutNode buildCuspalSignificanceTable(
    const CuspalLinksTableSettings& settings, const CuspalLinksData& data, const VedicRenderContext& context);

// The view of the member's table. Without an analysis or with a list missing or short the object
// shows its titled, empty frame.
LayoutNode buildCuspalLinksObjectView(const CuspalLinksObjectState& state, const ChartAnalysis* analysis,
    const CuspalOrder& order, const VedicRenderContext& context);

} // namespace kelvora
