#pragma once

#include <array>
#include <span>

#include "astro/chart_point.h"
#include "settings/settings_enums.h"

namespace kelvora {

// Jaimini chara karakas and the dignity-position strength of the natal planets. Planet lists are
// `ChartPoint` records indexed by planet number (0 Sun … 6 Saturn, 7 Rahu, 8 Ketu, then the other
// bodies); only entries 0 to 8 are read.

// The planets in karaka rank order, first (atmakaraka) to eighth. The sixth rank is −1 unless
// the setting ranks eight karakas.
struct CharaKarakas {
    std::array<int, 8> ranks {-1, -1, -1, -1, -1, -1, -1, -1};

    int first() const { return ranks[0]; }

    friend bool operator==(const CharaKarakas&, const CharaKarakas&) = default;
};

// Throws ArgumentError "Nine finite natal planetary positions are required." unless the list holds
// at least nine points whose first nine longitudes are finite. Every Jaimini calculation over a
// natal list checks it before it reads anything.
void requireNineNatalPositions(std::span<const ChartPoint> planets);

// Ranks Sun to Saturn, and Rahu unless the setting leaves it out, by degree within the sign; Rahu
// moves backwards through its sign, so its degree counts from the end (30 − degree). Each rank
// takes the greatest remaining degree, 0 included; equal degrees go to the smaller planet number.
CharaKarakas charaKarakas(std::span<const ChartPoint> planets, KarakaScheme scheme);

// True when `a` ranks before `b`: the greater degree within its sign, on equal degrees the smaller
// planet number.
bool degreeOrder(const ChartPoint& a, const ChartPoint& b);

// Nine strengths by planet number (Rahu and Ketu 0): for each of Sun to Saturn the sum of
//  rank points by `degreeOrder` among the seven: 60, 45, 30, 22.5, 15, 7.5, 3.75;
//  dignity points: exalted sign 60, debilitated sign 3.75, moolatrikona 45, own sign 30, in the sign
//   of a natural friend 22.5, of a natural enemy 7.5, else 15;
//  position points by the sign counted from the first karaka's: kendra 60, panaphara 30, apoklima 15.
std::array<double, 9> dignityPositionStrengths(std::span<const ChartPoint> planets, const CharaKarakas& karakas);

} // namespace kelvora
