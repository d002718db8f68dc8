/*
 * Builds the titled frame, the cells and the tables of the vedic objects as layout nodes. A table
 * grows from the inside out: text goes into a header or body cell, cells into rows, rows into the
 * table, and the table into the frame. Two frame routes exist: vedicTableFrame does it in one
 * call, while titledObjectBody first reports the height left for the content and
 * titledObjectColumn then closes the frame around it. No state is kept here; colours, sizes and
 * text come from the settings and context passed in.
 */
#include "objects/vedic_table_frame.h"

#include <algorithm>
#include <cmath>

#include "analysis/current_chart_analysis.h"
#include "astro/astro_names.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// The first column gets 5 at its sides, later ones 3. Only the compact pattern tells header from
// body: 1 above and below a header, 0 for a body cell, against 3 for both otherwise.
Insets cellPadding(int column, VedicRowPattern pattern, bool header)
{
    const double side = column == 0 ? 5.0 : 3.0;
    if (pattern == VedicRowPattern::compact) {
        const double vertical = header ? 1.0 : 0.0;
        return {side, vertical, side, vertical};
    }
    return {side, 3.0, side, 3.0};
}

LayoutNode cellWithRule(
    LayoutNode content, Insets padding, std::optional<quint32> fill, quint32 ruleColor, double ruleWidth)
{
    return vedicCell(std::move(content), {padding, fill, BorderSide {ruleColor, ruleWidth}, std::nullopt});
}

} // namespace

// The opacity replaces the colour's own alpha rather than scaling it: 0.05 gives 12.75, rounded to
// 13, so 0xFF000000 becomes 0x0D000000. It must lie in 0 to 1, since nothing clamps it and larger
// values lose their high bits in the shift.
quint32 colorWithOpacity(quint32 argb, double opacity)
{
    const auto alpha = static_cast<quint32>(std::lround(255.0 * opacity));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

double vedicTitleHeight(const VedicObjectSettings& settings)
{
    return designObjectTitleHeight(settings.borderWidth);
}

// Can go negative for an object lower than its title, so the callers here clamp it. With a title
// it is 2.0 less than the height titledObjectBody works out.
double vedicBodyHeight(const VedicObjectSettings& settings)
{
    if (!settings.showTitle) {
        return settings.height;
    }
    return settings.height - (vedicTitleHeight(settings) + 2.0 + kVedicTitleGap);
}

// Sizes content to the space inside the padding of vedicTableFrame's body, which takes one border
// width on each side: width 300 with a border of 1.5 leaves 297.
LayoutNode vedicBodyFill(const VedicObjectSettings& settings, LayoutNode content)
{
    const double inset = 2.0 * settings.borderWidth;
    return sizedNode(
        std::max(0.0, settings.width - inset), std::max(0.0, vedicBodyHeight(settings) - inset), std::move(content));
}

// Only the adaptive pattern gets lighter on a small display; the others keep 700 on every screen.
int vedicLabelWeight(const VedicRenderContext& context, VedicRowPattern pattern)
{
    return pattern == VedicRowPattern::adaptive && context.light() ? 400 : 700;
}

int vedicValueWeight(const VedicRenderContext& context, VedicRowPattern pattern)
{
    return pattern == VedicRowPattern::adaptive && context.light() ? 300 : 500;
}

int vedicTitleWeight(const VedicRenderContext& context)
{
    return designObjectTitleWeight(context.mode, !context.largeScreen);
}

quint32 vedicHeaderTint(const VedicRenderContext& context)
{
    return colorWithOpacity(context.themeBaseColor, 0.1);
}

quint32 vedicOddRowTint(const VedicRenderContext& context)
{
    return colorWithOpacity(context.themeBaseColor, 0.05);
}

LayoutNode designObjectTitleBox(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context)
{
    DesignObjectTitleBox box;
    box.label = context.tr(titleKey);
    box.textColor = settings.titleForegroundColor;
    box.borderColor = settings.titleBorderColor;
    box.fillColor = settings.titleBackgroundColor;
    box.cornerRadius = settings.titleBorderRadius;
    box.borderWidth = settings.borderWidth;
    box.width = settings.width;
    box.fontWeight = vedicTitleWeight(context);
    // Calls the overload that takes the filled box, so this is no recursion.
    LayoutNode title = designObjectTitleBox(box);
    title.key = QStringLiteral("vedic-title");
    return title;
}

// Empty when the title is hidden, so a caller can append its body in either case.
std::vector<LayoutNode> vedicTitleItems(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context)
{
    std::vector<LayoutNode> items;
    if (settings.showTitle) {
        items.push_back(designObjectTitleBox(settings, titleKey, context));
        LayoutNode gap = sizedNode(settings.width, kVedicTitleGap);
        gap.key = QStringLiteral("vedic-gap");
        items.push_back(std::move(gap));
    }
    return items;
}

// One theme border colour serves both the title and the body. The radius comes before the border
// width, and as both are doubles a swapped call would still compile.
VedicObjectSettings themedObjectFrame(const ObjectThemeColors& colors, double width, double height, bool showTitle,
    double titleBorderRadius, double borderWidth)
{
    VedicObjectSettings frame;
    frame.foregroundColor = colors.foreground;
    frame.titleForegroundColor = colors.titleForeground;
    frame.borderColor = colors.border;
    frame.titleBorderColor = colors.border;
    frame.titleBorderRadius = titleBorderRadius;
    frame.backgroundColor = colors.background;
    frame.titleBackgroundColor = colors.titleBackground;
    frame.borderWidth = borderWidth;
    frame.width = width;
    frame.height = height;
    frame.showTitle = showTitle;
    return frame;
}

TitledObjectBody titledObjectBody(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context)
{
    TitledObjectBody body;
    // Starts from the full height and gives up the title and gap only when they are shown.
    body.bodyHeight = settings.height;
    if (settings.showTitle) {
        body.items.push_back(designObjectTitleBox(settings, titleKey, context));
        body.items.push_back(sizedNode(settings.width, kVedicTitleGap));
        body.bodyHeight -= vedicTitleHeight(settings) + kVedicTitleGap;
    }
    body.bodyHeight = std::max(0.0, body.bodyHeight);
    return body;
}

// Expects the result of titledObjectBody for the same settings, as the body height was worked out
// from them. The corner radius stays 8.0 here, whereas vedicTableFrame follows titleBorderRadius.
LayoutNode titledObjectColumn(
    TitledObjectBody titled, const VedicObjectSettings& settings, LayoutNode content, const QString& bodyKey)
{
    LayoutNode body = sizedNode(settings.width, titled.bodyHeight, std::move(content));
    body.fill = settings.backgroundColor;
    body.border = BorderSide {settings.borderColor, settings.borderWidth};
    body.radius = 8.0;
    body.padding = Insets::all(settings.borderWidth);
    body.clip = true;
    body.key = bodyKey;
    titled.items.push_back(std::move(body));

    LayoutNode column = columnNode(std::move(titled.items));
    column.crossAxisAlignment = CrossAxisAlignment::start;
    column.mainAxisAlignment = MainAxisAlignment::start;
    return column;
}

LayoutNode vedicSolarEventUnavailableFrame(
    const VedicObjectSettings& settings, const QString& titleKey, const VedicRenderContext& context)
{
    LayoutNode text = vedicCellText(context.tr(QString::fromLatin1(kSolarEventUnavailableKey)), settings, context, 400,
        std::nullopt, TextAlign::center);
    // The key sits on the padding node around the message, not on the text node.
    LayoutNode note = paddingNode(Insets::all(8.0), std::move(text));
    note.key = QStringLiteral("solar-event-unavailable");
    return vedicTableFrame(settings, titleKey, context, std::move(note));
}

LayoutNode vedicTableFrame(const VedicObjectSettings& settings, const QString& titleKey,
    const VedicRenderContext& context, std::optional<LayoutNode> content)
{
    std::vector<LayoutNode> items = vedicTitleItems(settings, titleKey, context);
    std::vector<LayoutNode> inner;
    // Without content the column stays empty, but the body keeps its full size, fill and outline.
    if (content) {
        inner.push_back(std::move(*content));
    }
    LayoutNode column = columnNode(std::move(inner));
    column.crossAxisAlignment = CrossAxisAlignment::center;
    // Clamped because the body height is negative when the title needs more room than the object
    // has.
    LayoutNode body = sizedNode(settings.width, std::max(0.0, vedicBodyHeight(settings)), std::move(column));
    body.fill = settings.backgroundColor;
    body.border = BorderSide {settings.borderColor, settings.borderWidth};
    body.radius = settings.titleBorderRadius;
    body.padding = Insets::all(settings.borderWidth); // the table stays inside the outline
    body.clip = true; // a table taller than the box is cut at its edge
    body.key = QStringLiteral("vedic-body");
    items.push_back(std::move(body));

    LayoutNode frame = columnNode(std::move(items));
    frame.crossAxisAlignment = CrossAxisAlignment::start;
    frame.mainAxisAlignment = MainAxisAlignment::start;
    return frame;
}

LayoutNode vedicCellText(const QString& text, const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, std::optional<quint32> color, TextAlign align)
{
    TextStyle style;
    style.color = color.value_or(settings.foregroundColor);
    style.fontSize = context.baseFontSize;
    style.fontWeight = weight;
    return textNode(text, style, align);
}

// The header's rule takes the object's border colour and width, while body cells use the theme's
// divider at 1.0.
LayoutNode vedicHeaderCell(LayoutNode content, int column, const VedicObjectSettings& settings,
    const VedicRenderContext& context, VedicRowPattern pattern)
{
    return cellWithRule(std::move(content), cellPadding(column, pattern, true), vedicHeaderTint(context),
        settings.borderColor, settings.borderWidth);
}

// The row decides only the tint and the column only the side padding.
LayoutNode vedicBodyCell(
    LayoutNode content, int row, int column, const VedicRenderContext& context, VedicRowPattern pattern)
{
    return cellWithRule(std::move(content), cellPadding(column, pattern, false), vedicRowTint(row, context),
        context.themeDividerColor, 1.0);
}

std::vector<LayoutNode> vedicHeaderRow(const std::vector<QString>& columnKeys, const VedicObjectSettings& settings,
    const VedicRenderContext& context, VedicRowPattern pattern)
{
    std::vector<LayoutNode> cells;
    for (size_t i = 0; i < columnKeys.size(); ++i) {
        // The weight is fixed at 700, so header text does not lighten on a small display.
        cells.push_back(vedicHeaderCell(vedicCellText(context.tr(columnKeys[i]), settings, context, 700),
            static_cast<int>(i), settings, context, pattern));
    }
    return cells;
}

LayoutNode vedicTable(std::vector<std::vector<LayoutNode>> rows, const std::vector<double>& weights)
{
    std::vector<ColumnWidth> widths;
    for (double w : weights) {
        widths.push_back(ColumnWidth::flexible(w));
    }
    LayoutNode table = tableNode(std::move(rows), std::move(widths));
    // Cells must fill the row's height: vedicCell relies on it to tint the whole row and to hold
    // its bottom rule at the lower edge beside a taller neighbour.
    table.cellAlignment = CellVerticalAlignment::fill;
    table.key = QStringLiteral("vedic-table");
    return table;
}

// The fill spans the whole row height, the content sits at the top and the rules along the edges.
LayoutNode vedicCell(LayoutNode content, const VedicCellLook& look)
{
    std::vector<LayoutNode> items;
    items.reserve(2);
    items.push_back(paddingNode(look.padding, std::move(content)));
    if (look.bottomRule) {
        // Only the height is set; the column's stretch below gives the rule its width.
        LayoutNode rule = sizedNode(std::nullopt, look.bottomRule->width);
        rule.fill = look.bottomRule->color;
        items.push_back(std::move(rule));
    }
    LayoutNode column = columnNode(std::move(items));
    // Spreads the two items apart, content at the top and rule at the bottom; content alone stays
    // at the top.
    column.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    if (look.rightRule) {
        LayoutNode rule = sizedNode(look.rightRule->width, std::nullopt);
        rule.fill = look.rightRule->color;
        // The column takes the width the rule leaves. From here the variable holds the row, so the
        // stretch set next runs the right rule over the full height, past the end of the bottom
        // rule.
        column = rowNode(nodeList(expanded(std::move(column)), std::move(rule)));
        column.crossAxisAlignment = CrossAxisAlignment::stretch;
    }
    // The fill goes on an outer box so that it also lies behind the padding.
    LayoutNode cell = boxNode(std::move(column));
    cell.fill = look.fill;
    return cell;
}

// Rows count from 0: row 0 has no tint, row 1 has it, row 2 has none.
std::optional<quint32> vedicRowTint(int row, const VedicRenderContext& context)
{
    return row % 2 == 1 ? std::optional(vedicOddRowTint(context)) : std::nullopt;
}

BorderSide vedicBorderRule(const VedicObjectSettings& settings)
{
    return {settings.borderColor, settings.borderWidth};
}

BorderSide vedicDividerRule(const VedicRenderContext& context)
{
    return {context.themeDividerColor, 1.0};
}

// An empty key gives blank text without reaching the translator.
QString vedicKeyText(const QString& key, const VedicRenderContext& context)
{
    return key.isEmpty() ? QString() : context.tr(key);
}

// Returned untranslated in both cases: the short label in the light layout, the full name's key
// otherwise.
QString vedicBodyNameKey(int body, const VedicRenderContext& context)
{
    return context.light() ? bodyLabel(body) : bodyFullNameKey(body);
}

// Calling an empty std::function throws, hence the test; with no colour, vedicCellText falls back
// to the foreground colour.
std::optional<quint32> vedicBodyColor(int body, const VedicRenderContext& context)
{
    return context.bodyColor ? context.bodyColor(body) : std::nullopt;
}

} // namespace kelvora
