// The chart analysis of one record: a full computation with empty caches, and a re-analysis
// after a display-only change (every layer taken over).
#include "calculators/chart_analysis.h"

#include <vector>

#include <benchmark/benchmark.h>

#include "charts/ephemeris.h"

using namespace kelvora;

namespace {

// Charts a few minutes apart, so that the library's cache of the last moment does not answer.
std::vector<ChartRecord> charts()
{
    std::vector<ChartRecord> records;
    for (int k = 0; k < 60; ++k) {
        ChartRecord record;
        record.name = QStringLiteral("Bench");
        record.sex = QStringLiteral("Male");
        record.date = QStringLiteral("15/07/1985");
        // The minute is padded to two digits, so k = 7 gives 16:07:15.
        record.time = QStringLiteral("16:%1:15").arg(k, 2, 10, QLatin1Char('0'));
        record.latitude = QStringLiteral("28.6139");
        record.longitude = QStringLiteral("77.209");
        record.timeZone = QStringLiteral("+05:30");
        record.dstOffset = QStringLiteral("+00:00");
        records.push_back(record);
    }
    return records;
}

AnalysisEnvironment environment()
{
    // The clock is a fixed moment, so the result does not depend on when the benchmark runs.
    return AnalysisEnvironment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
}

void BM_FullChartAnalysisCold(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    // Records, settings and environment are built before the loop to keep their cost out of the
    // timing.
    const std::vector<ChartRecord> records = charts();
    const AppSettings settings = newSettings();
    const AnalysisEnvironment env = environment();
    std::size_t k = 0;
    for (auto _ : state) {
        // Made anew in each iteration; moved out of the loop, the caches would carry results from
        // one round to the next.
        ChartAnalysisCaches caches;
        // The index wraps after the sixtieth record. Copying the record is part of the measured
        // time.
        auto record = std::make_shared<ChartRecord>(records[k++ % records.size()]);
        benchmark::DoNotOptimize(computeChartAnalysis(record, settings, env, caches));
    }
}
BENCHMARK(BM_FullChartAnalysisCold)->Unit(benchmark::kMillisecond);

void BM_ReanalysisAfterDisplayChange(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    AppSettings settings = newSettings();
    const AnalysisEnvironment env = environment();
    ChartAnalysisCaches caches;
    auto record = std::make_shared<ChartRecord>(charts().front());
    // This untimed first analysis fills the caches, so even the first measured round has layers to
    // take over. The loop must keep passing the same record and caches.
    computeChartAnalysis(record, settings, env, caches);
    bool tamil = false;
    for (auto _ : state) {
        tamil = !tamil;
        // The language flips every round, so successive rounds never ask with identical settings
        // and each one has a display change to handle.
        settings.language = tamil ? QStringLiteral("ta") : QStringLiteral("en");
        benchmark::DoNotOptimize(computeChartAnalysis(record, settings, env, caches));
    }
}
BENCHMARK(BM_ReanalysisAfterDisplayChange)->Unit(benchmark::kMicrosecond);

} // namespace
