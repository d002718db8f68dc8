/*
 * Supplies what the KP tables share: their settings, their titles, and cells whose weight, colour
 * and action follow from a role or a body index. Value and lord cells both go through kpBodyCell,
 * which alone here decides whether an action reaches the layout. Finished rows come back to
 * kpTableFrame, which wraps them under a title that kpTableTitle can build.
 */
#include "objects/kp/kp_table_frame.h"

#include "drawing/page_taps.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

KPTableSettings kpTableSettingsOf(const TableViewSettings& table, const DesignObject& object)
{
    KPTableSettings s;
    s.frame.foregroundColor = table.textColor;
    s.frame.titleForegroundColor = table.titleTextColor;
    s.frame.borderColor = table.borderColor;
    s.frame.titleBorderColor = table.titleBorderColor;
    s.frame.titleBorderRadius = table.titleBorderRadius;
    s.frame.backgroundColor = table.background;
    s.frame.titleBackgroundColor = table.titleBackground;
    s.frame.borderWidth = table.borderWidth;
    s.frame.width = object.width;
    s.frame.height = object.height;
    s.frame.showTitle = table.showTitle;
    // A stored source number for which memberAt finds no member falls back to natal.
    s.source = memberAt<KPChartSource>(table.source).value_or(KPChartSource::natal);
    return s;
}

QString kpTableSourceKey(KPChartSource source, const ChartRecord* record)
{
    // Decided on the untranslated name, so every language titles alike.
    if (source == KPChartSource::natal && record) {
        return chartSourceKind(*record);
    }
    return memberName(source);
}

QString kpTableTitle(const QString& titleKey, const QString& sourceKey, const VedicRenderContext& context)
{
    return context.tr(titleKey) + QStringLiteral(" (") + context.tr(sourceKey) + QLatin1Char(')');
}

int kpCellWeight(KpCellRole role, const VedicRenderContext& context)
{
    // Light mode is tested first because it overrides the role.
    if (context.light()) {
        return 400;
    }
    return role == KpCellRole::header || role == KpCellRole::rowLabel ? 700 : 500;
}

std::optional<QString> kpBodyActionKey(int body)
{
    const BodyKind kind = bodyKindOfIndex(body);
    // An index without a body kind gets no key at all, so its cell stays inert instead of carrying
    // a key for an unknown body.
    if (kind == BodyKind::unknown) {
        return std::nullopt;
    }
    return pointActionKey(kind);
}

std::vector<LayoutNode> kpHeaderRow(
    const std::vector<QString>& columnKeys, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    const int weight = kpCellWeight(KpCellRole::header, context);
    for (size_t i = 0; i < columnKeys.size(); ++i) {
        // The position in columnKeys becomes the column number, so the first key must be the one
        // for column 0, which has the wider padding.
        cells.push_back(vedicHeaderCell(vedicCellText(context.tr(columnKeys[i]), settings, context, weight),
            static_cast<int>(i), settings, context, VedicRowPattern::compact));
    }
    return cells;
}

LayoutNode kpBodyCell(const QString& text, KpCellRole role, int row, int column, std::optional<quint32> color,
    const std::optional<QString>& action, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    LayoutNode cell = vedicBodyCell(vedicCellText(text, settings, context, kpCellWeight(role, context), color), row,
        column, context, VedicRowPattern::compact);
    if (action && context.mode == DesignMode::display) {
        cell.key = *action; // printed pages build no action keys, so nothing there reacts
    }
    return cell;
}

LayoutNode kpValueCell(
    const QString& text, int row, int column, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    return kpBodyCell(text, KpCellRole::value, row, column, std::nullopt, std::nullopt, settings, context);
}

LayoutNode kpLordCell(
    int body, int row, int column, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // Label, colour and action all derive from the one index, so they cannot name different
    // bodies.
    return kpBodyCell(vedicKeyText(bodyLabel(body), context), KpCellRole::lord, row, column,
        vedicBodyColor(body, context), kpBodyActionKey(body), settings, context);
}

LayoutNode kpTableFrame(const VedicObjectSettings& settings, const QString& titleText,
    const VedicRenderContext& context, std::optional<LayoutNode> content)
{
    // The title is already in the page's language: the frame shows it as it is.
    VedicRenderContext verbatim = context;
    // Only this copy loses its translator; the caller's context is untouched, and the content was
    // built before and keeps its translated texts.
    verbatim.translate = [](const QString& text) { return text; };
    return vedicTableFrame(settings, titleText, verbatim, std::move(content));
}

} // namespace kelvora
