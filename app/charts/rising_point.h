#pragma once

#include <vector>

// The sidereal time at which a chosen ecliptic point rises, and the horary houses cast from it.

namespace kelvora {

// The ARMC (right ascension of the meridian, degrees 0 to 360) at which the tropical ecliptic
// longitude `longitude` stands on the eastern horizon at geographic latitude `latitude`, for the
// obliquity `obliquity` (all degrees): the point's oblique ascension α − asin(tan φ tan δ), less
// 90°. At latitude 0 that is the right ascension less 90°. A point that never rises or never sets
// there (|tan φ tan δ| above 1 by more than rounding) fails with ArgumentError "The requested
// Ascendant does not rise at this latitude".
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

} // namespace kelvora
