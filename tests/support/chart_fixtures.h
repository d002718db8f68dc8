#pragma once

#include "charts/chart_record.h"
#include "charts/place.h"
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

// Chennai as the places database holds it, the default city of new settings.
inline Place chennaiPlace()
{
    Place place;
    place.city = City {133210, QStringLiteral("Chennai"), 4035, 13.0827, 80.2707, QStringLiteral("Asia/Kolkata")};
    place.state = State {4035, QStringLiteral("Tamil Nadu")};
    place.country.name = QStringLiteral("India");
    return place;
}

} // namespace kelvora::test
