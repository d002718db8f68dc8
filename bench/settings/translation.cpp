// Cost of the lookup that every label, table title and message goes through, many times a frame.
#include <QString>

#include <benchmark/benchmark.h>

#include "settings/translation_service.h"

// A key of the current language: one hash lookup and a shared copy of the text.
static void BM_TranslatePresentKey(benchmark::State& state)
{
    kelvora::TranslationService service;
    const QString key = QStringLiteral("uiReady");
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.translate(key));
    }
}
BENCHMARK(BM_TranslatePresentKey);

// A key found nowhere: three lookups, then the key itself.
static void BM_TranslateMissingKey(benchmark::State& state)
{
    kelvora::TranslationService service;
    const QString key = QStringLiteral("uiNoSuchKeyAnywhere");
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.translate(key));
    }
}
BENCHMARK(BM_TranslateMissingKey);
