#include "dump_panchang.h"

#include <cstdio>

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "charts/time_zone.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/json.h"
#include "panchang/daily_panchang.h"
#include "panchang/daily_panchang_json.h"
#include "settings/app_settings.h"
#include "shell/startup_assets.h"

namespace kelvora {

namespace {

int usage()
{
    std::fputs("usage: kelvora-dump panchang --date YYYY-MM-DD --lat LAT --lon LON (--zone NAME | --offset +HH:MM) "
               "[--settings SETTINGS.json]\n",
        stderr);
    return 2;
}

double numberArgument(const QString& text, const char* name)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        throw ArgumentError(QStringLiteral("Invalid %1: %2").arg(QLatin1String(name), text));
    }
    return value;
}

Microseconds offsetArgument(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || match.captured(3).toInt() > 59) {
        throw ArgumentError(QStringLiteral("Invalid offset: ") + text);
    }
    const Microseconds size
        = std::chrono::hours(match.captured(2).toInt()) + std::chrono::minutes(match.captured(3).toInt());
    return match.captured(1) == QStringLiteral("-") ? -size : size;
}

} // namespace

int dumpPanchang(const QStringList& arguments)
{
    QString dateText, latitudeText, longitudeText, zone, offsetText, settingsPath;
    for (int i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return usage();
        }
        const QString& name = arguments.at(i);
        const QString& value = arguments.at(i + 1);
        if (name == QStringLiteral("--date")) {
            dateText = value;
        } else if (name == QStringLiteral("--lat")) {
            latitudeText = value;
        } else if (name == QStringLiteral("--lon")) {
            longitudeText = value;
        } else if (name == QStringLiteral("--zone")) {
            zone = value;
        } else if (name == QStringLiteral("--offset")) {
            offsetText = value;
        } else if (name == QStringLiteral("--settings")) {
            settingsPath = value;
        } else {
            return usage();
        }
    }
    if (dateText.isEmpty() || latitudeText.isEmpty() || longitudeText.isEmpty()
        || zone.isEmpty() == offsetText.isEmpty()) {
        return usage();
    }

    try {
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            throw ArgumentError(QStringLiteral("Invalid date: ") + dateText);
        }
        QTemporaryDir support;
        if (!support.isValid()) {
            throw IoError(QStringLiteral("Cannot make a temporary support folder"));
        }
        prepareEphemerisFolder(ephemerisDataAssets(), support.path());

        PanchangRequest request;
        request.settings = settingsPath.isEmpty()
            ? newSettings()
            : settingsFromJson(parseJson(readWholeFile(settingsPath, StoredFileKind::settings)));
        request.latitude = numberArgument(latitudeText, "latitude");
        request.longitude = numberArgument(longitudeText, "longitude");
        request.sunriseDay = true;
        // Noon of the date stands for the day; its sunrise becomes the reference moment.
        const LocalDateTime noon {std::chrono::year_month_day(std::chrono::year(date.year()),
                                      std::chrono::month(static_cast<unsigned>(date.month())),
                                      std::chrono::day(static_cast<unsigned>(date.day()))),
            12, 0, 0, 0};
        if (zone.isEmpty()) {
            request.utcOffset = offsetArgument(offsetText);
        } else {
            request.timeZoneName = zone;
            request.utcOffset = zoneOffsetsAtLocal(zone, noon).total();
        }
        request.moment = momentOfUtc(date.year(), date.month(), date.day(), 12) - request.utcOffset;

        PanchangContext context(request);
        const std::string text = jsonPretty(dailyPanchangToJson(dailyPanchangTransitions(context)));
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvora-dump: %s\n", error.what());
        return 1;
    }
}

} // namespace kelvora
