#pragma once

#include <array>

namespace kelvora {

inline constexpr int kSahamCount = 40;

// The annual (varshaphala) chart points that the sahams are formed from.
struct SahamInput {
    // Bhava point of each house (the cusp by the Vedic house system, the middle of the bhava under
    // Sripati), house 0 first.
    std::array<double, 12> bhavaPoints {};
    // Cusp of each house by the KP house system, house 0 first.
    std::array<double, 12> kpCusps {};
    // Sidereal longitudes of Sun, Moon, Mars, Mercury, Jupiter, Venus and Saturn.
    std::array<double, 7> planets {};
    // True when the annual chart's moment lies before the sunset after its preceding sunrise.
    bool dayChart = true;
};

// Keys of the forty Tajika sahams in the order of `sahamLongitudes` ("punya", "guru", …).
extern const std::array<const char*, kSahamCount> sahamKeys;

// The forty Tajika sahams of an annual chart as sidereal longitudes in [0, 360), in the order of
// `sahamKeys`. Each is A − B + C; by night several are reversed to B − A + C, and most get 30 more
// when the base point C does not lie on the arc from the subtracted to the added point.
std::array<double, kSahamCount> sahamLongitudes(const SahamInput& input);

} // namespace kelvora
