#pragma once

#include <memory>

#include "analysis/chart_analysis.h"
#include "support/chart_fixtures.h"

namespace kelvora::test {

// The Delhi fixture chart computed as the home screen would, with the present fixed at
// 2025-01-01 06:30 UTC (the transit moment); computed once a process.
inline std::shared_ptr<const ChartAnalysis> delhiAnalysis()
{
    static const auto analysis = [] {
        auto record = std::make_shared<ChartRecord>(delhiChart());
        AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
        ChartAnalysisCaches caches;
        return computeChartAnalysis(record, newSettings(), environment, caches);
    }();
    return analysis;
}

} // namespace kelvora::test
