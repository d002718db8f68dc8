// A theme chosen in the menu bar until the main window is repainted in it: the choice is stored,
// the toolkit theme (palette, style sheet, colour sets, document font) is built and installed,
// and the window with the Delhi chart's page paints once. The 200 ms blend is left out: it only
// spreads the same install over the frames of the animation.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include "analysis/current_chart_analysis.h"
#include "bench_application.h"
#include "bench_charts.h"
#include "bench_prompts.h"
#include "charts/ephemeris.h"
#include "common/platform/fake_platform.h"
#include "common/platform/preferences.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/view/object_views.h"
#include "settings/translation_service.h"
#include "settings_ui/view/application_theme.h"
#include "settings_ui/view/theme_menu_control.h"

namespace {

using namespace kelvora;

// Everything before the loop is untimed setup, and the iterations share one window and one open
// chart.
void BM_ThemeChoiceToWindowRepainted(benchmark::State& state)
{
    offscreenApplication();
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    // The font service outlives this run, so the registrar is installed only if nothing in the
    // process has done so yet.
    if (!fontService().hasRegistrar()) {
        installQtFontRegistrar(fontService());
    }
    QTemporaryDir home;
    MemoryPreferences preferences;
    FakeFileChooser chooser;
    SilentPrompts prompts;
    ObjectKindRegistry registry;
    installProgramObjectViews(registry);
    // The services hold plain pointers to the locals above, which are declared before the
    // documents and therefore destroyed after them.
    DocumentServices services;
    services.preferences = &preferences;
    services.fileChooser = &chooser;
    services.prompts = &prompts;
    services.documentsFolder = home.filePath(QStringLiteral("Documents"));
    services.supportFolder = home.filePath(QStringLiteral("support"));
    auto documents = std::make_shared<OpenDocuments>(std::move(services));
    auto controller = std::make_shared<DesignDocumentController>(
        std::make_shared<LayoutFiles>(home.filePath(QStringLiteral("layouts"))), &preferences, DesignTranslator {});
    controller->load();
    // The current analysis is shared by the whole process, so it is cleared here and again at the
    // end to keep one run's chart out of another.
    CurrentChartAnalysis::instance().setAnalysis(nullptr);

    AppearanceScheduler scheduler(preferences);
    scheduler.loadApplicationPreferences();
    ApplicationTheme theme(scheduler, fontService(), translationService());
    theme.setTransitionMs(0);

    MainScreenParts parts;
    parts.documents = documents;
    parts.controller = controller;
    parts.registry = &registry;
    // The current theme is looked up on each call, so colours asked for after a switch come from
    // the new theme. The reference requires the scheduler to outlive the screen.
    parts.themeColor = [&scheduler](const QString& name) { return scheduler.themes().current()->color(name); };
    auto screen = std::make_unique<MainScreen>(std::move(parts));
    auto* control = placeThemeMenuControl(screen->menuBar()->themePlace(), scheduler);
    screen->resize(1600, 900);
    screen->show();

    ChartRecord chart = benchDelhiRecord();
    chart.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString path = home.filePath(QStringLiteral("Documents/charts/Bench.kvra"));
    // QFile creates no missing folders, so the chart's folder has to exist before the file is
    // opened for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(chartFileBytes(chart));
    file.close();
    documents->openChartPath(path);
    QElapsedTimer waited;
    waited.start();
    // The page appears only while events are processed, so they are pumped until it shows or 10
    // seconds pass.
    while (screen->bodyState() != BodyState::page && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
    }
    if (screen->bodyState() != BodyState::page) {
        state.SkipWithError("the page did not show");
        return;
    }
    // This paint keeps first-time drawing costs out of the first measured switch.
    screen->repaint();

    // Alternating makes successive choices differ: ocean, default, ocean and so on.
    bool ocean = true;
    for (auto _ : state) {
        control->chooseTheme(ocean ? QStringLiteral("ocean") : QStringLiteral("default"));
        QCoreApplication::processEvents();
        // Unlike update(), repaint() paints before it returns, so the drawing falls inside the
        // iteration.
        screen->repaint();
        ocean = !ocean;
    }
    // The window goes first, while the scheduler, documents and controller it uses still exist.
    screen.reset();
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
}
BENCHMARK(BM_ThemeChoiceToWindowRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
