/*
 * Works out the values that go with a chart's moment and place: the vedic day from sunrise to
 * sunrise, the ayanamsa, the obliquity, the horary numbers and the texts for display.
 * computeChartDayDetails first sets the sidereal mode, then looks for the solar day and fills the
 * sunrise values only if there is one; the remaining values are filled either way. Searches run in
 * universal time, and the offset is added to the moments that are stored as local. Callers that
 * can't do without a sunrise use the throwing accessor, while others test the optional.
 */
#include "analysis/chart_day_details.h"

#include <chrono>
#include <optional>

#include "analysis/chart_positions.h"
#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/kp_horary_tables.h"
#include "astro/kp_lord_chain.h"
#include "charts/chart_result.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "kp/period_helpers.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Body number of the library for the ecliptic obliquity and nutation.
constexpr int kEclipticAndNutation = -1;

// Sunday must stay first, because weekdayOfLocal returns 0 for Sunday and its result is the index
// here.
const char* const kWeekdayKeys[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// Number of the first 2193-table entry with the sign lord and the first three lords of the chain,
// from an index of the table built once on each thread (again when another table is loaded).
int horaryNumberOf(int signLord, const std::vector<int>& chain)
{
    struct Index {
        quint64 generation = 0;
        std::optional<RecordIdsByKeys> ids;
    };
    thread_local Index t_index;
    // Read before the table, so if another table is loaded in between, the index is stored under
    // the older number and is built again on the next call.
    const quint64 generation = kpHoraryTablesGeneration();
    if (!t_index.ids || t_index.generation != generation) {
        t_index.ids.emplace(kpSubSubTable());
        t_index.generation = generation;
    }
    // Reads three entries without checking, so the chain must hold at least three lords.
    return t_index.ids->find(signLord, chain[0], chain[1], chain[2]);
}

// Needs the sidereal mode to be set already by the caller. The offset is subtracted before
// wrapping, so 0.5 with an offset of 1 gives 359.5 and not -0.5.
double sunLongitudeAt(Moment universal, const AppSettings& settings)
{
    const double longitude
        = ephemeris()
              .calcBody(ephemeris_body::sun, positionFlags(settings) | ephemeris_flag::speed, julianDayOf(universal))
              .longitude;
    return posMod(longitude - settings.ayanDiffOffset, 360.0);
}

} // namespace

// The reference points into these details and is good only while they live.
const SunriseDayDetails& ChartDayDetails::sunrise() const
{
    if (!sunriseDay) {
        throw SolarEventUnavailableError();
    }
    return *sunriseDay;
}

int weekdayOfLocal(Moment local)
{
    // Rounds down and not toward zero, which matters before 1970: 18:00 on 31 December 1969
    // belongs to day -1, a Wednesday (3), while cutting off the fraction would give day 0, a
    // Thursday.
    const std::chrono::weekday day {std::chrono::floor<std::chrono::days>(local)};
    return static_cast<int>(day.c_encoding());
}

void checkArudamNumber(const ChartRecord& record)
{
    if (record.chartType != ChartKind::jamakol) {
        return;
    }
    const std::optional<int> number = arudamNumber(record);
    // The test for a missing number comes first, since the two after it read the value. Both 1 and
    // 108 are allowed.
    if (!number || *number < 1 || *number > 108) {
        throw ArgumentError(QStringLiteral("Jamakol requires an Arudam number from 1 to 108"));
    }
}

// `localMoment` should equal `utMoment` plus both offsets: the sunrise times are stored with that
// sum added, and the chart dump turns them back by subtracting the difference of the two moments.
ChartDayDetails computeChartDayDetails(Moment localMoment, Moment utMoment, Microseconds dstOffset,
    Microseconds zoneOffset, const ChartRecord& record, double latitude, double longitude,
    const std::vector<HouseCusp>& cusps, const std::vector<ChartPoint>& points, const AppSettings& settings,
    const QString& placeText, SolarNoon noon)
{
    // Stands before the first ephemeris call and lasts until the return, so the longitudes and the
    // ayanamsa below are all reckoned in the chart's mode.
    const SiderealModeGuard mode(siderealModeOf(settings));
    const Microseconds offset = dstOffset + zoneOffset;
    const auto offsetMinutes = std::chrono::duration_cast<std::chrono::minutes>(offset);
    const SolarEventOptions options {settings.calcOnDiskCenter, settings.allowForRefraction};

    ChartDayDetails details;
    details.utMoment = utMoment;
    details.latitude = latitude;
    details.longitude = longitude;
    details.localMoment = localMoment;
    std::optional<SolarDay> day;
    try {
        day = chartSolarDay(utMoment, static_cast<int>(offsetMinutes.count()), longitude, latitude, options, noon);
    } catch (const SolarEventUnavailableError&) {
        // Polar day or night: only the values of the vedic day go without.
    }
    if (day) {
        SunriseDayDetails sunrise;
        sunrise.isDayBirth = day->isDayBirth;
        sunrise.localSunrise = day->sunrise + offset;
        sunrise.localSunset = day->sunset + offset;
        sunrise.nextLocalSunrise = day->nextSunrise + offset;
        sunrise.sunAtSunrise = sunLongitudeAt(day->sunrise, settings);
        sunrise.sunAtSunset = sunLongitudeAt(day->sunset, settings);
        // Worked out from universal times, like the ascendant for that moment below; only the
        // stored moment gets the offset.
        const Moment maandi
            = mandiRiseMoment(day->sunrise, day->sunset, day->nextSunrise, day->isDayBirth, offsetMinutes);
        sunrise.maandiMoment = maandi + offset;
        sunrise.maandiLongitude = kpAscendantAt(julianDayOf(maandi), latitude, longitude, settings);
        // The ratio turns the time into hours, and an hour is 2.5 ghatis of 24 minutes: a birth
        // six hours after sunrise gives 15.
        sunrise.ghatisSinceSunrise
            = std::chrono::duration<double, std::ratio<3600>>(utMoment - day->sunrise).count() * 2.5;
        // The vedic weekday, from the sunrise. It differs from the civil weekday set further down
        // when the birth falls between midnight and sunrise.
        sunrise.weekdayKey = QLatin1String(kWeekdayKeys[weekdayOfLocal(sunrise.localSunrise)]);
        details.sunriseDay = std::move(sunrise);
        if (day->noon) {
            details.localNoon = *day->noon + offset;
        }
    }

    const double julianDay = julianDayOf(utMoment);
    // A sayana (tropical) chart has no ayanamsa, so only the user's correction remains. The
    // parentheses are needed to add the correction in both cases.
    details.ayanamsaValue = (settings.ayanamsaType == AyanamsaType::sayana ? 0.0 : ephemeris().ayanamsaAt(julianDay))
        + settings.ayanDiffOffset;
    // For this special body number the library returns the obliquity in the field that otherwise
    // holds the longitude.
    details.eclipticObliquity
        = ephemeris().calcBody(kEclipticAndNutation, ephemeris_flag::swissEphemeris, julianDay).longitude;

    if (!cusps.empty()) {
        details.ascendantHoraryNumber = horaryNumberOf(planetSignLord(cusps.front()), cuspLordChain(cusps.front()));
    }
    // Entry 1 is the Moon, so at least two points are needed; otherwise the number stays unset.
    if (points.size() > 1) {
        details.moonHoraryNumber = horaryNumberOf(planetSignLord(points[1]), pointLordChain(points[1]));
    }

    // The moment is already local, so it is split with an offset of 0; the real offset would count
    // twice.
    const LocalDateTime local = localDateTime(localMoment, 0);
    const int weekday = weekdayOfLocal(localMoment);
    details.dateText = QStringLiteral("%1/%2/%3")
                           .arg(static_cast<unsigned>(local.date.day()), 2, 10, QLatin1Char('0'))
                           .arg(static_cast<unsigned>(local.date.month()), 2, 10, QLatin1Char('0'))
                           .arg(static_cast<int>(local.date.year()), 4, 10, QLatin1Char('0'));
    details.weekdayKey = QLatin1String(kWeekdayKeys[weekday]);
    details.timeText = QStringLiteral("%1:%2:%3")
                           .arg(local.hour, 2, 10, QLatin1Char('0'))
                           .arg(local.minute, 2, 10, QLatin1Char('0'))
                           .arg(local.second, 2, 10, QLatin1Char('0'));
    details.name = record.name;
    details.sex = record.sex;
    details.placeText = placeText;
    details.timeZoneText = formatUtcOffset(zoneOffset);
    details.dstText = formatUtcOffset(dstOffset);
    details.latitudeText = formatLatitudeDirection(latitude, translationService());
    details.longitudeText = formatLongitudeDirection(longitude, true, translationService());
    details.arudamNumber = arudamNumber(record);
    // The date is reckoned from the sunrise and sunset, so without a solar day it stays empty.
    if (day && settings.jamakolUdayamMethod == JamakolUdayamMethod::roundedTamilMonth) {
        // Reckoned in the Lahiri mode; the chart's mode is restored by the call.
        try {
            details.tamilSolarDate
                = lahiriTamilSolarDate(day->sunrise, day->sunset, offset, longitude, latitude, options);
        } catch (const SolarEventUnavailableError&) {
            details.tamilSolarDate.reset();
        }
    }
    return details;
}

} // namespace kelvora
