// kelvora-dump: prints the chart analysis of a chart file as JSON, for comparing a chart with
// another program and for regression checks.
//
//     kelvora-dump chart FILE.kvra [--settings SETTINGS.json] [--transit 2025-01-01T06:30:00Z]
//
// The default settings are used for every key that a given settings map leaves out; the transit moment is the
// present unless one is given. The ephemeris files are copied into a temporary support folder.

#include <cstdio>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "analysis/chart_analysis.h"
#include "analysis/chart_analysis_dump.h"
#include "charts/chart_record.h"
#include "common/atomic_file.h"
#include "common/json.h"
#include "dump_panchang.h"
#include "settings/app_settings.h"
#include "shell/startup_assets.h"

using namespace kelvora;

namespace {

int usage()
{
    std::fputs("usage: kelvora-dump chart FILE.kvra [--settings SETTINGS.json] [--transit ISO-UTC]\n"
               "       kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON (--zone NAME | --offset +HH:MM)"
               " [--settings SETTINGS.json]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.at(0) == QStringLiteral("panchang")) {
        return dumpPanchang(arguments.mid(1));
    }
    if (arguments.size() < 2 || arguments.at(0) != QStringLiteral("chart")) {
        return usage();
    }
    const QString chartPath = arguments.at(1);
    QString settingsPath;
    QString transitText;
    for (int i = 2; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return usage();
        }
        if (arguments.at(i) == QStringLiteral("--settings")) {
            settingsPath = arguments.at(i + 1);
        } else if (arguments.at(i) == QStringLiteral("--transit")) {
            transitText = arguments.at(i + 1);
        } else {
            return usage();
        }
    }

    try {
        QTemporaryDir support;
        if (!support.isValid()) {
            throw IoError(QStringLiteral("Cannot make a temporary support folder"));
        }
        prepareEphemerisFolder(ephemerisDataAssets(), support.path());

        // A settings file may name only the keys it changes; the others keep their defaults.
        Json settingsMap = settingsToJson(newSettings());
        if (!settingsPath.isEmpty()) {
            const Json given = parseJson(readWholeFile(settingsPath, StoredFileKind::settings));
            if (!given.is_object()) {
                throw TypeError(QStringLiteral("Invalid settings file: ") + settingsPath);
            }
            // Only the keys the reader knows are taken over: the reader ignores the others anyway.
            for (auto it = settingsMap.begin(); it != settingsMap.end(); ++it) {
                if (const auto value = given.find(it.key()); value != given.end()) {
                    *it = *value;
                }
            }
        }
        const AppSettings settings = settingsFromJson(settingsMap);
        auto record = std::make_shared<ChartRecord>(
            chartRecordFromJson(parseJson(readWholeFile(chartPath, StoredFileKind::chart))));
        AnalysisEnvironment environment {fallbackDefaultPlace(), {}};
        if (!transitText.isEmpty()) {
            const QDateTime transit = QDateTime::fromString(transitText, Qt::ISODate);
            if (!transit.isValid()) {
                throw ArgumentError(QStringLiteral("Invalid transit moment: ") + transitText);
            }
            const Moment moment = fromQDateTime(transit);
            environment.now = [moment] { return moment; };
        }
        const auto analysis = computeChartAnalysis(record, settings, environment);
        const std::string text = jsonPretty(chartAnalysisJson(*analysis, settings));
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvora-dump: %s\n", error.what());
        return 1;
    }
}
