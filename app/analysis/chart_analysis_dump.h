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
Json chartAnalysisJson(const ChartAnalysis& analysis, const AppSettings& settings);

} // namespace kelvora
