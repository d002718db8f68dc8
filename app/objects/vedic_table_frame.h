#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "objects/design_object_title_box.h"
#include "objects/object_kinds.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The frame every vedic table is shown in: an optional title box, a gap of 2 and a bordered body
// box of the object's size holding one table of a tinted header row and body rows with alternate
// tints. Keys of the nodes: "vedic-title", "vedic-gap", "vedic-body", "vedic-table".

// Two row patterns share the frame. `adaptive` (most tables): label cells padded 5/3/5/3 and value
// cells 3 all round, weights 400/300 when the context is light else 700/500. `compact` (the bhava
// and cuspal tables): padding 5 or 3 left and right only, header cells 1 above and below, weights
// always 700/500.
enum class VedicRowPattern { adaptive, compact };

inline constexpr double kVedicTitleGap = 2.0;

// Height of the title box: 24 + 2 × (border width − 1).
double vedicTitleHeight(const VedicObjectSettings& settings);
// Height of the body box: the object's height less the title box and the gap when shown.
double vedicBodyHeight(const VedicObjectSettings& settings);

// The content sized to fill the inside of the body box (a graph painter).
LayoutNode vedicBodyFill(const VedicObjectSettings& settings, LayoutNode content);

// Weights of label and value cells and of the title for the context.
int vedicLabelWeight(const VedicRenderContext& context, VedicRowPattern pattern = VedicRowPattern::adaptive);
int vedicValueWeight(const VedicRenderContext& context, VedicRowPattern pattern = VedicRowPattern::adaptive);
int vedicTitleWeight(const VedicRenderContext& context);

// The object title box with the translated title key, in the settings' colours and outline.
LayoutNode designObjectTitleBox(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context);

// The title box and the gap below it when the title is shown, else nothing.
std::vector<LayoutNode> vedicTitleItems(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context);

// The frame of a page object drawn in the theme's object colours.
VedicObjectSettings themedObjectFrame(const ObjectThemeColors& colors, double width, double height, bool showTitle,
    double titleBorderRadius = 8.0, double borderWidth = 1.0);

// The title box and a gap of 2 when the title is shown, and the height left below them for the
// body (never negative).
struct TitledObjectBody {
    std::vector<LayoutNode> items;
    double bodyHeight = 0;
};
TitledObjectBody titledObjectBody(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context);

// The column of the titled items over a rounded, clipped body box of the frame's colours holding
// `content`.
LayoutNode titledObjectColumn(
    TitledObjectBody titled, const VedicObjectSettings& settings, LayoutNode content, const QString& bodyKey);

// The frame column around `content` (a table, a chart painter; none: an empty body).
LayoutNode vedicTableFrame(const VedicObjectSettings& settings, const QString& titleKey,
    const VedicRenderContext& context, std::optional<LayoutNode> content);

// The frame of an object whose values all need the day's sunrise, on a day without one (polar day
// or night): the solar-event text in its body (key "solar-event-unavailable").
LayoutNode vedicSolarEventUnavailableFrame(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context);

// Text of a cell in the foreground colour at the base size, left-aligned unless asked otherwise.
LayoutNode vedicCellText(const QString& text, const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, std::optional<quint32> color = std::nullopt, TextAlign align = TextAlign::left);

// A cell of the header row: header tint, rule of the border width and colour below.
LayoutNode vedicHeaderCell(LayoutNode content, int column, const VedicObjectSettings& settings,
    const VedicRenderContext& context, VedicRowPattern pattern);
// A cell of body row `row` (counted from 0, the header not counted): odd rows tinted, a rule of
// width 1 in the divider colour below.
LayoutNode vedicBodyCell(
    LayoutNode content, int row, int column, const VedicRenderContext& context, VedicRowPattern pattern);

// A header row of translated column keys in the default style.
std::vector<LayoutNode> vedicHeaderRow(const std::vector<QString>& columnKeys, const VedicObjectSettings& settings,
    const VedicRenderContext& context, VedicRowPattern pattern);

// The table of a frame: rows of cells (header first), flex column weights, cells of a row as tall
// as its tallest.
LayoutNode vedicTable(std::vector<std::vector<LayoutNode>> rows, const std::vector<double>& weights);

// The colour with its alpha replaced by the opacity (0 to 1).
quint32 colorWithOpacity(quint32 argb, double opacity);
// Tints: the header 10 %, odd body rows 5 % of the theme's base colour.
quint32 vedicHeaderTint(const VedicRenderContext& context);
quint32 vedicOddRowTint(const VedicRenderContext& context);

// How a cell of a table that departs from the two row patterns looks around its content: its
// padding, its fill over the whole row height and the rules along its bottom and right edges.
struct VedicCellLook {
    Insets padding;
    std::optional<quint32> fill;
    std::optional<BorderSide> bottomRule;
    std::optional<BorderSide> rightRule;
};
LayoutNode vedicCell(LayoutNode content, const VedicCellLook& look);

// The tint of body row `row`: odd rows 5 % of the base colour, even rows none.
std::optional<quint32> vedicRowTint(int row, const VedicRenderContext& context);
// The rule of the object's border colour and width (under header rows, between grid cells).
BorderSide vedicBorderRule(const VedicObjectSettings& settings);
// The rule of width 1 in the divider colour under body rows.
BorderSide vedicDividerRule(const VedicRenderContext& context);

// The translated key, or the empty text for an empty key (an index outside a key table).
QString vedicKeyText(const QString& key, const VedicRenderContext& context);

// A body's name key: its short label ("Su") when light, else its full key ("sun"); "" outside 0..13.
QString vedicBodyNameKey(int body, const VedicRenderContext& context);
// The colour of a body's label from the host; none: the text colour.
std::optional<quint32> vedicBodyColor(int body, const VedicRenderContext& context);

} // namespace kelvora
