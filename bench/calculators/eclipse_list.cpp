// The local solar eclipse list follows every keystroke of its count: five eclipses at New Delhi from
// 2025-01-01, searched as the screen searches them.
#include <benchmark/benchmark.h>

#include "calculators/eclipse_search.h"

using namespace kelvora;

namespace {

void BM_FiveLocalSolarEclipsesAtNewDelhi(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const GeoPosition newDelhi {77.2090, 28.6139, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(searchLocalSolarEclipses(std::chrono::year(2025) / 1 / 1, 5, newDelhi));
    }
}
BENCHMARK(BM_FiveLocalSolarEclipsesAtNewDelhi)->Unit(benchmark::kMillisecond);

} // namespace
