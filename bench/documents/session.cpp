// The session of open tabs: written 400 ms after each change while the user works, read once at
// start-up. Twenty open charts, each with a transit date and an unsaved edit.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_charts.h"
#include "common/moment.h"
#include "common/platform/fake_platform.h"
#include "documents/open_document.h"
#include "documents/session_store.h"

namespace {

using namespace kelvora;

constexpr int kOpenCharts = 20;

QList<std::shared_ptr<OpenDocument>> twentyDocuments()
{
    QList<std::shared_ptr<OpenDocument>> documents;
    const std::vector<ChartRecord> records = benchCharts();
    for (int k = 0; k < kOpenCharts; ++k) {
        auto chart = std::make_shared<ChartRecord>(records.at(static_cast<size_t>(k)));
        chart->id = newChartId();
        chart->view.transitDate = momentOfUtc(2024, 3, 21, 6, 5, 4);
        chart->view.timeZoneTransitSeconds = 19800;
        auto document = newOpenDocument(chart, chart->id, QStringLiteral("/home/user/charts/bench-%1.kvra").arg(k));
        chart->name = QStringLiteral("Bench %1 (edited)").arg(k);
        documents.append(document);
    }
    return documents;
}

struct Session {
    QTemporaryDir support;
    MemorySecureStore keyring;
    std::unique_ptr<TabSessionStore> store;
    QList<std::shared_ptr<OpenDocument>> documents = twentyDocuments();

    void start()
    {
        SessionStoreServices services;
        services.supportFolder = support.path();
        services.secureStore = &keyring;
        store = std::make_unique<TabSessionStore>(std::move(services));
        store->readTabSession();
    }
};

// Serialise, seal under a fresh nonce and replace the file through a flushed temporary file.
void BM_WriteSessionOfTwentyCharts(benchmark::State& state)
{
    Session session;
    session.start();
    const std::optional<QString> active = session.documents.back()->id;
    for (auto _ : state) {
        if (!session.store->writeSession(session.documents, active)) {
            state.SkipWithError("the session was not written");
            break;
        }
    }
}
BENCHMARK(BM_WriteSessionOfTwentyCharts)->Unit(benchmark::kMillisecond);

// The start-up step: the key from the store, the file read, opened and checked.
void BM_ReadSessionOfTwentyCharts(benchmark::State& state)
{
    Session session;
    session.start();
    session.store->writeSession(session.documents, session.documents.back()->id);
    for (auto _ : state) {
        session.start();
        if (session.store->savedDocumentCount() != kOpenCharts) {
            state.SkipWithError("the session was not read back");
            break;
        }
    }
}
BENCHMARK(BM_ReadSessionOfTwentyCharts)->Unit(benchmark::kMillisecond);

// The twenty tabs rebuilt from their entries, as the restore does one by one.
void BM_RestoreTwentyTabs(benchmark::State& state)
{
    const Json text = sessionTextJson(twentyDocuments(), std::nullopt);
    for (auto _ : state) {
        for (const auto& entry : text["documents"]) {
            benchmark::DoNotOptimize(restoreSessionTab(entry));
        }
    }
}
BENCHMARK(BM_RestoreTwentyTabs)->Unit(benchmark::kMillisecond);

} // namespace
