// Cost of the KP lord chain that every KP table asks for many times per page.
#include <benchmark/benchmark.h>

#include "astro/kp_lord_chain.h"

static void BM_KpLordChainFiveLevels(benchmark::State& state)
{
    double longitude = 0.123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::kpLordChain(5, longitude));
        longitude += 7.77; // walks all nakshatras and sub parts
        if (longitude >= 360.0) {
            longitude -= 360.0;
        }
    }
}
BENCHMARK(BM_KpLordChainFiveLevels);

static void BM_CachedPointLordChain(benchmark::State& state)
{
    struct Point {
        double longitude = 123.456;
        kelvora::LordChainCache lordChain;
    } point;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::pointSubLord(point));
    }
}
BENCHMARK(BM_CachedPointLordChain);
