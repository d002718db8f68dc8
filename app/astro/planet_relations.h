#pragma once

#include <array>
#include <span>
#include <vector>

#include "astro/chart_point.h"

namespace kelvora {

// Relations between the planets (body indices 0 Sun … 6 Saturn, 7 Rahu, 8 Ketu) and the own-sign
// test that the dignity, strength and karaka calculations share. Lists of body indices are in
// ascending order unless stated; a body index outside 0 to 8 has empty natural lists.

// Natural (naisargika) relations, Parashara's table with Rahu and Ketu added. Each of Sun to
// Saturn and the other node appears in exactly one of a node's three lists; Ketu's table is
// friend Saturn; neutrals Mars, Mercury, Jupiter, Venus; enemies Sun, Moon, Rahu.
std::vector<int> naturalFriends(int body);
std::vector<int> naturalEnemies(int body);
std::vector<int> naturalNeutrals(int body);
inline std::vector<int> naturalFriends(const ChartPoint& point)
{
    return naturalFriends(point.index);
}
inline std::vector<int> naturalEnemies(const ChartPoint& point)
{
    return naturalEnemies(point.index);
}
inline std::vector<int> naturalNeutrals(const ChartPoint& point)
{
    return naturalNeutrals(point.index);
}

// Deep-debilitation degrees of Sun to Saturn, read by the exaltation strength.
inline constexpr std::array<double, 7> debilitationPoints = {190.0, 213.0, 118.0, 345.0, 275.0, 177.0, 20.0};

// True when the body owns the sign of `longitude`: for Sun to Saturn when it rules that sign; for
// Rahu when its own point stands in Aquarius (the given longitude is not read); for Ketu when the
// given longitude is in Aquarius. With `excludeMoolatrikona` the moolatrikona stretches of the Sun
// (120–140), Mars (0–12) and Mercury (166–170) answer false; the other planets' stretches stay own
// sign. False for every other body.
bool isInOwnSign(const ChartPoint& point, double longitude, bool excludeMoolatrikona);

// Temporal (tatkalika) relations of a point in its chart: among Sun to Saturn other than the
// point's body, the friends stand 2nd to 4th or 10th to 12th from the sign of the point's own
// longitude, the enemies in that sign or 5th to 9th from it. `bodies` is the point's chart body
// list (entry i is body i); fewer than seven entries: ArgumentError.
std::vector<int> tatkalikFriends(const ChartPoint& point, std::span<const ChartPoint> bodies);
std::vector<int> tatkalikEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies);

// Compound (panchadha) relations: natural and temporal combined. Each of Sun to Saturn other than
// the point's body falls into exactly one list when the body is one of Sun to Saturn.
//  great friends: temporal friends that are natural friends
//  friends: temporal friends that are natural neutrals
//  neutrals: temporal friends that are natural enemies, then temporal enemies that are natural friends
//  enemies: temporal enemies that are natural neutrals
//  extreme enemies: temporal enemies that are natural enemies
// Each list keeps the order of the temporal lists.
struct CompoundRelations {
    std::vector<int> greatFriends;
    std::vector<int> friends;
    std::vector<int> neutrals;
    std::vector<int> enemies;
    std::vector<int> extremeEnemies;
};
CompoundRelations compoundRelations(const ChartPoint& point, std::span<const ChartPoint> bodies);

std::vector<int> compoundGreatFriends(const ChartPoint& point, std::span<const ChartPoint> bodies);
std::vector<int> compoundFriends(const ChartPoint& point, std::span<const ChartPoint> bodies);
std::vector<int> compoundNeutrals(const ChartPoint& point, std::span<const ChartPoint> bodies);
std::vector<int> compoundEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies);
std::vector<int> compoundExtremeEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies);

// True when one of Sun to Saturn other than the point's body stands in the point's sign and is a
// malefic there: the Sun, Mars or Saturn, or the waning Moon ((Moon − Sun) mod 360 at least 180).
// The nodes are not looked at. Fewer than seven bodies: ArgumentError.
bool sharesSignWithMalefic(const ChartPoint& point, std::span<const ChartPoint> bodies);

} // namespace kelvora
