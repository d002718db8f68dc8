// Cost of the element transitions of one panchang day: from a sunrise to the next, every change of
// tithi, nakshatra, yoga and karana (and, in the second measure, of the six solar and lunar kinds
// the day also lists), each found by the boundary search with a fresh Sun and Moon cache.
#include "panchang/panchang_elements.h"

#include <array>

#include <benchmark/benchmark.h>

#include "panchang/panchang_context.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Ujjain, 15 March 2024: sunrise about 01:00 UT.
const Moment kSunrise = momentOfUtc(2024, 3, 15, 1, 0, 0);
const Moment kNextSunrise = kSunrise + 24h - 1min;

PanchangRequest ujjain()
{
    PanchangRequest request;
    request.moment = kSunrise;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    return request;
}

// The changes of one kind through the day, chained as the daily panchang lists them.
std::size_t dayTransitions(PanchangContext& context, PanchangKind kind)
{
    std::size_t count = 0;
    Moment cursor = kSunrise;
    while (cursor < kNextSunrise) {
        const PanchangTransition t = transitionAt(context, kind, cursor);
        benchmark::DoNotOptimize(t);
        cursor = t.end + 2s;
        ++count;
    }
    return count;
}

template <std::size_t N> void runDay(benchmark::State& state, const std::array<PanchangKind, N>& kinds)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    std::size_t transitions = 0;
    for (auto _ : state) {
        PanchangContext context(ujjain());
        transitions = 0;
        for (const PanchangKind kind : kinds) {
            transitions += dayTransitions(context, kind);
        }
    }
    state.counters["transitions"] = static_cast<double>(transitions);
}

void BM_DayElementTransitions(benchmark::State& state)
{
    runDay(state, std::array {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana});
}
BENCHMARK(BM_DayElementTransitions)->Unit(benchmark::kMillisecond);

void BM_DayAllTransitions(benchmark::State& state)
{
    runDay(state,
        std::array {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana,
            PanchangKind::solar, PanchangKind::moonSign, PanchangKind::sunNakshatra, PanchangKind::sunPada,
            PanchangKind::moonPada, PanchangKind::sunDegree});
}
BENCHMARK(BM_DayAllTransitions)->Unit(benchmark::kMillisecond);

} // namespace
