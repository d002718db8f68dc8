/*
 * Turns a body's dignity, or its degree within a sign, into small state numbers. Two of the
 * functions run the tests of dignity.h in a fixed order and return at the first that holds; the
 * third is pure arithmetic on the longitude.
 */
#include "astro/avastha.h"

#include <cmath>

#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

int avasthaAv3(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    if (standsInOwnSign(point) || isAtDeepExaltation(point, point.longitude)) {
        return 0;
    }
    if (signLordIsExtremeEnemy(point, bodies) || signLordIsEnemy(point, bodies)
        || isAtDeepDebilitation(point, point.longitude)) {
        return 2;
    }
    return 1;
}

int avasthaAv5(const ChartPoint& point)
{
    // 70 degrees is 10 into Gemini, so step 1 and state 3; 40 degrees is 10 into Taurus, so step 1
    // and state 1.
    const int step = static_cast<int>(std::floor(posMod(point.longitude, 30.0) / 6.0));
    return signIndexOfLongitude(point) % 2 == 0 ? 4 - step : step;
}

int avasthaAv9(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    if (isAtDeepExaltation(point, point.longitude)) {
        return 0;
    }
    if (standsInOwnSign(point)) {
        return 1;
    }
    if (signLordIsGreatFriend(point, bodies)) {
        return 2;
    }
    if (signLordIsFriend(point, bodies)) {
        return 3;
    }
    if (signLordIsEnemy(point, bodies)) {
        return 6;
    }
    // Reads entry 0, so `bodies` must not be empty once the earlier tests have failed.
    if (signIndexOfLongitude(point) == signIndexOfLongitude(bodies[0])
        || isAtDeepDebilitation(point, point.longitude)) {
        return 7;
    }
    if (sharesSignWithMalefic(point, bodies)) {
        return 5;
    }
    return 4;
}

} // namespace kelvora
