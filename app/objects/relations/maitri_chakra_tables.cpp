/*
 * Builds three grids that show how nine bodies stand to one another, one row per kind of relation
 * and one column per body. Each table supplies a list of label keys paired with functions that
 * return the related bodies of a point; a shared builder calls them for every column, turns the
 * results into label texts and adds the header and frame. The natural relations are asked for from
 * the point alone, while the temporal and compound ones also need the other bodies of the chart.
 */
#include "objects/relations/maitri_chakra_tables.h"

#include <functional>

#include "astro/planet_relations.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr int kGridBodies = 9; // Sun … Ketu

using RelationList = std::function<std::vector<int>(const ChartPoint&)>;

// A row of a grid: its label key and the function that gives the related bodies for the body of a
// column. The key is held as a bare pointer, so it must outlive the row, as a string literal does.
struct GridRow {
    const char* labelKey;
    RelationList list;
};

Insets gridPadding(int column)
{
    return column == 0 ? Insets {5, 3, 5, 3} : Insets::all(3);
}

// Columns run 0..9, label first, and the rule parts a column from the next. Columns 0..8 get one
// and column 9 gets none, so ten columns have nine rules and the last does not double the frame.
std::optional<BorderSide> partingRule(int column, const VedicObjectSettings& settings)
{
    return column < kGridBodies ? std::optional(vedicBorderRule(settings)) : std::nullopt;
}

LayoutNode grid(const VedicObjectSettings& settings, const QString& titleKey, std::span<const ChartPoint> bodies,
    const std::vector<GridRow>& lists, double labelWeight, double bodyWeight, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(relationGridHeaderRow(settings, context));
    // Bodies after the ninth are left out, and a shorter list is read only to its end.
    const std::size_t count = std::min<std::size_t>(bodies.size(), kGridBodies);
    for (const GridRow& list : lists) {
        std::vector<QString> cells;
        for (std::size_t i = 0; i < count; ++i) {
            cells.push_back(relationLabels(list.list(bodies[i]), context));
        }
        // Fills up to nine texts so that each row has the ten cells of the header. With seven
        // bodies, the last two columns stay blank.
        cells.resize(kGridBodies);
        // The header already fills the first place in rows, hence the minus one: the first
        // relation row is numbered 0 for its tint.
        rows.push_back(
            relationGridRow(static_cast<int>(rows.size()) - 1, QLatin1String(list.labelKey), cells, settings, context));
    }
    // One weight for the label column and nine equal ones for the bodies, matching the ten cells
    // of each row.
    std::vector<double> weights(kGridBodies + 1, bodyWeight);
    weights[0] = labelWeight;
    return vedicTableFrame(settings, titleKey, context, vedicTable(std::move(rows), weights));
}

} // namespace

// The blank after the last label stays in the text, and an empty list gives an empty text.
QString relationLabels(const std::vector<int>& bodies, const VedicRenderContext& context)
{
    QString text;
    for (int body : bodies) {
        text += vedicKeyText(bodyLabel(body), context) + QLatin1Char(' ');
    }
    return text;
}

std::vector<LayoutNode> relationGridHeaderRow(const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const int weight = vedicLabelWeight(context);
    const quint32 tint = vedicHeaderTint(context);
    std::vector<LayoutNode> cells;
    // The corner cell has no text but still needs its tint, padding and rules, and it keeps the
    // body names one column to the right.
    cells.push_back(vedicCell(vedicCellText(QString(), settings, context, weight),
        {gridPadding(0), tint, vedicBorderRule(settings), partingRule(0, settings)}));
    for (int body = 0; body < kGridBodies; ++body) {
        LayoutNode name = vedicCellText(vedicKeyText(vedicBodyNameKey(body, context), context), settings, context,
            weight, vedicBodyColor(body, context), TextAlign::center);
        // Column 0 is the label, so body 0 goes to column 1 and body 8 to column 9, where the
        // parting rule ends. The header is closed below by the border rule, while the relation
        // rows use the divider rule.
        cells.push_back(vedicCell(std::move(name),
            {gridPadding(body + 1), tint, vedicBorderRule(settings), partingRule(body + 1, settings)}));
    }
    return cells;
}

std::vector<LayoutNode> relationGridRow(int row, const QString& labelKey, const std::vector<QString>& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    std::vector<LayoutNode> cells;
    cells.push_back(
        vedicCell(vedicCellText(vedicKeyText(labelKey, context), settings, context, vedicLabelWeight(context)),
            {gridPadding(0), tint, divider, partingRule(0, settings)}));
    // Makes one cell for each text given and does not fill up or cut the list; the grid builder
    // sees to the nine. Text i stands in column i + 1.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        cells.push_back(vedicCell(
            vedicCellText(texts[i], settings, context, vedicValueWeight(context), std::nullopt, TextAlign::center),
            {gridPadding(column), tint, divider, partingRule(column, settings)}));
    }
    return cells;
}

LayoutNode naisargikMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // Natural relations do not depend on where the bodies stand, so these functions ignore the
    // rest of the chart and the body list serves only to supply the columns.
    const std::vector<GridRow> lists = {
        {"friend", [](const ChartPoint& p) { return naturalFriends(p); }},
        {"enemy", [](const ChartPoint& p) { return naturalEnemies(p); }},
        {"neutral", [](const ChartPoint& p) { return naturalNeutrals(p); }},
    };
    return grid(
        settings, QStringLiteral("naisargikMaitriChakra"), bodies, lists, context.light() ? 3.0 : 1.5, 2.0, context);
}

LayoutNode tatkalikMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // The span is captured by value, but it still points at the caller's bodies. That is enough
    // here, because the functions are called and dropped before this returns.
    const std::vector<GridRow> lists = {
        {"friend", [bodies](const ChartPoint& p) { return tatkalikFriends(p, bodies); }},
        {"enemy", [bodies](const ChartPoint& p) { return tatkalikEnemies(p, bodies); }},
    };
    return grid(
        settings, QStringLiteral("tatkalikMaitriChakra"), bodies, lists, context.light() ? 3.0 : 1.5, 2.0, context);
}

LayoutNode panchadhaMaitriTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    // Makes a row function from a pointer to one of the five lists, so that each row picks its own
    // list out of the same result. The relations are worked out anew for each cell, up to 45 times
    // for five rows of nine bodies.
    const auto compound = [bodies](std::vector<int> CompoundRelations::*list) {
        return [bodies, list](const ChartPoint& p) { return compoundRelations(p, bodies).*list; };
    };
    const std::vector<GridRow> lists = {
        {"grtfriend", compound(&CompoundRelations::greatFriends)},
        {"friend", compound(&CompoundRelations::friends)},
        {"neutral", compound(&CompoundRelations::neutrals)},
        {"enemy", compound(&CompoundRelations::enemies)},
        {"extenemy", compound(&CompoundRelations::extremeEnemies)},
    };
    // The label column is narrower here than in the other two grids, 2.2 or 1.0, but the body
    // columns weigh 1.0 instead of 2.0, so its share of the width is larger: 2.2 of 11.2 in the
    // light theme against 3.0 of 21.0.
    return grid(
        settings, QStringLiteral("panchadhaMaitriChakra"), bodies, lists, context.light() ? 2.2 : 1.0, 1.0, context);
}

LayoutNode vedicObjectNaisargikMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return naisargikMaitriTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

LayoutNode vedicObjectTatkalikMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return tatkalikMaitriTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

LayoutNode vedicObjectPanchadhaMaitri(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return panchadhaMaitriTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
