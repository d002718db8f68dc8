// The movement print of a fixture chart: 30 days from 1 March 2027 at Delhi, 90 moments on 18
// pages, from the Print press to the saved PDF (moments, pages laid out and recorded, the PDF
// assembled and written).
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "bench_cpu.h"
#include "charts/ephemeris.h"
#include "common/platform/fake_platform.h"
#include "design/design_document_controller.h"
#include "objects/view/object_views.h"
#include "printing/view/movement_print_dialog.h"
#include "printing/view/print_page_painter.h"
#include "support/delhi_analysis.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

// Drives the real print dialog through a complete job on each pass. The object kinds, the base
// design, the temporary folder and the file chooser are set up once and outlive every dialog,
// which borrows some of them. A pass fills new inputs, starts the print and runs the event loop
// until the dialog is no longer busy. Whether the dialog has closed then tells success from
// failure.
void BM_ThirtyDayMovementPdf(benchmark::State& state)
{
    offscreenApplication();
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    installProgramObjectViews(registry);
    DesignDocumentController base(nullptr, nullptr, [](const QString& key) { return key; });
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("movement.pdf"));
    FakeFileChooser chooser;
    ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        MovementPrintInputs inputs;
        inputs.printCopy = DesignDocumentController::copyForPrinting(base);
        // Captures the registry by reference and passes on its address, so the registry must
        // outlive the dialog; it is declared before the loop for that.
        inputs.source = [&registry] {
            PrintSource s;
            s.analysis = test::delhiAnalysis();
            s.record = std::make_shared<ChartRecord>(test::delhiChart());
            s.registry = &registry;
            s.context.designTheme = defaultDesignTheme({});
            s.painter = std::make_shared<QtPrintPagePainter>();
            return s;
        };
        inputs.place = [] { return DefaultPlace {0, 28.6139, 77.2090, QStringLiteral("Asia/Kolkata")}; };
        inputs.today = 2027y / March / 1d;
        inputs.services.chooser = &chooser;
        // Every pass saves to the same path, so from the second one on the file can already exist;
        // answering yes lets the job go on without a person.
        inputs.services.confirmOverwrite = [](QWidget*, const QString&) { return true; };
        chooser.answers.push_back(target);
        MovementPrintDialog dialog(std::move(inputs));
        dialog.show();
        dialog.printMovementChart();
        // WaitForMoreEvents sleeps until an event arrives instead of spinning, so waiting adds
        // little CPU time.
        while (dialog.isBusy()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // A dialog still open after the work ended counts as a failed print, and its status text
        // becomes the benchmark's error. The break is needed because SkipWithError does not leave
        // the loop itself.
        if (dialog.isVisible()) {
            state.SkipWithError(dialog.status().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_ThirtyDayMovementPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
