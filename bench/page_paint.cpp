// Cost of showing the default birth-chart page: its objects built into layout trees, laid out
// with the Qt text measurer (auto-fit searches included) and painted offscreen at 1920 by 959.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "design/design_theme.h"
#include "design/layout_files.h"
#include "drawing/font_service.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"
#include "objects/page_objects.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"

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

struct DefaultPage {
    DefaultPage()
    {
        application();
        registerDesignObjectKinds(registry);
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

// A page shown for the first time: build every object, search every auto-fit box, paint.
void BM_DefaultPageFirstPaint(benchmark::State& state)
{
    const DefaultPage page;
    ObjectImageProvider images;
    QImage image(1920, 959, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const LayoutNode tree = page.build();
        QtTextMeasurer measurer(fontService());
        const LaidOutNode laid = layoutTree(tree, Constraints::tight(kSize), measurer);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintLayout(painter, laid, {nullptr, &images});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] = static_cast<double>(page.page.objects.size());
}
BENCHMARK(BM_DefaultPageFirstPaint)->Unit(benchmark::kMillisecond);

// A repaint of a page already shown (a frame): layout with the fit results remembered, paint.
void BM_DefaultPageRepaint(benchmark::State& state)
{
    const DefaultPage page;
    ObjectImageProvider images;
    const LayoutNode tree = page.build();
    QtTextMeasurer measurer(fontService());
    layoutTree(tree, Constraints::tight(kSize), measurer);
    QImage image(1920, 959, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const LaidOutNode laid = layoutTree(tree, Constraints::tight(kSize), measurer);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintLayout(painter, laid, {nullptr, &images});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DefaultPageRepaint)->Unit(benchmark::kMillisecond);

} // namespace
