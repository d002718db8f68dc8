#pragma once

#include <array>
#include <span>

#include "astro/chart_point.h"
#include "vedic/chara_karakas.h"

namespace kelvora {

// Jaimini strengths of the twelve signs (index 0 Aries … 11 Pisces) from the natal planets, and
// the planet whose sign starts the Sthira dasa. Planet lists as in chara_karakas.h; a planet's
// sign is floor(longitude / 30).

// 0 movable (Aries, Cancer, Libra, Capricorn), 1 fixed (Taurus, Leo …), 2 dual (Gemini, Virgo …).
int signModality(int sign);

// Jaimini sign aspect: from a movable sign every fixed sign but the next one; from a fixed sign
// every movable sign but the previous one; from a dual sign the other dual signs.
bool jaiminiSignAspects(int fromSign, int toSign);

// For each sign: 15 movable, 30 fixed, 60 dual; with c ≥ 1 of the nine planets in it, c × 15 + 45;
// 60 for each of Jupiter, Mercury and the sign's lord (in this order, so a lord that is one of
// them counts twice) standing in the sign or aspecting it; the lord's dignity-position strength;
// 60 more for the sign of the first karaka.
std::array<double, 12> signStrengths(std::span<const ChartPoint> planets, const CharaKarakas& karakas);

// For each sign: 0 for Taurus, Cancer and the other even-numbered signs; for the odd-numbered ones 2
// when both neighbouring signs hold a planet, else 1.
std::array<int, 12> signOccupancyFlags(std::span<const ChartPoint> planets);

// What the Sthira starting rule reads of a natal chart analysis.
struct SthiraStartInput {
    std::span<const ChartPoint> planets; // natal, Sun to Ketu at least
    double risingLongitude = 0.0; // middle of the first house
    double descendingLongitude = 0.0; // middle of the seventh house
    CharaKarakas karakas;
    std::array<double, 12> signStrengths {};
    std::array<int, 12> occupancyFlags {};
    std::array<double, 9> planetStrengths {}; // dignity-position strengths, Rahu and Ketu 0
};

// The planet (0 Sun … 5 Venus) from whose sign the Sthira dasa runs: the lord of the eighth sign
// from the first karaka, replaced by the strongest lord of the 6th to 8th signs from the stronger
// of the rising and descending signs when that lord stands in an odd sign at most six signs on
// from the rising sign and is stronger, then by any stronger planet in that eighth sign. Saturn,
// Rahu and Ketu hand over to Mars, Mercury and Jupiter. Every comparison is strict.
int sthiraStartPlanet(const SthiraStartInput& input);

} // namespace kelvora
