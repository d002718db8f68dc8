/*
 * Names, reads, writes and lists chart files. Reading passes through stages, from raw bytes
 * through a UTF-8 check and JSON parsing to a check of the root, and a failure at any stage
 * throws. Callers turn such an exception into a sentence for the user, or, as listLocalCharts()
 * does, skip the file.
 */
#include "documents/chart_files.h"

#include <algorithm>

#include <QDir>
#include <QStringDecoder>

#include "charts/chart_coordinates.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "settings/translation_service.h"

namespace kelvora {

FileTypeFilter chartFileType(const QString& translatedLabel)
{
    return FileTypeFilter {translatedLabel, {QStringLiteral("kvra")}, {QStringLiteral("com.kelvora.chart")}};
}

QString sanitizeFileName(const QString& name)
{
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    QString result = name;
    for (QChar& c : result) {
        if (reserved.contains(c)) {
            c = QLatin1Char('_');
        }
    }
    // Trimmed after the replacement: " a/b:c " becomes "a_b_c".
    return result.trimmed();
}

QString defaultFileName(const ChartRecord& chart)
{
    QString name = chart.name.trimmed();
    if (name.isEmpty()) {
        name = QStringLiteral("chart");
    }
    // The ending is dropped so that adding the extension later does not double it: "Anna.KVRA" is
    // proposed as "Anna".
    if (name.endsWith(QLatin1String(kChartFileExtension), Qt::CaseInsensitive)) {
        name.chop(int(qstrlen(kChartFileExtension)));
    }
    return sanitizeFileName(name);
}

QString withChartExtension(const QString& path)
{
    return path.endsWith(QLatin1String(kChartFileExtension)) ? path : path + QLatin1String(kChartFileExtension);
}

QString chartsFolderOf(const QString& documentsFolder)
{
    return QDir(documentsFolder).filePath(QStringLiteral("charts"));
}

Json readChartFile(const QString& path)
{
    // The error text speaks of 32 MiB, so the build stops if the byte count drifts away from it.
    static_assert(kChartReadLimit == 32 * 1024 * 1024);
    const QByteArray bytes = readWholeFile(path, StoredFileKind::chart);
    // Decoding serves only to find errors; the text is discarded and the parser gets the original
    // bytes. Stateless makes a character cut off at the end of the data count as an error instead
    // of waiting for more input.
    QStringDecoder strict(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = strict.decode(bytes);
    Q_UNUSED(decoded);
    if (strict.hasError()) {
        throw ArgumentError(QStringLiteral("Chart is not valid UTF-8."));
    }
    Json map = parseJson(bytes, kChartMaxNesting, QStringLiteral("Chart nesting exceeds limit."));
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Chart must be a JSON object."));
    }
    return map;
}

namespace {

QString openFailureText(const QString& path, const char* reasonKey)
{
    return translateWithArgs(QStringLiteral("uiCouldNotOpen0Because1"),
        {QDir::toNativeSeparators(path), translate(QLatin1String(reasonKey))});
}

} // namespace

// The cast works on a pointer, so an exception of another type gives null instead of throwing, and
// the file is then reported as damaged or foreign.
QString chartOpenFailureText(const QString& path, const std::exception& error)
{
    // Reading failed, or what was read is no chart: a damaged file, or another program's.
    return openFailureText(path,
        dynamic_cast<const IoError*>(&error) ? "uiTheFileCannotBeRead" : "uiTheFileIsNotAKelvoraChartOrIsDamaged");
}

QString chartPathFailureText(const QString& path, bool exists)
{
    return openFailureText(path, exists ? "uiItIsNotAFile" : "uiTheFileDoesNotExist");
}

QByteArray chartFileBytes(const ChartRecord& chart)
{
    // A file the reader would refuse is never written: the chart could not be opened again.
    if (const QString problem = storedCoordinateProblem(chart); !problem.isEmpty()) {
        throw ArgumentError(problem);
    }
    return jsonPrettyBytes(chartRecordToJson(chart));
}

QList<ChartRecord> listLocalCharts(const QList<ChartRecord>& openCharts, const QString& chartsFolder)
{
    // Open charts go in first, so for a shared id the open one is listed and the copy on disk is
    // passed over.
    QList<ChartRecord> charts = openCharts;
    const QDir folder(chartsFolder);
    // Files come in name order, so of two files with the same id the first by name is kept. A
    // folder that does not exist yields no files, leaving just the open charts.
    const auto files = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const auto& file : files) {
        if (!file.fileName().endsWith(QLatin1String(kChartFileExtension), Qt::CaseInsensitive)) {
            continue;
        }
        // The try sits inside the loop, so one bad file does not end the listing.
        try {
            ChartRecord chart = chartRecordFromJson(readChartFile(file.absoluteFilePath()));
            const bool listed = std::any_of(
                charts.cbegin(), charts.cend(), [&chart](const ChartRecord& c) { return c.id == chart.id; });
            if (!listed) {
                charts.append(std::move(chart));
            }
        } catch (const KelvoraError&) {
            // A file that does not read is left out of the pickers.
        }
    }
    // Charts with equal names keep their earlier order, open ones before those from files. The
    // comparison is by character code, so "Zoe" comes before "adam".
    std::stable_sort(
        charts.begin(), charts.end(), [](const ChartRecord& a, const ChartRecord& b) { return a.name < b.name; });
    return charts;
}

} // namespace kelvora
