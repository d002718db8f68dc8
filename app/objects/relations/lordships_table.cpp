/*
 * Lists each house of a chart with the place of the planet that rules it. The placement text is
 * worked out against the whole house list, since finding the bhava of the ruler needs all the
 * starts, and a house that cannot be judged gets an empty value. Rows are styled by the theme and
 * framed as one table.
 */
#include "objects/relations/lordships_table.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

QString houseLordPlacementText(const HouseCusp& house, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, const VedicRenderContext& context)
{
    // The placement needs a full circle of starts: one house without a start empties the text of
    // every row, not just its own.
    const bool bounded = houses.size() == 12
        && std::all_of(houses.begin(), houses.end(), [](const HouseCusp& h) { return h.bhavaStart.has_value(); });
    const int ruler = planetSignLord(house);
    // The ruler is used as an index into the body list, so a list too short to hold it gives the
    // empty text instead of a read past its end.
    if (!bounded || ruler >= static_cast<int>(bodies.size())) {
        return {};
    }
    const int bhava = chalitHouseOfLongitude(houses, true, bodies[static_cast<std::size_t>(ruler)].longitude);
    return context.tr(bodyFullNameKey(ruler)) + QLatin1Char(' ') + context.tr(QStringLiteral("in")) + QLatin1Char(' ')
        + vedicKeyText(cuspLabel(bhava), context);
}

// The light theme uses thinner type for both cells, 400 and 300 against 700 and 400. The empty
// last two entries of each cell leave out its rules.
std::vector<LayoutNode> lordshipsRow(int row, const QString& label, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const bool light = context.light();
    return {vedicCell(vedicCellText(label, settings, context, light ? 400 : 700), {{5, 0, 5, 0}, tint, {}, {}}),
        vedicCell(vedicCellText(value, settings, context, light ? 300 : 400), {{3, 0, 3, 0}, tint, {}, {}})};
}

LayoutNode lordshipsTable(const VedicObjectSettings& settings, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    for (const HouseCusp& house : houses) {
        // The numeral comes from the house's own index while the tint follows the position in the
        // table. A house with an empty placement still keeps its row.
        rows.push_back(lordshipsRow(static_cast<int>(rows.size()), vedicKeyText(cuspLabel(house.index), context),
            houseLordPlacementText(house, bodies, houses, context), settings, context));
    }
    return vedicTableFrame(settings, QStringLiteral("lordships"), context, vedicTable(std::move(rows), {1.0, 3.0}));
}

LayoutNode vedicObjectLordships(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return lordshipsTable(settings, analysis.pointsOf(ChartLayer::natal), analysis.cuspsOf(ChartLayer::natal), context);
}

} // namespace kelvora
