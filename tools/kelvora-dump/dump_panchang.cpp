/*
 * Runs the panchang command: turns pairs of options into a request, computes one day or a run of
 * consecutive days and prints them as JSON on stdout. The work has two stages with their own exit
 * statuses. What the user typed is read and checked first, and a failure there returns
 * kDumpBadInput; computing and writing follow, and a failure there returns kDumpCalculationFailed.
 * The checked request is a template that dayRequest copies and completes for each date.
 */
#include "dump_panchang.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "charts/time_zone.h"
#include "common/errors.h"
#include "common/json.h"
#include "common/json_stream.h"
#include "dump_common.h"
#include "panchang/daily_panchang.h"
#include "panchang/daily_panchang_json.h"
#include "panchang/daily_panchang_runner.h"
#include "panchang/panchang_workers.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

constexpr int kMaxDays = 366;

int usageError(const QString& message)
{
    std::fprintf(stderr,
        "kelvora-dump: %s\nusage: kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON "
        "(--zone NAME | --offset +HH:MM) [--days N] [--settings SETTINGS.json]\n",
        message.toUtf8().constData());
    return kDumpBadInput;
}

// The limit itself is allowed, so 90 passes as a latitude. The finite check is needed because NaN
// is not greater than any limit and would pass the comparison alone.
double numberArgument(const QString& text, const char* name, double limit)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit) {
        throw DumpInputError(
            QStringLiteral("Invalid %1 (-%2 to %2): %3").arg(QLatin1String(name)).arg(limit).arg(text));
    }
    return value;
}

Microseconds offsetArgument(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Without a match the captures are empty and read as 0, so only hasMatch() below refuses
    // malformed text. The limit is 840 minutes: +14:00 passes, +14:01 does not.
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).toInt();
    if (!match.hasMatch() || minutes > 59 || hours * 60 + minutes > 14 * 60) {
        throw DumpInputError(QStringLiteral("Invalid offset (-14:00 to +14:00): ") + text);
    }
    const Microseconds size = std::chrono::hours(hours) + std::chrono::minutes(minutes);
    // The sign is taken from the text, because the hours of -00:30 are 0 and could not carry it.
    return match.captured(1) == QStringLiteral("-") ? -size : size;
}

// The request of one day: noon of the date stands for the day, its sunrise becomes the reference.
PanchangRequest dayRequest(PanchangRequest request, QDate date, const QString& zone)
{
    const LocalDateTime noon {std::chrono::year_month_day(std::chrono::year(date.year()),
                                  std::chrono::month(static_cast<unsigned>(date.month())),
                                  std::chrono::day(static_cast<unsigned>(date.day()))),
        12, 0, 0, 0};
    // With a zone the offset is looked up for each date, so a run of days across a clock change
    // gets its own offset on either side; otherwise the fixed offset already in the request stays.
    if (!zone.isEmpty()) {
        request.timeZoneName = zone;
        request.utcOffset = zoneOffsetsAtLocal(zone, noon).total();
    }
    // Local noon as a UTC moment: at +05:30 it is 06:30 UTC of the same date.
    request.moment = momentOfUtc(date.year(), date.month(), date.day(), 12) - request.utcOffset;
    return request;
}

} // namespace

int dumpPanchang(const QStringList& arguments)
{
    // The program's name and the command come before these arguments.
    constexpr int kFirstPanchangArgument = 2;
    QString dateText, latitudeText, longitudeText, zone, offsetText, settingsPath, daysText;
    QByteArray settingsFile;
    // A value is taken whatever it looks like, so a negative latitude is not mistaken for an
    // option. A repeated option keeps its last value.
    for (int i = 0; i < arguments.size(); i += 2) {
        const QString& name = arguments.at(i);
        QString* target = name == QStringLiteral("--date") ? &dateText
            : name == QStringLiteral("--lat")              ? &latitudeText
            : name == QStringLiteral("--lon")              ? &longitudeText
            : name == QStringLiteral("--zone")             ? &zone
            : name == QStringLiteral("--offset")           ? &offsetText
            : name == QStringLiteral("--settings")         ? &settingsPath
            : name == QStringLiteral("--days")             ? &daysText
                                                           : nullptr;
        if (target == nullptr) {
            return usageError(QStringLiteral("Unknown option: ") + name);
        }
        if (i + 1 >= arguments.size()) {
            return usageError(QStringLiteral("No value for ") + name);
        }
        *target = arguments.at(i + 1);
        if (target == &settingsPath) {
            // The index is shifted back to the full command line: with --settings as the first
            // option, i is 0 and the file name is argument 3.
            settingsFile = nativeArgument(i + 1 + kFirstPanchangArgument);
        }
    }
    if (dateText.isEmpty() || latitudeText.isEmpty() || longitudeText.isEmpty()) {
        return usageError(QStringLiteral("--date, --lat and --lon are required"));
    }
    if (zone.isEmpty() == offsetText.isEmpty()) {
        return usageError(QStringLiteral("Give one of --zone and --offset"));
    }

    PanchangRequest request;
    QDate date;
    int days = 1;
    try {
        date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            throw DumpInputError(QStringLiteral("Invalid date: ") + dateText);
        }
        if (!daysText.isEmpty()) {
            bool ok = false;
            days = daysText.toInt(&ok);
            if (!ok || days < 1 || days > kMaxDays) {
                throw DumpInputError(QStringLiteral("Invalid days (1 to %1): %2").arg(kMaxDays).arg(daysText));
            }
        }
        request.settings = dumpSettings(settingsFile);
        request.latitude = numberArgument(latitudeText, "latitude", 90.0);
        request.longitude = numberArgument(longitudeText, "longitude", 180.0);
        request.sunriseDay = true;
        if (zone.isEmpty()) {
            request.utcOffset = offsetArgument(offsetText);
        } else {
            // A trial for the first date, its result thrown away: a zone that cannot be resolved
            // fails here as bad input, not later as a failed calculation.
            try {
                dayRequest(request, date, zone);
            } catch (const std::exception& error) {
                throw DumpInputError(QString::fromUtf8(error.what()));
            }
        }
    } catch (const std::exception& error) {
        return dumpFailure(error.what(), kDumpBadInput);
    }

    try {
        // Has to outlive the calculations, since it may own the temporary folder that holds the
        // ephemeris files.
        const DumpEphemerisFiles ephemeris(QStringLiteral(KELVORA_EPHE_DIR));

        // The days share the computation's records and the annual roles of the lunar years met,
        // as the panchang screens' runner shares them. Every day is computed before any is
        // written, so that a failed day leaves nothing on stdout; each is then written as it is
        // read, without a tree of its JSON.
        // A single day spreads its parts over the panchang's workers for wall time; a run of days
        // keeps to this thread, where each day finds the library's state of the day before, and
        // handing parts over would cost more CPU than it saves wall time.
        std::optional<PanchangPartsHere> partsHere;
        if (days > 1) {
            partsHere.emplace();
        }
        AnnualRolesCache annualRoles;
        std::vector<DailyPanchang> list;
        list.reserve(static_cast<std::size_t>(days));
        for (int day = 0; day < days; ++day) {
            list.push_back(computeDailyPanchangNow(dayRequest(request, date.addDays(day), zone), annualRoles));
            // Kept under the year the roles belong to, so that the following days can find them
            // there.
            annualRoles.insert_or_assign(list.back().annualRoles.year, list.back().annualRoles);
        }
        JsonStreamWriter writer(stdout);
        DailyPanchangTextMemo memo;
        // The shape depends on whether --days was given, not on its value: --days 1 prints an
        // array of one, no --days prints the day by itself.
        if (daysText.isEmpty()) {
            writeDailyPanchang(writer, list.front(), memo);
        } else {
            writer.beginArray();
            for (const DailyPanchang& panchang : list) {
                writeDailyPanchang(writer, panchang, memo);
            }
            writer.end();
        }
        // A failed write shows up here, so the status is 0 only after the flush has succeeded.
        return writer.flush() ? 0 : dumpFailure("Could not write the output", kDumpCalculationFailed);
    } catch (const std::exception& error) {
        return dumpFailure(error.what(), kDumpCalculationFailed);
    }
}

} // namespace kelvora
