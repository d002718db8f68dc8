// Cost of the Sarvatobhadra chakra object of the Delhi chart: its content built, its auto-fit box
// searched, laid out and painted offscreen at 800 by 800 (about 400 cells, each laid out to fit
// and again to draw).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "analysis/chart_analysis.h"
#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"
#include "objects/chakras/chakra_objects.h"
#include "objects/chakras/view/chakra_object_views.h"
#include "support/chart_fixtures.h"

namespace {

using namespace kelvora;

// Times one pass from chart analysis to painted pixels. The Qt application and the analysis are
// made once, before the loop, so they stay out of the measured time. Each pass then builds a new
// content tree, wraps it for auto-fit, lays it out under tight 800 by 800 constraints and paints
// the result into one shared image. The tree, the measurer and the laid-out result live for a
// single pass.
QGuiApplication& application()
{
    // Static because QGuiApplication keeps a reference to argc and needs argv valid for as long as
    // it lives, which here is until the program exits.
    static int argc = 1;
    static char name[] = "bench_sarvatobhadra_paint";
    static char* argv[] = {name, nullptr};
    // Must come before the constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

std::shared_ptr<const ChartAnalysis> delhiAnalysis()
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    return computeChartAnalysis(record, newSettings(), environment, caches);
}

void BM_SarvatobhadraObjectPaint(benchmark::State& state)
{
    application();
    const auto analysis = delhiAnalysis();
    VedicObjectSettings settings;
    settings.width = 800;
    settings.height = 800;
    settings.showTitle = false;
    ChakraInputs inputs;
    inputs.sarvatobhadra = sarvatobhadraChakraFactory();
    VedicRenderContext context;
    const QSizeF size(800, 800);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        const LayoutNode tree = autoFitNode(sarvatobhadraObjectContent(settings, context, analysis.get(), inputs));
        // Made anew each pass, so nothing a measurer remembers shortens the next search.
        QtTextMeasurer measurer(fontService());
        const LaidOutNode laid = layoutTree(tree, Constraints::tight(size), measurer);
        QPainter painter(&image);
        paintLayout(painter, laid);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SarvatobhadraObjectPaint)->Unit(benchmark::kMillisecond);

} // namespace
