#pragma once

#include "charts/chart_record.h"
#include "settings/app_settings.h"

namespace kelvora::test {

// A natal chart at New Delhi, 15 July 1985 16:00:15 at +05:30.
inline ChartRecord delhiChart()
{
    ChartRecord record;
    record.name = QStringLiteral("Test");
    record.sex = QStringLiteral("Male");
    record.date = QStringLiteral("15/07/1985");
    record.time = QStringLiteral("16:00:15");
    record.latitude = QStringLiteral("28.6139");
    record.longitude = QStringLiteral("77.209");
    record.timeZone = QStringLiteral("+05:30");
    record.dstOffset = QStringLiteral("+00:00");
    return record;
}

} // namespace kelvora::test
