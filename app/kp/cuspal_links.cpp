/*
 * Finds the houses a body is linked to through the lords of the cusps, and merges the houses of a
 * point's star, sub and sub-sub lords into one list. The cusp queries share the scan in cuspsWhere
 * and differ only in their test. House numbers in the results run from 1, while bodies, cusp
 * positions and lord chain elements count from 0.
 */
#include "kp/cuspal_links.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "kp/lord_houses.h"
#include "kp/period_helpers.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

constexpr size_t kPlanets = 9;

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename Test> std::vector<int> cuspsWhere(std::span<const HouseCusp> cusps, Test test)
{
    std::vector<int> houses;
    for (size_t h = 0; h < cusps.size(); ++h) {
        if (test(cusps[h])) {
            houses.push_back(static_cast<int>(h) + 1);
        }
    }
    return houses;
}

// Element 0 of the chain is the star lord, 1 the sub lord, 2 the sub-sub lord and 3 the one below.
std::vector<int> cuspsWithChainLord(int body, std::span<const HouseCusp> cusps, size_t element)
{
    return cuspsWhere(cusps, [&](const HouseCusp& cusp) { return positionLordChain(cusp)[element] == body; });
}

// Whether some house of `others` lies 8th or 12th from `house` (the house itself the 1st).
bool afflictedBy(int house, const std::vector<int>& others)
{
    // The distance counts from 0, so 7 means the 8th house and 11 the 12th. For house 5 these are
    // houses 12 and 4; posMod brings 4 - 5 round to 11.
    return std::any_of(others.begin(), others.end(), [house](int other) {
        const int distance = posMod(other - house, 12);
        return distance == 7 || distance == 11;
    });
}

void eliminate(std::vector<int>& houses, const std::vector<int>& against)
{
    std::erase_if(houses, [&](int house) { return afflictedBy(house, against); });
}

// The body is also the index, so the list must be in body order. Fewer than nine points throw even
// when the body itself would be in range.
const ChartPoint& planetAt(std::span<const ChartPoint> planets, int body)
{
    if (planets.size() < kPlanets || body < 0 || body >= static_cast<int>(kPlanets)) {
        throw ArgumentError(QStringLiteral("No planet %1 among %2").arg(body).arg(planets.size()));
    }
    return planets[static_cast<size_t>(body)];
}

} // namespace

CuspalOrder cuspalOrderOf(const AppSettings& settings)
{
    CuspalOrder order;
    order.levels = {settings.cuspalOrder1, settings.cuspalOrder2, settings.cuspalOrder3, settings.cuspalOrder4};
    order.elimination = settings.cuspalElimination;
    return order;
}

// Tries the levels in order and keeps the first that yields a house. The result is empty only if
// every level is a chain level and none matches.
std::vector<int> housesSignifiedByPlanet(
    const ChartPoint& planet, std::span<const HouseCusp> cusps, const CuspalOrder& order)
{
    std::vector<int> result;
    for (const int level : order.levels) {
        if (!result.empty()) {
            break;
        }
        if (level >= 0 && level <= 2) {
            result = cuspsWithChainLord(planet.index, cusps, static_cast<size_t>(level));
        } else {
            // Any other level means the house the planet occupies, turned from 0-based to 1-based.
            // This always gives one house, so later levels are not reached.
            result.push_back(chalitHouseOfLongitude(cusps, false, planet.longitude) + 1);
        }
    }
    return result;
}

std::vector<int> combinedSignificators(
    std::span<const ChartPoint> planets, std::span<const HouseCusp> cusps, int body, const CuspalOrder& order)
{
    const ChartPoint& point = planetAt(planets, body);
    const auto housesOf = [&](int lord) { return housesSignifiedByPlanet(planetAt(planets, lord), cusps, order); };
    // The sub-sub lord is looked up only for elimination; otherwise an empty list stands in and
    // planetAt is not called for it.
    return combineSignificatorHouses(housesOf(pointStarLord(point)), housesOf(pointSubLord(point)),
        order.elimination ? housesOf(pointSubSubLord(point)) : std::vector<int> {}, order.elimination);
}

// With star {1, 5}, sub {8, 2} and subSub {3}, house 8 strikes out 1 and is then struck out by 3,
// leaving {5, 2}. The star lord's houses come first and the result is not sorted.
std::vector<int> combineSignificatorHouses(
    std::vector<int> star, std::vector<int> sub, const std::vector<int>& subSub, bool elimination)
{
    if (elimination) {
        eliminate(star, sub); // against the sub lord's houses before they are thinned themselves
        eliminate(sub, subSub);
    }
    for (const int house : sub) {
        if (!contains(star, house)) {
            star.push_back(house);
        }
    }
    return star;
}

QString houseListText(std::vector<int>& houses)
{
    // The list is moved into the entry for formatting and moved back afterwards, so the caller
    // ends up with the list as formatHouseList leaves it.
    LordHousesEntry entry {0, std::move(houses)};
    const QString text = formatHouseList(entry);
    houses = std::move(entry.houses);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

std::vector<int> cuspsWithSignLord(int body, std::span<const HouseCusp> cusps)
{
    return cuspsWhere(cusps, [body](const HouseCusp& cusp) { return planetSignLord(cusp) == body; });
}

std::vector<int> cuspsWithStarLord(int body, std::span<const HouseCusp> cusps)
{
    return cuspsWithChainLord(body, cusps, 0);
}

std::vector<int> cuspsWithSubLord(int body, std::span<const HouseCusp> cusps)
{
    return cuspsWithChainLord(body, cusps, 1);
}

std::vector<int> cuspsWithSubSubLord(int body, std::span<const HouseCusp> cusps)
{
    return cuspsWithChainLord(body, cusps, 2);
}

std::vector<int> cuspsWithSubSubSubLord(int body, std::span<const HouseCusp> cusps)
{
    return cuspsWithChainLord(body, cusps, 3);
}

// Star and sub lords count at every link level; level 1 adds the sub-sub lord, and level 2 or more
// the fourth element too.
std::vector<int> cuspsLinkedToLord(int lord, std::span<const HouseCusp> cusps, int linkLevel)
{
    return cuspsWhere(cusps, [&](const HouseCusp& cusp) {
        const std::vector<int>& chain = positionLordChain(cusp);
        return chain[0] == lord || chain[1] == lord || (linkLevel >= 1 && chain[2] == lord)
            || (linkLevel >= 2 && chain[3] == lord);
    });
}

// A body that is the star lord of any of the first nine points, itself included, gets no houses
// here. Otherwise its cusp links decide.
std::vector<int> positionalStrengthHouses(
    int body, std::span<const HouseCusp> cusps, std::span<const ChartPoint> planets, int linkLevel)
{
    const auto nine = planets.first(std::min(planets.size(), kPlanets));
    if (std::any_of(nine.begin(), nine.end(), [body](const ChartPoint& p) { return pointStarLord(p) == body; })) {
        return {};
    }
    return cuspsLinkedToLord(body, cusps, linkLevel);
}

int pointSubSubSubLord(const ChartPoint& point)
{
    return pointLordChain(point)[3];
}

} // namespace kelvora
