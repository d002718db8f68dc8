#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "analysis/chart_submit.h"
#include "charts/time_zone.h"
#include "common/errors.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

LocalDateTime wallClock(int year, int month, int day, int hour, int minute)
{
    return {std::chrono::year(year) / month / day, hour, minute, 0, 0};
}

// "+0530" as date(1) prints it.
QString compactOffsetText(std::chrono::seconds offset)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(offset).count();
    const auto size = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2%3")
        .arg(minutes < 0 ? QLatin1String("-") : QLatin1String("+"))
        .arg(size / 60, 2, 10, QLatin1Char('0'))
        .arg(size % 60, 2, 10, QLatin1Char('0'));
}

// The offset that the C library gives from the same system database, through date(1).
QString offsetOfDateCommand(const QString& zone, Moment instant)
{
    QProcess date;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), zone);
    date.setProcessEnvironment(environment);
    const QString moment
        = toQDateTime(instant).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
    date.start(QStringLiteral("date"), {QStringLiteral("-d"), moment, QStringLiteral("+%z")});
    if (!date.waitForFinished() || date.exitCode() != 0) {
        return QStringLiteral("date failed");
    }
    return QString::fromUtf8(date.readAllStandardOutput()).trimmed();
}

} // namespace

// Zones whose rules changed after older copies of the database, and a few that did not: each
// offset is that of the system's database, read through QTimeZone and through date(1).
TEST(ZoneOffsets, OffsetsOfTheSystemsCurrentDatabase)
{
    struct Case {
        const char* zone;
        Moment instant;
        std::chrono::seconds total;
    };
    const Case cases[] = {
        {"America/Mexico_City", momentOfUtc(2023, 7, 15, 12), -6h}, // no daylight saving since October 2022
        {"Africa/Cairo", momentOfUtc(2023, 7, 15, 12), 3h}, // daylight saving again from 2023
        {"Asia/Almaty", momentOfUtc(2024, 7, 15, 12), 5h}, // one zone for Kazakhstan from March 2024
        {"America/Asuncion", momentOfUtc(2025, 7, 15, 12), -3h}, // permanent -03 from October 2024
        {"America/Nuuk", momentOfUtc(2024, 7, 15, 12), -1h}, // -02 with summer time from 2024
        {"America/Ciudad_Juarez", momentOfUtc(2023, 1, 15, 12), -7h},
        {"America/Ciudad_Juarez", momentOfUtc(2023, 7, 15, 12), -6h},
        {"America/Coyhaique", momentOfUtc(2025, 7, 15, 12), -3h},
        {"Asia/Kolkata", momentOfUtc(2024, 1, 15, 12), 5h + 30min},
        {"Asia/Kolkata", momentOfUtc(2024, 7, 15, 12), 5h + 30min},
        {"America/New_York", momentOfUtc(2024, 1, 15, 12), -5h},
        {"America/New_York", momentOfUtc(2024, 7, 15, 12), -4h},
        {"Europe/London", momentOfUtc(2024, 1, 15, 12), 0h},
        {"Europe/London", momentOfUtc(2024, 7, 15, 12), 1h},
        // Past the listed transitions the zone's rule gives the clocks; before the first, local
        // mean time.
        {"America/New_York", momentOfUtc(2050, 7, 15, 12), -4h},
        {"America/New_York", momentOfUtc(2050, 12, 15, 12), -5h},
        {"Asia/Kolkata", momentOfUtc(1850, 1, 1), 5h + 53min + 28s},
        // Zones without transitions have offsets but no offset data.
        {"UTC", momentOfUtc(2024, 7, 15, 12), 0h},
        {"Etc/GMT-5", momentOfUtc(2024, 7, 15, 12), 5h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << isoUtcText(c.instant).toStdString());
        const QString zone = QLatin1String(c.zone);
        EXPECT_EQ(zoneOffsetsAt(zone, c.instant).total(), c.total);
        EXPECT_EQ(QTimeZone(zone.toUtf8()).offsetFromUtc(toQDateTime(c.instant)), c.total.count());
        EXPECT_EQ(offsetOfDateCommand(zone, c.instant).toStdString(), compactOffsetText(c.total).toStdString());
    }
}

// A Mexico City birth at noon on 15 July 2023, entered as a city's offsets and read back as the
// chart's universal moment.
TEST(ZoneOffsets, AMexicoCityBirthIsCastAtTheClocksOffset)
{
    const auto texts = zoneOffsetTextsFor(QStringLiteral("America/Mexico_City"), QStringLiteral("15/07/2023"),
        QStringLiteral("12:00:00"), false, std::chrono::year(2025) / 1 / 1);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->timeZone, QStringLiteral("-06:00"));
    EXPECT_EQ(texts->dstOffset, QStringLiteral("+00:00"));
    ChartRecord record;
    record.date = QStringLiteral("15/07/2023");
    record.time = QStringLiteral("12:00:00");
    record.latitude = QStringLiteral("19.42847");
    record.longitude = QStringLiteral("-99.12766");
    record.timeZone = texts->timeZone;
    record.dstOffset = texts->dstOffset;
    EXPECT_EQ(isoUtcText(chartBirthOf(record).universal), QStringLiteral("2023-07-15T18:00:00Z"));
}

// The database keeps Dublin's winters as negative daylight saving on Irish Standard Time; the
// program gives them as standard time and the summers as an hour of daylight saving.
TEST(ZoneOffsets, WintersKeptAsNegativeDaylightSavingAreStandardTime)
{
    const QString dublin = QStringLiteral("Europe/Dublin");
    EXPECT_EQ(zoneOffsetsAt(dublin, momentOfUtc(2023, 1, 15, 12)), (ZoneOffsets {0h, 0h}));
    EXPECT_EQ(zoneOffsetsAt(dublin, momentOfUtc(2023, 7, 15, 12)), (ZoneOffsets {0h, 1h}));
    EXPECT_EQ(zoneOffsetsAtLocal(dublin, wallClock(1995, 7, 15, 12, 0)), (ZoneOffsets {0h, 1h}));
    EXPECT_EQ(zoneOffsetsAt(dublin, momentOfUtc(2050, 1, 15, 12)), (ZoneOffsets {0h, 0h}));
    EXPECT_EQ(zoneOffsetsAt(dublin, momentOfUtc(2050, 7, 15, 12)), (ZoneOffsets {0h, 1h}));
    // A zone without such winters keeps the database's parts.
    EXPECT_EQ(zoneOffsetsAt(QStringLiteral("Europe/Berlin"), momentOfUtc(2023, 7, 15, 12)), (ZoneOffsets {1h, 1h}));
}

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
    // Samoa skipped 30 December 2011 going from -10:00 (-11:00 with summer time) to +14:00.
    const QString apia = QStringLiteral("Pacific/Apia");
    EXPECT_EQ(zoneOffsetsAtLocal(apia, wallClock(2011, 12, 30, 12, 0)), (ZoneOffsets {-11h, 1h}));
    EXPECT_EQ(zoneOffsetsAtLocal(apia, wallClock(2011, 12, 31, 0, 0)), (ZoneOffsets {13h, 1h}));
    // Mexico City's last change back, 02:00 to 01:00 on 30 October 2022: 01:30 showed twice.
    EXPECT_EQ(zoneOffsetsAtLocal(QStringLiteral("America/Mexico_City"), wallClock(2022, 10, 30, 1, 30)),
        (ZoneOffsets {-6h, 1h}));
    EXPECT_EQ(zoneOffsetsAtLocal(QStringLiteral("America/Mexico_City"), wallClock(2022, 10, 30, 2, 30)),
        (ZoneOffsets {-6h, 0h}));
}

namespace {

QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) {
        warnings.append(message);
    }
}

} // namespace

// An unknown zone fails, so that no chart takes offset 0 from it, and is named once on the
// diagnostic output however often it is asked for.
TEST(ZoneOffsets, UnknownZonesFailAndAreNamedOnce)
{
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (int round = 0; round < 2; ++round) {
        for (const char* zone : {"Mars/Olympus_Mons", "", "Etc/Unknown"}) {
            try {
                zoneOffsetsAtLocal(QLatin1String(zone), wallClock(2023, 1, 1, 12, 0));
                ADD_FAILURE() << zone;
            } catch (const ArgumentError& error) {
                EXPECT_EQ(error.message(), QStringLiteral("Unknown time zone: ") + QLatin1String(zone));
            }
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings,
        QStringList({QStringLiteral("Time zone \"Mars/Olympus_Mons\" is not in the system's time-zone database"),
            QStringLiteral("Time zone \"\" is not in the system's time-zone database"),
            QStringLiteral("Time zone \"Etc/Unknown\" is not in the system's time-zone database")}));
}
