// The transit report of the Moon at "sub" over 30 days from 1 January 2025 (Lahiri): the search
// of its sub-lord changes (about 250 rows), and the PDF of those rows built on its worker.
#include <QFile>

#include <benchmark/benchmark.h>

#include "astro/body_index.h"
#include "astro/kp_horary_tables.h"
#include "bench_application.h"
#include "charts/ephemeris.h"
#include "printing/view/pdf_build_wait.h"
#include "printing/view/transit_report_pdf.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

// Namespace-scope constants are initialised in the order written, so `kStart` has to stay above
// `kEnd`, which is computed from it: 1 January plus 30 days is 31 January 2025.
const Moment kStart = momentOfUtc(2025, 1, 1);
const Moment kEnd = kStart + days(30);

// A file that cannot be opened gives an empty array and no error.
QByteArray fontFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Shared by both benchmarks, so the PDF is built from the same rows that the first one searches
// for.
TransitSettings lahiri()
{
    TransitSettings settings;
    settings.siderealMode = SiderealMode {sidereal_mode::lahiri};
    return settings;
}

void BM_MoonSubTransitsOfThirtyDays(benchmark::State& state)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    std::size_t rows = 0;
    for (auto _ : state) {
        // Overwritten each round with the same search's count, so the counter is the rows of one
        // search, not a sum over the rounds.
        rows = searchTransitsForBody(body::moon, kStart, kEnd, TransitResolution::sub, lahiri()).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MoonSubTransitsOfThirtyDays)->Unit(benchmark::kMillisecond);

void BM_MoonSubTransitsPdfOfThirtyDays(benchmark::State& state)
{
    offscreenApplication();
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    loadKpHoraryTables(QStringLiteral(":/"), KpHoraryTableSet::without19689);
    const QString roboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
    TransitPdfRequest request;
    // Searched once ahead of the loop, which leaves only the PDF work in the measured time.
    request.rows = searchTransitsForBody(body::moon, kStart, kEnd, TransitResolution::sub, lahiri());
    request.body = body::moon;
    request.resolution = TransitResolution::sub;
    request.start = kStart;
    request.end = kEnd;
    // 5 h + 30 min = 330 minutes east of UTC.
    request.zoneOffset = hours(5) + minutes(30);
    // The translator hands each key back unchanged, so texts looked up through it appear as their
    // keys.
    request.header = buildTransitReportHeader(
        TransitResolution::sub, body::moon, [](const QString& key) { return key; }, false);
    request.header.fonts = {
        fontFile(roboto + QStringLiteral("Roboto-Regular.ttf")), fontFile(roboto + QStringLiteral("Roboto-Bold.ttf"))};
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A new worker each round, so its construction and its destruction at the end of the round
        // are timed along with the build.
        TransitPdfWorker worker;
        const QFuture<QByteArray> built = worker.start(request);
        awaitWhileShown(built, nullptr); // no screen to outlive: waits for the reply
        bytes = built.result().size();
    }
    // Worked out from the row count and the resolution, not read from the finished PDF; `bytes` is
    // the size of the last one built.
    state.counters["pages"] = double(transitPageCount(int(request.rows.size()), TransitResolution::sub));
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_MoonSubTransitsPdfOfThirtyDays)->Unit(benchmark::kMillisecond);

} // namespace
