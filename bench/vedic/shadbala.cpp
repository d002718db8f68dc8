// Cost of the six-fold strength of the seven planets and the strength of the twelve houses of one
// chart from its computed positions, house cusps and solar events.
#include "vedic/shadbala.h"

#include <chrono>

#include <benchmark/benchmark.h>

#include "charts/mean_planets.h"
#include "vedic/bhava_bala.h"
#include "vedic/time_lord_points.h"

// The computed chart of the strength tests.
#include "support/strength_fixture.h"

using namespace kelvora;

namespace {

// The whole computation as the chart calculation runs it: mean planets, time-lord points, then
// every component of the seven planets and the bhava bala of the twelve houses.
void BM_ShadbalaAndBhavaBalaOfOneChart(benchmark::State& state)
{
    ChartStrengthInput chart = test::delhiChart1985();
    for (auto _ : state) {
        chart.meanPlanets = meanPlanets(chart.birth, 1985);
        chart.timeLords = kalaBalaLordPoints({std::chrono::year(1985) / 7 / 15, 1, 2.37});
        const auto planets = shadbalaOfChart(chart);
        const auto houses = bhavaBalaOfChart(chart, planets);
        benchmark::DoNotOptimize(planets.data());
        benchmark::DoNotOptimize(houses.data());
    }
}
BENCHMARK(BM_ShadbalaAndBhavaBalaOfOneChart)->Unit(benchmark::kMicrosecond);

// The same values asked cell by cell, as a table without a per-chart cache does: every component
// of every planet, then the three parts and the total of every house.
void BM_ShadbalaTablesCellByCell(benchmark::State& state)
{
    ChartStrengthInput chart = test::delhiChart1985();
    chart.meanPlanets = meanPlanets(chart.birth, 1985);
    chart.timeLords = kalaBalaLordPoints({std::chrono::year(1985) / 7 / 15, 1, 2.37});
    for (auto _ : state) {
        double sum = 0.0;
        for (int p = 0; p < 7; ++p) {
            sum += uchchaBala(chart, p) + saptavargajaBala(chart, p) + ojaYugmaBala(chart, p) + kendradiBala(chart, p)
                + drekkanaBala(chart, p) + sthanaBala(chart, p) + digBala(chart, p) + natonnataBala(chart, p)
                + pakshaBala(chart, p) + tribhagaBala(chart, p) + varshaBala(chart, p) + masaBala(chart, p)
                + dinaBala(chart, p) + horaBala(chart, p) + ayanaBala(chart, p) + yuddhaBala(chart, p)
                + kaalaBala(chart, p) + cheshtaBala(chart, p) + naisargikaBala(p) + drikBala(chart, p)
                + totalShadbala(chart, p);
        }
        for (int h = 0; h < 12; ++h) {
            sum += houseLordStrength(chart, h) + houseDigBala(chart, h) + houseDrikBala(chart, h)
                + houseBhavaBalaTotal(chart, h);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ShadbalaTablesCellByCell)->Unit(benchmark::kMicrosecond);

} // namespace
