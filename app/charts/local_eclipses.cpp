// The run of local eclipse searches, and the syzygies near which an eclipse can be seen at a place.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "charts/ephemeris.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// Beyond this ecliptic latitude of the Moon at a syzygy (degrees) no eclipse, penumbral or
// partial, happens anywhere: the shadow and the discs reach about 1.6°.
constexpr double kNodeLimit = 1.75;
// Every phase of an eclipse seen anywhere falls within this many days of its syzygy in longitude
// (the Moon's parallax shifts a solar eclipse by some two hours, a phase lasts at most three and
// a half).
constexpr double kPhaseReach = 7.0 / 24;
// The library counts a phase as seen when the body's apparent altitude is above 0, its true
// altitude above some -0.6°.
constexpr double kSeenAltitude = -1.0;
// How fast, at most, an altitude and the distance between the discs change (degrees a day).
constexpr double kAltitudeSpeed = 16.0 * 24;
constexpr double kSeparationSpeed = 1.0 * 24;
constexpr double kSeparationMargin = 0.05;
constexpr double kShortestStep = 1.0 / 1440;
constexpr double kMeanElongationSpeed = 12.19; // degrees a day
constexpr double kMeanLunation = 29.530589; // days

constexpr double kKilometresPerAu = 149597870.7;
constexpr double kSunRadiusKm = 696000.0;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kEarthRadiusKm = 6378.137;

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double semidiameter(double radiusKm, double distanceAu)
{
    return std::asin(std::min(1.0, radiusKm / (distanceAu * kKilometresPerAu))) / kRadiansPerDegree;
}

// The angle between two directions given as right ascension and declination.
double separation(const BodyPosition& a, const BodyPosition& b)
{
    const double dLat = (b.latitude - a.latitude) * kRadiansPerDegree;
    const double dLon = (b.longitude - a.longitude) * kRadiansPerDegree;
    const double h = std::pow(std::sin(dLat / 2), 2)
        + std::cos(a.latitude * kRadiansPerDegree) * std::cos(b.latitude * kRadiansPerDegree)
            * std::pow(std::sin(dLon / 2), 2);
    return 2 * std::asin(std::sqrt(std::min(1.0, h))) / kRadiansPerDegree;
}

// The moments from `from` to `until` at which the Moon stands `angle` degrees east of the Sun in
// longitude, to some minutes.
std::vector<double> syzygies(Ephemeris& eph, double angle, double from, double until)
{
    const int flags = ephemeris_flag::swissEphemeris | ephemeris_flag::speed;
    const auto offset = [&](double jd, double& speed) {
        const BodyPosition sun = eph.calcBody(ephemeris_body::sun, flags, jd);
        const BodyPosition moon = eph.calcBody(ephemeris_body::moon, flags, jd);
        speed = moon.longitudeSpeed - sun.longitudeSpeed;
        return angle - (moon.longitude - sun.longitude);
    };
    std::vector<double> found;
    double speed = kMeanElongationSpeed;
    double t = from + posMod(offset(from, speed), 360.0) / kMeanElongationSpeed;
    while (t <= until + 1.0) {
        for (int i = 0; i < 8; ++i) {
            const double step = std::remainder(offset(t, speed), 360.0) / std::max(speed, 1.0);
            t += step;
            if (std::fabs(step) < 0.01) {
                break;
            }
        }
        if (t >= from && t <= until) {
            found.push_back(t);
        }
        t += kMeanLunation;
    }
    return found;
}

// Whether any phase of an eclipse at the syzygy can be seen at the place: the Moon near a node,
// and a moment around at which the discs overlap (the Moon's with the Earth's penumbra, or with
// `umbralOnly` its umbra, as seen from the Earth's centre, or with the Sun's, as seen from the
// place) while the body is up. Each step goes no further than the time the altitude or the
// distance needs to reach its bound.
bool mayBeSeen(Ephemeris& eph, bool lunar, double syzygy, const GeoPosition& place, bool umbralOnly)
{
    constexpr int flags = ephemeris_flag::swissEphemeris | ephemeris_flag::equatorial;
    if (std::fabs(eph.calcBody(ephemeris_body::moon, ephemeris_flag::swissEphemeris, syzygy).latitude) > kNodeLimit) {
        return false;
    }
    std::optional<TopocentricPlaceGuard> observer;
    if (!lunar) {
        observer.emplace(place, eph);
    }
    const int seen = lunar ? flags : flags | ephemeris_flag::topocentric;
    for (double t = syzygy - kPhaseReach; t <= syzygy + kPhaseReach;) {
        const BodyPosition moon = eph.calcBody(ephemeris_body::moon, seen, t);
        BodyPosition sun = eph.calcBody(ephemeris_body::sun, seen, t);
        const BodyPosition& watched = lunar ? moon : sun;
        const double altitude = eph.equatorialToHorizontal(t, place, watched.longitude, watched.latitude).altitude;
        double touching = 0;
        if (lunar) {
            // The penumbra's or the umbra's radius, enlarged as the library does for the Earth's
            // atmosphere (the umbra's by more than it does).
            const double earthParallax = semidiameter(kEarthRadiusKm, moon.distance);
            const double sunParallax = semidiameter(kEarthRadiusKm, sun.distance);
            const double sunRadius = semidiameter(kSunRadiusKm, sun.distance);
            touching = (umbralOnly ? 1.03 * (earthParallax + sunParallax) - sunRadius
                                   : 1.03 * (earthParallax + sunParallax + sunRadius))
                + semidiameter(kMoonRadiusKm, moon.distance);
            sun.longitude += 180.0;
            sun.latitude = -sun.latitude;
        } else {
            touching = semidiameter(kSunRadiusKm, sun.distance) + semidiameter(kMoonRadiusKm, moon.distance);
        }
        const double apart = separation(sun, moon) - touching - kSeparationMargin;
        if (altitude > kSeenAltitude && apart < 0) {
            return true;
        }
        t += std::max({(kSeenAltitude - altitude) / kAltitudeSpeed, apart / kSeparationSpeed, kShortestStep});
    }
    return false;
}

} // namespace

std::vector<LocalEclipse> Ephemeris::eclipsesUntil(bool lunar, double fromJulianDay, double untilJulianDay, int flags,
    const GeoPosition& place, int maxSearches, bool umbralOnly)
{
    const std::optional<std::vector<double>> near = eclipseMomentsBetween(
        lunar, fromJulianDay - kEclipseNearMoment, untilJulianDay + kEclipseNearMoment, place, umbralOnly);
    std::vector<LocalEclipse> found;
    double from = fromJulianDay;
    for (int i = 0; i < maxSearches; ++i) {
        // With no moment left, the search would only find an eclipse past the end.
        if (near
            && std::none_of(near->begin(), near->end(), [&](double t) { return t >= from - kEclipseNearMoment; })) {
            break;
        }
        const auto eclipse = lunar ? lunarEclipseAt(from, flags, place) : solarEclipseAt(from, flags, place);
        if (!eclipse || eclipse->times[0] == 0 || eclipse->times[0] > untilJulianDay) {
            break;
        }
        found.push_back(*eclipse);
        from = eclipse->times[0] + 1.0;
    }
    return found;
}

std::optional<std::vector<double>> Ephemeris::eclipseMomentsBetween(bool, double, double, const GeoPosition&, bool)
{
    return std::nullopt;
}

std::optional<std::vector<double>> SwissEphemeris::eclipseMomentsBetween(
    bool lunar, double fromJulianDay, double untilJulianDay, const GeoPosition& place, bool umbralOnly)
{
    std::vector<double> moments = syzygies(*this, lunar ? 180.0 : 0.0, fromJulianDay, untilJulianDay);
    std::erase_if(moments, [&](double t) { return !mayBeSeen(*this, lunar, t, place, umbralOnly); });
    return moments;
}

} // namespace kelvora
