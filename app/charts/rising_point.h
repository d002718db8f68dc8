#pragma once

#include <array>
#include <vector>

#include "common/errors.h"

// The sidereal time at which a chosen ecliptic point rises, and the horary houses cast from it.

namespace kelvora {

// A point that never rises at the latitude (circumpolar there, or never above the horizon):
// ArgumentError "The requested Ascendant does not rise at this latitude".
class PointDoesNotRiseError : public ArgumentError {
public:
    PointDoesNotRiseError();
};

// The ARMC (right ascension of the meridian, degrees 0 to 360) at which the tropical ecliptic
// longitude `longitude` stands on the eastern horizon at geographic latitude `latitude`, for the
// obliquity `obliquity` (all degrees): the point's oblique ascension α − asin(tan φ tan δ), less
// 90°. At latitude 0 that is the right ascension less 90°. A point that never rises or never sets
// there (|tan φ tan δ| above 1 by more than rounding) fails with PointDoesNotRiseError.
double armcOfRisingLongitude(double longitude, double obliquity, double latitude);

// What a horary chart's houses are cast from.
struct RisingHouseRequest {
    double targetLongitude = 0; // sidereal ascendant wanted, degrees
    double julianDayUt = 0;
    double latitude = 0; // degrees north
    double ayanamsa = 0; // of the moment; 0 for tropical charts
    double ayanamsaCorrection = 0; // the settings' correction, added back to reach the true point
    char vedicHouseSystem = 'S'; // library letters
    char kpHouseSystem = 'P';
};

// Sidereal cusps of a chart whose ascendant is the requested point, by `swe_houses_armc` at the
// ARMC where it rises (true obliquity of the moment), once per house system: entries 1 to 12
// (36 for 'G'), entry 0 unused, each cusp less the ayanamsa and normalised to 0..360.
struct RisingHouseCusps {
    std::vector<double> vedic;
    std::vector<double> kp;
};
RisingHouseCusps houseCuspsForRisingLongitude(const RisingHouseRequest& request);

// The tropical Ascendant at a place through a span of about a day, without a house calculation
// per reading: the library's ARMC and true obliquity at five moments of the span, less their
// steady parts, interpolated, and the Ascendant's closed formula from them. Through the span (and
// a little beyond) it agrees with the library's Ascendant (`swe_houses_ex2`) to about 1e-9°, as it
// reads the same Julian day numbers; callers that must match the library exactly check it there.
class AscendantCurve {
public:
    AscendantCurve(double fromJulianDayUt, double untilJulianDayUt, double latitude, double longitude);

    double at(double julianDayUt) const;

    // Fractions of the span (0 its start, 1 its end) at which the interpolation's error peaks:
    // the ends and the extremum of the nodes' product between the middle node and the next.
    static constexpr std::array<double, 3> kPeakFractions = {0.0, 0.6545084971874737, 1.0};

private:
    static constexpr int kNodes = 5;
    double m_middle = 0;
    double m_halfWidth = 1;
    double m_armcAtMiddle = 0;
    double m_tanLatitude = 0;
    std::array<double, kNodes> m_nodes {}; // -1 … 1
    std::array<double, kNodes> m_armcRest {}; // degrees beyond the mean sidereal rate
    std::array<double, kNodes> m_obliquity {};
    std::array<double, kNodes> m_weights {}; // barycentric
};

} // namespace kelvora
