// The language editor over every key of the built-in table, the shipped Tamil catalog current:
// opened over a 1280 × 720 window and painted with its first screen of rows, and one keystroke in
// its search field (the keys filtered by key, text and English text, the list reset and painted).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "settings/translation_service.h"
#include "startup/view/language_editor_dialog.h"

using namespace kelvora;

namespace {

// The shipped catalogs seeded into a fresh folder, Tamil chosen, and a window to open over.
struct TamilService {
    QApplication& app = offscreenApplication(); // before the window
    QTemporaryDir support;
    TranslationService service;
    QWidget window;
    TamilService()
    {
        service.setApplicationSupportFolder(support.path());
        service.loadLanguages();
        service.selectLanguage(QStringLiteral("ta"));
        window.resize(1280, 720);
        window.show();
    }
};

void BM_EditorOpenedOverEveryKey(benchmark::State& state)
{
    TamilService tamil;
    for (auto _ : state) {
        LanguageEditorDialog* dialog = showLanguageEditor(&tamil.window, tamil.service);
        dialog->repaint();
        dialog->list()->viewport()->repaint();
        benchmark::DoNotOptimize(dialog->model()->rowCount());
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["keys"] = double(languageEditorKeys(tamil.service).size());
}
BENCHMARK(BM_EditorOpenedOverEveryKey)->Unit(benchmark::kMillisecond);

void BM_OneSearchKeystroke(benchmark::State& state)
{
    TamilService tamil;
    LanguageEditorDialog* dialog = showLanguageEditor(&tamil.window, tamil.service);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
        QApplication::sendEvent(dialog->searchField(), &press);
        dialog->list()->viewport()->repaint();
        benchmark::DoNotOptimize(dialog->model()->rowCount());
        state.PauseTiming();
        dialog->searchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    delete dialog;
}
BENCHMARK(BM_OneSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
