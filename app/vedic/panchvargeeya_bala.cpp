#include "vedic/panchvargeeya_bala.h"

#include <cmath>

#include "astro/astro_names.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr int kSun = 0, kMars = 2, kMercury = 3, kJupiter = 4, kVenus = 5, kSaturn = 6;

struct HuddaBand {
    double upperBound;
    int lord;
};

// Tajika terms (hudda) of each sign: five bands, each up to its exclusive upper bound. Capricorn
// repeats Aquarius's bands.
constexpr std::array<std::array<HuddaBand, 5>, 12> kHuddaBands {{
    {{{6, kJupiter}, {12, kVenus}, {20, kMercury}, {25, kMars}, {30, kSaturn}}}, // Aries
    {{{8, kVenus}, {14, kMercury}, {22, kJupiter}, {27, kSaturn}, {30, kMars}}}, // Taurus
    {{{6, kMercury}, {12, kVenus}, {17, kJupiter}, {24, kMars}, {30, kSaturn}}}, // Gemini
    {{{7, kMars}, {13, kVenus}, {19, kMercury}, {26, kJupiter}, {30, kSaturn}}}, // Cancer
    {{{6, kJupiter}, {11, kVenus}, {18, kSaturn}, {24, kMercury}, {30, kMars}}}, // Leo
    {{{7, kMercury}, {17, kVenus}, {21, kJupiter}, {28, kMars}, {30, kSaturn}}}, // Virgo
    {{{6, kSaturn}, {14, kMercury}, {21, kJupiter}, {28, kVenus}, {30, kMars}}}, // Libra
    {{{7, kMars}, {11, kVenus}, {19, kMercury}, {24, kJupiter}, {30, kSaturn}}}, // Scorpio
    {{{12, kJupiter}, {17, kVenus}, {21, kMercury}, {26, kMars}, {30, kSaturn}}}, // Sagittarius
    {{{7, kMercury}, {13, kVenus}, {20, kJupiter}, {25, kMars}, {30, kSaturn}}}, // Capricorn
    {{{7, kMercury}, {13, kVenus}, {20, kJupiter}, {25, kMars}, {30, kSaturn}}}, // Aquarius
    {{{12, kVenus}, {16, kJupiter}, {19, kMercury}, {28, kMars}, {30, kSaturn}}}, // Pisces
}};

} // namespace

double lordRelationPoints(const PlanetRecord& planet, int lord, PlanetLongitudes planets, double maximum)
{
    if (lord == planet.planet) {
        return maximum;
    }
    const int lordSign = signIndexOfLongitude(planets[lord]);
    const int planetSign = signIndexOfLongitude(planets[planet.planet]);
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
    if (planet.planet < 0 || planet.planet >= static_cast<int>(debilitationPoints.size())) {
        return 0.0;
    }
    double x = planet.longitude - debilitationPoints[planet.planet];
    if (x < 0.0) {
        x += 360.0;
    }
    if (x > 180.0) {
        x = 360.0 - x;
    }
    return x / 9.0;
}

int huddaLord(int sign, double degreeInSign)
{
    const auto& bands = kHuddaBands[posMod(sign, 12)];
    for (const HuddaBand& band : bands) {
        if (degreeInSign < band.upperBound) {
            return band.lord;
        }
    }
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
    return panchvargeeyaBala(planet, planets) / 4.0;
}

} // namespace kelvora
