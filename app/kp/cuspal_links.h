#pragma once

#include <array>
#include <span>
#include <vector>

#include <QString>

#include "astro/chart_point.h"

namespace kelvora {

struct AppSettings;

// The KP links between the twelve cusps (house 1 first) and the nine planets (bodies 0 Sun to 8
// Ketu, in body order) through their sign, star, sub and deeper lords. A house list holds house
// numbers 1 to 12, each once.

// The order in which `housesSignifiedByPlanet` tries its levels and whether `combinedSignificators`
// runs the 8th/12th elimination: "cuspalOrder1" … "cuspalOrder4" and "cuspalElimination".
struct CuspalOrder {
    std::array<int, 4> levels {1, 0, 2, 3};
    bool elimination = false;
};
CuspalOrder cuspalOrderOf(const AppSettings& settings);

// The houses of the first level in the order that yields any: 0 the cusps whose star lord is the
// planet, 1 whose sub lord, 2 whose sub-sub lord, any other value the house the planet occupies.
std::vector<int> housesSignifiedByPlanet(
    const ChartPoint& planet, std::span<const HouseCusp> cusps, const CuspalOrder& order);

// The houses of planet `body`'s star lord, then those of its sub lord not among them. With the
// elimination, a star-lord house with a sub-lord house 8th or 12th from it is dropped, and so is a
// sub-lord house with a sub-sub-lord house 8th or 12th from it. ArgumentError for a body outside
// the planets, or fewer than nine planets.
std::vector<int> combinedSignificators(
    std::span<const ChartPoint> planets, std::span<const HouseCusp> cusps, int body, const CuspalOrder& order);

// The star lord's houses A followed by the sub lord's houses B not among them; with `elimination`
// a house of A is first dropped when a house of B lies 8th or 12th from it, then a house of B when
// a house of C (the sub-sub lord's) does. C adds no house of its own.
std::vector<int> combineSignificatorHouses(
    std::vector<int> star, std::vector<int> sub, const std::vector<int>& subSub, bool elimination);

// The houses sorted ascending (the list itself is sorted) and joined by ","; "-" when empty.
QString houseListText(std::vector<int>& houses);

// The cusps h = 1 … 12 whose sign lord, star lord, sub, sub-sub or sub-sub-sub lord is `body`.
// Only the seven rulers are sign lords, so the nodes hold no sign.
std::vector<int> cuspsWithSignLord(int body, std::span<const HouseCusp> cusps);
std::vector<int> cuspsWithStarLord(int body, std::span<const HouseCusp> cusps);
std::vector<int> cuspsWithSubLord(int body, std::span<const HouseCusp> cusps);
std::vector<int> cuspsWithSubSubLord(int body, std::span<const HouseCusp> cusps);
std::vector<int> cuspsWithSubSubSubLord(int body, std::span<const HouseCusp> cusps);

// The cusps whose star or sub lord is `lord`, from link level 1 also sub-sub lord, from level 2
// also sub-sub-sub lord.
std::vector<int> cuspsLinkedToLord(int lord, std::span<const HouseCusp> cusps, int linkLevel);

// None when some planet (itself included) stands in the star of `body`; else the cusps linked to
// it at the level.
std::vector<int> positionalStrengthHouses(
    int body, std::span<const HouseCusp> cusps, std::span<const ChartPoint> planets, int linkLevel);

// Element 3 of the point's lord chain.
int pointSubSubSubLord(const ChartPoint& point);

} // namespace kelvora
