/*
 * Builds the titles and layout trees of the two Nadi analysis dialogs, one for a body and one for
 * a cusp. nadiAnalysisDataOf gathers rows, longitudes and cusps once, and the two content
 * functions then look up what they need by body or cusp number and stack text lines, separators
 * and body buttons into one padded column. Each button carries a key that nadiShownBodyOf turns
 * back into a body number, which ties a button to the dialog of another body. No state is kept
 * between calls.
 */
#include "objects/nadi/nadi_analysis_content.h"

#include "astro/astro_names.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// A missing colour falls back to the dialog's text colour, so callers can pass on the optional
// from vedicBodyColor without testing it.
TextStyle styleOf(const NadiDialogStyle& style, int weight = 400, std::optional<quint32> color = std::nullopt)
{
    TextStyle text;
    text.fontSize = style.fontSize;
    text.fontWeight = weight;
    text.color = color.value_or(style.textColor);
    return text;
}

LayoutNode line(const QString& text, const NadiDialogStyle& style, int weight = 400)
{
    return textNode(text, styleOf(style, weight));
}

LayoutNode separator(const NadiDialogStyle& style)
{
    LayoutNode rule = sizedNode(std::nullopt, 1.0);
    rule.fill = style.dividerColor;
    return paddingNode(Insets {0, 6, 0, 6}, std::move(rule));
}

// The name and the border share the body's colour, or the dialog's text colour when the body has
// none.
LayoutNode bodyButton(int body, const NadiDialogStyle& style)
{
    const std::optional<quint32> color = vedicBodyColor(body, style.context);
    LayoutNode text = textNode(vedicKeyText(bodyFullNameKey(body), style.context), styleOf(style, 700, color));
    LayoutNode button = boxNode(paddingNode(Insets::symmetric(8, 3), std::move(text)));
    button.border = BorderSide {color.value_or(style.textColor), 1.0};
    button.radius = 4;
    // The key must match what nadiShownBodyOf parses: body 4 becomes nadi-show:4 and is read back
    // as 4.
    button.key = QStringLiteral("%1:%2").arg(QLatin1String(kNadiShowScheme)).arg(body);
    return button;
}

LayoutNode rowOf(std::vector<LayoutNode> items)
{
    LayoutNode row = rowNode(std::move(items), 6);
    row.mainAxisMax = false;
    return row;
}

QString housesText(const std::vector<int>& houses)
{
    QStringList parts;
    for (const int h : houses) {
        parts << QString::number(h);
    }
    return parts.join(QStringLiteral(", "));
}

LayoutNode housesLine(const QString& labelKey, int body, const std::vector<int>& houses, const NadiDialogStyle& style)
{
    return rowOf({line(style.context.tr(labelKey) + QStringLiteral(": "), style, 500), bodyButton(body, style),
        line(housesText(houses), style)});
}

QString positionText(double longitude, const VedicRenderContext& context)
{
    const NadiPositionTexts position = nadiPositionTexts(longitude);
    return context.tr(QStringLiteral("nadiPosition")) + QStringLiteral(": ") + vedicKeyText(position.signKey, context)
        + QLatin1Char(' ') + position.degree;
}

// Searches by body number, not by position in the list, and returns null for a body without a row.
// The pointer refers into data.rows and holds only while that vector is unchanged.
const NadiCoordinates* rowOfBody(const NadiAnalysisData& data, int body)
{
    for (const NadiCoordinates& row : data.rows) {
        if (row.body == body) {
            return &row;
        }
    }
    return nullptr;
}

LayoutNode contentColumn(std::vector<LayoutNode> items)
{
    LayoutNode column = columnNode(std::move(items), 6);
    column.crossAxisAlignment = CrossAxisAlignment::start;
    column.mainAxisMax = false;
    return paddingNode(Insets::all(12), std::move(column));
}

} // namespace

// The rows can be empty while the longitudes are not: nadiCoordinatesOf needs more than 8
// positions and exactly 12 cusps, nadiLongitudes takes any list.
NadiAnalysisData nadiAnalysisDataOf(KPChartSource source, const NadiSourceData& data)
{
    return {source, nadiCoordinatesOf(data), nadiLongitudes(data), data.cusps};
}

// The prefix and the number are checked, but not the range: nadi-show:99 gives 99, for which
// nadiAnalysisContent finds no row. A key with nothing after the colon gives none, since an empty
// text is not a number.
std::optional<int> nadiShownBodyOf(const QString& key)
{
    const QString prefix = QLatin1String(kNadiShowScheme) + QLatin1Char(':');
    if (!key.startsWith(prefix)) {
        return std::nullopt;
    }
    bool ok = false;
    const int body = key.mid(prefix.size()).toInt(&ok);
    return ok ? std::optional(body) : std::nullopt;
}

QString nadiAnalysisTitle(KPChartSource source, int body, const VedicRenderContext& context)
{
    return context.tr(QStringLiteral("nadiAnalysis")) + QStringLiteral(" \u00B7 ")
        + vedicKeyText(bodyFullNameKey(body), context) + QStringLiteral(" (") + context.tr(memberName(source))
        + QLatin1Char(')');
}

QString nadiCuspAnalysisTitle(KPChartSource source, int cusp, const VedicRenderContext& context)
{
    return context.tr(QStringLiteral("nadiCuspAnalysis")) + QStringLiteral(" \u00B7 ")
        + vedicKeyText(cuspLabel(cusp), context) + QStringLiteral(" (") + context.tr(memberName(source))
        + QLatin1Char(')');
}

LayoutNode nadiAnalysisContent(const NadiAnalysisData& data, int body, const NadiDialogStyle& style)
{
    const VedicRenderContext& context = style.context;
    const NadiCoordinates* row = rowOfBody(data, body);
    // The row and the longitude come from separate lists, so both are tested. The body number
    // serves as the index into the longitudes, which follow body order.
    if (!row || static_cast<size_t>(body) >= data.longitudes.size()) {
        return contentColumn({});
    }
    const double longitude = data.longitudes[static_cast<size_t>(body)];
    std::vector<LayoutNode> items;
    items.push_back(line(positionText(longitude, context), style));
    items.push_back(line(context.tr(QStringLiteral("nadiHouse")) + QStringLiteral(": ")
            + QString::number(houseByCuspStarts(data.cusps, longitude)),
        style));
    items.push_back(separator(style));
    items.push_back(housesLine(QStringLiteral("Planet"), body, row->houses, style));
    items.push_back(housesLine(QStringLiteral("nadiStarLord"), row->starLord, row->starLordHouses, style));
    items.push_back(housesLine(QStringLiteral("nadiSubLord"), row->subLord, row->subLordHouses, style));
    if (!row->representatives.empty()) {
        items.push_back(separator(style));
        items.push_back(line(context.tr(QStringLiteral("nadiRepresentatives")), style, 700));
        std::vector<LayoutNode> buttons;
        for (const int r : row->representatives) {
            buttons.push_back(bodyButton(r, style));
        }
        items.push_back(rowOf(std::move(buttons)));
    }
    // The first pass takes this body as the caster, the second takes the others. nadiAspectMark
    // expects the caster and its longitude first, so swapping the arguments reverses the
    // direction. With 12 rows each pass tests 11 bodies, and a pass without marks still shows its
    // heading.
    for (const bool outgoing : {true, false}) {
        items.push_back(separator(style));
        items.push_back(
            line(context.tr(outgoing ? QStringLiteral("nadiOutgoing") : QStringLiteral("nadiIncoming")), style, 700));
        for (const NadiCoordinates& other : data.rows) {
            if (other.body == body) {
                continue;
            }
            const double at = data.longitudes[static_cast<size_t>(other.body)];
            const std::optional<QString> mark
                = outgoing ? nadiAspectMark(body, longitude, at) : nadiAspectMark(other.body, at, longitude);
            if (mark) {
                items.push_back(rowOf({bodyButton(other.body, style), line(*mark, style)}));
            }
        }
    }
    items.push_back(separator(style));
    LayoutNode rules = paragraphNode(
        TextSpan {context.tr(QStringLiteral("nadiAnalysisRules")), styleOf(style), {}, false}, TextAlign::left, true);
    items.push_back(std::move(rules));
    return contentColumn(std::move(items));
}

// The cusp is a zero-based index, 0 to 11 for twelve cusps; a value outside the list gives an
// empty padded column.
LayoutNode nadiCuspAnalysisContent(const NadiAnalysisData& data, int cusp, const NadiDialogStyle& style)
{
    const VedicRenderContext& context = style.context;
    if (cusp < 0 || static_cast<size_t>(cusp) >= data.cusps.size()) {
        return contentColumn({});
    }
    const HouseCusp& record = data.cusps[static_cast<size_t>(cusp)];
    std::vector<LayoutNode> items;
    items.push_back(line(positionText(record.kpCusp, context), style));
    for (const auto& [key, lord] : {std::pair {QStringLiteral("nadiStarLord"), positionStarLord(record)},
             std::pair {QStringLiteral("nadiSubLord"), positionSubLord(record)}}) {
        // The houses shown are those of the lord's own row, not of the cusp. A lord without a row
        // still gets its button, followed by an empty list.
        const NadiCoordinates* row = rowOfBody(data, lord);
        items.push_back(housesLine(key, lord, row ? row->houses : std::vector<int> {}, style));
    }
    items.push_back(separator(style));
    items.push_back(paragraphNode(
        TextSpan {context.tr(QStringLiteral("nadiCuspRule")), styleOf(style), {}, false}, TextAlign::left, true));
    return contentColumn(std::move(items));
}

} // namespace kelvora
