#pragma once

#include <array>
#include <optional>

#include "vedic/shadbala.h"

namespace kelvora {

// Strength of the twelve houses (bhava bala) after Parashara, in virupas: the strength of the
// house's lord, its directional strength and the aspects on it. Houses are indexed 0 (the first
// house) to 11; another index throws ArgumentError.

// The house of strongest directional strength of a house longitude's sign, by the sign's nature:
// 1 for Scorpio (insects), 4 for the quadrupeds, 7 for the human signs and 10 for the water signs;
// Sagittarius and Capricorn change nature at their 15th degree.
int bhavaDigReference(double cuspLongitude);

// Directional strength of house `houseIndex` with that longitude: 10 for each house of distance
// from the house opposite the reference, 0 to 60.
double bhavaDigBala(double cuspLongitude, int houseIndex);

// Total shadbala of the planet that rules the sign of the house's longitude.
double houseLordStrength(const ChartStrengthInput& chart, int house);
double houseDigBala(const ChartStrengthInput& chart, int house);
// The drishti term of the aspects on the house longitude (`drishtiTerm`).
double houseDrikBala(const ChartStrengthInput& chart, int house);
// lord strength + directional strength + drishti term.
double houseBhavaBalaTotal(const ChartStrengthInput& chart, int house);

// The components of one house: `double` for a complete bhava bala, `std::optional<double>` where
// the lord's strength may need a sunrise the birth day lacks.
template <typename V> struct BhavaBalaValues {
    V lordStrength {};
    double digBala = 0.0; // the house's own, known on any day
    double drikBala = 0.0;
    V total {};
};
using BhavaBalaComponents = BhavaBalaValues<double>;
using KnownBhavaBalaComponents = BhavaBalaValues<std::optional<double>>;

// The bhava bala of the twelve houses at once, equal to the single functions above; the second
// form takes the chart's `shadbalaOfChart` when the caller has it already, the third the chart's
// `shadbalaWhereKnown` (a lord strength unknown leaves the total unknown).
std::array<BhavaBalaComponents, 12> bhavaBalaOfChart(const ChartStrengthInput& chart);
std::array<BhavaBalaComponents, 12> bhavaBalaOfChart(
    const ChartStrengthInput& chart, const std::array<ShadbalaComponents, 7>& shadbala);
std::array<KnownBhavaBalaComponents, 12> bhavaBalaOfChart(
    const ChartStrengthInput& chart, const std::array<KnownShadbalaComponents, 7>& shadbala);

} // namespace kelvora
