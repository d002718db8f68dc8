#include "astro/avastha.h"

#include <cmath>

#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

int avasthaAv3(const ChartPoint& point, const ChartLists* currentChart)
{
    if (standsInOwnSign(point) || isAtDeepExaltation(point, point.longitude)) {
        return 0;
    }
    if (signLordIsExtremeEnemy(point, currentChart) || signLordIsEnemy(point, currentChart)
        || isAtDeepDebilitation(point, point.longitude)) {
        return 2;
    }
    return 1;
}

int avasthaAv5(const ChartPoint& point)
{
    const int step = static_cast<int>(std::floor(posMod(point.longitude, 30.0) / 6.0));
    return signIndexOfLongitude(point) % 2 == 0 ? 4 - step : step;
}

int avasthaAv9(const ChartPoint& point, const ChartLists* currentChart)
{
    if (isAtDeepExaltation(point, point.longitude)) {
        return 0;
    }
    if (standsInOwnSign(point)) {
        return 1;
    }
    if (signLordIsGreatFriend(point, currentChart)) {
        return 2;
    }
    if (signLordIsFriend(point, currentChart)) {
        return 3;
    }
    if (signLordIsEnemy(point, currentChart)) {
        return 6;
    }
    const auto& bodies = chartBodiesOf(point, currentChart);
    if (signIndexOfLongitude(point) == signIndexOfLongitude(bodies.at(0))
        || isAtDeepDebilitation(point, point.longitude)) {
        return 7;
    }
    if (sharesSignWithMalefic(point, bodies)) {
        return 5;
    }
    return 4;
}

} // namespace kelvora
