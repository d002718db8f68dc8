// Parsing large objects: each key once cost a search among the keys before it.
#include <benchmark/benchmark.h>

#include "common/json.h"
#include "support/hostile_json.h"

static void BM_ParseObjectOfKeys(benchmark::State& state)
{
    const QByteArray text = kelvora::test::objectWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::parseJson(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseObjectOfKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
