/*
 * Determines the lord of the year of an annual chart. The holders of five offices become
 * candidates, those without an aspect to the ascendant are struck out, the rest are scored, and
 * the selection keeps the strongest. A struck-out candidate stays in the list with planet -1, a
 * mark that every later step has to skip. The final choice is the sole survivor, or the muntha
 * lord when there is none or more than one.
 */
#include "vedic/year_lord.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "vedic/panchvargeeya_bala.h"

namespace kelvora {

namespace {

// floor((longitude mod 360) / 30): the sign used by the Tajika aspect and the tri-rashi.
int reducedSign(double longitude)
{
    // Reducing first keeps the result usable as a table index for negative longitudes too: -10
    // becomes 350 and gives sign 11.
    return static_cast<int>(std::floor(posMod(longitude, 360.0) / 30.0));
}

double requireMiddle(const std::optional<double>& middle, const char* which)
{
    if (!middle) {
        throw StateError(QStringLiteral("The %1 first house has no middle").arg(QLatin1String(which)));
    }
    return *middle;
}

// Every office-holder indexes the annual planets, so all seven must be there.
PlanetLongitudes requirePlanets(const AnnualChartInput& input)
{
    if (input.annualPlanets.size() < 7) {
        throw ArgumentError(QStringLiteral("Seven annual planetary positions are required."));
    }
    return PlanetLongitudes(input.annualPlanets);
}

int munthaLord(const AnnualChartInput& input)
{
    return signLordOfLongitude(munthaLongitude(input));
}

} // namespace

// Cusp and middle are both carried over because they serve different steps: the ascendant lords
// are read from the cusps, the muntha, the tri-rashi and the aspects to the ascendant from the
// middles. The annual points must come in planet order from the Sun, since their position in the
// list later serves as the planet number.
AnnualChartInput annualChartInputOf(const HouseCusp& natalFirstHouse, const HouseCusp& annualFirstHouse,
    std::span<const ChartPoint> annualPoints, bool dayBirth, int years)
{
    AnnualChartInput input;
    input.natalAscendantCusp = natalFirstHouse.kpCusp;
    input.natalAscendantMiddle = natalFirstHouse.bhavaMiddle;
    input.annualAscendantCusp = annualFirstHouse.kpCusp;
    input.annualAscendantMiddle = annualFirstHouse.bhavaMiddle;
    for (const ChartPoint& point : annualPoints) {
        input.annualPlanets.push_back(point.longitude);
    }
    input.dayBirth = dayBirth;
    input.years = years;
    return input;
}

// The excluded distances pair up as 1 with 11 and 5 with 7, so swapping the arguments gives the
// same answer. Planets in the same sign (distance 0) count as in aspect.
bool inTajikaAspect(int sign, int otherSign)
{
    switch (posMod(sign - otherSign, 12)) {
    case 1:
    case 5:
    case 7:
    case 11:
        return false;
    default:
        return true;
    }
}

double munthaLongitude(const AnnualChartInput& input)
{
    // -1 is the record's "not computed": counting it as a year would put the muntha a sign behind.
    if (input.years == -1) {
        throw StateError(QStringLiteral("The years of the annual chart are not computed"));
    }
    // One sign per year: a middle at 100 degrees and 14 years give 100 + 420 = 520, reduced to
    // 160.
    return posMod(requireMiddle(input.natalAscendantMiddle, "natal") + input.years * 30.0, 360.0);
}

int dayNightSignLord(const AnnualChartInput& input)
{
    // By day the lord of the Sun's sign, by night that of the Moon's.
    return signLordOfLongitude(requirePlanets(input)[input.dayBirth ? 0 : 1]);
}

int triRashiLord(const AnnualChartInput& input)
{
    const int sign = reducedSign(requireMiddle(input.annualAscendantMiddle, "annual"));
    return input.dayBirth ? input.dayTriRashi[sign] : input.nightTriRashi[sign];
}

// Works in place and removes no entry. A strength of exactly 5 still qualifies. Among strengths 8
// with two roles, 8 with one role and 6.5 with three roles, the first alone remains, because roles
// count only between equal strengths.
void selectYearLordCandidates(std::vector<YearLordCandidate>& candidates)
{
    for (YearLordCandidate& candidate : candidates) {
        if (candidate.strength < 5.0) {
            candidate.planet = -1;
        }
    }
    const YearLordCandidate* best = nullptr;
    for (const YearLordCandidate& candidate : candidates) {
        if (candidate.planet == -1) {
            continue;
        }
        if (!best || candidate.strength > best->strength
            || (candidate.strength == best->strength && candidate.roles > best->roles)) {
            best = &candidate;
        }
    }
    if (!best) {
        return;
    }
    const double bestStrength = best->strength;
    const int bestRoles = best->roles;
    for (YearLordCandidate& candidate : candidates) {
        if (candidate.planet == -1) {
            continue;
        }
        // Candidates equal to the best in both strength and roles all stay, which later sends the
        // decision to the muntha lord.
        if (candidate.strength < bestStrength || (candidate.strength == bestStrength && candidate.roles < bestRoles)) {
            candidate.planet = -1;
        }
    }
}

std::vector<YearLordCandidate> varsheshwaraCandidates(const AnnualChartInput& input)
{
    const PlanetLongitudes planets = requirePlanets(input);
    const double muntha = munthaLongitude(input);
    const int roleHolders[] = {
        signLordOfLongitude(input.annualAscendantCusp),
        signLordOfLongitude(input.natalAscendantCusp),
        signLordOfLongitude(muntha),
        dayNightSignLord(input),
        triRashiLord(input),
    };

    // Insertion-ordered by planet number: a planet holding several offices is listed once.
    std::vector<YearLordCandidate> candidates;
    for (int holder : roleHolders) {
        auto it = std::find_if(candidates.begin(), candidates.end(),
            [holder](const YearLordCandidate& candidate) { return candidate.planet == holder; });
        if (it == candidates.end()) {
            YearLordCandidate created;
            created.planet = holder;
            // insert returns the position of the new entry, so the increment below serves new and
            // known holders alike.
            it = candidates.insert(candidates.end(), created);
        }
        ++it->roles;
    }

    const int ascendantSign = reducedSign(requireMiddle(input.annualAscendantMiddle, "annual"));
    const int ascendantLordSign = reducedSign(planets[signLordOfLongitude(input.annualAscendantCusp)]);
    const int munthaLordSign = reducedSign(planets[signLordOfLongitude(muntha)]);
    for (YearLordCandidate& candidate : candidates) {
        // The planet number indexes the longitudes here, so this has to come before the number may
        // be overwritten with -1.
        const PlanetRecord record {candidate.planet, planets[candidate.planet]};
        const int sign = reducedSign(record.longitude);
        candidate.aspectsAscendant = inTajikaAspect(ascendantSign, sign);
        if (!candidate.aspectsAscendant) {
            candidate.planet = -1;
            continue;
        }
        // These two flags are recorded for the caller; neither the selection nor yearLordOf reads
        // them.
        candidate.aspectsAscendantLord = inTajikaAspect(sign, ascendantLordSign);
        candidate.aspectsMunthaLord = inTajikaAspect(sign, munthaLordSign);
        // The quarter is the scale on which the minimum of 5 applies: a bala of 18 becomes 4.5 and
        // drops out.
        candidate.strength = panchvargeeyaBala(record, planets) / 4.0;
    }

    selectYearLordCandidates(candidates);
    // There are at most five holders, so the list ends with exactly five entries. Filling up after
    // the selection keeps the added entries out of the comparison.
    while (candidates.size() < 5) {
        candidates.push_back(YearLordCandidate {});
    }
    return candidates;
}

int yearLordOf(std::span<const YearLordCandidate> candidates, const AnnualChartInput& input)
{
    int remaining = 0;
    int lord = -1;
    for (const YearLordCandidate& candidate : candidates.first(std::min<std::size_t>(candidates.size(), 5))) {
        if (candidate.planet != -1) {
            ++remaining;
            lord = candidate.planet;
        }
    }
    // `lord` holds the last survivor seen, which is meaningful only when it is the only one. The
    // fallback throws if the years or the natal middle are absent.
    return remaining == 1 ? lord : munthaLord(input);
}

} // namespace kelvora
