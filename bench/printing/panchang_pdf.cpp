// Cost of printing one day's panchang at Ujjain: the report model (rows, sections, icons named in
// the texts) and its PDF pages with the icons and the Roboto faces, from a day computed once.
#include "printing/view/panchang_pdf.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "charts/ephemeris.h"
#include "panchang/daily_panchang_runner.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Measures printing in two steps that share one computed day: first the report model alone, then
// the model with its icons and the finished PDF. Comparing the two results shows what the icons
// and the PDF add. Both benchmarks ask for the day before their loops, so computing it is never
// part of the measured time. The static is filled on the first call, and later calls return the
// same object.
const DailyPanchang& ujjainDay()
{
    static const DailyPanchang day = [] {
        setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
        PanchangRequest request;
        // 06:30 UT is 12:00 local time at the offset of 5 h 30 min set below.
        request.moment = momentOfUtc(2025, 3, 5, 6, 30);
        request.latitude = 23.1765;
        request.longitude = 75.7885;
        request.utcOffset = 5h + 30min;
        request.sunriseDay = true;
        return computeDailyPanchangNow(request);
    }();
    return day;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_PanchangReportModel(benchmark::State& state)
{
    const PanchangView view(ujjainDay(), QStringLiteral("Ujjain"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildPanchangTabs(view));
    }
}
BENCHMARK(BM_PanchangReportModel)->Unit(benchmark::kMillisecond);

void BM_PanchangReportAndPdf(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    const QString roboto = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
    const QList<QByteArray> fonts = {fileBytes(roboto + QStringLiteral("Roboto-Regular.ttf")),
        fileBytes(roboto + QStringLiteral("Roboto-Bold.ttf"))};
    const PanchangView view(ujjainDay(), QStringLiteral("Ujjain"));
    for (auto _ : state) {
        // Built again each pass because the report is moved away at the end of it.
        PanchangReport report = buildPanchangTabs(view);
        QHash<QString, QByteArray> icons;
        // The icon keys are read from the report before that move. These files are loaded inside
        // the loop, so their reading is measured, while the fonts are read once outside it.
        for (const QString& icon : reportIconKeys(report)) {
            icons.insert(icon, fileBytes(panchangIconPath(icon)));
        }
        benchmark::DoNotOptimize(buildPanchangPdf(withFontsAndIcons(std::move(report), fonts, icons)));
    }
}
BENCHMARK(BM_PanchangReportAndPdf)->Unit(benchmark::kMillisecond);

} // namespace
