// The chart analysis of one record: a full computation with empty caches, and a re-analysis
// after a display-only change (every layer taken over).
#include "analysis/chart_analysis.h"

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_charts.h"
#include "charts/ephemeris.h"

using namespace kelvora;

namespace {

// The bench charts, each with a sex for the analysis to carry, born in the given year (1985, or
// 1000, outside the years of the ephemeris files).
std::vector<ChartRecord> charts(int year = 1985)
{
    std::vector<ChartRecord> records = benchCharts();
    for (ChartRecord& record : records) {
        record.sex = QStringLiteral("Male");
        record.date = QStringLiteral("15/07/%1").arg(year);
    }
    return records;
}

AnalysisEnvironment environment()
{
    return AnalysisEnvironment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
}

void BM_FullChartAnalysisCold(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const std::vector<ChartRecord> records = charts(static_cast<int>(state.range(0)));
    const AppSettings settings = newSettings();
    const AnalysisEnvironment env = environment();
    std::size_t k = 0;
    for (auto _ : state) {
        ChartAnalysisCaches caches;
        auto record = std::make_shared<ChartRecord>(records[k++ % records.size()]);
        benchmark::DoNotOptimize(computeChartAnalysis(record, settings, env, caches));
    }
}
// Argument: the birth year.
BENCHMARK(BM_FullChartAnalysisCold)->Arg(1985)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReanalysisAfterDisplayChange(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    AppSettings settings = newSettings();
    const AnalysisEnvironment env = environment();
    ChartAnalysisCaches caches;
    auto record = std::make_shared<ChartRecord>(charts().front());
    computeChartAnalysis(record, settings, env, caches);
    bool tamil = false;
    for (auto _ : state) {
        tamil = !tamil;
        settings.language = tamil ? QStringLiteral("ta") : QStringLiteral("en");
        benchmark::DoNotOptimize(computeChartAnalysis(record, settings, env, caches));
    }
}
BENCHMARK(BM_ReanalysisAfterDisplayChange)->Unit(benchmark::kMicrosecond);

} // namespace
