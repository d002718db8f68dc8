#include <gtest/gtest.h>

#include "charts/time_zone.h"
#include "common/errors.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

LocalDateTime wallClock(int year, int month, int day, int hour, int minute)
{
    return {std::chrono::year(year) / month / day, hour, minute, 0, 0};
}

} // namespace

TEST(ZoneOffsets, StandardAndDaylightPartsAtTheMoment)
{
    struct Case {
        const char* zone;
        Moment instant;
        std::chrono::seconds standard;
        std::chrono::seconds daylight;
    };
    const Case cases[] = {
        // Sydney keeps +10:00 all year; summer time (January) adds an hour. Taking the standard
        // offset on 1 January would give +11:00 with -01:00 of daylight saving in July.
        {"Australia/Sydney", momentOfUtc(2023, 7, 15, 3), 10h, 0h},
        {"Australia/Sydney", momentOfUtc(2023, 1, 15, 3), 10h, 1h},
        {"Asia/Kolkata", momentOfUtc(2023, 6, 21), 5h + 30min, 0h},
        {"Europe/London", momentOfUtc(2023, 7, 1), 0h, 1h},
        {"Europe/London", momentOfUtc(2023, 12, 1), 0h, 0h},
        {"America/New_York", momentOfUtc(2023, 1, 10), -5h, 0h},
        {"America/New_York", momentOfUtc(2023, 8, 10), -5h, 1h},
        // The daylight change itself: 07:00 UTC on 12 March 2023 is 03:00 EDT.
        {"America/New_York", momentOfUtc(2023, 3, 12, 6, 59), -5h, 0h},
        {"America/New_York", momentOfUtc(2023, 3, 12, 7, 0), -5h, 1h},
        // Kolkata's war time of 1942-1945: an hour of daylight saving on +05:30.
        {"Asia/Kolkata", momentOfUtc(1943, 6, 1), 5h + 30min, 1h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << isoUtcText(c.instant).toStdString());
        const QString zone = QLatin1String(c.zone);
        EXPECT_EQ(standardOffsetOfZone(zone, c.instant), c.standard);
        EXPECT_EQ(daylightOffsetOfZone(zone, c.instant), c.daylight);
        EXPECT_EQ(zoneOffsetsAt(zone, c.instant).total(), c.standard + c.daylight);
    }
}

TEST(ZoneOffsets, ClockReadingsIncludingSkippedAndRepeatedHours)
{
    const QString newYork = QStringLiteral("America/New_York");
    EXPECT_EQ(
        zoneOffsetsAtLocal(QStringLiteral("Australia/Sydney"), wallClock(2023, 7, 15, 10, 0)), (ZoneOffsets {10h, 0h}));
    EXPECT_EQ(daylightOffsetOfZone(newYork, wallClock(2023, 7, 4, 12, 0)), 1h);
    // 02:30 on 12 March 2023 never showed: the offsets before the change.
    EXPECT_EQ(zoneOffsetsAtLocal(newYork, wallClock(2023, 3, 12, 2, 30)), (ZoneOffsets {-5h, 0h}));
    // 01:30 on 5 November 2023 showed twice: the first, still in daylight saving.
    EXPECT_EQ(zoneOffsetsAtLocal(newYork, wallClock(2023, 11, 5, 1, 30)), (ZoneOffsets {-5h, 1h}));
    EXPECT_EQ(standardOffsetOfZone(newYork, wallClock(2023, 11, 5, 1, 30)), -5h);
}

TEST(ZoneOffsets, UnknownZonesFail)
{
    for (const char* zone : {"Mars/Olympus_Mons", "", "Etc/Unknown"}) {
        try {
            zoneOffsetsAt(QLatin1String(zone), momentOfUtc(2023, 1, 1));
            ADD_FAILURE() << zone;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unknown time zone: ") + QLatin1String(zone));
        }
    }
}
