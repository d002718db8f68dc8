#pragma once

#include <array>

#include <QString>

#include "astro/body_index.h"
#include "common/key_translator.h"

namespace kelvora {

inline constexpr int kNakshatraCount = 27;

// The double nearest to 360/27 = 40/3 degrees (13°20′).
inline constexpr double kNakshatraWidth = 40.0 / 3.0;

// The longitude `nakshatras` widths from 0° (degrees), rounded once: the double nearest the true
// multiple, which `nakshatras * kNakshatraWidth` misses in the last bit for some counts (7, 11 …).
constexpr double nakshatraLongitude(double nakshatras)
{
    return nakshatras * 360.0 / kNakshatraCount;
}

// Body indexes of the nakshatra lords in Vimshottari order (Ashwini's Ketu first, then every ninth
// nakshatra's) and their dasa years by the same position (120 in all).
inline constexpr std::array<int, 9> kVimshottariOrder = {
    body::ketu, body::venus, body::sun, body::moon, body::mars, body::rahu, body::jupiter, body::saturn, body::mercury};
inline constexpr std::array<double, 9> kVimshottariYears = {7.0, 20.0, 6.0, 10.0, 7.0, 18.0, 16.0, 19.0, 17.0};

// Nakshatra 0 (Ashwini) to 26 (Revati) and pada 1 to 4 of a sidereal longitude.
struct NakshatraPada {
    int nakshatra = 0;
    int pada = 1;

    friend bool operator==(const NakshatraPada&, const NakshatraPada&) = default;
};

// The longitude is reduced into [0, 360) first, so -0.5 reads as 359.5 and 360 as 0.
// ArgumentError for NaN or infinities.
NakshatraPada nakshatraPadaOfLongitude(double longitude);

// Translation key of a nakshatra index ("ashwini" .. "revati"); "" outside 0 to 26.
QString nakshatraKey(int nakshatra);

// The translated nakshatra name, a blank and the pada ("Rohini 2").
QString nakshatraPadaText(double longitude, const KeyTranslator& translate);

} // namespace kelvora
