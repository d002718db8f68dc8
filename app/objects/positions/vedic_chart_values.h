#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/chart_analysis.h"
#include "vedic/chart_kind.h"

// What the vedic objects derive from a chart analysis beyond its lists. Tables by kind index use
// the order of `vedicKindIndex`, 0 ascendant, 1 Sun … 7 Saturn, while the analysis keeps its rows
// Sun … Saturn, then the ascendant; the contributor rows of a table run Sun … Saturn, ascendant.

namespace kelvora {

using SignValues = std::array<int, 12>;

// Body index of the first chara karaka; none without the natal values or a ranking.
std::optional<int> atmakarakaOf(const ChartAnalysis& analysis);

// The ashtakavarga tables of a kind index (0..7): the contributor rows, their sign totals and the
// two reductions. StateError when the analysis lacks any of the four tables of its eight rows.
const PrastaraTable& ashtakavargaContributionsOf(const ChartAnalysis& analysis, int kindIndex);
const SignValues& ashtakavargaTotalsOf(const ChartAnalysis& analysis, int kindIndex);
const SignValues& trikonaReducedOf(const ChartAnalysis& analysis, int kindIndex);
const SignValues& ekadhipatiyaReducedOf(const ChartAnalysis& analysis, int kindIndex);

// The rashi and graha pinda of a kind index (0..7). StateError when the analysis lacks them.
struct Pinda {
    int rashi = 0;
    int graha = 0;
};
Pinda pindaOf(const ChartAnalysis& analysis, int kindIndex);

// The planets' parts of the birth day or night, Sun's first whatever their order in time.
// StateError without natal values.
std::vector<PlanetDayPart> planetDayPartsOf(const ChartAnalysis& analysis);
// The gulikaadi points, Sun … Saturn: the ascendant at the start of each planet's part of the day
// or night. StateError unless the analysis holds the seven parts.
std::array<double, 7> gulikaadiPointsOf(const ChartAnalysis& analysis);
// The five dhoomaadi points in the order of the shadow points. StateError without natal values.
const std::array<double, 5>& dhoomaadiPointsOf(const ChartAnalysis& analysis);

// Whether the natal day has no sunrise or sunset (polar day or night): what is reckoned from them
// shows the solar-event text.
bool natalDayWithoutSunrise(const ChartAnalysis& analysis);

// The sunrise reckoning of the natal day; none without the natal day details or its sunrise.
std::optional<SunriseReckoning> natalSunriseOf(const ChartAnalysis& analysis);

} // namespace kelvora
