/*
 * Computes special lagnas and ruling planets of a natal chart from longitudes, elapsed ghatis and
 * planet strengths. The lagna functions turn time into an arc and reduce it to the circle, while
 * the planet functions find sign lords and compare their entries in the strengths array. Small
 * helpers convert between longitudes, signs 0 to 11 and sign numbers 1 to 12.
 */
#include "vedic/jaimini_points.h"

#include <cmath>

#include <QString>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "vedic/chara_karakas.h"
#include "vedic/sign_strengths.h"

namespace kelvora {

namespace {

int signLord(int sign)
{
    // Callers pass sums beyond 11: 9 + 7 = 16 wraps to 4, looked up at 120°.
    return signLordOfLongitude(posMod(sign, 12) * 30.0);
}

int signOf(double longitude)
{
    // Flooring before the cast keeps negative longitudes in the right sign: -10° gives -1, then
    // 11.
    return posMod(static_cast<int>(std::floor(longitude / 30.0)), 12);
}

// Odd sign numbers count from Aries, even ones backwards from Pisces.
int varnadaCount(int signNumber)
{
    return signNumber % 2 == 1 ? signNumber : 13 - signNumber;
}

} // namespace

double jaiminiHoraLagna(double ghatis, double sunLongitude, double risingLongitude)
{
    const double x = ghatis / 2.5 * 30.0;
    // Only the parity of the whole signs matters. 4 ghatis give 48°, one sign, so the Sun is the
    // base; 6 give 72°, two signs, so the rising point is.
    const auto signs = static_cast<long long>(std::floor(x / 30.0));
    return posMod(x + (signs % 2 != 0 ? sunLongitude : risingLongitude), 360.0);
}

double pranapadaPalaCount(double ghatis)
{
    return 60.0 * ghatis;
}

double pranapadaLongitude(double ghatis, double sunLongitude)
{
    // One ghati advances 120°, so the arc repeats every three ghatis.
    const double advance = posMod(pranapadaPalaCount(ghatis) / 15.0 * 30.0, 360.0);
    const double base = posMod(advance + sunLongitude, 360.0);
    static constexpr double byModality[] = {0.0, 240.0, 120.0};
    return posMod(base + byModality[signModality(signOf(sunLongitude))], 360.0);
}

int varnadaSign(double risingLongitude, const SunriseReckoning& day)
{
    const int a = signOf(risingLongitude) + 1;
    const int h = signOf(horaLagna(day)) + 1;
    const int r = a % 2 == h % 2 ? varnadaCount(a) + varnadaCount(h) : std::abs(varnadaCount(a) - varnadaCount(h));
    // The counts can cancel: signs 1 and 12 both count 1, so r is 0 and wraps to 11.
    return posMod(r - 1, 12);
}

int maheshvaraPlanet(std::span<const ChartPoint> planets, int atmakaraka, const JaiminiStrengths& strengths)
{
    // Runs before the lambdas below index the list by body number.
    requireNineNatalPositions(planets);
    if (atmakaraka < 0 || atmakaraka > 8) {
        throw ArgumentError(QStringLiteral("The atmakaraka must be one of the nine planets."));
    }
    const auto strengthOf = [&](int body) { return strengths[static_cast<std::size_t>(body)]; };
    const auto signOfBody = [&](int body) { return signOf(planets[static_cast<std::size_t>(body)].longitude); };

    const int sign = signOfBody(atmakaraka);
    const int eighthLord = signLord(sign + 7);
    const int twelfthLord = signLord(sign + 11);
    const ChartPoint& eighth = planets[static_cast<std::size_t>(eighthLord)];
    const bool strong = isAtDeepExaltation(eighth, eighth.longitude) || isInOwnSign(eighth, eighth.longitude, true);

    int result = eighthLord;
    if (strong && strengthOf(twelfthLord) > strengthOf(eighthLord)) {
        result = twelfthLord;
    }
    int node = -1;
    if (signOfBody(body::rahu) == sign) {
        node = body::rahu;
    } else if (signOfBody(body::ketu) == sign) {
        node = body::ketu;
    }
    // The node competes with the lord already chosen, which may be the 12th, so this step must
    // come last.
    if (node >= 0 && strengthOf(node) > strengthOf(result)) {
        result = node;
    }
    return result;
}

int rudraPlanet(const JaiminiStrengths& strengths, double secondHouseMiddle, double eighthHouseMiddle)
{
    // A middle past the full circle is reduced first: 365° is read as 5°.
    const int second = signLordOfLongitude(posMod(secondHouseMiddle, 360.0));
    const int eighth = signLordOfLongitude(posMod(eighthHouseMiddle, 360.0));
    return strengths[static_cast<std::size_t>(second)] > strengths[static_cast<std::size_t>(eighth)] ? second : eighth;
}

} // namespace kelvora
