#pragma once

#include <vector>

#include <QString>

#include "charts/chart_record.h"

namespace kelvora {

// The benchmarks' chart: born 15 July 1985 16:00:15 +05:30 at Delhi.
inline ChartRecord benchDelhiRecord()
{
    ChartRecord record;
    record.name = QStringLiteral("Bench");
    record.date = QStringLiteral("15/07/1985");
    record.time = QStringLiteral("16:00:15");
    record.latitude = QStringLiteral("28.6139");
    record.longitude = QStringLiteral("77.209");
    record.timeZone = QStringLiteral("+05:30");
    record.dstOffset = QStringLiteral("+00:00");
    return record;
}

// Sixty Delhi charts of one afternoon a minute apart, so that the library's cache of the last
// moment does not answer.
inline std::vector<ChartRecord> benchCharts()
{
    std::vector<ChartRecord> records;
    for (int k = 0; k < 60; ++k) {
        ChartRecord record = benchDelhiRecord();
        record.time = QStringLiteral("16:%1:15").arg(k, 2, 10, QLatin1Char('0'));
        records.push_back(record);
    }
    return records;
}

} // namespace kelvora
