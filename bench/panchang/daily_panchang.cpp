// Cost of the whole daily panchang of a day at one place: frame, element and astronomy changes,
// udaya lagna and pushkara spans, periods, calendars, the Tamil and vakya solar dates.
#include "panchang/daily_panchang.h"

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_workers.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

PanchangRequest ujjain(Moment moment)
{
    PanchangRequest request;
    request.moment = moment;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    request.sunriseDay = true;
    return request;
}

const Moment kFirstDay = momentOfUtc(2024, 3, 15, 6, 30);

void BM_DailyPanchangCold(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        PanchangContext context(ujjain(kFirstDay));
        benchmark::DoNotOptimize(dailyPanchangTransitions(context));
    }
}
BENCHMARK(BM_DailyPanchangCold)->Unit(benchmark::kMillisecond);

// Stepping through a month day by day, as the panchang screen does: the annual roles of the lunar
// year are computed on the first day and handed to the next ones, and the lunar months looked back
// through are shared, as the runner does.
void runDays(int count)
{
    AnnualRolesCache annualRoles;
    const auto records = std::make_shared<PanchangRecords>();
    for (int day = 0; day < count; ++day) {
        PanchangContext context(ujjain(kFirstDay + day * 24h), records);
        const DailyPanchang panchang = dailyPanchangTransitions(context, annualRoles);
        annualRoles.emplace(panchang.annualRoles.year, panchang.annualRoles);
        benchmark::DoNotOptimize(panchang);
    }
}

void consecutiveDays(benchmark::State& state, int count)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        runDays(count);
    }
}

void BM_ThirtyConsecutiveDays(benchmark::State& state)
{
    consecutiveDays(state, 30);
}
BENCHMARK(BM_ThirtyConsecutiveDays)->Unit(benchmark::kMillisecond);

// A year's almanac: 365 days, crossing into the next lunar year.
void BM_YearOfConsecutiveDays(benchmark::State& state)
{
    consecutiveDays(state, 365);
}
BENCHMARK(BM_YearOfConsecutiveDays)->Unit(benchmark::kMillisecond);

// The same days with the panchang's workers ended first, everything on the calling thread: what
// the spreading costs in CPU. Registered last, since the workers stay ended for the process.
void BM_DailyPanchangColdWithoutWorkers(benchmark::State& state)
{
    endPanchangWorkers();
    BM_DailyPanchangCold(state);
}
BENCHMARK(BM_DailyPanchangColdWithoutWorkers)->Unit(benchmark::kMillisecond);

void BM_ThirtyConsecutiveDaysWithoutWorkers(benchmark::State& state)
{
    endPanchangWorkers();
    consecutiveDays(state, 30);
}
BENCHMARK(BM_ThirtyConsecutiveDaysWithoutWorkers)->Unit(benchmark::kMillisecond);

void BM_YearOfConsecutiveDaysWithoutWorkers(benchmark::State& state)
{
    endPanchangWorkers();
    consecutiveDays(state, 365);
}
BENCHMARK(BM_YearOfConsecutiveDaysWithoutWorkers)->Unit(benchmark::kMillisecond);

// What the library alone costs a run of days: the risings and settings (argument 0) or the
// positions (argument 1) the run asks, recorded once on this thread, asked again in the measured
// loop with nothing of the panchang's own around them. The searches cannot be fewer or start
// elsewhere: each answer depends on where its search starts, by microseconds, and the panchang
// prints microseconds.
void libraryCallsOfDays(benchmark::State& state, int count)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const PanchangRequest place = ujjain(kFirstDay);
    const GeoPosition observer {place.longitude, place.latitude, 0.0};
    struct Call {
        double julianDayUt;
        int body;
        int flags;
        int event;
    };
    std::vector<Call> searches;
    std::vector<Call> positions;
    Ephemeris& library = ephemeris();
    CountingEphemeris recording;
    recording.riseTransitAnswer = [&](double julianDayUt, int body, int flags, int event) {
        searches.push_back({julianDayUt, body, flags, event});
        return library.riseTransit(julianDayUt, body, flags, event, observer, 0.0, 0.0);
    };
    recording.calcBodyAnswer = [&](int body, int flags, double julianDayUt) {
        positions.push_back({julianDayUt, body, flags, 0});
        return library.calcBody(body, flags, julianDayUt);
    };
    {
        const EphemerisOverride use(recording);
        runDays(count);
    }
    const bool risings = state.range(0) == 0;
    for (auto _ : state) {
        for (const Call& call : risings ? searches : positions) {
            if (risings) {
                benchmark::DoNotOptimize(
                    library.riseTransit(call.julianDayUt, call.body, call.flags, call.event, observer, 0.0, 0.0));
            } else {
                benchmark::DoNotOptimize(library.calcBody(call.body, call.flags, call.julianDayUt));
            }
        }
    }
    state.counters["calls"] = static_cast<double>(risings ? searches.size() : positions.size());
}

void BM_LibraryCallsOfAColdDay(benchmark::State& state)
{
    libraryCallsOfDays(state, 1);
}
BENCHMARK(BM_LibraryCallsOfAColdDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibraryCallsOfThirtyDays(benchmark::State& state)
{
    libraryCallsOfDays(state, 30);
}
BENCHMARK(BM_LibraryCallsOfThirtyDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibraryCallsOfAYear(benchmark::State& state)
{
    libraryCallsOfDays(state, 365);
}
BENCHMARK(BM_LibraryCallsOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
