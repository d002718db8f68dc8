// The whole start-up sequence behind the root state, offscreen: on a support folder that a first
// start has prepared (what every later start does), and on an empty one, where both data archives
// are unpacked first.
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "objects/object_kinds.h"
#include "settings/translation_service.h"
#include "shell/file_open_channel.h"
#include "startup/view/root_app_state.h"

using namespace kelvora;

namespace {

// One start on `support` until the content shows; false when it failed.
bool startOnce(const QString& support, QString& error)
{
    TranslationService translations;
    ObjectKindRegistry registry;
    FileOpenState fileOpen;
    RootAppStateParts parts;
    parts.preferences = std::make_unique<MemoryPreferences>();
    parts.environment.translations = &translations;
    parts.environment.objectKinds = &registry;
    parts.environment.fileOpen = &fileOpen;
    parts.environment.supportFolder = support;
    RootAppState state(std::move(parts));
    state.resize(1280, 720);
    state.show();
    state.start();
    QElapsedTimer waited;
    waited.start();
    while (!state.content() && state.errorText().isEmpty() && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    error = state.errorText();
    return state.content() != nullptr;
}

void BM_StartupOnPreparedSupportFolder(benchmark::State& state)
{
    offscreenApplication();
    QTemporaryDir dir;
    const QString support = dir.filePath(QStringLiteral("support"));
    QString error;
    if (!startOnce(support, error)) {
        state.SkipWithError(("the first start failed: " + error).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!startOnce(support, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_StartupOnPreparedSupportFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartupOnEmptySupportFolder(benchmark::State& state)
{
    offscreenApplication();
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        const bool started = startOnce(dir->filePath(QStringLiteral("support")), error);
        state.PauseTiming();
        dir.reset(); // removing the unpacked files is not part of a start
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_StartupOnEmptySupportFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
