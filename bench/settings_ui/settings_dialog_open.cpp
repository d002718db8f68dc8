// The settings button of the menu bar to the settings dialog on the screen: the registered opener
// copies the live settings and appearance, builds the shell and its first page, and shows it,
// offscreen; the dialog is closed and deleted outside the timing.
#include <QApplication>
#include <QPointer>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "common/platform/preferences.h"
#include "common/view/screen_registry.h"
#include "settings/appearance_scheduler.h"
#include "settings_ui/view/settings_dialog.h"

using namespace kelvora;

namespace {

void BM_SettingsButtonToDialogShown(benchmark::State& state)
{
    offscreenApplication();
    MemoryPreferences preferences;
    AppearanceScheduler appearance(preferences);
    appearance.loadApplicationPreferences();
    SettingsServices services;
    services.preferences = &preferences;
    services.appearance = &appearance;
    ScreenRegistry registry;
    installSettingsDialog(registry, services);
    QWidget window;
    window.resize(1280, 720);
    window.show();
    for (auto _ : state) {
        registry.open(QStringLiteral("settings"), &window);
        auto* dialog = window.findChild<SettingsDialog*>();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog->isVisible());
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsButtonToDialogShown)->Unit(benchmark::kMillisecond);

} // namespace
