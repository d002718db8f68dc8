/*
 * Works out sign-based aspect marks, finds houses by cusp, and combines both into one row per
 * body. computeNadiCoordinates first collects each body's own houses, as tenant or as owner of the
 * sign on a cusp, then uses nadiAspectMark in both directions to find which bodies represent the
 * two nodes. Only after that does it resolve house lists, because a node's houses include those of
 * its representatives and any body's star or sub lord may be a node.
 */
#include "kp/nadi_coordinates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr int kRahu = 7;
constexpr int kKetu = 8;

bool isNode(int body)
{
    return body == kRahu || body == kKetu;
}

std::vector<int> aspectHouses(int caster)
{
    switch (caster) {
    case 2:
        return {4, 7, 8};
    case 4:
        return {5, 7, 9};
    case 6:
        return {3, 7, 10};
    case kRahu:
    case kKetu:
        return {5, 9};
    default:
        return {7};
    }
}

// Signs count from 0 to 11. The longitude is wrapped first, so -10 becomes 350 and gives sign 11.
int signOf(double longitude)
{
    return static_cast<int>(posMod(longitude, 360.0) / 30.0);
}

// The outer bodies own one sign each beside the seven rulers: Uranus Capricorn, Neptune Pisces,
// Pluto Scorpio.
bool ownsSign(int body, int sign)
{
    // The first degree of a sign stands for the whole sign when its lord is looked up.
    return signLordOfLongitude(sign * 30.0) == body || (body == 9 && sign == 9) || (body == 10 && sign == 11)
        || (body == 11 && sign == 7);
}

bool inHouse(std::span<const double> cusps, size_t k, double longitude)
{
    const double start = cusps[k];
    const double next = cusps[(k + 1) % cusps.size()];
    // Both arcs are measured forward from the cusp, so a house may cross 0 degrees: with cusps 350
    // and 20, longitude 5 gives 15 < 30 and is inside. The start belongs to the house and the end
    // does not; two equal cusps give an empty house.
    return posMod(longitude - start, 360.0) < posMod(next - start, 360.0);
}

// Unites a body's own houses with those of its representatives, recursively. `visited` is passed
// by value and holds the bodies on the current path; without it two nodes that represent each
// other would recurse without end. An index outside the table adds no houses.
std::set<int> houseSetOf(int body, const std::vector<std::set<int>>& own,
    const std::vector<std::vector<int>>& representatives, std::set<int> visited)
{
    if (body < 0 || static_cast<size_t>(body) >= own.size() || visited.contains(body)) {
        return {};
    }
    std::set<int> houses = own[static_cast<size_t>(body)];
    visited.insert(body);
    for (const int r : representatives[static_cast<size_t>(body)]) {
        houses.merge(houseSetOf(r, own, representatives, visited));
    }
    return houses;
}

std::vector<int> sortedHouses(
    int body, const std::vector<std::set<int>>& own, const std::vector<std::vector<int>>& representatives)
{
    const std::set<int> houses = houseSetOf(body, own, representatives, {});
    return {houses.begin(), houses.end()};
}

} // namespace

std::optional<QString> nadiAspectMark(int caster, double casterLongitude, double receiverLongitude)
{
    const double a = posMod(casterLongitude, 360.0);
    const double r = posMod(receiverLongitude, 360.0);
    // The sign difference is wrapped before 1 is added: caster 358 and receiver 3 are in signs 11
    // and 0, so -11 becomes 1 and the house is 2. For a node the forward distance of 5 degrees is
    // then within the limit and gives "N7".
    const int house = posMod(signOf(r) - signOf(a), 12) + 1;
    if (house == 1) {
        return QStringLiteral("Conj");
    }
    if (isNode(caster) && house == 2 && posMod(r - a, 360.0) <= kNadiNodeLimit) {
        return QStringLiteral("N7");
    }
    const std::vector<int> houses = aspectHouses(caster);
    if (std::find(houses.begin(), houses.end(), house) != houses.end()) {
        return QString::number(house);
    }
    return std::nullopt;
}

int houseByCuspStarts(std::span<const double> cuspLongitudes, double longitude)
{
    for (size_t k = 0; k < cuspLongitudes.size(); ++k) {
        if (inHouse(cuspLongitudes, k, longitude)) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

int houseByCuspStarts(std::span<const HouseCusp> cusps, double longitude)
{
    std::vector<double> longitudes;
    longitudes.reserve(cusps.size());
    for (const HouseCusp& cusp : cusps) {
        longitudes.push_back(cusp.kpCusp);
    }
    return houseByCuspStarts(longitudes, longitude);
}

std::vector<NadiCoordinates> computeNadiCoordinates(std::span<const double> cusps, std::span<const double> longitudes,
    std::span<const int> starLords, std::span<const int> subLords)
{
    const size_t n = longitudes.size();
    // The minimum of nine bodies keeps the node indexes 7 and 8 valid in every list below.
    if (cusps.size() != 12 || n < 9 || starLords.size() != n || subLords.size() != n) {
        throw ArgumentError(QStringLiteral("Nadi requires 12 cusps and matching planet/lord lists"));
    }
    std::vector<std::set<int>> own(n);
    for (size_t j = 0; j < n; ++j) {
        for (size_t k = 0; k < 12; ++k) {
            // Tenancy and ownership are tested for each house separately, so one body can collect
            // several houses; the set removes a house found both ways.
            if (inHouse(cusps, k, longitudes[j]) || ownsSign(static_cast<int>(j), signOf(cusps[k]))) {
                own[j].insert(static_cast<int>(k) + 1);
            }
        }
    }
    std::vector<std::vector<int>> representatives(n);
    for (const int node : {kRahu, kKetu}) {
        std::vector<int>& list = representatives[static_cast<size_t>(node)];
        const double at = longitudes[static_cast<size_t>(node)];
        for (size_t l = 0; l < n; ++l) {
            if (static_cast<int>(l) == node) {
                continue;
            }
            const std::optional<QString> out = nadiAspectMark(node, at, longitudes[l]);
            const std::optional<QString> in = nadiAspectMark(static_cast<int>(l), longitudes[l], at);
            // The node's own 5th and 9th do not make a representative; being aspected does.
            if ((out && (*out == QLatin1String("Conj") || *out == QLatin1String("N7"))) || in) {
                list.push_back(static_cast<int>(l));
            }
        }
        // The lord of the node's sign comes last, and only if no aspect has already added it, so
        // the list has no repeats.
        const int lord = signLordOfLongitude(signOf(at) * 30.0);
        if (std::find(list.begin(), list.end(), lord) == list.end()) {
            list.push_back(lord);
        }
    }
    std::vector<NadiCoordinates> rows;
    rows.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        NadiCoordinates row;
        row.body = static_cast<int>(j);
        row.starLord = starLords[j];
        row.subLord = subLords[j];
        row.houses = sortedHouses(row.body, own, representatives);
        row.starLordHouses = sortedHouses(row.starLord, own, representatives);
        row.subLordHouses = sortedHouses(row.subLord, own, representatives);
        row.representatives = representatives[j];
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kelvora
