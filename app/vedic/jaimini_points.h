#pragma once

#include <array>
#include <span>

#include "astro/chart_point.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// Jaimini special points of a natal chart. Longitudes are sidereal degrees, results of longitude
// functions in [0, 360); signs are 0 Aries … 11 Pisces; `ghatis` is the time from the sunrise that
// begins the birth day to the birth (2.5 ghatis to the hour). Planet lists as in chara_karakas.h.

// One sign for each 2.5 ghatis, added to the natal Sun after an odd number of whole signs and to
// the first house's middle after an even number (none included). Not the chart kinds' hora
// lagna, which always counts from the Sun at sunrise.
double jaiminiHoraLagna(double ghatis, double sunLongitude, double risingLongitude);

// The vighatis since sunrise (60 to the ghati) that advance the pranapada.
double pranapadaPalaCount(double ghatis);
// One sign for each 15 vighatis from the natal Sun, then 240° more when the Sun is in a fixed sign
// and 120° more in a dual sign.
double pranapadaLongitude(double ghatis, double sunLongitude);

// The varnada lagna from the first house's middle and the hora lagna of the birth day: signs
// counted from Aries when odd and backwards from Pisces when even, the two counts added when both
// signs are odd or both even, else their difference, taken as a count from Aries.
int varnadaSign(double risingLongitude, const SunriseReckoning& day);

// Strengths of the deities' rules: the dignity-position strengths of Sun … Ketu (Rahu and Ketu 0).
using JaiminiStrengths = std::array<double, 9>;

// Maheshvara: the lord of the 8th sign from the atmakaraka, given up for the lord of the 12th when
// the 8th lord is deeply exalted or in its own sign (moolatrikona counted) and the 12th lord is
// stronger, then for a node in the atmakaraka's sign that is stronger still. Comparisons are
// strict: on equal strengths the earlier choice stays. ArgumentError for an atmakaraka outside 0..8.
int maheshvaraPlanet(std::span<const ChartPoint> planets, int atmakaraka, const JaiminiStrengths& strengths);

// Rudra: the lord of the 2nd house's middle when it is strictly stronger than the lord of the 8th
// house's middle, else the 8th lord.
int rudraPlanet(const JaiminiStrengths& strengths, double secondHouseMiddle, double eighthHouseMiddle);

} // namespace kelvora
