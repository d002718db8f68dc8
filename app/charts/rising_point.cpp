#include "charts/rising_point.h"

#include <algorithm>
#include <cmath>

#include "charts/ephemeris.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr double kRadians = 0.017453292519943295;
constexpr double kDegrees = 57.29577951308232;
// Beyond rounding of the tangents, the point is circumpolar.
constexpr double kRiseLimit = 1.000000000001;

// Body number of the library for the ecliptic obliquity and nutation.
constexpr int kEclipticAndNutation = -1;

std::vector<double> siderealCusps(const HouseCusps& houses, double ayanamsa)
{
    std::vector<double> cusps = houses.cusps;
    for (std::size_t i = 1; i < cusps.size(); ++i) {
        cusps[i] = posMod(cusps[i] - ayanamsa, 360.0);
    }
    return cusps;
}

} // namespace

double armcOfRisingLongitude(double longitude, double obliquity, double latitude)
{
    const double lambda = posMod(longitude, 360.0) * kRadians;
    const double epsilon = obliquity * kRadians;
    const double phi = latitude * kRadians;
    const double rightAscension = std::atan2(std::cos(epsilon) * std::sin(lambda), std::cos(lambda));
    const double declination = std::asin(std::sin(lambda) * std::sin(epsilon));
    const double x = std::tan(phi) * std::tan(declination);
    if (!std::isfinite(x) || std::abs(x) > kRiseLimit) {
        throw ArgumentError(QStringLiteral("The requested Ascendant does not rise at this latitude"));
    }
    const double ascensionalDifference = std::asin(std::clamp(x, -1.0, 1.0));
    return posMod((rightAscension - ascensionalDifference) * kDegrees - 90.0, 360.0);
}

RisingHouseCusps houseCuspsForRisingLongitude(const RisingHouseRequest& request)
{
    Ephemeris& e = ephemeris();
    const double obliquity
        = e.calcBody(kEclipticAndNutation, ephemeris_flag::swissEphemeris, request.julianDayUt).longitude;
    const double tropical = posMod(request.targetLongitude + request.ayanamsa + request.ayanamsaCorrection, 360.0);
    const double armc = armcOfRisingLongitude(tropical, obliquity, request.latitude);
    return {
        siderealCusps(e.housesFromArmc(armc, request.latitude, obliquity, request.vedicHouseSystem), request.ayanamsa),
        siderealCusps(e.housesFromArmc(armc, request.latitude, obliquity, request.kpHouseSystem), request.ayanamsa),
    };
}

} // namespace kelvora
