// The panchang screen on the offscreen platform: from a finished day, the next day button to the
// next day shown (its computation with the records the earlier days left, its rows and tabs).
#include "panchang_ui/view/panchang_screen.h"

#include <QApplication>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "panchang/daily_panchang_runner.h"
#include "panchang_ui/panchang_inputs.h"
#include "support/view/panchang_screen_fixture.h"

using namespace kelvora;

namespace {

void BM_NextDayShown(benchmark::State& state)
{
    offscreenApplication();
    DailyPanchangRunner runner;
    PanchangScreenEnvironment environment = test::ujjainScreenEnvironment(runner);
    PanchangScreen screen(std::move(environment));
    screen.resize(1500, 900);
    screen.show();
    const auto waitForDay = [&](const std::shared_ptr<const DailyPanchang>& before) {
        while (screen.day() == before || screen.inputs().busy) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    };
    waitForDay(nullptr);
    for (auto _ : state) {
        const std::shared_ptr<const DailyPanchang> before = screen.day();
        screen.nextDayButton()->click();
        waitForDay(before);
    }
}
BENCHMARK(BM_NextDayShown)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
