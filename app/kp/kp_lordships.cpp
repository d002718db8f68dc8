/*
 * Lists which planets or cusps fall under a given lord and lays out the houses of cusp sub lords
 * in four columns. The list functions pass a test on one point or cusp to planetsWhere or
 * cuspsWhere, which do the walking and numbering. Planets come back as body ids from 0, cusps as
 * house numbers from 1.
 */
#include "kp/kp_lordships.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"
#include "kp/lord_houses.h"

namespace kelvora {

namespace {

// Refuses a short list but ignores points after the ninth, so extra bodies may follow the planets.
// The index serves as the body id, so the points must be in body order.
template <typename Keep> std::vector<int> planetsWhere(std::span<const ChartPoint> positions, Keep keep)
{
    if (positions.size() < kKpGrahaCount) {
        throw ArgumentError(QStringLiteral("Nine positions are required"));
    }
    std::vector<int> planets;
    for (int j = 0; j < kKpGrahaCount; ++j) {
        if (keep(positions[static_cast<size_t>(j)])) {
            planets.push_back(j);
        }
    }
    return planets;
}

// Unlike planetsWhere it accepts a short list and simply returns fewer numbers; entries past the
// twelfth are ignored.
template <typename Keep> std::vector<int> cuspsWhere(std::span<const HouseCusp> cusps, Keep keep)
{
    std::vector<int> numbers;
    for (size_t k = 0; k < cusps.size() && k < 12; ++k) {
        if (keep(cusps[k])) {
            numbers.push_back(static_cast<int>(k) + 1);
        }
    }
    return numbers;
}

} // namespace

std::vector<int> planetsInSignOf(std::span<const ChartPoint> positions, int body)
{
    return planetsWhere(positions, [body](const ChartPoint& p) { return signLordOfLongitude(p.longitude) == body; });
}

std::vector<int> planetsInSubOf(std::span<const ChartPoint> positions, int body)
{
    return planetsWhere(positions, [body](const ChartPoint& p) { return pointSubLord(p) == body; });
}

std::vector<int> cuspsInSignOf(std::span<const HouseCusp> cusps, int body)
{
    return cuspsWhere(cusps, [body](const HouseCusp& c) { return signLordOfLongitude(c.kpCusp) == body; });
}

std::vector<int> cuspsInStarOf(std::span<const HouseCusp> cusps, int body)
{
    return cuspsWhere(cusps, [body](const HouseCusp& c) { return cuspStarLord(c) == body; });
}

std::vector<int> cuspsInSubOf(std::span<const HouseCusp> cusps, int body)
{
    return cuspsWhere(cusps, [body](const HouseCusp& c) { return cuspSubLord(c) == body; });
}

QString cuspNumbersText(std::vector<int>& cusps)
{
    return formatHouseList(cusps);
}

std::vector<CuspSubLordHouseRow> cuspSubLordHouseRows(int h, std::span<const HouseCusp> natalCusps,
    std::span<const HouseCusp> transitCusps, std::span<const HouseCusp> progressionCusps,
    const std::array<std::vector<KpSignificatorRow>, 4>& rows)
{
    if (h < 0 || h > 11 || natalCusps.size() < 12 || transitCusps.size() < 12 || progressionCusps.size() < 12) {
        throw ArgumentError(QStringLiteral("Twelve cusps and a house 0 to 11 are required"));
    }
    const auto at = static_cast<size_t>(h);
    const HouseCusp& natal = natalCusps[at];
    const HouseCusp& transit = transitCusps[at];
    const HouseCusp& progression = progressionCusps[at];
    // One lord per column. The natal lord appears twice because columns 0 and 2 look it up in
    // different row sets.
    const int subLords[4] = {cuspSubLord(natal), cuspSubLord(transit), cuspSubLord(natal), cuspSubLord(progression)};
    std::vector<CuspSubLordHouseRow> lines;
    for (size_t column = 0; column < 4; ++column) {
        const std::vector<KpSignificatorRow>& kindRows = rows[column];
        const auto lord = static_cast<size_t>(subLords[column]);
        // A negative lord turns into a huge unsigned value and is caught here too; the column then
        // keeps its default entries.
        if (lord >= kindRows.size()) {
            continue;
        }
        // Sorting works on a copy, as the caller's rows are const.
        std::vector<int> houses = kindRows[lord].houses;
        std::sort(houses.begin(), houses.end());
        for (size_t i = 0; i < houses.size(); ++i) {
            // The table grows only when a column is longer than those before it: lists of 2, 1, 3
            // and 0 houses give three lines, with the shorter columns left at their default below
            // their last house.
            if (i == lines.size()) {
                lines.emplace_back();
            }
            lines[i][column] = houses[i];
        }
    }
    return lines;
}

} // namespace kelvora
