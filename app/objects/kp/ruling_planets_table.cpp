/*
 * Turns the ruling planets of a chart's natal moment, transit moment or both into a layout tree.
 * rulingPlanetsView picks the tables and their arrangement, rulingPlanetsTable builds one titled
 * table, and rulingPlanetsOfVariant selects that moment's cusps, points and day details and hands
 * them to rulingPlanetsOf. Incomplete data travels as an empty optional and ends as a single dash,
 * so one table can be missing while the other is drawn. Nothing is kept between calls: colours,
 * translations and screen size come from the render context.
 */
#include "objects/kp/ruling_planets_table.h"

#include "analysis/current_chart_analysis.h"
#include "astro/astro_names.h"
#include "common/errors.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr double kFontSize = 16;
constexpr double kSideBySideWidth = 300;

TextStyle textStyle(std::optional<quint32> color, int weight)
{
    TextStyle style;
    style.color = color;
    style.fontSize = kFontSize;
    style.fontWeight = weight;
    return style;
}

quint32 foregroundOf(const VedicRenderContext& context)
{
    return context.themeBaseColor;
}

// Gives the label cell and the lord cell of one line. Both take the same fill and rule, so the
// pair reads as one stripe.
std::vector<LayoutNode> tableRow(
    int row, const QString& labelKey, std::optional<int> lord, bool shortNames, const VedicRenderContext& context)
{
    const int labelWeight = context.light() ? 400 : 700;
    LayoutNode label = textNode(context.tr(labelKey), textStyle(foregroundOf(context), labelWeight));
    // The day lord of a day without sunrise (polar day or night) is unavailable.
    LayoutNode name = lord
        ? textNode(vedicKeyText(shortNames ? bodyLabel(*lord) : bodyFullNameKey(*lord), context),
            textStyle(vedicBodyColor(*lord, context), 500))
        : textNode(context.tr(QString::fromLatin1(kSolarEventUnavailableKey)), textStyle(foregroundOf(context), 400));
    // Odd rows get a 5 % tint of the foreground: of rows 0 to 4, rows 1 and 3 (the two star lords)
    // are tinted and the rest have no fill.
    const std::optional<quint32> fill
        = row % 2 == 1 ? std::optional<quint32>(colorWithOpacity(foregroundOf(context), 0.05)) : std::nullopt;
    const BorderSide rule = vedicDividerRule(context);
    std::vector<LayoutNode> cells;
    cells.push_back(vedicCell(std::move(label), {Insets::symmetric(5, 0), fill, rule, std::nullopt}));
    cells.push_back(vedicCell(std::move(name), {Insets::symmetric(3, 0), fill, rule, std::nullopt}));
    return cells;
}

} // namespace

std::optional<RulingPlanets> rulingPlanetsOfVariant(const ChartAnalysis* chart, RulingPlanetsVariant variant)
{
    if (!chart) {
        return std::nullopt;
    }
    const bool natal = variant == RulingPlanetsVariant::natal;
    const CuspList& cusps = natal ? chart->natalCusps : chart->transitCusps;
    const PointList& points = natal ? chart->natalPoints : chart->transitPoints;
    const std::shared_ptr<const ChartDayDetails>& details = natal ? chart->natalDetails : chart->transitDetails;
    // Must precede the dereferences below. An empty cusp list counts as missing, while an empty
    // point list passes here and is left to rulingPlanetsOf.
    if (!cusps || cusps->empty() || !points || !details) {
        return std::nullopt;
    }
    try {
        return rulingPlanetsOf(*cusps, *points,
            details->sunriseDay ? std::optional<QString>(details->sunriseDay->weekdayKey) : std::nullopt);
    } catch (const ArgumentError&) {
        return std::nullopt; // no Moon or no weekday: as incomplete as a missing list
    }
}

LayoutNode rulingPlanetsTable(const ChartAnalysis* chart, RulingPlanetsVariant variant, bool shortNames,
    bool limitWidth, const VedicRenderContext& context)
{
    const std::optional<RulingPlanets> lords = rulingPlanetsOfVariant(chart, variant);
    if (!lords) {
        // The dash is a bare text node and not a box; rulingPlanetsView tells the two apart by
        // node kind.
        LayoutNode dash = textNode(QStringLiteral("\u2014"), TextStyle {});
        dash.key = QStringLiteral("ruling-planets-missing");
        return dash;
    }
    const QString titleKey
        = variant == RulingPlanetsVariant::natal ? QStringLiteral("natal") : QStringLiteral("transit");
    LayoutNode title = textNode(context.tr(titleKey) + QLatin1Char(' ') + context.tr(QStringLiteral("rulingPlanets")),
        textStyle(foregroundOf(context), 700));
    LayoutNode separator = sizedNode(std::nullopt, 1.0);
    separator.fill = context.themeDividerColor;
    // The order here is the order on screen and decides which rows are tinted. The loop below runs
    // to 5, so it has to change together with this list.
    const std::pair<const char*, std::optional<int>> rows[]
        = {{"ascSgl", lords->ascSignLord}, {"ascStl", lords->ascStarLord}, {"moonSgl", lords->moonSignLord},
            {"moonStl", lords->moonStarLord}, {"dayLord", lords->dayLord}};
    std::vector<std::vector<LayoutNode>> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(tableRow(i, QLatin1String(rows[i].first), rows[i].second, shortNames, context));
    }
    LayoutNode table = tableNode(std::move(cells), {ColumnWidth::flexible(3), ColumnWidth::flexible(1)});
    table.cellAlignment = CellVerticalAlignment::fill;
    table.key = QStringLiteral("ruling-planets-table");
    LayoutNode column
        = columnNode({std::move(title), paddingNode(Insets::symmetric(0, 4), std::move(separator)), std::move(table)});
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    LayoutNode box = boxNode(std::move(column));
    box.padding = Insets::all(shortNames ? 3 : 8);
    // Tables with short names never get the fixed width; side by side, rulingPlanetsView lets them
    // share the row instead.
    if (!shortNames && limitWidth) {
        box.width = kSideBySideWidth;
    }
    box.key = variant == RulingPlanetsVariant::natal ? QStringLiteral("ruling-planets-natal")
                                                     : QStringLiteral("ruling-planets-transit");
    return box;
}

LayoutNode rulingPlanetsView(
    const RulingPlanetsSettings& settings, const ChartAnalysis* chart, const VedicRenderContext& context)
{
    // Tests whether a value is set, not the value itself: a variant holding false still enters
    // here and selects natal. A lone table gets no width limit.
    if (settings.variant) {
        return rulingPlanetsTable(chart,
            *settings.variant ? RulingPlanetsVariant::transit : RulingPlanetsVariant::natal, settings.shortNames, false,
            context);
    }
    const bool sideBySide = context.largeScreen || context.mode == DesignMode::print;
    std::vector<LayoutNode> tables;
    for (const RulingPlanetsVariant variant : {RulingPlanetsVariant::natal, RulingPlanetsVariant::transit}) {
        LayoutNode table = rulingPlanetsTable(chart, variant, settings.shortNames, sideBySide, context);
        // In a row, short-name tables and dashes take the free width, while boxes with full names
        // keep their 300. In a column nothing is expanded.
        tables.push_back(sideBySide && (settings.shortNames || table.kind != LayoutKind::box)
                ? expanded(std::move(table))
                : std::move(table));
    }
    LayoutNode layout = sideBySide ? rowNode(std::move(tables)) : columnNode(std::move(tables));
    layout.mainAxisAlignment = MainAxisAlignment::start;
    layout.crossAxisAlignment = CrossAxisAlignment::start;
    return layout;
}

} // namespace kelvora
