// Cost of the eleven fixed dasa pages of one computed chart (Vimshottari, Muddha, annual,
// Ashtottari, the three Yogini cycles, the three Jaimini Chara cycles and the Sthira dasa): each
// built as a layout tree, its cells fitted and laid out with the Qt text measurer, and painted
// into an offscreen image of 1240 by 1754, as a print preview does.
#include "objects/dasa/dasa_print_pages.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "analysis/chart_analysis.h"
#include "charts/ephemeris.h"
#include "drawing/view/layout_painter.h"

namespace {

using namespace kelvora;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_dasa_print_pages";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// Born 15 July 1985 16:00:15 +05:30 at Delhi, the present 1 January 2025.
struct DelhiChart {
    DelhiChart()
    {
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        auto chart = std::make_shared<ChartRecord>();
        chart->name = QStringLiteral("Bench");
        chart->date = QStringLiteral("15/07/1985");
        chart->time = QStringLiteral("16:00:15");
        chart->latitude = QStringLiteral("28.6139");
        chart->longitude = QStringLiteral("77.209");
        chart->timeZone = QStringLiteral("+05:30");
        chart->dstOffset = QStringLiteral("+00:00");
        const AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30); }};
        ChartAnalysisCaches caches;
        analysis = computeChartAnalysis(chart, newSettings(), environment, caches);
        record = chart;
    }
    std::shared_ptr<const ChartAnalysis> analysis;
    std::shared_ptr<const ChartRecord> record;
};

const char* const kReports[] = {"vimshottariDasa", "muddhaDasa", "annualDasa", "ashtottariDasa", "yoginiDasa1",
    "yoginiDasa2", "yoginiDasa3", "jaiminiCharaDasa1", "jaiminiCharaDasa2", "jaiminiCharaDasa3", "jaiminiSthiraDasa"};

void BM_ElevenFixedDasaPages(benchmark::State& state)
{
    application();
    static const DelhiChart chart;
    const DasaPrintInputs inputs = dasaPrintInputsOf(chart.analysis, chart.record, newSettings());
    for (auto _ : state) {
        for (const char* report : kReports) {
            const std::optional<LayoutNode> page = dasaPrintPageFor(QLatin1String(report), inputs);
            QImage image = renderToImage(*page, QSizeF(kDasaPageWidth, kDasaPageHeight), 1.0);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}
BENCHMARK(BM_ElevenFixedDasaPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
