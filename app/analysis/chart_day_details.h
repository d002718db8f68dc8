#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "charts/chart_record.h"
#include "charts/solar_events.h"
#include "common/moment.h"
#include "dasa/tamil_solar_date.h"
#include "settings/app_settings.h"

// The solar day around one chart moment and the values the chart pages print beside the
// positions: sunrise, local noon, sunset, next sunrise, the vedic weekday, Maandi, ghatis since
// sunrise, ayanamsa, obliquity, the KP horary numbers of the ascendant and the Moon, and for one
// jamakol setting the Tamil solar date.

namespace kelvora {

// What needs the sunrise and sunset of the day that holds a moment.
struct SunriseDayDetails {
    QString weekdayKey; // "sunday" .. "saturday": weekday of the sunrise that begins the vedic day
    Moment localSunrise; // the last sunrise at or before the moment
    double sunAtSunrise = 0;
    Moment localSunset; // after that sunrise
    double sunAtSunset = 0;
    Moment nextLocalSunrise;
    bool isDayBirth = true; // the moment is not after the sunset
    Moment maandiMoment;
    double maandiLongitude = 0; // ascendant at the Maandi moment
    double ghatisSinceSunrise = 0; // hours since sunrise x 2.5
};

// "Local" moments are wall times of the chart's place held as moments: the UT instant plus the
// zone and daylight offsets, so that their UTC fields read as the place's clock.
struct ChartDayDetails {
    QString dateText; // "dd/MM/yyyy" of the local moment
    QString weekdayKey; // "sunday" .. "saturday": the civil weekday of the local moment, shown translated
    QString timeText; // "HH:mm:ss"
    QString name;
    QString sex;
    QString placeText; // as the caller found it in the places database
    QString timeZoneText; // "+HH:MM" / "-HH:MM"
    QString dstText;
    QString latitudeText; // "13°04'57.720\" N"
    QString longitudeText; // "080°16'14.520\" E", east positive as the record keeps it
    double ayanamsaValue = 0; // of the moment (0 for sayana) plus "ayanDiffOffset"
    Moment localMoment;
    std::optional<Moment> localNoon; // none when the caller skipped it or the day has no sunrise
    std::optional<int> arudamNumber; // jamakol charts only
    // Only with "jamakolUdayamMethod" roundedTamilMonth, and none where the place has no sunset.
    std::optional<TamilSolarDate> tamilSolarDate;
    // None where the Sun does not rise or set that day (polar day or night).
    std::optional<SunriseDayDetails> sunriseDay;
    int ascendantHoraryNumber = -1; // 1..2193, -1 when no entry matches
    int moonHoraryNumber = -1;
    double eclipticObliquity = 0; // true obliquity of the moment
    Moment utMoment;
    double latitude = 0; // of the place the moment is cast for, north positive
    double longitude = 0; // east positive

    // The values of the vedic day; SolarEventUnavailableError where the place has none that day.
    const SunriseDayDetails& sunrise() const;
};

// The day details of a moment of a layer. `cusps` and `points` are the layer's houses and bodies
// (their first cusp and the Moon give the horary numbers). The sidereal mode of the settings is set
// for the duration. A polar day or night leaves `sunriseDay`, `localNoon` and the Tamil solar date
// empty; everything else is still computed.
ChartDayDetails computeChartDayDetails(Moment localMoment, Moment utMoment, Microseconds dstOffset,
    Microseconds zoneOffset, const ChartRecord& record, double latitude, double longitude,
    const std::vector<HouseCusp>& cusps, const std::vector<ChartPoint>& points, const AppSettings& settings,
    const QString& placeText = {}, SolarNoon noon = SolarNoon::searched);

// A jamakol chart whose Arudam number (`arudamNumber`) is missing or outside 1..108: ArgumentError
// "Jamakol requires an Arudam number from 1 to 108". Any other chart passes.
void checkArudamNumber(const ChartRecord& record);

// Sunday 0 .. Saturday 6 of a wall time held as a moment.
int weekdayOfLocal(Moment local);

} // namespace kelvora
