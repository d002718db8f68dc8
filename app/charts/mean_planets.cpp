#include "charts/mean_planets.h"

#include <cmath>

namespace kelvora {

namespace {

double fractionOfTurn(double degrees)
{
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

    constexpr std::size_t mars = 2;
    constexpr std::size_t mercury = 3;
    constexpr std::size_t jupiter = 4;
    constexpr std::size_t venus = 5;
    constexpr std::size_t saturn = 6;
    result.meanLongitude[mars] = 0.524019 * d + 270.22;
    result.meanLongitude[jupiter] = 0.083096 * d + 220.04 - (years * 0.0067 + 3.33);
    result.meanLongitude[saturn] = 0.033439 * d + 236.74 + (years * 0.0011 + 5.0);
    result.sighraLongitude[mars] = result.meanSun;
    result.sighraLongitude[jupiter] = result.meanSun;
    result.sighraLongitude[saturn] = result.meanSun;

    result.meanLongitude[mercury] = result.meanSun;
    result.meanLongitude[venus] = result.meanSun;
    result.sighraLongitude[mercury] = fractionOfTurn(4.092318 * d + 164.0 + (6.67 - years * 0.00133));
    result.sighraLongitude[venus] = fractionOfTurn(1.602146 * d + 328.51 - (years * 0.001 + 5.0));
    return result;
}

} // namespace kelvora
