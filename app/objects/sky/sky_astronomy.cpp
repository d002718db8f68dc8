/*
 * Supplies the geometry behind the sky view. A chart point is reduced to its sky details, these
 * are turned into an azimuth and altitude for an observer, and that direction is projected onto a
 * flat view; lines run through the same projection point by point. Apparent size is a separate
 * path that needs only the body's number and its distance. Results that have no meaning come back
 * as an empty optional, so callers have to test before use.
 */
#include "objects/sky/sky_astronomy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/chart_positions.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 180.0 / std::numbers::pi;

} // namespace

std::optional<SkyDetails> skyDetailsOf(const ChartPoint& point)
{
    if (!point.details) {
        return std::nullopt;
    }
    const BodyAstroDetails& d = *point.details;
    SkyDetails sky;
    sky.rightAscension = d.rightAscension;
    sky.declination = d.declination;
    sky.siderealDegrees = d.siderealTimeDegrees;
    sky.distanceAu = d.distance;
    sky.topocentricDistanceAu = d.topocentricDistance;
    if (d.horizontal) {
        sky.horizontalAzimuth = d.horizontal->azimuth;
        sky.horizontalAltitude = d.horizontal->altitude;
    }
    sky.horizontalLatitude = d.observerLatitude;
    sky.horizontalLongitude = d.observerLongitude;
    return sky;
}

SkyDirection equatorialToHorizontal(const SkyDetails& details, double latitude, double longitude)
{
    // The match is exact, and an empty optional equals no number, so details without a stored
    // place fall through to the formula.
    if (details.horizontalAzimuth && details.horizontalAltitude && details.horizontalLatitude == latitude
        && details.horizontalLongitude == longitude) {
        return {*details.horizontalAzimuth, *details.horizontalAltitude};
    }
    const double phi = latitude * kRadians;
    // Needs no reduction to one turn, since only its sine and cosine are used.
    const double hourAngle = (details.siderealDegrees + longitude - details.rightAscension) * kRadians;
    const double delta = details.declination * kRadians;
    // Rounding can push the sum just past 1 near the zenith, where asin would return NaN; the
    // clamp prevents that.
    const double sinAltitude = std::clamp(
        std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle), -1.0, 1.0);
    // The minus sign makes azimuth grow from north through east. On the equator, a body of
    // declination 0 at hour angle 90° gives atan2(-1, 0), which is -90° and becomes 270°, due
    // west.
    const double azimuth = std::atan2(-std::cos(delta) * std::sin(hourAngle),
        std::sin(delta) * std::cos(phi) - std::cos(delta) * std::cos(hourAngle) * std::sin(phi));
    return {posMod(azimuth * kDegrees, 360.0), std::asin(sinAltitude) * kDegrees};
}

std::optional<double> bodyDiameterKm(int bodyIndex)
{
    switch (bodyIndex) {
    case 0:
        return 1391400.0;
    case 1:
        return 3475.0;
    case 2:
        return 6792.0;
    case 3:
        return 4879.0;
    case 4:
        return 142984.0;
    case 5:
        return 12104.0;
    case 6:
        return 120536.0;
    case 9:
        return 51118.0;
    case 10:
        return 49528.0;
    case 11:
        return 2376.0;
    default:
        return std::nullopt;
    }
}

std::optional<double> apparentDiameter(int bodyIndex, const std::optional<SkyDetails>& details)
{
    const std::optional<double> diameter = bodyDiameterKm(bodyIndex);
    if (!diameter || !details) {
        return std::nullopt;
    }
    const std::optional<double> distance
        = details->topocentricDistanceAu ? details->topocentricDistanceAu : details->distanceAu;
    if (!distance || !std::isfinite(*distance) || *distance <= 0) {
        return std::nullopt;
    }
    // Ratio of the body's radius to its distance. For the Sun at 1 AU it is about 0.00465, which
    // gives a diameter of about 0.53°.
    const double x = *diameter / (2.0 * *distance * kAstronomicalUnitKm);
    if (!(x < 1.0)) {
        return std::nullopt;
    }
    return 2.0 * std::asin(x) * kDegrees;
}

std::optional<ViewPoint> projectToView(
    const SkyView& view, double azimuth, double altitude, double width, double height)
{
    const double h = altitude * kRadians;
    const double h0 = view.altitude * kRadians;
    const double da = (azimuth - view.azimuth) * kRadians;
    const double r = std::cos(h) * std::cos(da);
    const double depth = r * std::cos(h0) + std::sin(h) * std::sin(h0);
    // The limit also keeps the divisions by depth below from blowing up near 90° from the centre.
    if (depth <= 0.001) {
        return std::nullopt;
    }
    // Pixels per unit of tangent, chosen so that half the field of view reaches the side edge.
    // With a width of 1000 and a field of 90° it is 500, and a direction 45° to the right on a
    // level view lands at x = 1000.
    const double s = width / (2.0 * std::tan(view.fieldOfView * kRadians / 2.0));
    return ViewPoint {depth, width / 2.0 + std::cos(h) * std::sin(da) * s / depth,
        height / 2.0 - s * (std::sin(h) * std::cos(h0) - r * std::sin(h0)) / depth};
}

std::vector<std::vector<QPointF>> skyPolyline(
    const SkyView& view, const std::vector<SkyDirection>& points, double width, double height)
{
    const double longest = 2.0 * std::max(std::abs(width), std::abs(height));
    std::vector<std::vector<QPointF>> pieces;
    std::vector<QPointF> piece;
    // Pieces of a single point are discarded, so callers get at least two points per piece. The
    // clear after the move puts the buffer back into a known empty state.
    const auto close = [&] {
        if (piece.size() > 1) {
            pieces.push_back(std::move(piece));
        }
        piece.clear();
    };
    for (const SkyDirection& point : points) {
        const std::optional<ViewPoint> p = projectToView(view, point.azimuth, point.altitude, width, height);
        if (!p) {
            close();
            continue;
        }
        const QPointF at(p->x, p->y);
        if (!piece.empty()) {
            const QPointF step = at - piece.back();
            // Only the long step is lost: the point itself is kept and starts the next piece.
            if (std::hypot(step.x(), step.y()) >= longest) {
                close();
            }
        }
        piece.push_back(at);
    }
    close();
    return pieces;
}

} // namespace kelvora
