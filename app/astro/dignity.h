#pragma once

#include <span>

#include <QString>

#include "astro/chart_point.h"

namespace kelvora {

// Dignity of a body at a longitude λ (its own longitude, or its longitude in a divisional chart),
// 0 ≤ λ < 360. Only the point's body index, its own longitude and its chart are read.
//
// The window tests compare λ with the body's one-degree exaltation and debilitation windows and
// its moolatrikona stretch (lower bound inside, upper bound outside); bodies other than Sun to
// Ketu have no windows. The relation tests ask in which compound list of the point (natural
// relation with the temporal relation in its own chart, from its own sign even when λ is
// divisional) the ruler of λ's sign stands; `bodies` is the body list of that chart (entry i body i).

bool isAtDeepExaltation(const ChartPoint& point, double longitude);
bool isAtDeepDebilitation(const ChartPoint& point, double longitude);
bool isInMoolatrikona(const ChartPoint& point, double longitude);

// The ruler of λ's sign is among the point's compound friends (5), great friends (4), neutrals
// (3), enemies (2) or extreme enemies (no number).
bool signTableHit5(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);
bool signTableHit4(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);
bool signTableHit3(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);
bool signTableHit2(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);
bool signTableHit(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);

// The same questions for the point's own longitude.
bool standsInOwnSign(const ChartPoint& point); // the body rules the sign it stands in
bool signLordIsGreatFriend(const ChartPoint& point, std::span<const ChartPoint> bodies);
bool signLordIsFriend(const ChartPoint& point, std::span<const ChartPoint> bodies);
bool signLordIsEnemy(const ChartPoint& point, std::span<const ChartPoint> bodies);
bool signLordIsExtremeEnemy(const ChartPoint& point, std::span<const ChartPoint> bodies);

// The untranslated key of the first dignity that holds, in this order: "moolTrikon", "own" (with
// the moolatrikona stretches excluded), "exalted", "deblitated", "friend", "grtfriend", "neutral",
// "enemy", "extenemy"; "" when none does.
QString dignityKey(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies);

} // namespace kelvora
