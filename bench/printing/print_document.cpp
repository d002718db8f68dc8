// Printed output of a fixture chart: a bundle of the "Standard A4" print layout's five pages split
// into two layouts (2 and 3 pages) made into a PDF, and one page image for the preview.
#include "printing/print_document.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "printing/view/print_page_painter.h"
#include "support/delhi_analysis.h"
#include "support/view/delhi_object_kinds.h"

using namespace kelvora;

namespace {

struct BundleFixture {
    ObjectKindRegistry registry;
    std::unique_ptr<DesignDocumentController> controller;

    BundleFixture()
    {
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        test::registerDelhiObjectKinds(registry);

        const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::printAssetName)));
        const PageLayout standard = pageLayoutFromJson(list.at(0));
        PageLayout first {newDesignId(), QStringLiteral("First"), standard.pages.mid(0, 2), std::nullopt};
        PageLayout second {newDesignId(), QStringLiteral("Second"), standard.pages.mid(2, 3), std::nullopt};
        DesignDocumentController base(nullptr, nullptr, [](const QString& key) { return key; });
        const Json print = Json::array({pageLayoutToJson(first), pageLayoutToJson(second)});
        base.restoreLayoutSnapshot(
            QString::fromStdString(jsonCompact(Json {{"screen", Json::array()}, {"print", print}})));
        controller = DesignDocumentController::copyForPrinting(base);
    }

    std::unique_ptr<PrintDocument> prepare(std::shared_ptr<PrintPagePainter> painter = nullptr)
    {
        PrintSource source;
        source.controller = controller.get();
        source.analysis = test::delhiAnalysis();
        source.record = std::make_shared<ChartRecord>(test::delhiChart());
        source.registry = &registry;
        source.context.designTheme = defaultDesignTheme({});
        source.translate = [](const QString& key) { return key; };
        source.painter = painter ? std::move(painter) : std::make_shared<QtPrintPagePainter>();
        return preparePrintDocument(std::move(source), std::vector<int> {0, 1}, true);
    }
};

// Runs the event loop until the callback of `start` came.
template <typename Start> bool await(const Start& start)
{
    bool done = false;
    bool ok = false;
    QEventLoop loop;
    start([&](std::optional<QByteArray> bytes, const QString&) {
        done = true;
        ok = bytes.has_value();
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ok;
}

// The whole PDF of a new document: every page laid out and recorded, encoded on a worker.
void BM_FivePageBundleToPdf(benchmark::State& state)
{
    BundleFixture fixture;
    for (auto _ : state) {
        auto document = fixture.prepare();
        if (!await([&](auto done) { document->printDocumentPdf({}, done); })) {
            state.SkipWithError("the PDF failed");
            break;
        }
    }
}
BENCHMARK(BM_FivePageBundleToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page image of a new document (no cache): the birth-chart page drawn at 2480 × 3508 and
// encoded as PNG.
void BM_OnePageImage(benchmark::State& state)
{
    BundleFixture fixture;
    ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        auto document = fixture.prepare();
        if (!await([&](auto done) { document->printPageImage(0, done); })) {
            state.SkipWithError("the page image failed");
            break;
        }
    }
}
BENCHMARK(BM_OnePageImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The painter of BM_OnePageImage without the encoding: the rendering share of a page image.
class RenderOnlyPainter : public QtPrintPagePainter {
public:
    QImage last;
    QByteArray pageImage(const LayoutNode& page) override
    {
        last = renderPage(page);
        return QByteArrayLiteral("rendered");
    }
};

void BM_OnePageRenderWithoutEncoding(benchmark::State& state)
{
    BundleFixture fixture;
    auto painter = std::make_shared<RenderOnlyPainter>();
    for (auto _ : state) {
        auto document = fixture.prepare(painter);
        if (!await([&](auto done) { document->printPageImage(0, done); })) {
            state.SkipWithError("the page render failed");
            break;
        }
    }
}
BENCHMARK(BM_OnePageRenderWithoutEncoding)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG encoding alone of that rendered birth-chart page.
void BM_OnePagePngEncoding(benchmark::State& state)
{
    BundleFixture fixture;
    auto painter = std::make_shared<RenderOnlyPainter>();
    auto document = fixture.prepare(painter);
    if (!await([&](auto done) { document->printPageImage(0, done); })) {
        state.SkipWithError("the page render failed");
        return;
    }
    qsizetype size = 0;
    {
        ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            size = encodePagePng(painter->last).size();
        }
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_OnePagePngEncoding)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The application lives on main's stack, so it goes before the program's statics do.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
