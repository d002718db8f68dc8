// Cost of one pointer drag update on the design canvas: two objects of the default birth-chart
// page moved together, the controller's edit recorded, the canvas rebuilt and painted offscreen
// at 1920 by 959 (grid, object views, selection frames and guides).
#include "objects/view/design_canvas.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "design/design_document_controller.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "objects/view/object_views.h"

namespace {

using namespace kelvora;

// The chart whose view shows the first screen layout's first page ("Birth Chart").
struct FirstPage : ActiveChartView {
    int layoutIndex() const override { return 0; }
    int pageIndex() const override { return 0; }
    void setView(int, int) override { }
};

void send(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_DragUpdateOfTwoObjects(benchmark::State& state)
{
    offscreenApplication();
    QTemporaryDir folder;
    FirstPage chart;
    DesignDocumentController controller(std::make_shared<LayoutFiles>(folder.path()), nullptr, {});
    controller.setActiveChart(&chart);
    controller.load();
    controller.ensureEditHistory();
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    DesignCanvas canvas(controller, registry, context, {1920, 959});
    canvas.show();
    const QList<DesignObject> objects = canvas.shownObjects();
    if (objects.size() < 2) {
        state.SkipWithError("the default page has fewer than two objects");
        return;
    }
    canvas.setSelectedIds({objects[0].id, objects[1].id});
    const QPointF grip(objects[0].x + 10, objects[0].y + 10);
    send(&canvas, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(&canvas, QEvent::MouseMove, grip + QPointF(0, 20), Qt::LeftButton);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&image); // the first paint lays out every object's texts
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 5 units, so every update moves the pair.
        send(&canvas, QEvent::MouseMove, grip + QPointF((++step % 2) * 5, 20), Qt::LeftButton);
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    send(&canvas, QEvent::MouseButtonRelease, grip, Qt::NoButton);
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_DragUpdateOfTwoObjects)->Unit(benchmark::kMillisecond);

} // namespace
