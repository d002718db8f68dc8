/*
 * Relates the rising ecliptic point to the ARMC in both directions. One path solves for the ARMC
 * at which a wanted longitude rises and has the ephemeris build house cusps from it. The other
 * samples ARMC and obliquity over a span once, then computes ascendants from the stored samples
 * without asking the ephemeris again.
 */
#include "charts/rising_point.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

// Slot 0 is passed through untouched, as the cusps are counted from 1.
std::vector<double> siderealCusps(const HouseCusps& houses, double ayanamsa)
{
    std::vector<double> cusps = houses.cusps;
    for (std::size_t i = 1; i < cusps.size(); ++i) {
        cusps[i] = posMod(cusps[i] - ayanamsa, 360.0);
    }
    return cusps;
}

} // namespace

PointDoesNotRiseError::PointDoesNotRiseError()
    : ArgumentError(QStringLiteral("The requested Ascendant does not rise at this latitude"))
{
}

double armcOfRisingLongitude(double longitude, double obliquity, double latitude)
{
    const double lambda = posMod(longitude, 360.0) * kRadians;
    const double epsilon = obliquity * kRadians;
    const double phi = latitude * kRadians;
    const double rightAscension = std::atan2(std::cos(epsilon) * std::sin(lambda), std::cos(lambda));
    const double declination = std::asin(std::sin(lambda) * std::sin(epsilon));
    // This is the sine of the ascensional difference. For declination 23.44° it is 0.75 at
    // latitude 60°, but 1.19 at 70°, where the point never crosses the horizon.
    const double x = std::tan(phi) * std::tan(declination);
    if (!std::isfinite(x) || std::abs(x) > kRiseLimit) {
        throw PointDoesNotRiseError();
    }
    // A value just above 1 that passed the limit would make asin return NaN without the clamp.
    const double ascensionalDifference = std::asin(std::clamp(x, -1.0, 1.0));
    // The rising point's oblique ascension is 90° ahead of the ARMC: longitude 0 gives 270 at any
    // latitude where it rises.
    return posMod((rightAscension - ascensionalDifference) * kDegrees - 90.0, 360.0);
}

RisingHouseCusps houseCuspsForRisingLongitude(const RisingHouseRequest& request)
{
    Ephemeris& e = ephemeris();
    const double obliquity
        = e.calcBody(kEclipticAndNutation, ephemeris_flag::swissEphemeris, request.julianDayUt).longitude;
    // The cusps below lose only the ayanamsa, so the correction stays in them.
    const double tropical = posMod(request.targetLongitude + request.ayanamsa + request.ayanamsaCorrection, 360.0);
    const double armc = armcOfRisingLongitude(tropical, obliquity, request.latitude);
    return {
        siderealCusps(e.housesFromArmc(armc, request.latitude, obliquity, request.vedicHouseSystem), request.ayanamsa),
        siderealCusps(e.housesFromArmc(armc, request.latitude, obliquity, request.kpHouseSystem), request.ayanamsa),
    };
}

namespace {

// The mean rate of the ARMC, degrees a day; what it misses is smooth over a day.
constexpr double kArmcPerDay = 360.98564736629;

} // namespace

// The minimum half-width keeps an empty span from dividing by zero when the nodes are scaled.
AscendantCurve::AscendantCurve(double fromJulianDayUt, double untilJulianDayUt, double latitude, double longitude)
    : m_middle((fromJulianDayUt + untilJulianDayUt) / 2)
    , m_halfWidth(std::max((untilJulianDayUt - fromJulianDayUt) / 2, 1e-3))
    , m_tanLatitude(std::tan(latitude * kRadians))
{
    Ephemeris& e = ephemeris();
    std::array<double, kNodes> armc {};
    std::array<double, kNodes> offsets {};
    for (int i = 0; i < kNodes; ++i) {
        // Chebyshev nodes keep the interpolation's error even over the span.
        const double node = std::cos(std::numbers::pi * (2 * i + 1) / (2 * kNodes));
        const double jd = m_middle + node * m_halfWidth;
        // The node as the library reads it: a Julian day number is coarse (about 40 µs), and the
        // ARMC turns by 2e-7° in that time.
        offsets[i] = jd - m_middle;
        m_nodes[i] = offsets[i] / m_halfWidth;
        armc[i] = e.housesAtPlace(jd, ephemeris_flag::swissEphemeris, latitude, longitude, 'A').angles[2];
        m_obliquity[i] = e.calcBody(kEclipticAndNutation, ephemeris_flag::swissEphemeris, jd).longitude;
        // Barycentric weights for these nodes; a common factor would cancel in the division by the
        // sum.
        m_weights[i] = (i % 2 == 0 ? 1.0 : -1.0) * std::sin(std::numbers::pi * (2 * i + 1) / (2 * kNodes));
    }
    m_armcAtMiddle = armc[0] - kArmcPerDay * offsets[0];
    for (int i = 0; i < kNodes; ++i) {
        // Taking the steady turn out leaves a small, smooth remainder with no jump at 360°, which
        // a polynomial could not follow.
        m_armcRest[i] = std::remainder(armc[i] - (m_armcAtMiddle + kArmcPerDay * offsets[i]), 360.0);
    }
}

// Keep the moment within the constructor's span: outside it the polynomial extrapolates and its
// error grows quickly.
double AscendantCurve::at(double julianDayUt) const
{
    const double offset = julianDayUt - m_middle;
    const double u = offset / m_halfWidth;
    double rest = 0;
    double obliquity = 0;
    double sum = 0;
    bool onNode = false;
    for (int i = 0; i < kNodes && !onNode; ++i) {
        const double d = u - m_nodes[i];
        // On a node the weight would divide by zero, so the stored sample is the answer.
        if (d == 0) {
            rest = m_armcRest[i];
            obliquity = m_obliquity[i];
            onNode = true;
            break;
        }
        const double w = m_weights[i] / d;
        rest += w * m_armcRest[i];
        obliquity += w * m_obliquity[i];
        sum += w;
    }
    if (!onNode) {
        rest /= sum;
        obliquity /= sum;
    }
    const double armc = (m_armcAtMiddle + kArmcPerDay * offset + rest) * kRadians;
    const double epsilon = obliquity * kRadians;
    // The two-argument form picks the rising intersection, not the setting one: ARMC 270 gives
    // longitude 0 below the polar circle, the inverse of armcOfRisingLongitude.
    const double ascendant
        = std::atan2(std::cos(armc), -(std::sin(armc) * std::cos(epsilon) + m_tanLatitude * std::sin(epsilon)));
    return posMod(ascendant * kDegrees, 360.0);
}

} // namespace kelvora
