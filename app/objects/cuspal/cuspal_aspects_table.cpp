/*
 * Builds the table of aspects that nine bodies cast on the houses. The natal lists go to
 * cuspalAspectsTable, which makes a header row and then, for each house, turns the strengths at
 * its middle into texts and the texts into a row of cells. Column 0 holds the house label and
 * column b + 1 the body of index b, a rule that header, rows and column weights share.
 */
#include "objects/cuspal/cuspal_aspects_table.h"

#include "astro/astro_names.h"
#include "objects/relations/planetary_aspects_table.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr int kAspectBodies = 9; // Sun … Ketu

Insets sidePadding(int column, double vertical)
{
    // The label column gets wider sides than the strength columns. The caller sets the vertical
    // part: 0 for body rows, 1 for the header.
    const double side = column == 0 ? 5.0 : 3.0;
    return {side, vertical, side, vertical};
}

} // namespace

std::array<double, 9> cuspalAspectStrengths(const HouseCusp& house, std::span<const ChartPoint> bodies)
{
    return aspectStrengthsAt(house.bhavaMiddle.value_or(house.kpCusp), bodies);
}

std::vector<LayoutNode> cuspalAspectsRow(int row, const QString& numeralKey, const std::vector<QString>& strengths,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // Worked out once and shared by the cells of the row; the column number changes only their
    // padding.
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const auto cell = [&](LayoutNode text, int column) {
        return vedicCell(
            std::move(text), {sidePadding(column, 0.0), tint, vedicDividerRule(context), vedicBorderRule(settings)});
    };
    std::vector<LayoutNode> cells;
    cells.push_back(cell(vedicCellText(vedicKeyText(numeralKey, context), settings, context, 700), 0));
    for (std::size_t i = 0; i < strengths.size(); ++i) {
        cells.push_back(cell(vedicCellText(strengths[i], settings, context, 500, std::nullopt, TextAlign::center),
            static_cast<int>(i) + 1));
    }
    return cells;
}

LayoutNode cuspalAspectsTable(const VedicObjectSettings& settings, const std::vector<HouseCusp>& houses,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> header;
    const auto headerCell = [&](LayoutNode text, int column) {
        // The Sun's cell is the one header cell without a rule on its right.
        const std::optional<BorderSide> right = column == 1 ? std::nullopt : std::optional(vedicBorderRule(settings));
        return vedicCell(
            std::move(text), {sidePadding(column, 1.0), vedicHeaderTint(context), vedicBorderRule(settings), right});
    };
    // Empty corner above the house labels. Without it the body names would stand one column too
    // far left.
    header.push_back(headerCell(vedicCellText(QString(), settings, context, 700, std::nullopt, TextAlign::center), 0));
    for (int body = 0; body < kAspectBodies; ++body) {
        header.push_back(headerCell(vedicCellText(vedicKeyText(bodyFullNameKey(body), context), settings, context, 700,
                                        vedicBodyColor(body, context), TextAlign::center),
            body + 1));
    }
    rows.push_back(std::move(header));
    // The tint follows the position in the list but the label follows the house's own index, so in
    // a reordered list the labels move with their houses and the stripes stay.
    for (std::size_t i = 0; i < houses.size(); ++i) {
        rows.push_back(cuspalAspectsRow(static_cast<int>(i), cuspLabel(houses[i].index),
            aspectStrengthTexts(cuspalAspectStrengths(houses[i], bodies)), settings, context));
    }
    // The number of weights must match the cells of a row: one label and nine strengths make ten.
    return vedicTableFrame(settings, QStringLiteral("cuspalAspects"), context,
        vedicTable(std::move(rows), std::vector<double>(kAspectBodies + 1, 1.0)));
}

LayoutNode vedicObjectCuspalAspects(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return cuspalAspectsTable(
        settings, analysis.cuspsOf(ChartLayer::natal), analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
