/*
 * Gives the tables checked access to the derived natal values of an analysis, so that they need
 * not test for absent data themselves. Required values that are missing raise an error, while
 * those a caller can do without come back as an empty optional. The ashtakavarga and pinda readers
 * share one mapping from kind index to list row, and the upagraha readers share one sorted list of
 * day parts.
 */
#include "objects/positions/vedic_chart_values.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"

namespace kelvora {

namespace {

// The word passed in only completes the error message. The result refers into the analysis and is
// valid only as long as that lives.
const NatalDerivedValues& natalValuesOf(const ChartAnalysis& analysis, const char* what)
{
    if (!analysis.natalValues) {
        throw StateError(QStringLiteral("The chart has no %1").arg(QLatin1String(what)));
    }
    return *analysis.natalValues;
}

const NatalDerivedValues& ashtakavargaValuesOf(const ChartAnalysis& analysis)
{
    const NatalDerivedValues& values = natalValuesOf(analysis, "ashtakavarga");
    // All four lists must have eight entries even if the caller reads just one. The readers below
    // depend on this, since they index rows 0 to 7 without a check of their own.
    if (values.ashtakavargaPrastara.size() != 8 || values.binashtakVarga.size() != 8
        || values.trikonaReductions.size() != 8 || values.ekadhipatiyaReductions.size() != 8) {
        throw StateError(QStringLiteral("The chart has no ashtakavarga"));
    }
    return values;
}

std::size_t analysisRow(int kindIndex)
{
    if (kindIndex < 0 || kindIndex > 7) {
        throw StateError(QStringLiteral("The chart has no ashtakavarga list %1").arg(kindIndex));
    }
    // Kind 0 is stored last: 0 gives row 7, 1 gives row 0 and 7 gives row 6.
    return static_cast<std::size_t>(kindIndex == 0 ? 7 : kindIndex - 1);
}

} // namespace

Pinda pindaOf(const ChartAnalysis& analysis, int kindIndex)
{
    const NatalDerivedValues& values = natalValuesOf(analysis, "pindas");
    const std::size_t row = analysisRow(kindIndex);
    // The pinda lists are outside the ashtakavarga size check, so the wanted row is tested here.
    // With seven entries, kinds 1 to 7 would work and kind 0 would throw.
    if (values.rashiPinda.size() <= row || values.grahaPinda.size() <= row) {
        throw StateError(QStringLiteral("The chart has no pindas"));
    }
    return {values.rashiPinda[row], values.grahaPinda[row]};
}

std::optional<int> atmakarakaOf(const ChartAnalysis& analysis)
{
    // A negative first entry counts as no value, just like missing natal values.
    if (!analysis.natalValues || analysis.natalValues->charaKarakas.first() < 0) {
        return std::nullopt;
    }
    return analysis.natalValues->charaKarakas.first();
}

const PrastaraTable& ashtakavargaContributionsOf(const ChartAnalysis& analysis, int kindIndex)
{
    return ashtakavargaValuesOf(analysis).ashtakavargaPrastara[analysisRow(kindIndex)];
}

const SignValues& ashtakavargaTotalsOf(const ChartAnalysis& analysis, int kindIndex)
{
    return ashtakavargaValuesOf(analysis).binashtakVarga[analysisRow(kindIndex)].points;
}

const SignValues& trikonaReducedOf(const ChartAnalysis& analysis, int kindIndex)
{
    return ashtakavargaValuesOf(analysis).trikonaReductions[analysisRow(kindIndex)].points;
}

const SignValues& ekadhipatiyaReducedOf(const ChartAnalysis& analysis, int kindIndex)
{
    return ashtakavargaValuesOf(analysis).ekadhipatiyaReductions[analysisRow(kindIndex)].points;
}

std::vector<PlanetDayPart> planetDayPartsOf(const ChartAnalysis& analysis)
{
    // Tested before the values are read, so a day without sunrise reports that cause and not a
    // general StateError.
    if (natalDayWithoutSunrise(analysis)) {
        throw SolarEventUnavailableError(); // the day's parts run from its sunrise or sunset
    }
    // A copy, so sorting by planet leaves the analysis untouched.
    std::vector<PlanetDayPart> parts = natalValuesOf(analysis, "upagrahas").planetDayParts;
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.planet < b.planet; });
    return parts;
}

std::array<double, 7> gulikaadiPointsOf(const ChartAnalysis& analysis)
{
    const std::vector<PlanetDayPart> parts = planetDayPartsOf(analysis);
    if (parts.size() != 7) {
        throw StateError(QStringLiteral("The chart has no upagrahas"));
    }
    std::array<double, 7> points {};
    for (std::size_t j = 0; j < 7; ++j) {
        // With one part per lord, the sorting above makes position j the start of lord j's part.
        points[j] = parts[j].ascendantAtStart;
    }
    return points;
}

const std::array<double, 5>& dhoomaadiPointsOf(const ChartAnalysis& analysis)
{
    return natalValuesOf(analysis, "upagrahas").shadowPoints;
}

bool natalDayWithoutSunrise(const ChartAnalysis& analysis)
{
    // Missing details give false: the answer is true only when details exist and lack a sunrise.
    return analysis.natalDetails && !analysis.natalDetails->sunriseDay;
}

std::optional<SunriseReckoning> natalSunriseOf(const ChartAnalysis& analysis)
{
    // Unlike the test above, this treats missing details and a missing sunrise alike.
    if (!analysis.natalDetails || !analysis.natalDetails->sunriseDay) {
        return std::nullopt;
    }
    const SunriseDayDetails& day = *analysis.natalDetails->sunriseDay;
    return SunriseReckoning {day.sunAtSunrise, day.ghatisSinceSunrise};
}

} // namespace kelvora
