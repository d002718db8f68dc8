// Cost of the ephemeris wrapper against the same bare library calls: the twelve positions (Sun to
// Pluto, mean and true node) with speeds that a chart needs for one moment.
#include "charts/ephemeris.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

using namespace kelvora;

namespace {

constexpr int kBodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, SE_MEAN_NODE, SE_TRUE_NODE};
constexpr int kFlags = SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_SIDEREAL;
constexpr double kStart = 2451545.0;
// A new moment every round, so that the library's cache of the last moment does not answer.
constexpr double kStep = 0.0137;

void BM_WrapperTwelveBodies(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const SiderealModeGuard guard(SiderealMode {sidereal_mode::lahiri});
    double jd = kStart;
    for (auto _ : state) {
        for (const int body : kBodies) {
            benchmark::DoNotOptimize(ephemeris().calcBody(body, kFlags, jd));
        }
        jd += kStep;
    }
}
BENCHMARK(BM_WrapperTwelveBodies);

void BM_BareSweCalcUtTwelveBodies(benchmark::State& state)
{
    swe_set_ephe_path(KELVORA_EPHE_DIR);
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    double jd = kStart;
    for (auto _ : state) {
        for (const int body : kBodies) {
            double result[6];
            char error[256];
            benchmark::DoNotOptimize(swe_calc_ut(jd, body, kFlags, result, error));
            benchmark::DoNotOptimize(result);
        }
        jd += kStep;
    }
}
BENCHMARK(BM_BareSweCalcUtTwelveBodies);

} // namespace
