/*
 * Measures how strongly the seven planets aspect a planet or a house cusp. Both public list
 * functions feed one shared routine, which takes the angle from each planet, reads its unsigned
 * value off a piecewise curve, negates it for malefics and sums the results. The weighted quarter
 * of that sum is what the strength calculations use.
 */
#include "vedic/aspect_strength.h"

#include <cmath>

#include "astro/body_index.h"
#include "astro/planet_relations.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using namespace body;

double aspectAngle(double aspected, double aspecting)
{
    // Only one turn is added, so both longitudes must lie in the same 0 to 360 range: 10 − 350 =
    // −340 becomes 20.
    const double angle = aspected - aspecting;
    return angle < 0.0 ? angle + 360.0 : angle;
}

// Mercury turns malefic in company of a malefic: the Sun, Mars, Saturn or the waning Moon in its
// sign.
bool mercuryWithMalefic(const PlanetLongitudes& planets)
{
    std::array<ChartPoint, 7> bodies;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i].index = static_cast<int>(i);
        bodies[i].longitude = planets[i];
    }
    return sharesSignWithMalefic(bodies[mercury], bodies);
}

// An `aspected` of −1 matches no planet, so all seven are counted; that is how house cusps are
// handled.
AspectList aspectsOn(double longitude, const PlanetLongitudes& planets, int aspected, bool mercuryMalefic)
{
    const bool waning = isMoonWaning(planets[moon], planets[sun]);
    AspectList list;
    for (int l = sun; l <= saturn; ++l) {
        if (l == aspected) {
            continue; // angle and value stay 0
        }
        const double angle = aspectAngle(longitude, planets[static_cast<std::size_t>(l)]);
        double value = aspectValue(angle, l);
        const bool malefic
            = l == sun || l == mars || l == saturn || (l == moon && waning) || (l == mercury && mercuryMalefic);
        if (malefic) {
            value = -value + 0.0; // no negative zero in the tables
        }
        list.angles[static_cast<std::size_t>(l)] = angle;
        list.values[static_cast<std::size_t>(l)] = value;
    }
    // Summed after the signs are set, so malefic aspects lower the total.
    for (double value : list.values) {
        list.total += value;
    }
    return list;
}

} // namespace

double angularDistance(double a, double b)
{
    // Shifting by 180 before the modulo and back after it gives a signed arc, whose size is the
    // distance: for 350 and 10, 520 becomes 160, then −20, then 20.
    return std::fabs(posMod(a - b + 180.0, 360.0) - 180.0);
}

double aspectValue(double angle, int aspecting)
{
    // The pieces join without jumps: 0 at 30°, 15 at 60°, 45 at 90°, 30 at 120°, 0 at 150°, 60 at
    // 180° and back to 0 at 300°. Changing one piece means checking its neighbours' end values.
    const double x = angle;
    double value = 0.0;
    if (x >= 30.0 && x < 60.0) {
        value = (x - 30.0) / 2.0;
    } else if (x >= 60.0 && x < 90.0) {
        value = x - 60.0 + 15.0;
    } else if (x >= 90.0 && x < 120.0) {
        value = (120.0 - x) / 2.0 + 30.0;
    } else if (x >= 120.0 && x < 150.0) {
        value = 150.0 - x;
    } else if (x >= 150.0 && x < 180.0) {
        value = (x - 150.0) * 2.0;
    } else if (x >= 180.0 && x < 300.0) {
        value = (300.0 - x) / 2.0;
    }
    // Special aspects: Saturn on the 3rd and 10th, Jupiter on the 5th and 9th, Mars on the 4th and
    // 8th sign from itself.
    if (aspecting == saturn && ((x >= 60.0 && x < 90.0) || (x >= 270.0 && x < 300.0))) {
        value += 45.0;
    } else if (aspecting == jupiter && ((x >= 120.0 && x < 150.0) || (x >= 240.0 && x < 270.0))) {
        value += 30.0;
    } else if (aspecting == mars && ((x >= 90.0 && x < 120.0) || (x >= 210.0 && x < 240.0))) {
        value += 15.0;
    }
    return value;
}

bool isMoonWaning(double moonLongitude, double sunLongitude)
{
    return posMod(moonLongitude - sunLongitude, 360.0) >= 180.0;
}

AspectList aspectsOnPlanet(const PlanetLongitudes& planets, int aspected, MercuryNature mercuryNature)
{
    // Must come before the index is used on the longitudes below.
    if (aspected < sun || aspected > saturn) {
        throw ArgumentError(QStringLiteral("Planet index must be 0 to 6"));
    }
    const bool mercuryMalefic = mercuryNature == MercuryNature::maleficIfWithMalefic && mercuryWithMalefic(planets);
    return aspectsOn(planets[static_cast<std::size_t>(aspected)], planets, aspected, mercuryMalefic);
}

AspectList aspectsOnHouse(const PlanetLongitudes& planets, double houseLongitude)
{
    return aspectsOn(houseLongitude, planets, -1, false);
}

double drishtiTerm(const AspectList& aspects, JupiterDrikBala weight)
{
    const double quarter = aspects.total / 4.0;
    if (weight != JupiterDrikBala::fullWeight) {
        return quarter;
    }
    const double j = aspects.values[jupiter];
    const double m = aspects.values[mercury];
    // Swaps the quarter share of each of the two planets for its whole signed value. With a total
    // of 40, Jupiter 20 and Mercury 8, this is 10 − 5 + 20 − 2 + 8 = 31; a negative Mercury lowers
    // the result in full.
    return quarter - j / 4.0 + j - m / 4.0 + m;
}

} // namespace kelvora
