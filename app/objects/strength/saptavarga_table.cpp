/*
 * Computes the sign of a longitude in seven divisions and sets the numbers out under a fixed
 * header, the ascendant first and then up to seven bodies. The chart entry point takes the
 * ascendant from the first house and the bodies from the natal points, and passes both to the
 * table builder. The order of the divisions is written down twice, in the header texts and in the
 * list of signs, and the two must agree.
 */
#include "objects/strength/saptavarga_table.h"

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

constexpr int kSaptavargaPlanets = 7; // Sun … Saturn

// Padding of the header and body cells alike.
Insets saptavargaPadding(int column, const VedicRenderContext& context)
{
    if (context.light()) {
        return Insets::all(1);
    }
    return column == 0 ? Insets {5, 1, 5, 1} : Insets {3, 1, 3, 1};
}

std::vector<LayoutNode> headerRow(const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const QString texts[]
        = {context.tr(QStringLiteral("Planet")), QStringLiteral("1"), QStringLiteral("1/3"), QStringLiteral("1/7"),
            QStringLiteral("1/9"), QStringLiteral("1/10"), QStringLiteral("1/12"), QStringLiteral("1/16")};
    const int weight = context.light() ? 400 : 700;
    std::vector<LayoutNode> cells;
    for (int column = 0; column < 8; ++column) {
        const TextAlign align = column == 0 ? TextAlign::left : TextAlign::center;
        // The header closes with the border rule, whereas body rows are parted by the divider
        // rule.
        cells.push_back(vedicCell(vedicCellText(texts[column], settings, context, weight, std::nullopt, align),
            {saptavargaPadding(column, context), vedicHeaderTint(context), vedicBorderRule(settings), {}}));
    }
    return cells;
}

} // namespace

std::array<QString, 7> saptavargaSignTexts(double longitude)
{
    // The sign functions read a `longitude` member, so the bare number is wrapped in a small local
    // struct to be accepted by them.
    const struct {
        double longitude;
    } at {longitude};
    // The order must follow the header: 1, 1/3, 1/7, 1/9, 1/10, 1/12, 1/16. Swapping two entries
    // would put numbers under the wrong heading without any error.
    const int signs[] = {signIndexOfLongitude(at), planetDrekkanaSign(at), planetSaptamsaSign(at),
        planetNavamshaSign(at), planetDashamshaSign(at), planetDwadashamsaSign(at), planetShodasamsaSign(at)};
    std::array<QString, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The sign functions count from 0, the table from 1: index 0 shows "1" for Aries and index
        // 11 shows "12" for Pisces.
        texts[i] = QString::number(signs[i] + 1);
    }
    return texts;
}

std::vector<LayoutNode> saptavargaRow(int row, const QString& labelKey, const std::array<QString, 7>& signs,
    std::optional<quint32> labelColor, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const BorderSide divider = vedicDividerRule(context);
    std::vector<LayoutNode> cells;
    cells.push_back(vedicCell(
        vedicCellText(vedicKeyText(labelKey, context), settings, context, context.light() ? 400 : 700, labelColor),
        {saptavargaPadding(0, context), tint, divider, {}}));
    for (std::size_t i = 0; i < signs.size(); ++i) {
        cells.push_back(vedicCell(vedicCellText(signs[i], settings, context, 400, std::nullopt, TextAlign::center),
            {saptavargaPadding(static_cast<int>(i) + 1, context), tint, divider, {}}));
    }
    return cells;
}

LayoutNode saptavargaTable(const VedicObjectSettings& settings, double ascendant, std::span<const ChartPoint> bodies,
    const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(headerRow(settings, context));
    // The ascendant is not one of the bodies, so it takes row 0 and the theme's base colour
    // instead of a body colour.
    rows.push_back(saptavargaRow(
        0, QStringLiteral("ascendant"), saptavargaSignTexts(ascendant), context.themeBaseColor, settings, context));
    // Points after the seventh are ignored, and a shorter list simply gives fewer rows. The label
    // follows the point's own index but the colour follows its place in the list, so the list has
    // to start with Sun to Saturn in that order.
    for (std::size_t i = 0; i < bodies.size() && i < kSaptavargaPlanets; ++i) {
        const int row = static_cast<int>(i) + 1;
        rows.push_back(saptavargaRow(row, bodyFullNameKey(bodies[i].index), saptavargaSignTexts(bodies[i].longitude),
            vedicBodyColor(row - 1, context), settings, context));
    }
    return vedicTableFrame(settings, QStringLiteral("saptavarga"), context,
        vedicTable(std::move(rows), {1.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}));
}

LayoutNode vedicObjectSaptavarga(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const auto& houses = analysis.cuspsOf(ChartLayer::natal);
    // Checked before front(), which is undefined on an empty list.
    if (houses.empty()) {
        throw StateError(QStringLiteral("The house list is empty"));
    }
    return saptavargaTable(settings, houses.front().kpCusp, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
