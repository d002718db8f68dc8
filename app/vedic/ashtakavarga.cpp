/*
 * Computes the eight bindu grids of a natal chart and their totals per sign. Lists of benefic
 * houses are expanded into yes/no tables, one per school, each built on first use and then shared
 * read-only. For a chart one table is chosen, each contributor's row is turned so that its offsets
 * start at the sign the contributor stands in, and the eight rows of a grid are then added sign by
 * sign.
 */
#include "vedic/ashtakavarga.h"

#include <cmath>
#include <vector>

#include "common/math_util.h"

namespace kelvora {

namespace {

using HouseList = std::vector<int>;

// The benefic houses (1-based from the contributor) of each grid and contributor, after the
// Brihat Parashara Hora Shastra; grid rows Ascendant..Saturn, columns Sun..Saturn then Ascendant.
AshtakavargaRules rulesFromHouses(const std::array<std::array<HouseList, 8>, 8>& houses)
{
    AshtakavargaRules rules {};
    for (int g = 0; g < kAshtakavargaGridCount; ++g) {
        for (int c = 0; c < kAshtakavargaContributorCount; ++c) {
            for (int house : houses[g][c]) {
                // Lists count houses from 1, the contributor's own sign, while the table counts
                // offsets from 0, so house 11 sets index 10. The index is not checked: entries
                // must stay within 1 to 12.
                rules[g][c][house - 1] = true;
            }
        }
    }
    return rules;
}

std::array<std::array<HouseList, 8>, 8> parasharaHouses()
{
    return {{
        // Ascendant
        {{{3, 4, 6, 10, 11, 12}, {3, 6, 10, 11, 12}, {1, 3, 6, 10, 11}, {1, 2, 4, 6, 8, 10, 11},
            {1, 2, 4, 5, 6, 7, 9, 10, 11}, {1, 2, 3, 4, 5, 8, 9}, {1, 3, 4, 6, 10, 11}, {3, 6, 10, 11}}},
        // Sun
        {{{1, 2, 4, 7, 8, 9, 10, 11}, {3, 6, 10, 11}, {1, 2, 4, 7, 8, 9, 10, 11}, {3, 5, 6, 9, 10, 11, 12},
            {5, 6, 9, 11}, {6, 7, 12}, {1, 2, 4, 7, 8, 9, 10, 11}, {3, 4, 6, 10, 11, 12}}},
        // Moon
        {{{3, 6, 7, 8, 10, 11}, {1, 3, 6, 7, 10, 11}, {2, 3, 5, 6, 9, 10, 11}, {1, 3, 4, 5, 7, 8, 10, 11},
            {1, 2, 4, 7, 8, 10, 11}, {3, 4, 5, 7, 9, 10, 11}, {3, 5, 6, 11}, {3, 6, 10, 11}}},
        // Mars
        {{{3, 5, 6, 10, 11}, {3, 6, 11}, {1, 2, 4, 7, 8, 10, 11}, {3, 5, 6, 11}, {6, 10, 11, 12}, {6, 8, 11, 12},
            {1, 4, 7, 8, 9, 10, 11}, {1, 3, 6, 10, 11}}},
        // Mercury
        {{{5, 6, 9, 11, 12}, {2, 4, 6, 8, 10, 11}, {1, 2, 4, 7, 8, 9, 10, 11}, {1, 3, 5, 6, 9, 10, 11, 12},
            {6, 8, 11, 12}, {1, 2, 3, 4, 5, 8, 9, 11}, {1, 2, 4, 7, 8, 9, 10, 11}, {1, 2, 4, 6, 8, 10, 11}}},
        // Jupiter
        {{{1, 2, 3, 4, 7, 8, 9, 10, 11}, {2, 5, 7, 9, 11}, {1, 2, 4, 7, 8, 10, 11}, {1, 2, 4, 5, 6, 9, 10, 11},
            {1, 2, 3, 4, 7, 8, 10, 11}, {2, 5, 6, 9, 10, 11}, {3, 5, 6, 12}, {1, 2, 4, 5, 6, 7, 9, 10, 11}}},
        // Venus
        {{{8, 11, 12}, {1, 2, 3, 4, 5, 8, 9, 11, 12}, {3, 4, 6, 9, 11, 12}, {3, 5, 6, 9, 11}, {5, 8, 9, 10, 11},
            {1, 2, 3, 4, 5, 8, 9, 10, 11}, {3, 4, 5, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 8, 9, 11}}},
        // Saturn
        {{{1, 2, 4, 7, 8, 10, 11}, {3, 6, 11}, {3, 5, 6, 10, 11, 12}, {6, 8, 9, 10, 11, 12}, {5, 6, 11, 12},
            {6, 11, 12}, {3, 5, 6, 11}, {1, 3, 4, 6, 10, 11}}},
    }};
}

// Grids and contributors are numbered differently, because the ascendant comes first among the
// grids and last among the contributors: Mars is grid 3 but contributor 2.
constexpr int kGridMoon = 2;
constexpr int kGridVenus = 6;
constexpr int kFromMars = 2;
constexpr int kFromJupiter = 4;
constexpr int kFromAscendant = 7;

} // namespace

const AshtakavargaRules& parasharaAshtakavargaRules()
{
    static const AshtakavargaRules rules = rulesFromHouses(parasharaHouses());
    return rules;
}

// Varahamihira's Brihat Jataka differs from Parashara in two cells only, with the same totals.
const AshtakavargaRules& varahamihiraAshtakavargaRules()
{
    static const AshtakavargaRules rules = [] {
        auto houses = parasharaHouses();
        // House 2 gives way to 12 here, and 4 to 5 in the Venus cell below; the lists keep their
        // lengths of seven and six.
        houses[kGridMoon][kFromJupiter] = {1, 4, 7, 8, 10, 11, 12};
        houses[kGridVenus][kFromMars] = {3, 5, 6, 9, 11, 12};
        return rulesFromHouses(houses);
    }();
    return rules;
}

AshtakavargaResult ashtakavargaGrids(const AshtakavargaInput& input)
{
    // Any setting other than varahamihira selects Parashara's table.
    const AshtakavargaRules& rules = input.ashtakVargaType == AshtakavargaType::varahamihira
        ? varahamihiraAshtakavargaRules()
        : parasharaAshtakavargaRules();

    AshtakavargaResult result;
    for (int g = 0; g < kAshtakavargaGridCount; ++g) {
        for (int c = 0; c < kAshtakavargaContributorCount; ++c) {
            // The planet array has only seven entries, so contributor 7 must be read from its own
            // field.
            const double longitude = c == kFromAscendant ? input.ascendant : input.planets[c];
            const int sign = static_cast<int>(std::floor(longitude / 30.0));
            for (int h = 0; h < 12; ++h) {
                if (rules[g][c][h]) {
                    // Wraps past Pisces: a contributor in Aquarius (10) with offset 3 reaches 13,
                    // which becomes 1, Taurus. Twelve offsets reach twelve different signs, so a
                    // cell is written at most once.
                    result.grids[g][c][posMod(sign + h, 12)] = 1;
                }
            }
        }
        for (int k = 0; k < 12; ++k) {
            int total = 0;
            for (int c = 0; c < kAshtakavargaContributorCount; ++c) {
                total += result.grids[g][c][k];
            }
            result.totals[g][k] = total;
        }
    }
    return result;
}

} // namespace kelvora
