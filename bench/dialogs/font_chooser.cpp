// The font chooser over the whole catalogue: opened and shown with its first rows drawn, and the
// list filtered by one more keystroke in the search field, offscreen.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "dialogs/view/font_chooser_dialog.h"
#include "drawing/font_service.h"

using namespace kelvora;

namespace {

// A key pressed in `widget` as the keyboard sends it.
void press(QWidget* widget, Qt::Key key, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

void BM_FontChooserOpened(benchmark::State& state)
{
    offscreenApplication();
    fontService().sortedFamilies();
    QWidget window;
    window.resize(1280, 720);
    for (auto _ : state) {
        FontChooserDialog dialog(QStringLiteral("Roboto"), &window);
        dialog.show();
        dialog.grab(); // the visible rows drawn
        benchmark::DoNotOptimize(dialog.shownFamilies().size());
    }
}
BENCHMARK(BM_FontChooserOpened)->Unit(benchmark::kMillisecond);

void BM_FontChooserFilteredByOneKeystroke(benchmark::State& state)
{
    offscreenApplication();
    QWidget window;
    window.resize(1280, 720);
    FontChooserDialog dialog(QStringLiteral("Roboto"), &window);
    dialog.show();
    for (auto _ : state) {
        press(dialog.searchField(), Qt::Key_N, QStringLiteral("n"));
        dialog.grab();
        state.PauseTiming();
        dialog.searchField()->selectAll(); // back to the whole catalogue
        press(dialog.searchField(), Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FontChooserFilteredByOneKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
