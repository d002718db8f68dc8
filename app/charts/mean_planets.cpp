/*
 * Evaluates straight-line formulas in the fractional days since the 1900 epoch, some with a small
 * correction per civil year. The mean Sun comes first because the other planets borrow it, as apex
 * or as mean longitude.
 */
#include "charts/mean_planets.h"

#include <cmath>

#include "astro/body_index.h"

namespace kelvora {

namespace {

double fractionOfTurn(double degrees)
{
    // Floor, unlike truncation, also lifts negative angles from before the epoch: -30 gives turns
    // of -0.083, floor -1, and so 330.
    const double turns = degrees / 360.0;
    return (turns - std::floor(turns)) * 360.0;
}

} // namespace

MeanPlanets meanPlanets(Moment birthUtc, int birthYear)
{
    constexpr double microsecondsPerDay = 86'400'000'000.0;
    const double d
        = static_cast<double>((birthUtc - momentOfUtc(1900, 1, 1)).count()) / microsecondsPerDay + 0.2111111111111111;
    const double years = birthYear - 1900;

    MeanPlanets result;
    result.meanSun = fractionOfTurn(0.98560265 * d + 257.4568);

    // At d = 1000 this gives 794.239, more than two turns, and stays so.
    result.meanLongitude[body::mars] = 0.524019 * d + 270.22;
    result.meanLongitude[body::jupiter] = 0.083096 * d + 220.04 - (years * 0.0067 + 3.33);
    result.meanLongitude[body::saturn] = 0.033439 * d + 236.74 + (years * 0.0011 + 5.0);
    result.sighraLongitude[body::mars] = result.meanSun;
    result.sighraLongitude[body::jupiter] = result.meanSun;
    result.sighraLongitude[body::saturn] = result.meanSun;

    result.meanLongitude[body::mercury] = result.meanSun;
    result.meanLongitude[body::venus] = result.meanSun;
    result.sighraLongitude[body::mercury] = fractionOfTurn(4.092318 * d + 164.0 + (6.67 - years * 0.00133));
    result.sighraLongitude[body::venus] = fractionOfTurn(1.602146 * d + 328.51 - (years * 0.001 + 5.0));
    return result;
}

} // namespace kelvora
