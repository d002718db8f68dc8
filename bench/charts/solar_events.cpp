// Cost of a sunrise through the wrapper beside the bare library call it makes.
#include "charts/solar_events.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "charts/ephemeris.h"

namespace {

const kelvora::Moment kStart = kelvora::momentOfUtc(2024, 3, 21);
constexpr double kLongitude = 80.2707;
constexpr double kLatitude = 13.0827;

} // namespace

static void BM_Sunrise(benchmark::State& state)
{
    kelvora::Moment day = kStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::solarSunrise(day, kLongitude, kLatitude));
        day += std::chrono::days(1);
    }
}
BENCHMARK(BM_Sunrise);

// The same call straight to the library: the baseline of the wrapper's cost.
static void BM_BareRiseTrans(benchmark::State& state)
{
    kelvora::solarSunrise(kStart, kLongitude, kLatitude); // data path set as the wrapper does
    double julianDay = kelvora::julianDayOf(kStart);
    double place[3] = {kLongitude, kLatitude, 0};
    for (auto _ : state) {
        double result = 0;
        char error[256] = {};
        benchmark::DoNotOptimize(swe_rise_trans(julianDay, SE_SUN, nullptr, SEFLG_SWIEPH,
            SE_CALC_RISE | SE_BIT_NO_REFRACTION, place, 0, 0, &result, error));
        benchmark::DoNotOptimize(result);
        julianDay += 1;
    }
}
BENCHMARK(BM_BareRiseTrans);

static void BM_ChartSolarEvents(benchmark::State& state)
{
    kelvora::Moment birth = kStart + std::chrono::hours(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvora::chartSolarEvents(birth, 330, kLongitude, kLatitude));
        birth += std::chrono::days(1);
    }
}
BENCHMARK(BM_ChartSolarEvents);
