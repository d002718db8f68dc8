/*
 * Builds a ten-by-ten table node of aspects: a header row of nine bodies, then one row per body
 * whose cells show the hit at that row and column of the grid. The longitudes enter once, through
 * kpAspectGrid; everything after that only reads the grid and lays out text. Header, label and hit
 * cells alike end in tintedCell, which gives them the same divider, and the finished table is
 * handed to kpTableFrame with the title. The compact flag changes the texts, the first column's
 * width and the hint's wording, not the number of rows or columns.
 */
#include "objects/kp/kp_aspects_table.h"

#include <QVariantList>

#include "astro/astro_names.h"
#include "common/number_format.h"
#include "objects/vedic_table_frame.h"
#include "settings/translation_service.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// Must hold the glyph box and the short name side by side: 75 less the 25 of the box leaves 50,
// from which the cell's side padding of 3 on each side is still taken.
constexpr double kCompactLabelWidth = 75;
constexpr double kGlyphBoxWidth = 25;

// Sets the fallback families alone, so that merging it over a cell's style leaves the size, weight
// and colour of that style as they were.
TextStyle glyphStyle()
{
    TextStyle style;
    style.fontFamilyFallback = aspectGlyphFonts();
    return style;
}

// A text whose glyphs fall back to the symbol and emoji faces.
LayoutNode glyphText(const QString& text, const VedicObjectSettings& settings, const VedicRenderContext& context,
    int weight, std::optional<quint32> color, TextAlign align)
{
    LayoutNode node = vedicCellText(text, settings, context, weight, color, align);
    // The merge dereferences the node's style, so it relies on vedicCellText having set one.
    node.text.style = mergeTextStyle(*node.text.style, glyphStyle());
    return node;
}

QString bodyName(int body, bool compact, const VedicRenderContext& context)
{
    return context.tr(compact ? bodyLabel(body) : bodyFullNameKey(body));
}

LayoutNode tintedCell(
    LayoutNode content, std::optional<quint32> fill, Insets padding, const VedicRenderContext& context)
{
    return vedicCell(std::move(content), {padding, fill, vedicDividerRule(context), std::nullopt});
}

} // namespace

QStringList aspectGlyphFonts()
{
    return {QStringLiteral("Noto Sans Symbols"), QStringLiteral("Noto Sans Symbols2"), QStringLiteral("DejaVu Sans"),
        QStringLiteral("Noto Color Emoji")};
}

// The two translations number their arguments differently: compact takes the aspect name as 0,
// separation as 1 and strength as 2, while the full form starts at the separation, since its cell
// already spells out the name. A separation of 119.5 and a strength of 0.8 fill in as "119.5" and
// "0.80".
QString aspectHitHint(const AspectHit& hit, bool compact, const VedicRenderContext& context)
{
    const QString separation = fixed(hit.separation, 1);
    const QString strength = fixed(hit.strength, 2);
    if (compact) {
        return fillTranslationArgs(
            context.tr(QStringLiteral("ui0Angle1Strength2")), {context.tr(hit.kind->key), separation, strength});
    }
    return fillTranslationArgs(context.tr(QStringLiteral("uiAngle0Strength1")), {separation, strength});
}

LayoutNode kpAspectsTable(const KPTableSettings& settings, const QString& title,
    const std::array<double, 9>& longitudes, bool compact, const VedicRenderContext& context)
{
    // The title is drawn in the text colour and the box outlined in the title's.
    VedicObjectSettings frame = settings.frame;
    // The two colours are swapped in a copy. Both right-hand sides read the untouched settings:
    // taking the border colour from the copy would give the text colour, which has just replaced
    // the title's.
    frame.titleForegroundColor = settings.frame.foregroundColor;
    frame.borderColor = settings.frame.titleForegroundColor;
    const int labelWeight = kpCellWeight(KpCellRole::header, context);
    const AspectGrid grid = kpAspectGrid(longitudes);

    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> header;
    header.push_back(tintedCell(vedicCellText(compact ? QString() : context.tr(QStringLiteral("fromTo")), frame,
                                    context, labelWeight, std::nullopt, TextAlign::center),
        vedicHeaderTint(context), Insets::symmetric(3, 1), context));
    for (int b = 0; b < 9; ++b) {
        header.push_back(tintedCell(glyphText(aspectPlanetGlyph(b) + QLatin1Char(' ') + bodyName(b, compact, context),
                                        frame, context, labelWeight, vedicBodyColor(b, context), TextAlign::center),
            vedicHeaderTint(context), Insets::symmetric(3, 1), context));
    }
    rows.push_back(std::move(header));

    // The row index is also the body index, so it picks the glyph, name, colour and grid line as
    // well as the tint.
    for (int r = 0; r < 9; ++r) {
        const std::optional<quint32> tint = vedicRowTint(r, context);
        std::vector<LayoutNode> line;
        LayoutNode glyph = sizedNode(kGlyphBoxWidth, std::nullopt,
            glyphText(
                aspectPlanetGlyph(r), frame, context, labelWeight, vedicBodyColor(r, context), TextAlign::center));
        LayoutNode name
            = vedicCellText(bodyName(r, compact, context), frame, context, labelWeight, vedicBodyColor(r, context));
        LayoutNode label = rowNode(nodeList(std::move(glyph), expanded(std::move(name))));
        label.crossAxisAlignment = CrossAxisAlignment::center;
        line.push_back(tintedCell(std::move(label), tint, Insets::symmetric(3, 0), context));
        for (int c = 0; c < 9; ++c) {
            // The row is the "from" body and the column the "to" body, as the corner label says;
            // an empty entry keeps the dash.
            const std::optional<AspectHit>& hit = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            QString text = QStringLiteral("-");
            if (hit) {
                text = compact ? hit->kind->glyph : hit->kind->glyph + QLatin1Char(' ') + context.tr(hit->kind->key);
            }
            LayoutNode cell = tintedCell(glyphText(text, frame, context, 500, std::nullopt, TextAlign::center), tint,
                Insets::symmetric(3, 0), context);
            if (hit && context.mode == DesignMode::display) {
                cell.tooltip = aspectHitHint(*hit, compact, context);
            }
            line.push_back(std::move(cell));
        }
        rows.push_back(std::move(line));
    }

    // One width for the label column and nine for the bodies, matching the ten cells pushed into
    // each row above; a column added there needs its width here.
    std::vector<ColumnWidth> widths;
    widths.push_back(compact ? ColumnWidth::fixedWidth(kCompactLabelWidth) : ColumnWidth::flexible(1));
    for (int b = 0; b < 9; ++b) {
        widths.push_back(ColumnWidth::flexible(1));
    }
    LayoutNode table = tableNode(std::move(rows), std::move(widths));
    // Cells take the full height of their row, so the tint has no gaps beside a taller neighbour.
    table.cellAlignment = CellVerticalAlignment::fill;
    table.key = QStringLiteral("vedic-table");
    return kpTableFrame(frame, title, context, std::move(table));
}

} // namespace kelvora
