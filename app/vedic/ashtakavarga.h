#pragma once

#include <array>

#include "settings/settings_enums.h"

namespace kelvora {

// One row of bindus, indexed by absolute sign (0 Aries .. 11 Pisces): 1 where the contributor gives a
// bindu to that sign, else 0. A totals row holds 0..8 per sign.
using BinduRow = std::array<int, 12>;

// Grids in the order Ascendant, Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn.
inline constexpr int kAshtakavargaGridCount = 8;
// Contributors in the order Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn, Ascendant.
inline constexpr int kAshtakavargaContributorCount = 8;

// Rows of one grid, one per contributor.
using AshtakavargaGrid = std::array<BinduRow, kAshtakavargaContributorCount>;

// What the bindu grids are computed from.
struct AshtakavargaInput {
    // Sidereal longitudes of Sun, Moon, Mars, Mercury, Jupiter, Venus and Saturn of the natal chart.
    std::array<double, 7> planets {};
    // KP cusp of the natal first house.
    double ascendant = 0.0;
    // The rule table, from the calculation settings.
    AshtakavargaType ashtakVargaType = AshtakavargaType::parashara;
};

struct AshtakavargaResult {
    std::array<AshtakavargaGrid, kAshtakavargaGridCount> grids {};
    // Per grid, the sum over the eight contributors at each sign.
    std::array<BinduRow, kAshtakavargaGridCount> totals {};
};

// rule(grid, contributor, offset): whether the contributor gives a bindu to the grid in the
// (offset + 1)-th sign counted from its own sign. Both tables are built once on first use.
using AshtakavargaRules
    = std::array<std::array<std::array<bool, 12>, kAshtakavargaContributorCount>, kAshtakavargaGridCount>;
const AshtakavargaRules& parasharaAshtakavargaRules();
const AshtakavargaRules& varahamihiraAshtakavargaRules();

// The eight bindu grids and their sign totals.
AshtakavargaResult ashtakavargaGrids(const AshtakavargaInput& input);

} // namespace kelvora
