// Cost of one frame of a drag over the planetarium's horizon view: a new sky painter for the turned
// view, painted offscreen at 800 by 600 with the Delhi chart's twelve bodies.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "analysis/chart_analysis.h"
#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "objects/sky/view/sky_view_painter.h"
#include "support/chart_fixtures.h"

namespace {

using namespace kelvora;

// Times frames in which the view turns a little and everything is drawn again. The bodies and the
// other painter inputs are prepared once; each pass only moves the azimuth, builds a painter from
// the changed inputs and draws into the same image. The application has to exist before anything
// is painted, so the benchmark creates it first.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_sky_paint";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

std::vector<ChartPoint> delhiBodies()
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    AnalysisEnvironment environment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
    ChartAnalysisCaches caches;
    const auto analysis = computeChartAnalysis(record, newSettings(), environment, caches);
    // Copies the points out, so the list stays valid once the analysis is released on return. The
    // analysis must hold at least twelve natal points.
    return {analysis->natalPoints->begin(), analysis->natalPoints->begin() + 12};
}

void BM_HorizonViewDragFrame(benchmark::State& state)
{
    application();
    SkyPainterInputs inputs;
    inputs.bodies = delhiBodies();
    inputs.observerLatitude = 28.6139;
    inputs.observerLongitude = 77.209;
    inputs.bodyColours.fill(0xFFC62828);
    inputs.translate = [](const QString& key) { return key; };
    // Created once, so the painters of all frames are handed the same map.
    inputs.labelBoxes = std::make_shared<std::map<int, QRectF>>();
    inputs.view = {270, 20, 110};
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        // Keeps the azimuth below 360: from 359.75 the next step would reach 360, so it becomes 0.
        // A full turn takes 1440 frames.
        inputs.view.azimuth = inputs.view.azimuth + 0.25 >= 360 ? 0 : inputs.view.azimuth + 0.25;
        const SkyViewPainter painter(inputs);
        QPainter canvas(&image);
        painter.paint(canvas, QSizeF(800, 600));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_HorizonViewDragFrame)->Unit(benchmark::kMillisecond);

} // namespace
