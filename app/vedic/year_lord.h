#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "astro/chart_point.h"

namespace kelvora {

// What the lord of the year (varsheshwara) of an annual chart is chosen from.
struct AnnualChartInput {
    // Cusp and middle of the natal first house.
    double natalAscendantCusp = 0.0;
    std::optional<double> natalAscendantMiddle;
    // Cusp and middle of the annual first house.
    double annualAscendantCusp = 0.0;
    std::optional<double> annualAscendantMiddle;
    // Sidereal longitudes of the annual chart's planets by planet number; at least Sun to Saturn.
    std::vector<double> annualPlanets;
    // True for a day birth of the annual chart.
    bool dayBirth = true;
    // Whole years from birth to the annual chart; -1 until computed.
    int years = -1;
    // Tri-rashi lords by the sign of the annual ascendant, Aries first, by day and by night.
    std::array<int, 12> dayTriRashi {0, 5, 6, 5, 4, 1, 3, 2, 6, 2, 4, 1};
    std::array<int, 12> nightTriRashi {4, 1, 3, 2, 0, 5, 6, 5, 6, 2, 4, 1};
};

// The input of a chart's annual layer: the first houses of the natal and annual charts, the annual
// bodies, the annual day flag and the years since birth.
AnnualChartInput annualChartInputOf(const HouseCusp& natalFirstHouse, const HouseCusp& annualFirstHouse,
    std::span<const ChartPoint> annualPoints, bool dayBirth, int years);

// One office-holder (panchadhikari) of the annual chart.
struct YearLordCandidate {
    bool aspectsAscendant = false;
    bool aspectsAscendantLord = false;
    bool aspectsMunthaLord = false;
    // Five-fold strength divided by 4, in vishwas.
    double strength = 0.0;
    // Planet number, or -1 when the planet is not (or no longer) a candidate.
    int planet = -1;
    // How many of the five offices the planet holds.
    int roles = 0;
};

// Two signs are in Tajika aspect unless one is 2nd, 6th, 8th or 12th from the other.
bool inTajikaAspect(int sign, int otherSign);

// The muntha: the natal ascendant's middle moved one sign per year. StateError while the years are
// not computed (-1) or the natal first house has no middle.
double munthaLongitude(const AnnualChartInput& input);

// Lord of the sign of the annual Sun for a day birth, of the annual Moon for a night birth.
// This and the candidates raise ArgumentError when fewer than seven annual planets are given.
int dayNightSignLord(const AnnualChartInput& input);

// The day or night tri-rashi lord of the sign of the annual ascendant's middle.
int triRashiLord(const AnnualChartInput& input);

// The distinct holders of the five offices (annual ascendant lord, natal ascendant lord, muntha lord,
// day/night lord, tri-rashi lord) in first-seen order, ranked so that only the strongest remain
// with their planet numbers; padded with empty records to at least five entries.
std::vector<YearLordCandidate> varsheshwaraCandidates(const AnnualChartInput& input);

// Marks the candidates that cannot be the lord of the year: a strength below 5, then everyone
// below the best by strength and, on equal strength, by roles.
void selectYearLordCandidates(std::vector<YearLordCandidate>& candidates);

// The lord of the year: the one candidate left among the first five, else the muntha lord.
int yearLordOf(std::span<const YearLordCandidate> candidates, const AnnualChartInput& input);

} // namespace kelvora
