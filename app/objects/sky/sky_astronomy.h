#pragma once

#include <optional>
#include <vector>

#include <QPointF>

#include "astro/chart_point.h"

// The astronomy of the sky view: where a body stands for an observer, how large it looks and where
// a sky direction falls on a flat view. Angles are degrees; azimuths count from the north through
// the east, 0 up to 360.

namespace kelvora {

// What the sky view reads of a body's astronomical details.
struct SkyDetails {
    double rightAscension = 0; // equinox of date
    double declination = 0;
    double siderealDegrees = 0; // Greenwich sidereal time of the chart's moment × 15
    std::optional<double> distanceAu; // none for the nodes
    std::optional<double> topocentricDistanceAu; // from the chart's place, when known
    std::optional<double> horizontalAzimuth; // computed by the ephemeris for the chart's place
    std::optional<double> horizontalAltitude;
    std::optional<double> horizontalLatitude; // the place `horizontal…` holds for
    std::optional<double> horizontalLongitude;
};

// The sky details of a point; none for a point without astronomical details.
std::optional<SkyDetails> skyDetailsOf(const ChartPoint& point);

struct SkyDirection {
    double azimuth = 0;
    double altitude = 0;
};

// The direction of a body seen from (latitude, east longitude): the ephemeris' own horizontal
// position when the place is exactly the one it was computed for, else the geometric direction
// from right ascension, declination and sidereal time.
SkyDirection equatorialToHorizontal(const SkyDetails& details, double latitude, double longitude);

// Diameter in kilometres of the bodies that have a disc (Sun … Saturn, Uranus, Neptune, Pluto).
std::optional<double> bodyDiameterKm(int bodyIndex);
inline constexpr double kAstronomicalUnitKm = 149597870.7;

// Apparent angular diameter of a body, degrees, from its topocentric distance (else geocentric);
// none without a diameter, without a finite positive distance, or when it would fill the sky.
std::optional<double> apparentDiameter(int bodyIndex, const std::optional<SkyDetails>& details);

// The view centre and its horizontal field of view, degrees.
struct SkyView {
    double azimuth = 180;
    double altitude = 15;
    double fieldOfView = 110;
};

struct ViewPoint {
    double depth = 0; // cosine of the distance from the view centre
    double x = 0;
    double y = 0;
};

// The gnomonic projection of a sky direction on a W × H view; none when the direction is 90° or
// more from the view centre (depth at most 0.001).
std::optional<ViewPoint> projectToView(
    const SkyView& view, double azimuth, double altitude, double width, double height);

// The pieces of a line through sky points as drawn on the view: an invisible point breaks the
// line, and a step longer than 2 × max(|W|, |H|) (a wrap-around) is dropped.
std::vector<std::vector<QPointF>> skyPolyline(
    const SkyView& view, const std::vector<SkyDirection>& points, double width, double height);

} // namespace kelvora
