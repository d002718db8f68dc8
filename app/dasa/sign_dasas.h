#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "astro/chart_point.h"
#include "dasa/dasa_period.h"

namespace kelvora {

// The Jaimini sign dasas. Every period's `lord` is a sign index (0 Aries … 11 Pisces); each main
// period has twelve sub-periods of equal length, which have no sub-period lists. Boundaries are
// measured in dasa years from the start and rounded to the microsecond, so neighbours share them.

// The twelve signs of the sub-periods of a period, in time order.
using SignSubOrder = std::function<std::array<int, 12>(int sign)>;

// Aries, Taurus, Gemini, Libra, Scorpio, Sagittarius.
bool isDirectSign(int sign);

// `count` main periods from `startSign`, stepping `direction` (+1 or −1) through the signs, each
// lasting `signYears` of its sign in years of `yearDays` days. Throws ArgumentError "A valid sign
// and positive Dasa year length are required." for a sign outside 0..11 or a year length that is
// not finite and above 0.
std::vector<DasaPeriod> signDasaPeriods(int startSign, int direction, Moment start,
    const std::array<int, 12>& signYears, int count, const SignSubOrder& subOrder, double yearDays);

// Sthira dasa: twelve periods of 7 (movable), 8 (fixed) or 9 (dual) years, 96 in all, forward from
// an odd-numbered sign and backward from an even-numbered one; sub-periods run forward from the
// period's own sign.
std::vector<DasaPeriod> sthiraDasaPeriods(int startSign, Moment start, double yearDays);

// Chara dasa: the twelve signs three times from the Ascendant's sign, forward when the ninth sign
// from it is direct; each sign lasts the signs counted from it to its lord (forward for a direct
// sign, backward otherwise), 12 when the lord stands in it. `planets` is the natal list in planet
// order; throws ArgumentError "Nine finite natal planetary positions are required." unless it holds
// at least nine points with finite longitudes, and as `signDasaPeriods` does, before anything is
// built.
std::vector<DasaPeriod> charaDasaPeriods(
    int ascendantSign, std::span<const ChartPoint> planets, Moment start, double yearDays);

// The Chara steps. The lord of Scorpio is Mars or Ketu, of Aquarius Saturn or Rahu: a lord standing
// in the sign hands over to the other; else the lord whose sign holds more planets, else the one in
// the sign of higher modality (dual, fixed, movable), else the one giving more years, else the
// first lord.
std::array<int, 12> charaSignYears(std::span<const ChartPoint> planets);
int charaSignLord(int sign, std::span<const ChartPoint> planets);
int charaYearsFromLord(int sign, int lordSign);
int charaDirection(int sign);
// The next sign in the sign's own direction first, the sign itself last.
std::array<int, 12> charaSubOrder(int sign);

} // namespace kelvora
