#pragma once

#include <exception>

#include <QList>
#include <QString>

#include "charts/chart_record.h"
#include "common/json.h"
#include "common/platform/file_chooser.h"

namespace kelvora {

inline constexpr char kChartFileExtension[] = ".kvra";
// The most bytes a chart file may hold.
inline constexpr qint64 kChartReadLimit = 33'554'432;
// The deepest nesting of objects and arrays a chart file may hold.
inline constexpr std::size_t kChartMaxNesting = 64;

// The type group of the open and save dialogs ("uiKelvoraChart", "kvra", "com.kelvora.chart").
FileTypeFilter chartFileType(const QString& translatedLabel);

// Each of \ / : * ? " < > | becomes "_"; the result is trimmed.
QString sanitizeFileName(const QString& name);

// The name the save dialog proposes: the chart's trimmed name ("chart" when empty) without a
// ".kvra" ending in any case, sanitized.
QString defaultFileName(const ChartRecord& chart);

// `path` with ".kvra" appended unless it already ends so.
QString withChartExtension(const QString& path);

// "<documents folder>/charts".
QString chartsFolderOf(const QString& documentsFolder);

// The JSON map of a chart file. Larger than 32 MiB fails with "Chart exceeds the 32 MiB import
// limit." (checked on the length, then while reading); bytes that are not UTF-8 fail with
// "Chart is not valid UTF-8."; nesting deeper than 64 with "Chart nesting exceeds limit."; a
// root other than an object with "Chart must be a JSON object."; an unreadable file with IoError.
Json readChartFile(const QString& path);

// What a user reads when the chart file at `path` does not open: "Could not open <file>: <why>",
// the why in words (the reader's own detail is for the diagnostics).
QString chartOpenFailureText(const QString& path, const std::exception& error);
// The same for a path that names no file or not a regular file.
QString chartPathFailureText(const QString& path, bool exists);

// The bytes a chart file holds for `chart`; ArgumentError with `storedCoordinateProblem`'s
// sentence when a coordinate lies beyond its limit.
QByteArray chartFileBytes(const ChartRecord& chart);

// The charts of `openCharts`, then those of the ".kvra" files (any case) directly inside
// `chartsFolder` whose id is not listed yet, sorted by name; unreadable files are skipped.
QList<ChartRecord> listLocalCharts(const QList<ChartRecord>& openCharts, const QString& chartsFolder);

} // namespace kelvora
