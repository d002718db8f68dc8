// The five layers of one chart (natal, transit, progression, rotated, annual) with the day details
// of the natal, transit and annual moments (the local noon only for the natal one, as the analysis
// asks), against the bare library calls they make.
#include <vector>

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "analysis/solar_return.h"
#include "astro/kp_horary_tables.h"
#include "bench_charts.h"
#include "charts/chart_moment.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;

namespace {

// The transit place differs from the 28.6139, 77.209 of the natal and annual layers, so the
// transit houses are computed for a place of their own.
constexpr double kTransitLatitude = 13.0827;
constexpr double kTransitLongitude = 80.2707;

// Both benchmarks run this, one to time it and the other only to count its calls. The natal layer
// must come first, because the progressed and rotated layers start from its points and cusps.
void computeAllLayers(const ChartRecord& record, const AppSettings& settings)
{
    // 330 minutes is the +05:30 of the bench records. Adding it to a universal moment gives local
    // time, so 10:30:15 UT becomes 16:00:15.
    const Microseconds offset = std::chrono::minutes(330);
    const Moment birthUt = chartUniversalMoment(record);
    const Moment transitUt = momentOfUtc(2025, 1, 1, 6, 30, 0);
    // The guard needs a name to live until the function returns; an unnamed temporary would be
    // gone before the first layer.
    const SiderealModeGuard mode(siderealModeOf(settings));

    // GeoPosition takes the longitude first, while the day details and computePlacePositions take
    // the latitude first.
    const LayerPositions natal = computeNatalPositions(record, birthUt, GeoPosition {77.209, 28.6139}, settings);
    const ChartDayDetails natalDetails = computeChartDayDetails(birthUt + offset, birthUt, Microseconds::zero(), offset,
        record, 28.6139, 77.209, natal.cusps, natal.points, settings);

    const LayerPositions transit
        = computePlacePositions(julianDayOf(transitUt), kTransitLatitude, kTransitLongitude, settings);
    const ChartDayDetails transitDetails
        = computeChartDayDetails(transitUt + offset, transitUt, Microseconds::zero(), offset, record, kTransitLatitude,
            kTransitLongitude, transit.cusps, transit.points, settings, {}, SolarNoon::skipped);

    // These results are read nowhere else, so DoNotOptimize keeps the compiler from dropping the
    // work.
    benchmark::DoNotOptimize(computeProgressedPoints(birthUt, transitUt, natal.points));
    benchmark::DoNotOptimize(computeProgressedHouses(birthUt, transitUt, natal.cusps));
    benchmark::DoNotOptimize(computeRotatedHouses(
        QStringLiteral("moon"), natal.points, 28.6139, natal.cusps, julianDayOf(birthUt), settings));

    // The search takes and returns local time, so the offset comes off again before the positions
    // are computed.
    const Moment annualLocal = findSolarReturn(birthUt + offset, 39, offset, settings);
    const Moment annualUt = annualLocal - offset;
    const LayerPositions annual = computePlacePositions(julianDayOf(annualUt), 28.6139, 77.209, settings);
    const ChartDayDetails annualDetails = computeChartDayDetails(annualLocal, annualUt, Microseconds::zero(), offset,
        record, 28.6139, 77.209, annual.cusps, annual.points, settings, {}, SolarNoon::skipped);
    // The sum reads one value from each set of day details, so that all three count as used.
    benchmark::DoNotOptimize(natalDetails.sunrise().ghatisSinceSunrise + transitDetails.sunrise().ghatisSinceSunrise
        + annualDetails.sunrise().ghatisSinceSunrise);
}

void BM_FiveLayersAndDayDetails(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    loadKpHoraryTables();
    AppSettings settings = newSettings();
    // Both benchmarks must set this alike, or the bare calls would repeat the counts of a
    // different computation.
    settings.useMeanSolarReturn = false;
    const std::vector<ChartRecord> records = benchCharts();
    // Declared outside the block so that its totals outlive the override, which covers a single
    // untimed run.
    CountingEphemeris counting;
    {
        const EphemerisOverride use(counting);
        computeAllLayers(records[0], settings);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        computeAllLayers(records[k++ % records.size()], settings);
    }
    // These are plain counters, not averaged over iterations: they give the calls of the one
    // counted run on the first record.
    state.counters["positions"] = counting.calcBodyCalls();
    state.counters["houses"] = counting.houseCalls();
    state.counters["rise"] = counting.riseTransitCalls();
    state.counters["crossings"] = counting.crossingCalls();
    state.counters["horizontal"] = counting.horizontalCalls();
    state.counters["modes"] = counting.setSiderealModeCalls();
    state.counters["topo"] = counting.setTopocentricPlaceCalls();
    state.counters["ayanamsa"] = counting.ayanamsaCalls();
}
BENCHMARK(BM_FiveLayersAndDayDetails)->Unit(benchmark::kMicrosecond);

// What the layers cost the library alone: the same numbers of bare position, house, rising and
// crossing calls, at moments as far apart.
void BM_BareCallsOfTheLayers(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    AppSettings settings = newSettings();
    settings.useMeanSolarReturn = false;
    CountingEphemeris counting;
    {
        const EphemerisOverride use(counting);
        computeAllLayers(benchCharts()[0], settings);
    }
    // Path and mode are global to the library. They are set after the counted run, which selects a
    // sidereal mode of its own.
    swe_set_ephe_path(KELVORA_EPHE_DIR);
    swe_set_sid_mode(SE_SIDM_KRISHNAMURTI, 0, 0);
    // This Julian day falls on 15 July 1985, the birth date of the bench charts.
    double jd = 2446262.1;
    // The library wants longitude, latitude and height here, but swe_houses_ex2 below takes the
    // latitude first.
    double geopos[3] = {77.209, 28.6139, 0};
    for (auto _ : state) {
        double result[6];
        // The library numbers the twelve cusps from 1, hence 13 entries.
        double cusps[13];
        double ascmc[10];
        double speeds[13];
        double ascmcSpeeds[10];
        char error[256];
        for (int c = 0; c < counting.calcBodyCalls(); ++c) {
            // Body numbers cycle through 0 to 9 and each call moves on 0.001 day, about 86
            // seconds: call 12 asks for body 2 at jd + 0.012.
            swe_calc_ut(jd + c * 1e-3, c % 10, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_SIDEREAL, result, error);
        }
        for (int c = 0; c < counting.houseCalls(); ++c) {
            swe_houses_ex2(jd + c * 1e-3, SEFLG_SIDEREAL, 28.6, 77.2, 'P', cusps, ascmc, speeds, ascmcSpeeds, error);
        }
        for (int c = 0; c < counting.riseTransitCalls(); ++c) {
            double t = 0;
            swe_rise_trans(jd + c * 0.3, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_RISE, geopos, 0, 0, &t, error);
        }
        for (int c = 0; c < counting.crossingCalls(); ++c) {
            benchmark::DoNotOptimize(swe_solcross_ut(100.0, jd + c, SEFLG_SWIEPH | SEFLG_SIDEREAL, error));
        }
        // Moves the next round on by about 20 minutes, so that it does not open at the moment the
        // last one did.
        jd += 0.0137;
    }
}
BENCHMARK(BM_BareCallsOfTheLayers)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies the program's main function, so no other source linked into the same program may define
// one.
BENCHMARK_MAIN();
