/*
 * Finds the Sun's risings, settings and meridian crossings through the ephemeris, and builds from
 * them the solar day that holds a birth. One helper runs the library search for the four kinds of
 * event, and the day is a chain of such searches, each started from an event found before it. A
 * search that finds nothing throws, so no partly filled day is returned.
 */
#include "charts/solar_events.h"

#include "charts/ephemeris.h"

namespace kelvora {

namespace {

// The event code and the option bits share one integer, so the options are added to the caller's
// event before the search. Refraction is on in the library unless its bit turns it off, hence the
// negated test.
Moment solarEvent(Moment after, double longitude, double latitude, const SolarEventOptions& options, int event)
{
    if (options.calcOnDiskCenter) {
        event |= rise_event::discCenter;
    }
    if (!options.allowForRefraction) {
        event |= rise_event::noRefraction;
    }
    const std::optional<double> found = ephemeris().riseTransit(julianDayOf(after), ephemeris_body::sun,
        ephemeris_flag::swissEphemeris, event, GeoPosition {longitude, latitude, 0.0}, 0.0, 0.0);
    if (!found) {
        throw SolarEventUnavailableError();
    }
    return julianDayToMoment(Calendar::gregorian, *found);
}

// Start of the local calendar day that holds `moment`, as an instant.
Moment localDayStart(Moment moment, std::chrono::minutes offset)
{
    // Shifting to local time before the floor makes the day boundary the local midnight. With an
    // offset of 330 minutes, 20:00 UTC reads 01:30 of the next date, whose start is 18:30 UTC.
    const auto local = moment + offset;
    return std::chrono::floor<std::chrono::days>(local) - offset;
}

} // namespace

SolarEventOptions solarEventOptionsOf(const AppSettings& settings)
{
    return {settings.calcOnDiskCenter, settings.allowForRefraction};
}

SolarEventUnavailableError::SolarEventUnavailableError()
    : ArgumentError(QStringLiteral("Solar event is unavailable for this date and location"))
{
}

Moment solarSunrise(Moment after, double longitude, double latitude, const SolarEventOptions& options)
{
    return solarEvent(after, longitude, latitude, options, rise_event::rise);
}

Moment solarSunset(Moment after, double longitude, double latitude, const SolarEventOptions& options)
{
    return solarEvent(after, longitude, latitude, options, rise_event::set);
}

Moment solarNoon(Moment after, double longitude, double latitude, const SolarEventOptions& options)
{
    return solarEvent(after, longitude, latitude, options, rise_event::upperTransit);
}

Moment solarMidnight(Moment after, double longitude, double latitude, const SolarEventOptions& options)
{
    return solarEvent(after, longitude, latitude, options, rise_event::lowerTransit);
}

SolarDay chartSolarDay(Moment birth, int utcOffsetMinutes, double longitude, double latitude,
    const SolarEventOptions& options, SolarNoon noon)
{
    const std::chrono::minutes offset(utcOffsetMinutes);
    const Moment dayStart = localDayStart(birth, offset);
    SolarDay day;
    day.sunrise = solarSunrise(dayStart, longitude, latitude, options);
    // A birth at 03:00 with sunrise at 06:00 belongs to the day before, so the search starts again
    // one day earlier. The events below all follow from this sunrise and must be searched after it
    // is settled.
    if (day.sunrise > birth) {
        day.sunrise = solarSunrise(dayStart - std::chrono::days(1), longitude, latitude, options);
    }
    if (noon == SolarNoon::searched) {
        day.noon = solarNoon(day.sunrise, longitude, latitude, options);
    }
    day.sunset = solarSunset(day.sunrise, longitude, latitude, options);
    day.nextSunrise = solarSunrise(day.sunset, longitude, latitude, options);
    day.isDayBirth = birth <= day.sunset;
    return day;
}

ChartSolarEvents chartSolarEvents(
    Moment birth, int utcOffsetMinutes, double longitude, double latitude, const SolarEventOptions& options)
{
    const SolarDay day = chartSolarDay(birth, utcOffsetMinutes, longitude, latitude, options);
    // Dereferencing the noon relies on the call above leaving the noon argument at its default,
    // which searches it.
    return {day.sunrise, *day.noon, day.sunset, solarMidnight(day.sunset, longitude, latitude, options),
        day.nextSunrise, day.isDayBirth};
}

Moment mandiRiseMoment(
    Moment sunrise, Moment sunset, Moment nextSunrise, bool isDayBirth, std::chrono::minutes utcOffset)
{
    // Ghatis after the base by weekday, Sunday first.
    static constexpr int kGhatis[7] = {26, 22, 18, 14, 10, 6, 2};
    const std::chrono::weekday weekday {std::chrono::floor<std::chrono::days>(sunrise + utcOffset)};
    const int k = kGhatis[weekday.c_encoding()];
    const Moment base = isDayBirth ? sunrise : sunset;
    // The product is taken before the division to keep whole microseconds. For a Sunday day birth
    // with 12 hours of daylight, 12 h times 26 / 30 is 10 h 24 min after sunrise.
    const std::int64_t scaled = ((isDayBirth ? sunset : nextSunrise) - base).count() * k;
    // Exact integer rounding of scaled / 30, half away from zero.
    std::int64_t offset = scaled / 30;
    const std::int64_t rest = scaled % 30;
    // The remainder carries the sign of the scaled span: 45 gives 1 with rest 15 and becomes 2,
    // and -45 becomes -2.
    if (2 * rest >= 30) {
        ++offset;
    } else if (2 * rest <= -30) {
        --offset;
    }
    return base + Microseconds(offset);
}

} // namespace kelvora
