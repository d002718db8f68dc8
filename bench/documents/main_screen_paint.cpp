// What a user waits for on the main screen: a recent chart clicked on the home screen until its
// page is painted, and a switch to another open chart whose analysis is kept.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include "analysis/current_chart_analysis.h"
#include "bench_application.h"
#include "bench_charts.h"
#include "bench_cpu.h"
#include "bench_prompts.h"
#include "charts/ephemeris.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "documents/view/home_panel.h"
#include "documents/view/main_screen.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/view/object_views.h"

namespace {

using namespace kelvora;

// The main screen of the program at 1600 by 900 over the shipped layouts, with every object
// view installed as the start-up installs them and the analysis computed at once.
struct Screen {
    QTemporaryDir home;
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    SilentPrompts prompts;
    ObjectKindRegistry registry;
    std::shared_ptr<OpenDocuments> documents;
    std::shared_ptr<DesignDocumentController> controller;
    std::unique_ptr<MainScreen> screen;

    Screen()
    {
        offscreenApplication();
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        if (!fontService().hasRegistrar()) {
            installQtFontRegistrar(fontService());
        }
        installProgramObjectViews(registry);

        DocumentServices services;
        services.preferences = &preferences;
        services.fileChooser = &chooser;
        services.prompts = &prompts;
        services.documentsFolder = home.filePath(QStringLiteral("Documents"));
        services.supportFolder = home.filePath(QStringLiteral("support"));
        documents = std::make_shared<OpenDocuments>(std::move(services));
        controller = std::make_shared<DesignDocumentController>(
            std::make_shared<LayoutFiles>(home.filePath(QStringLiteral("layouts"))), &preferences, DesignTranslator {});
        controller->load();
        CurrentChartAnalysis::instance().setAnalysis(nullptr);
        MainScreenParts parts;
        parts.documents = documents;
        parts.controller = controller;
        parts.registry = &registry;
        screen = std::make_unique<MainScreen>(std::move(parts));
        screen->resize(1600, 900);
        screen->show();
        QCoreApplication::processEvents();
    }
    ~Screen()
    {
        screen.reset();
        CurrentChartAnalysis::instance().setAnalysis(nullptr);
    }

    QString chartFile(const QString& name)
    {
        ChartRecord chart = benchCharts().front();
        chart.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        chart.name = name;
        chart.sex = QStringLiteral("Male");
        const QString path = home.filePath(QStringLiteral("Documents/charts/") + name + QStringLiteral(".kvra"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(chartFileBytes(chart));
        return path;
    }

    // Handles the queued click and paints the window as the next frame would.
    void untilPagePainted(benchmark::State& state)
    {
        QElapsedTimer waited;
        waited.start();
        while (screen->bodyState() != BodyState::page && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
        }
        if (screen->bodyState() != BodyState::page) {
            state.SkipWithError("the page did not show");
            return;
        }
        screen->repaint();
    }
};

// From the click on a recent chart's name until its page is painted. Each round opens the file
// afresh: a new record, so its analysis is computed, and no text of the page laid out before.
void BM_RecentChartClickToPagePainted(benchmark::State& state)
{
    Screen s;
    const QString path = s.chartFile(QStringLiteral("Bench"));
    s.documents->recentCharts().addRecentChart(QStringLiteral("bench"), QStringLiteral("Bench"), path);
    s.screen->rebuild();
    const ProcessCpuCounter cpu(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.documents->closeDocument();
        QCoreApplication::processEvents();
        dropKeptParagraphLayouts(false);
        auto* name = s.screen->homeScreen()->findChild<QPushButton*>(QStringLiteral("recentChartName"));
        if (s.screen->bodyState() != BodyState::home || !name) {
            state.SkipWithError("the home screen did not show the recent chart");
            break;
        }
        state.ResumeTiming();
        name->click(); // what a mouse click on the name emits
        s.untilPagePainted(state);
    }
}
BENCHMARK(BM_RecentChartClickToPagePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// Switching to the other of two open charts, both shown before so that their analyses are kept,
// until its page is painted.
void BM_SwitchToAnotherOpenChart(benchmark::State& state)
{
    Screen s;
    s.documents->openChartPath(s.chartFile(QStringLiteral("First")));
    s.untilPagePainted(state);
    s.documents->openChartPath(s.chartFile(QStringLiteral("Second")));
    s.untilPagePainted(state);
    const auto first = s.documents->openDocuments().front();
    const auto second = s.documents->openDocuments().back();
    const ProcessCpuCounter cpu(state);
    bool toFirst = true;
    for (auto _ : state) {
        s.documents->activateDocument(toFirst ? first : second);
        s.untilPagePainted(state);
        toFirst = !toFirst;
    }
}
BENCHMARK(BM_SwitchToAnotherOpenChart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
