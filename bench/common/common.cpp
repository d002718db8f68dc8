// Costs of the text helpers every table uses.
#include <benchmark/benchmark.h>

#include "common/number_format.h"

static void BM_FixedTwoDigits(benchmark::State& state)
{
    double x = 123.456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::fixed(x, 2));
        x += 0.001;
    }
}
BENCHMARK(BM_FixedTwoDigits);
