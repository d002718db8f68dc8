// Checking and unpacking the shipped "googlefonts" archive as a downloaded one is checked: the end
// record, the directory's limits and names, every required font inflated and its magic tested.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "common/json.h"
#include "updater/asset_archive.h"

using namespace kelvora;

namespace {

void BM_VerifyShippedFontArchive(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("googlefonts.zip"));
    QFile::copy(QStringLiteral(":/assets/fonts/googlefonts.zip"), zip);
    QFile list(QStringLiteral(":/assets/fonts/google_font_files.json"));
    list.open(QIODevice::ReadOnly);
    QStringList names;
    for (const Json& name : parseJson(list.readAll())) {
        names << toQString(name);
    }
    const QString extracted = dir.filePath(QStringLiteral("extracted"));
    for (auto _ : state) {
        verifyAssetArchive(zip, extracted, names);
        state.PauseTiming();
        QDir(extracted).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["archive_bytes"] = double(QFileInfo(zip).size());
    state.counters["files"] = double(names.size());
}
BENCHMARK(BM_VerifyShippedFontArchive)->Unit(benchmark::kMillisecond);

} // namespace
