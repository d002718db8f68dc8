// Cost of showing the default birth-chart page: its objects built into layout trees, laid out
// with the Qt text measurer (auto-fit searches included) and painted offscreen at 1920 by 959.
#include <chrono>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "analysis/chart_analysis.h"
#include "analysis/current_chart_analysis.h"
#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "drawing/font_service.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"
#include "objects/kp/view/kp_object_view.h"
#include "objects/page_objects.h"
#include "objects/vedic_object_content.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/vedic_object_view.h"

namespace {

using namespace kelvora;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_page_paint";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// A computed chart for the vedic objects: born 15 July 1985 16:00:15 +05:30 at Delhi.
std::shared_ptr<const ChartAnalysis> delhiAnalysis()
{
    static const auto data = [] {
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        auto record = std::make_shared<ChartRecord>();
        record->name = QStringLiteral("Bench");
        record->sex = QStringLiteral("Male");
        record->date = QStringLiteral("15/07/1985");
        record->time = QStringLiteral("16:00:15");
        record->latitude = QStringLiteral("28.6139");
        record->longitude = QStringLiteral("77.209");
        record->timeZone = QStringLiteral("+05:30");
        record->dstOffset = QStringLiteral("+00:00");
        const AnalysisEnvironment environment {
            fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
        ChartAnalysisCaches caches;
        return computeChartAnalysis(record, newSettings(), environment, caches);
    }();
    return data;
}

struct DefaultPage {
    explicit DefaultPage(bool withChart = false)
    {
        application();
        registerDesignObjectKinds(registry);
        if (withChart) {
            VedicObjectSources sources;
            sources.analysis = delhiAnalysis;
            sources.chartStyle = [] { return ChartStyle::southIndian; };
            sources.chartDiagram = chartPainterFactory(ChartDiagramPainting {});
            installVedicObjectView(registry, sources);
        }
        const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
        page = pageLayoutFromJson(list.at(0)).pages.at(0);
        context.designTheme = defaultDesignTheme({});
    }
    LayoutNode build() const
    {
        return sizedNode(1920, 959, buildPageObjectsLayer(page.objects, ChartStyle::southIndian, registry, context));
    }
    ObjectKindRegistry registry;
    LayoutPage page;
    ObjectBuildContext context;
};

const QSizeF kSize(1920, 959);

// Each round shows a page not shown before: none of its texts laid out yet (the fonts stay
// loaded, as they do from one page to the next); the tree is built, every auto-fit box searched,
// the page laid out and painted.
// Lays the tree out with `measurer` and paints it onto a white image.
void layOutAndPaint(const LayoutNode& tree, TextMeasurer& measurer, ObjectImageProvider& images, QImage& image)
{
    const LaidOutNode laid = layoutTree(tree, Constraints::tight(kSize), measurer);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintLayout(painter, laid, {nullptr, &images});
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

template <typename Build> void paintFirstTime(const Build& build, ObjectImageProvider& images, QImage& image)
{
    dropKeptParagraphLayouts(false);
    const LayoutNode tree = build();
    QtTextMeasurer measurer(fontService());
    layOutAndPaint(tree, measurer, images, image);
}

template <typename Build> void firstPaintLoop(benchmark::State& state, const Build& build)
{
    ObjectImageProvider images;
    QImage image(1920, 959, QImage::Format_ARGB32_Premultiplied);
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        paintFirstTime(build, images, image);
    }
}

// A page shown for the first time: build every object, search every auto-fit box, paint.
void BM_DefaultPageFirstPaint(benchmark::State& state)
{
    const DefaultPage page(state.range(0) == 1);
    firstPaintLoop(state, [&page] { return page.build(); });
    state.counters["objects"] = static_cast<double>(page.page.objects.size());
}
// Argument 1: with a computed chart, so that the rasi and navamsha diagrams and the planetary
// positions table draw their contents.
BENCHMARK(BM_DefaultPageFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A page of the nine tables read beside the chart (karakas, lordships, nadiamsha deities, the
// three maitri chakras, a pinda shodhana, planetary aspects, saptavarga) in a 3 × 3 grid, shown
// for the first time: built, fitted, laid out and painted.
void BM_VedicTablesPageFirstPaint(benchmark::State& state)
{
    application();
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    VedicObjectSources sources;
    sources.analysis = delhiAnalysis;
    installVedicObjectView(registry, sources);
    const VedicObject kinds[] = {VedicObject::karakas, VedicObject::lordships, VedicObject::nadiamshaDeities,
        VedicObject::naisargikMaitriChakra, VedicObject::panchadhaMaitriChakra, VedicObject::tatkalikMaitriChakra,
        VedicObject::pindaShodhanaSun, VedicObject::planetaryAspects, VedicObject::saptavarga};
    QList<DesignObject> objects;
    for (int i = 0; i < 9; ++i) {
        objects.emplace_back(QStringLiteral("[#%1]").arg(i), QStringLiteral("VedicObjectWidget"), 640.0 * (i % 3),
            319.0 * (i / 3), 630.0, 310.0, 0, Json {{"objectType", storedIndex(kinds[i])}});
    }
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    firstPaintLoop(state, [&] {
        return sizedNode(1920, 959, buildPageObjectsLayer(objects, ChartStyle::southIndian, registry, context));
    });
}
BENCHMARK(BM_VedicTablesPageFirstPaint)->Unit(benchmark::kMillisecond);

// The default KP page (KP chart, cuspal and planetary positions, the significator frames) of the
// computed chart, shown for the first time: built, fitted, laid out and painted. Argument: the
// chart style, 0 South, 1 North.
void BM_KpPageFirstPaint(benchmark::State& state)
{
    application();
    const ChartStyle style = state.range(0) == 0 ? ChartStyle::southIndian : ChartStyle::northIndian;
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    KpObjectSources sources;
    sources.page.analysis = delhiAnalysis;
    sources.page.chartStyle = [style] { return style; };
    installKpObjectView(registry, sources);
    const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
    const LayoutPage page = pageLayoutFromJson(list.at(0)).pages.at(2);
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    firstPaintLoop(
        state, [&] { return sizedNode(1920, 959, buildPageObjectsLayer(page.objects, style, registry, context)); });
}
BENCHMARK(BM_KpPageFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every page of the shipped screen layouts, with every object view of the program over the
// computed chart, each shown for the first time in each round: built, fitted, laid out and painted.
// The counters are each page's mean wall time ("<layout> / <page>") and the slowest of them.
void BM_EveryDefaultPageFirstPaint(benchmark::State& state)
{
    application();
    ObjectKindRegistry registry;
    installProgramObjectViews(registry);
    CurrentChartAnalysis::instance().setAnalysis(delhiAnalysis());
    struct Page {
        std::string name;
        LayoutPage page;
        double milliseconds = 0;
    };
    std::vector<Page> pages;
    const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
    for (const Json& entry : list) {
        const PageLayout layout = pageLayoutFromJson(entry);
        for (const LayoutPage& page : layout.pages) {
            pages.push_back({(layout.name + QStringLiteral(" / ") + page.name).toStdString(), page});
        }
    }
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    ObjectImageProvider images;
    QImage image(1920, 959, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (Page& page : pages) {
            const auto start = std::chrono::steady_clock::now();
            paintFirstTime(
                [&] {
                    return sizedNode(1920, 959,
                        buildPageObjectsLayer(page.page.objects, ChartStyle::southIndian, registry, context));
                },
                images, image);
            page.milliseconds
                += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    double slowest = 0;
    for (const Page& page : pages) {
        const double mean = page.milliseconds / static_cast<double>(state.iterations());
        state.counters[page.name] = mean;
        slowest = std::max(slowest, mean);
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["pages"] = static_cast<double>(pages.size());
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
}
BENCHMARK(BM_EveryDefaultPageFirstPaint)->Unit(benchmark::kMillisecond);

// Each object of the shipped Strength page alone, at its place and size on the page, shown for the
// first time: which of them the page's first paint waits for. Argument: the object's place in the
// page's list.
void BM_StrengthPageObjectFirstPaint(benchmark::State& state)
{
    application();
    ObjectKindRegistry registry;
    installProgramObjectViews(registry);
    CurrentChartAnalysis::instance().setAnalysis(delhiAnalysis());
    const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
    QList<DesignObject> objects;
    for (const LayoutPage& page : pageLayoutFromJson(list.at(0)).pages) {
        if (page.name == QStringLiteral("Strength")) {
            objects = {page.objects.at(state.range(0))};
        }
    }
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    firstPaintLoop(state, [&] {
        return sizedNode(1920, 959, buildPageObjectsLayer(objects, ChartStyle::southIndian, registry, context));
    });
    state.SetLabel(objects.front().properties.dump());
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
}
BENCHMARK(BM_StrengthPageObjectFirstPaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A repaint of a page already shown (a frame): layout with the fit results remembered, paint.
void BM_DefaultPageRepaint(benchmark::State& state)
{
    const DefaultPage page(state.range(0) == 1);
    ObjectImageProvider images;
    const LayoutNode tree = page.build();
    QtTextMeasurer measurer(fontService());
    layoutTree(tree, Constraints::tight(kSize), measurer);
    QImage image(1920, 959, QImage::Format_ARGB32_Premultiplied);
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        layOutAndPaint(tree, measurer, images, image);
    }
}
// Argument 1: with the computed chart.
BENCHMARK(BM_DefaultPageRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
