#pragma once

#include "analysis/chart_analysis.h"
#include "common/json.h"

// The chart analysis as plain JSON, for comparing a chart with another program and for
// regression checks (the kelvora-dump tool prints it).

namespace kelvora {

// {"moment", "settings", "layers" {natal, transit, progression, rotated, annual: {"bodies",
// "cusps"}}, "dayDetails", "ashtakavarga", "dasas" (two levels), "shadbala", "bhavaBala"}.
// Moments are ISO UTC texts; bodies are in body-index order 0 Sun .. 12 Fortuna, with null
// latitude and speed where a layer has no ephemeris details (progression).
// Then the keys added later, after those so that the earlier ones keep their bytes: "ascendant"
// (longitude, sign, nakshatra, pada), "vedicHouses" (the vedic house system's cusps and bhava
// starts, middles and ends), "shadbalaComponents" (Sun .. Saturn, every component in virupas, the
// total in rupas, the required minimum and the ratio to it), "bhavaBalaComponents" (houses 1 .. 12),
// "ashtakavargaRows" (labelled, ascendant and Sun .. Saturn, then the sarva row),
// "vimshottariBalance" and "birth" (tithi, nakshatra, yoga, karana and the vedic weekday holding
// at the birth, each with its start and end).
Json chartAnalysisJson(const ChartAnalysis& analysis, const AppSettings& settings);

class JsonStreamWriter;
// The same document, written by `writer` as it is made (the bytes of the tree's `jsonPretty`);
// nothing is written when the analysis cannot give it.
void writeChartAnalysisJson(JsonStreamWriter& writer, const ChartAnalysis& analysis, const AppSettings& settings);

} // namespace kelvora
