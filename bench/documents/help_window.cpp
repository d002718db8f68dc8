// The help window opened with every page read and the current one rendered, offscreen; every page
// rendered in turn; and one keystroke in its search field, the list filtered over the 29 pages.
#include "documents/view/help_window.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "bench_application.h"

using namespace kelvora;

namespace {

HelpWindowParts parts()
{
    HelpWindowParts p;
    p.availableArea = [] { return QSize(1920, 1080); };
    return p;
}

void BM_HelpWindowOpenedWithAllPages(benchmark::State& state)
{
    offscreenApplication();
    for (auto _ : state) {
        auto* window = new HelpWindow(QStringLiteral("getting-started"), parts());
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->documentView());
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HelpWindowOpenedWithAllPages)->Unit(benchmark::kMillisecond);

// Every one of the 29 pages built into the document view in turn, as a reader clicking through
// the whole list does.
void BM_EveryHelpPageRendered(benchmark::State& state)
{
    offscreenApplication();
    HelpWindow window(QStringLiteral("getting-started"), parts());
    window.show();
    QCoreApplication::processEvents();
    const QStringList topics = window.visibleTopics();
    for (auto _ : state) {
        for (const QString& topic : topics) {
            window.selectHelpTopic(topic);
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EveryHelpPageRendered)->Unit(benchmark::kMillisecond);

void BM_HelpSearchKeystroke(benchmark::State& state)
{
    offscreenApplication();
    HelpWindow window(QStringLiteral("getting-started"), parts());
    window.show();
    QCoreApplication::processEvents();
    const QStringList words {QStringLiteral("g"), QStringLiteral("gh"), QStringLiteral("gha"), QStringLiteral("ghat"),
        QStringLiteral("ghati")};
    int i = 0;
    for (auto _ : state) {
        window.searchField()->setText(words[i++ % words.size()]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HelpSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
