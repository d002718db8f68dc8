#pragma once

#include <QString>

#include "common/key_translator.h"

namespace kelvora {

inline constexpr int kNakshatraCount = 27;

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
