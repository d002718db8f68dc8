#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "charts/chart_record.h"
#include "charts/ephemeris.h"
#include "common/moment.h"
#include "settings/app_settings.h"

// Bodies and houses of the chart layers: natal, transit, progression, rotated and annual. Every
// function computes from its arguments alone (record, settings, moment), so that a caller may
// keep one layer and recompute another. Longitudes are sidereal (tropical for sayana), less
// "ayanDiffOffset", in [0, 360). The layer functions (`computeNatalPositions`,
// `computePlacePositions`) set the sidereal mode of the settings for their duration; the pieces
// below them use the mode the caller set.

namespace kelvora {

// Azimuth from the north through the east, and the true altitude, in degrees.
struct HorizontalPosition {
    double azimuth = 0;
    double altitude = 0;

    friend bool operator==(const HorizontalPosition&, const HorizontalPosition&) = default;
};

// What the ephemeris tells of one body beside its longitude. Ketu mirrors Rahu: opposite right
// ascension, negated latitudes and declination, no distance.
struct BodyAstroDetails {
    double eclipticLatitude = 0;
    double longitudeSpeed = 0; // degrees a day
    double latitudeSpeed = 0;
    std::optional<double> distance; // astronomical units; none for the nodes
    std::optional<double> distanceSpeed;
    double rightAscension = 0;
    double declination = 0;
    double rightAscensionSpeed = 0;
    double declinationSpeed = 0;
    double siderealTimeDegrees = 0; // Greenwich sidereal time of the moment x 15
    std::optional<HorizontalPosition> horizontal; // natal layer only (it has an observer)
    std::optional<double> observerLatitude;
    std::optional<double> observerLongitude;
    std::optional<double> topocentricDistance; // none for the nodes

    friend bool operator==(const BodyAstroDetails&, const BodyAstroDetails&) = default;
};

// The library's letter of a house system. Meridian houses are the library's axial-rotation
// system 'X'.
char houseSystemLetter(HouseSystem system);

// The twelve bodies (Sun .. Pluto) at a UT Julian day. With an observer the bodies also get their
// horizontal position and topocentric distance; the topocentric place is restored afterwards.
// Library failures throw the ephemeris's StateError.
std::vector<ChartPoint> computeBodyPositions(
    double julianDayUt, const AppSettings& settings, std::optional<GeoPosition> observer = std::nullopt);

// Fortuna (point 12): ascendant + Moon − Sun, in [0, 360).
ChartPoint fortunaPoint(double ascendant, double sun, double moon);

// The twelve cusps of one house system at a place, as the library gives them (entries 1..12 of
// the result's 0..11), sidereal unless sayana, before "ayanDiffOffset". Any library letter works,
// also the whole-sign 'W' that the settings do not offer.
std::vector<double> siderealHouseCusps(
    double julianDayUt, double latitude, double longitude, char houseSystem, const AppSettings& settings);

// Twelve house records from the KP and the vedic cusps (index 0 = first house), each less
// "ayanDiffOffset". Sripati cusps are house starts with the middle half-way to the next; the cusps
// of any other vedic system are house middles with the starts half-way from the previous.
std::vector<HouseCusp> buildHouseCusps(
    const std::vector<double>& kpCusps, const std::vector<double>& vedicCusps, const AppSettings& settings);

// A house's cusp as the vedic house system gives it: the start of the house for sripati, its
// middle for any other system; none where the layer has no bhava values (progression).
std::optional<double> vedicCuspOf(const HouseCusp& house, HouseSystem vedicSystem);

// The houses of a place at a UT Julian day by "houseSystemKP" and "houseSystemVedic".
std::vector<HouseCusp> computeHouses(
    double julianDayUt, double latitude, double longitude, const AppSettings& settings);

// The first KP cusp of `computeHouses` alone, from one library call instead of two.
double kpAscendantAt(double julianDayUt, double latitude, double longitude, const AppSettings& settings);

// Houses cast so that the sidereal `ascendant` rises: the first KP cusp equals it. A degree that
// never rises at the latitude fails with ArgumentError "The requested Ascendant does not rise at
// this latitude".
std::vector<HouseCusp> computeHoraryHouses(
    double julianDayUt, double latitude, double ascendant, const AppSettings& settings);

// The natal houses counted from house `rotateOn` ("ii" .. "xii"): record j is natal house a + j.
// Any other text fails with ArgumentError.
std::vector<HouseCusp> rotateHousesFrom(const QString& rotateOn, const std::vector<HouseCusp>& natalCusps);

// The rotated layer: a house member rotates the natal houses, a body member ("sun" .. "ketu")
// casts horary houses with that natal body rising at the chart's latitude (degrees).
std::vector<HouseCusp> computeRotatedHouses(const QString& rotateOn, const std::vector<ChartPoint>& natalPoints,
    double latitude, const std::vector<HouseCusp>& natalCusps, double julianDayUt, const AppSettings& settings);

// Progressed points 0..12 from the birth to the transit moment (UTC calendar dates), at the
// Vimshottari rate: forward, the nodes backward. They keep the natal retrograde flags and carry no
// astronomical details.
std::vector<ChartPoint> computeProgressedPoints(
    Moment birthUt, Moment transitUt, const std::vector<ChartPoint>& natalPoints);

// Progressed KP cusps, forward; the bhava values stay none.
std::vector<HouseCusp> computeProgressedHouses(
    Moment birthUt, Moment transitUt, const std::vector<HouseCusp>& natalCusps);

// A coordinate text of a chart record as a number (blanks around it allowed): ArgumentError
// "Invalid double" when it is not one.
double coordinateOf(const QString& text);

// The bodies (with Fortuna as point 12) and the houses of one layer.
struct LayerPositions {
    std::vector<ChartPoint> points;
    std::vector<HouseCusp> cusps;
};

// The natal layer of a record at its universal moment: bodies seen from the birth place, houses
// of the place, or for a horary chart the houses cast from its table degree (the number must be a
// whole number that the 249, 2193 or 19689 table holds, else ArgumentError).
LayerPositions computeNatalPositions(
    const ChartRecord& record, Moment universal, const GeoPosition& place, const AppSettings& settings);

// A layer without observer (transit at the default place, annual at the birth place): houses of
// the place, geocentric bodies and Fortuna.
LayerPositions computePlacePositions(
    double julianDayUt, double latitude, double longitude, const AppSettings& settings);

} // namespace kelvora
