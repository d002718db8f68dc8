#pragma once

#include <optional>
#include <vector>

#include <QSizeF>
#include <QString>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "design/design_enums.h"
#include "drawing/layout_node.h"
#include "drawing/text_fit.h"
#include "kp/nadi_coordinates.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_content.h"

namespace kelvora {

// The Nadi object ("NadiWidget"): the Nadi coordinates, aspects, planetary and cuspal positions
// tables, or the lagna and chalit charts, of a source of the open chart. The tables fill their box
// exactly: equal rows and one font size, the largest at which every cell fits on one line.

struct NadiObjectState {
    NadiObject member = NadiObject::nadiCoordinates;
    KPChartSource source = KPChartSource::natal;
    VedicObjectSettings frame;
};
// "objectType" and "sourceType" are read leniently (any number, truncated and clamped to 0–5 and
// 0–4); the frame values as the vedic objects read them.
NadiObjectState nadiObjectStateOf(const DesignObject& object, const ObjectBuildContext& build);

// The bodies Sun to Pluto of a source in body order (Fortuna and the ascendant dropped) and its
// cusps; both empty without an analysis or when it lacks the list.
struct NadiSourceData {
    std::vector<ChartPoint> positions;
    std::vector<HouseCusp> cusps;
};
NadiSourceData nadiSourceData(KPChartSource source, const ChartAnalysis* analysis);

// The rows of `computeNadiCoordinates` when there are more than 8 positions and 12 cusps, else none.
std::vector<NadiCoordinates> nadiCoordinatesOf(const NadiSourceData& data);
std::vector<double> nadiLongitudes(const NadiSourceData& data);

// The sign key and degree text of a longitude in the tables and dialogs: degrees within the sign
// to the whole second, under the sign that rounded reading belongs to (29°59'59.8" of Aries reads
// "tau" 00°00'00").
struct NadiPositionTexts {
    QString signKey;
    QString degree;
};
NadiPositionTexts nadiPositionTexts(double longitude);

// "Nadi Coordinates (Natal)"; a natal source of a horary or jamakol chart is named after its kind.
QString nadiObjectTitle(
    NadiObject member, KPChartSource source, const ChartRecord* record, const VedicRenderContext& context);

// What a tap on a shown Nadi table asks: the analysis of a body or of a cusp of the source.
// Keys "nadi:<source>:body:<b>" and "nadi:<source>:cusp:<k>".
inline constexpr const char* kNadiActionScheme = "nadi";
struct NadiAction {
    KPChartSource source = KPChartSource::natal;
    bool cusp = false;
    int index = 0; // body 0..11, or cusp 0..11
    friend bool operator==(const NadiAction&, const NadiAction&) = default;
};
QString nadiActionKey(const NadiAction& action);
std::optional<NadiAction> nadiActionOf(const QString& key);

// One cell: its text, its body (which decides its colour and its tap) and, on screen, its action.
struct NadiCell {
    QString text;
    std::optional<int> body;
    std::optional<NadiAction> action;
};
struct NadiTableModel {
    NadiObject member = NadiObject::nadiCoordinates;
    std::vector<std::vector<NadiCell>> rows; // header first
    std::vector<double> weights;
    QString legend; // the aspects table's translated legend; empty for the others
};
// The cells of a table member; actions only when `display`.
NadiTableModel nadiTableModel(NadiObject member, KPChartSource source, const std::vector<NadiCoordinates>& rows,
    const NadiSourceData& data, bool display, const VedicRenderContext& context);

// The table's layout in a box of `inner` size: the legend's height (aspects: min(0.08 H, 24)),
// the common row height, the font size found by 15 halvings between 0.1 and max(row height, 1),
// and the legend's size (12, or less to fit its line).
struct NadiTableLayout {
    double legendHeight = 0;
    double rowHeight = 0;
    double fontSize = 0.1;
    double legendFontSize = 12;
};
// Whether every cell laid out at `size` in weight 700 on one line is at most its column's share of
// the width less 8 wide and the row height less 3 high.
bool nadiTextFits(const NadiTableModel& model, double size, QSizeF inner, double rowHeight, TextMeasurer& measurer,
    const TextStyle& base);
NadiTableLayout layoutNadiTable(
    const NadiTableModel& model, QSizeF inner, TextMeasurer& measurer, const TextStyle& base = {});

// The colours of a table: the object's text and border colours and the theme's base colour
// (row tints).
struct NadiTableColors {
    quint32 foreground = 0xFF000000;
    quint32 border = 0xFF000000;
    quint32 themeForeground = 0xFF000000;
};
// The table laid out for `inner`: rows of the common height with their tints and rules, cells in
// their colours and weights, the legend line under the aspects table.
LayoutNode nadiTableNode(const NadiTableModel& model, const NadiTableLayout& layout, QSizeF inner,
    const NadiTableColors& colors, const VedicRenderContext& context, const TextStyle& base = {});

// What a build reads beside the object.
struct NadiObjectInputs {
    const ChartAnalysis* analysis = nullptr;
    const ChartRecord* record = nullptr; // none: a natal chart
    ChartStyle chartStyle = ChartStyle::southIndian;
    VedicRenderContext context;
    ChartDiagramFactory chartDiagram; // none: a chart member's body stays empty
    TextMeasurer* measurer = nullptr; // none: the tables show no text
    TextStyle baseStyle; // family and features of the cells
};
// The inside of the frame's box for the object's size.
QSizeF nadiInnerSize(const VedicObjectSettings& frame);
LayoutNode buildNadiObjectView(const NadiObjectState& state, const NadiObjectInputs& inputs);

} // namespace kelvora
