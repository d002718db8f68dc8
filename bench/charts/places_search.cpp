// The city search of the place fields on the shipped places database, as the user types three
// letters: the query runs on the database's worker and the places come back to this thread.
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_cpu.h"
#include "charts/tz_database_manager.h"
#include "support/shipped_places.h"

namespace {

struct ShippedDatabase {
    QTemporaryDir folder;
    std::unique_ptr<kelvora::TzDatabaseManager> manager;

    ShippedDatabase()
    {
        if (!kelvora::test::extractShippedPlacesDatabase(folder.path())) {
            qFatal("The places database is not in the resources");
        }
        manager = std::make_unique<kelvora::TzDatabaseManager>(folder.path());
        manager->init().waitForFinished();
    }
};

kelvora::TzDatabaseManager& shippedDatabase()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // Qt SQL loads its driver through it
    static ShippedDatabase database;
    return *database.manager;
}

} // namespace

static void BM_SearchPlaces(benchmark::State& state, const char* text)
{
    kelvora::TzDatabaseManager& manager = shippedDatabase();
    const QString typed = QString::fromLatin1(text);
    qsizetype found = 0;
    {
        kelvora::ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            found = manager.searchPlaces(typed).result().size();
            benchmark::DoNotOptimize(found);
        }
    }
    state.counters["places"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_SearchPlaces, Che, "Che")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPlaces, Del, "Del")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPlaces, Lon, "Lon")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPlaces, Mum, "Mum")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPlaces, Ujj, "Ujj")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPlaces, San, "San")->UseRealTime()->Unit(benchmark::kMillisecond);
