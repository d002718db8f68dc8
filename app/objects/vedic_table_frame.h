#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "objects/design_object_title_box.h"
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

inline constexpr double kVedicTitleHeight = 24.0;
inline constexpr double kVedicTitleGap = 2.0;

// Height of the title box: 24 + 2 × (border width − 1).
double vedicTitleHeight(const VedicObjectSettings& settings);
// Height of the body box: the object's height less the title box and the gap when shown.
double vedicBodyHeight(const VedicObjectSettings& settings);

// Weights of label and value cells and of the title for the context.
int vedicLabelWeight(const VedicRenderContext& context, VedicRowPattern pattern = VedicRowPattern::adaptive);
int vedicValueWeight(const VedicRenderContext& context, VedicRowPattern pattern = VedicRowPattern::adaptive);
int vedicTitleWeight(const VedicRenderContext& context);

// The object title box with the translated title key, in the settings' colours and outline.
LayoutNode designObjectTitleBox(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context);

// The frame column around `content` (a table, a chart painter; none: an empty body).
LayoutNode vedicTableFrame(const VedicObjectSettings& settings, const QString& titleKey,
    const VedicRenderContext& context, std::optional<LayoutNode> content);

// Text of a cell in the foreground colour at the base size.
LayoutNode vedicCellText(const QString& text, const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, std::optional<quint32> color = std::nullopt);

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

// Tints: the header 10 %, odd body rows 5 % of the theme's base colour.
quint32 vedicHeaderTint(const VedicRenderContext& context);
quint32 vedicOddRowTint(const VedicRenderContext& context);

} // namespace kelvora
