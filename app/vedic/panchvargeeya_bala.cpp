/*
 * Scores a planet by five dignities and adds them up. Four of them find the lord of a division the
 * planet stands in (sign, term, decanate, navamsha) and pass it to `lordRelationPoints`, which
 * turns the sign distance between planet and lord into a share of that dignity's maximum. The
 * fifth, uchcha, needs no lord and measures the distance from the debilitation point. The list of
 * longitudes is shared by the lord-based scores and must belong to the same chart as the planet.
 */
#include "vedic/panchvargeeya_bala.h"

#include <cmath>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using namespace body;

// A band stores no lower bound: it starts where the previous one ends, so the bands of a sign must
// stay in ascending order.
struct HuddaBand {
    double upperBound;
    int lord;
};

// Tajika terms (hudda) of each sign: five bands, each up to its exclusive upper bound. Capricorn
// repeats Aquarius's bands.
constexpr std::array<std::array<HuddaBand, 5>, 12> kHuddaBands {{
    {{{6, jupiter}, {12, venus}, {20, mercury}, {25, mars}, {30, saturn}}}, // Aries
    {{{8, venus}, {14, mercury}, {22, jupiter}, {27, saturn}, {30, mars}}}, // Taurus
    {{{6, mercury}, {12, venus}, {17, jupiter}, {24, mars}, {30, saturn}}}, // Gemini
    {{{7, mars}, {13, venus}, {19, mercury}, {26, jupiter}, {30, saturn}}}, // Cancer
    {{{6, jupiter}, {11, venus}, {18, saturn}, {24, mercury}, {30, mars}}}, // Leo
    {{{7, mercury}, {17, venus}, {21, jupiter}, {28, mars}, {30, saturn}}}, // Virgo
    {{{6, saturn}, {14, mercury}, {21, jupiter}, {28, venus}, {30, mars}}}, // Libra
    {{{7, mars}, {11, venus}, {19, mercury}, {24, jupiter}, {30, saturn}}}, // Scorpio
    {{{12, jupiter}, {17, venus}, {21, mercury}, {26, mars}, {30, saturn}}}, // Sagittarius
    {{{7, mercury}, {13, venus}, {20, jupiter}, {25, mars}, {30, saturn}}}, // Capricorn
    {{{7, mercury}, {13, venus}, {20, jupiter}, {25, mars}, {30, saturn}}}, // Aquarius
    {{{12, venus}, {16, jupiter}, {19, mercury}, {28, mars}, {30, saturn}}}, // Pisces
}};

} // namespace

double lordRelationPoints(const PlanetRecord& planet, int lord, PlanetLongitudes planets, double maximum)
{
    if (lord == planet.planet) {
        return maximum;
    }
    // Both signs come from the list, not from `planet.longitude`, so the list needs an entry for
    // the planet's own number as well as the lord's.
    const int lordSign = signIndexOfLongitude(planets[lord]);
    const int planetSign = signIndexOfLongitude(planets[planet.planet]);
    // The distance counts from 0, so the 3rd sign is 2. A planet in Aries (0) with its lord in
    // Aquarius (10) gives 10, hence 22.5 of a maximum of 30.
    switch (posMod(lordSign - planetSign, 12)) {
    case 2:
    case 4:
    case 8:
    case 10:
        return 0.75 * maximum;
    case 0:
    case 3:
    case 6:
    case 9:
        return 0.25 * maximum;
    default:
        return 0.5 * maximum;
    }
}

double panchvargeeyaKshetraBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    return lordRelationPoints(planet, planetSignLord(planet), planets, 30.0);
}

double panchvargeeyaUchchaBala(const PlanetRecord& planet)
{
    // Bodies without an entry in the debilitation table score nothing here.
    if (planet.planet < 0 || planet.planet >= static_cast<int>(debilitationPoints.size())) {
        return 0.0;
    }
    double x = planet.longitude - debilitationPoints[planet.planet];
    if (x < 0.0) {
        x += 360.0;
    }
    // Folds the arc to the shorter way round, at most 180°, which gives 20 points. A planet at 10°
    // with its point at 200° goes from -190 to 170, about 18.9 points.
    if (x > 180.0) {
        x = 360.0 - x;
    }
    return x / 9.0;
}

int huddaLord(int sign, double degreeInSign)
{
    const auto& bands = kHuddaBands[posMod(sign, 12)];
    for (const HuddaBand& band : bands) {
        // A degree exactly on a bound belongs to the next band: 12° of Aries skips Venus and gives
        // Mercury.
        if (degreeInSign < band.upperBound) {
            return band.lord;
        }
    }
    // Reached when no bound exceeds the degree, as at 30 or more; the last band's lord then
    // stands.
    return bands.back().lord;
}

double panchvargeeyaHuddaBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    const int lord = huddaLord(signIndexOfLongitude(planet.longitude), posMod(planet.longitude, 30.0));
    return lordRelationPoints(planet, lord, planets, 15.0);
}

int chaldeanDrekkanaLord(double longitude)
{
    const int s = static_cast<int>(std::floor(posMod(longitude, 360.0) / 30.0));
    const int k = static_cast<int>(std::floor(posMod(longitude, 30.0) / 10.0));
    // Each sign moves the lord one number on, each decanate twelve. At 75°, s is 2 and k is 1, so
    // 16 modulo 7 gives 2, Mars.
    return posMod(s + 12 * k + 2, 7);
}

double panchvargeeyaDrekkanaBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    return lordRelationPoints(planet, chaldeanDrekkanaLord(planet.longitude), planets, 10.0);
}

double panchvargeeyaNavamshaBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    // The navamsha sign is 0..11; the lord of any other sign would be the Sun.
    const int lord = signLordOfLongitude(planetNavamshaSign(planet) * 30.0);
    // The possible scores are 5, 3.75, 2.5 and 1.25.
    return lordRelationPoints(planet, lord, planets, 5.0);
}

double panchvargeeyaBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    // The order of the sum is part of the result: the year-lord ties compare totals to the last bit.
    double total = 0.0;
    total += panchvargeeyaKshetraBala(planet, planets);
    total += panchvargeeyaUchchaBala(planet);
    total += panchvargeeyaHuddaBala(planet, planets);
    total += panchvargeeyaDrekkanaBala(planet, planets);
    total += panchvargeeyaNavamshaBala(planet, planets);
    return total;
}

double vishwaBala(const PlanetRecord& planet, PlanetLongitudes planets)
{
    // Dividing by 4 is exact in binary floating point at these sizes, so equal totals stay equal.
    return panchvargeeyaBala(planet, planets) / 4.0;
}

} // namespace kelvora
