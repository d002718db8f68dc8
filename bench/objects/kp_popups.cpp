// Cost of the KP body popup of the Moon for the Delhi chart: its significator rows of four chart
// kinds, its tables built as layout trees and laid out with the Qt text measurer, and the popup
// widget painted offscreen (it must open at once); and of one page of the Moon's coming lord
// changes at level 10 (fifteen transit searches of the deepest sub-lord span), a fresh calculator
// each page as the detailed-info dialog makes it.
#include "objects/kp/view/kp_popups.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "analysis/chart_analysis.h"
#include "bench_application.h"
#include "bench_charts.h"
#include "charts/ephemeris.h"
#include "kp/lord_change_pages.h"

namespace {

using namespace kelvora;

// Born 15 July 1985 16:00:15 +05:30 at Delhi, the present 1 January 2025.
std::shared_ptr<const ChartAnalysis> delhiAnalysis()
{
    static const std::shared_ptr<const ChartAnalysis> analysis = [] {
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        auto chart = std::make_shared<ChartRecord>(benchDelhiRecord());
        const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30); }};
        ChartAnalysisCaches caches;
        return computeChartAnalysis(chart, newSettings(), environment, caches);
    }();
    return analysis;
}

void BM_MoonBodyPopupBuiltAndPainted(benchmark::State& state)
{
    offscreenApplication();
    const std::shared_ptr<const ChartAnalysis> analysis = delhiAnalysis();
    for (auto _ : state) {
        KpBodyPopup popup(kpPopupDataOf(analysis, QStringLiteral("natal")), 1, kpPopupStyle(nullptr, {}));
        QImage image = popup.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MoonBodyPopupBuiltAndPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoonLordChangePageAtLevelTen(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const TransitSettings settings = transitSettingsOf(newSettings());
    const Moment start = momentOfUtc(2025, 1, 1, 6, 30);
    for (auto _ : state) {
        BodyTransitCalculator moon(1, settings);
        const std::vector<LordChangeRow> rows = computeLordChangePage(moon, start, 10);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_MoonLordChangePageAtLevelTen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
