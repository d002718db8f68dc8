// Cost of the transit search: the Moon's next KP sub-lord change and a year of solar ingresses.
#include "charts/transit_search.h"

#include <benchmark/benchmark.h>

#include "astro/kp_lord_chain.h"

namespace {

using namespace kelvora;

const Moment kStart = momentOfUtc(2024, 3, 21, 6, 30);

std::shared_ptr<const TransitTables> subTables()
{
    auto tables = std::make_shared<TransitTables>();
    double longitude = 0;
    while (longitude < 360) {
        const DegreeSpan span = kpLordChain(2, longitude).span;
        if (span.end - span.start > 1e-9) {
            tables->sub.push_back({static_cast<int>(tables->sub.size()) + 1, span.start + 0.00005});
        }
        longitude = span.end;
    }
    return tables;
}

TransitSettings lahiri()
{
    TransitSettings settings;
    settings.siderealMode = SiderealMode {sidereal_mode::lahiri};
    return settings;
}

} // namespace

// A new request each time (no cached positions), from starts a few hours apart.
static void BM_MoonNextSubLordChange(benchmark::State& state)
{
    const auto tables = subTables();
    Moment start = kStart;
    for (auto _ : state) {
        TransitRequest moon(body::moon, lahiri(), tables);
        const TransitRegion region = regionAt(moon, regionIndexAt(moon, start, false), false);
        benchmark::DoNotOptimize(moon.findTransit(start, region));
        start += std::chrono::minutes(317);
    }
}
BENCHMARK(BM_MoonNextSubLordChange)->Unit(benchmark::kMicrosecond);

// Twelve sign ingresses of the Sun, one after the other, over one request.
static void BM_SolarIngressesOfAYear(benchmark::State& state)
{
    int year = 1990;
    for (auto _ : state) {
        TransitRequest sun(body::sun, lahiri(), nullptr);
        Moment t = momentOfUtc(year, 1, 1);
        for (int i = 0; i < 12; ++i) {
            const double longitude = sun.positionAt(t).longitude;
            const double lower = 30.0 * static_cast<int>(longitude / 30.0);
            t = sun.findTransit(t, {lower, lower + 30.0});
        }
        benchmark::DoNotOptimize(t);
        year = year == 2030 ? 1990 : year + 1;
    }
}
BENCHMARK(BM_SolarIngressesOfAYear)->Unit(benchmark::kMillisecond);
