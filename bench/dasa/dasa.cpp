// Cost of the natal Vimshottari tree that every chart computation builds: nine main periods with
// four levels below them (66,429 records).
#include <benchmark/benchmark.h>

#include "dasa/dasa_period.h"
#include "dasa/vimshottari_dasa.h"

static void BM_NatalVimshottariFiveLevels(benchmark::State& state)
{
    const kelvora::Moment birth = kelvora::momentOfUtc(1984, 6, 21, 11, 42, 5);
    double moon = 201.37;
    for (auto _ : state) {
        auto periods = kelvora::natalVimshottariPeriods(birth, moon, 365.25);
        benchmark::DoNotOptimize(periods.allPeriods().data());
        benchmark::ClobberMemory();
        moon = moon < 359.0 ? moon + 0.5 : 0.25;
    }
}
BENCHMARK(BM_NatalVimshottariFiveLevels)->Unit(benchmark::kMillisecond);
