// kelvora-dump: prints the chart analysis of a chart file, or the panchang of some days, as JSON,
// for comparing a chart with another program and for regression checks. `--help` tells the usage
// and the exit statuses; the README lists the keys and their units.
//
// The default settings are used for every key that a given settings map leaves out; the transit moment is the
// present unless one is given. The ephemeris files are read where the build found them, or copied
// from the resources into a temporary support folder when they are not there.

#include <cstdio>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include "analysis/chart_analysis.h"
#include "analysis/chart_analysis_dump.h"
#include "astro/kp_horary_tables.h"
#include "charts/chart_record.h"
#include "common/atomic_file.h"
#include "common/json.h"
#include "common/json_stream.h"
#include "dump_common.h"
#include "dump_panchang.h"
#include "objects/text/chart_string_objects.h"
#include "panchang/panchang_workers.h"
#include "settings/app_settings.h"

using namespace kelvora;

namespace {

constexpr const char* kUsage
    = "usage: kelvora-dump chart FILE.kvra [--settings SETTINGS.json] [--transit ISO-UTC]\n"
      "       kelvora-dump strings FILE.kvra [--settings SETTINGS.json] [--transit ISO-UTC]\n"
      "       kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON (--zone NAME | --offset +HH:MM)"
      " [--days N] [--settings SETTINGS.json]\n"
      "       kelvora-dump --help\n"
      "\n"
      "chart     the analysis of a chart file (.kvra): positions, houses, strengths, ashtakavarga, dasas\n"
      "strings   label and value of every natal, transit and annual string object of a chart file;\n"
      "          the present (age, running periods) is the transit moment on the default place's clock\n"
      "panchang  the panchang of --days N consecutive days (1 to 366) from --date, as a list; one day\n"
      "          without --days. LAT -90 to 90 and LON -180 to 180 degrees (east positive)\n"
      "--settings  a settings map; the keys it leaves out keep their defaults\n"
      "\n"
      "Exit status: 0 the JSON is on stdout; 1 the calculation failed; 2 usage, an unreadable or wrong\n"
      "file, or a value out of range. On 1 and 2 the reason is on stderr and nothing on stdout.\n";

int usageError(const QString& message)
{
    std::fprintf(stderr, "kelvora-dump: %s\n%s", message.toUtf8().constData(), kUsage);
    return kDumpBadInput;
}

struct ChartArguments {
    QString chartPath;
    QByteArray chartFile; // the system's name of the chart file
    QByteArray settingsFile;
    QString transitText;
};

} // namespace

int main(int argc, char* argv[])
{
    growHeapInHugePages();
    QCoreApplication application(argc, argv);
    keepNativeArguments(argc, argv);
    const PanchangWorkersUntilExit panchangWorkers;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.isEmpty()) {
        return usageError(QStringLiteral("No command given"));
    }
    if (arguments.at(0) == QStringLiteral("panchang")) {
        return dumpPanchang(arguments.mid(1));
    }
    const bool strings = arguments.at(0) == QStringLiteral("strings");
    if (arguments.at(0) != QStringLiteral("chart") && !strings) {
        return usageError(QStringLiteral("Unknown command: ") + arguments.at(0));
    }
    if (arguments.size() < 2 || arguments.at(1).startsWith(QStringLiteral("--"))) {
        return usageError(QStringLiteral("No chart file given"));
    }
    // Arguments counted from the command, which follows the program's name.
    constexpr int kFirst = 1;
    ChartArguments given {arguments.at(1), nativeArgument(1 + kFirst), {}, {}};
    for (int i = 2; i < arguments.size(); i += 2) {
        const QString& name = arguments.at(i);
        if (name != QStringLiteral("--settings") && name != QStringLiteral("--transit")) {
            return usageError(QStringLiteral("Unknown option: ") + name);
        }
        if (i + 1 >= arguments.size()) {
            return usageError(QStringLiteral("No value for ") + name);
        }
        if (name == QStringLiteral("--settings")) {
            given.settingsFile = nativeArgument(i + 1 + kFirst);
        } else {
            given.transitText = arguments.at(i + 1);
        }
    }

    AppSettings settings;
    std::shared_ptr<ChartRecord> record;
    AnalysisEnvironment environment {fallbackDefaultPlace(), {}};
    if (!strings) {
        // The chart's JSON lists the main periods and their bhuktis alone.
        environment.vimshottariLevels = 2;
    }
    try {
        settings = dumpSettings(given.settingsFile);
        const QByteArray chartText = readWholeNativeFile(given.chartFile, StoredFileKind::chart);
        try {
            record = std::make_shared<ChartRecord>(chartRecordFromJson(parseJson(chartText)));
            // A date, time, offset or coordinate that does not read (29/02/2023, 24:00:00) is a
            // wrong file, not a failed calculation.
            chartBirthOf(*record);
        } catch (const std::exception& error) {
            throw DumpInputError(
                QStringLiteral("Not a chart file %1: %2").arg(given.chartPath, QString::fromUtf8(error.what())));
        }
        if (!given.transitText.isEmpty()) {
            const QDateTime transit = QDateTime::fromString(given.transitText, Qt::ISODate);
            if (!transit.isValid()) {
                throw DumpInputError(QStringLiteral("Invalid transit moment: ") + given.transitText);
            }
            const Moment moment = fromQDateTime(transit);
            environment.now = [moment] { return moment; };
        }
    } catch (const std::exception& error) {
        return dumpFailure(error.what(), kDumpBadInput);
    }

    try {
        const DumpEphemerisFiles ephemeris(QStringLiteral(KELVORA_EPHE_DIR));
        // Horary charts take their ascendant from the KP number tables; only the 19689 numbering
        // reads the largest. Of any other chart the tables give the horary numbers of its day
        // details alone, which the strings print and the chart's JSON does not.
        if (strings || isHoraryChart(*record)) {
            loadKpHoraryTables(QStringLiteral(":/"),
                record->chartType == ChartKind::horary19689 ? KpHoraryTableSet::all : KpHoraryTableSet::without19689);
        }
        const auto analysis = computeChartAnalysis(record, settings, environment);
        // Written straight from the tree into stdout's buffer, without a text of the whole.
        JsonStreamWriter writer(stdout);
        if (strings) {
            ChartStringInputs inputs {analysis, record, settings, [analysis] { return analysis->transit.wall; }, {}};
            writer.value(chartStringsJson(inputs));
        } else {
            writeChartAnalysisJson(writer, *analysis, settings);
        }
        return writer.flush() ? 0 : dumpFailure("Could not write the output", kDumpCalculationFailed);
    } catch (const std::exception& error) {
        return dumpFailure(error.what(), kDumpCalculationFailed);
    }
}
