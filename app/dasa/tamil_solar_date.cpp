/*
 * Finds the Tamil month and day by locating the Sun's entries into its current sign and the next
 * one, then turning each entry into a local date with the sunset rule. The difference between the
 * two dates is the month length, and the day counts from the first. The core takes the Sun and the
 * sunsets as functions; the wrappers at the end supply the ephemeris under the Lahiri mode.
 */
#include "dasa/tamil_solar_date.h"

#include <cmath>

#include "charts/ephemeris.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// The Sun takes about 29 to 32 days to cross a sign, so 35 days reach past the ingress on either
// side while staying far from the half-circle jump of signedDistance.
constexpr auto kSearchWindow = std::chrono::days(35);

double checkedSunLongitude(const SunLongitudeFunction& sunLongitudeAt, Moment moment)
{
    const double longitude = sunLongitudeAt(moment);
    if (!std::isfinite(longitude)) {
        throw ArgumentError(QStringLiteral("Invalid solar longitude"));
    }
    return longitude;
}

// How far the Sun stands past the target, in [-180, 180): negative before the ingress.
double signedDistance(double longitude, double target)
{
    // Shifting by 180 before the wrap keeps the sign right across 0 Aries: longitude 359 against
    // target 0 gives -1, and 1 against 360 gives 1.
    return posMod(longitude - target + 180.0, 360.0) - 180.0;
}

// Local midnight of the date that the clock at `utcOffset` shows at `moment`, in clock form.
Moment localDateOf(Moment moment, Microseconds utcOffset)
{
    // floor, unlike a truncating cast, also goes back to the earlier midnight for moments before
    // the epoch.
    return std::chrono::floor<std::chrono::days>(moment + utcOffset);
}

// The local date on which a month whose ingress falls at `ingress` begins: the ingress date, or
// the next date when the ingress is at or after that date's sunset.
Moment monthStartOf(Moment ingress, Microseconds utcOffset, const SunsetFunction& sunsetAfter)
{
    const Moment date = localDateOf(ingress, utcOffset);
    // The date is in clock form, so the offset is taken off to get the real instant that
    // sunsetAfter expects.
    if (ingress >= sunsetAfter(date - utcOffset)) {
        return date + std::chrono::days(1);
    }
    return date;
}

std::int64_t wholeDaysBetween(Moment from, Moment to)
{
    return (to - from).count() / kMicrosecondsPerDay;
}

} // namespace

Moment findTamilSolarIngress(const SunLongitudeFunction& sunLongitudeAt, Moment from, Moment to, double targetLongitude)
{
    const auto distanceAt
        = [&](Moment moment) { return signedDistance(checkedSunLongitude(sunLongitudeAt, moment), targetLongitude); };
    if (distanceAt(from) > 0.0 || distanceAt(to) < 0.0) {
        throw StateError(QStringLiteral("Tamil solar ingress is not bracketed"));
    }
    // `to` has always reached the target, and `from` stays short of it unless it began exactly
    // there. The loop stops below 2 microseconds because half of 1 truncates to 0, and `middle`
    // would then equal `from` and never advance. A 35-day window takes about 42 halvings.
    while (to - from >= Microseconds(2)) {
        const Moment middle = from + (to - from) / 2;
        if (distanceAt(middle) >= 0.0) {
            to = middle;
        } else {
            from = middle;
        }
    }
    return to;
}

TamilSolarDate tamilSolarDateOf(const SunLongitudeFunction& sunLongitudeAt, Microseconds utcOffset, Moment dayMoment,
    Moment referenceMoment, const SunsetFunction& sunsetAfter)
{
    // An ingress exactly at sunset belongs to the next date, so the Sun is read one microsecond
    // earlier, still in the outgoing sign.
    const Moment reference = referenceMoment - Microseconds(1);
    const double longitude = checkedSunLongitude(sunLongitudeAt, reference);
    const int month = static_cast<int>(std::floor(posMod(longitude, 360.0) / 30.0));

    const Moment ingress = findTamilSolarIngress(sunLongitudeAt, reference - kSearchWindow, reference, month * 30.0);
    const Moment monthStart = monthStartOf(ingress, utcOffset, sunsetAfter);
    const Moment nextIngress
        = findTamilSolarIngress(sunLongitudeAt, reference, reference + kSearchWindow, (month + 1) * 30.0);
    const Moment nextMonthStart = monthStartOf(nextIngress, utcOffset, sunsetAfter);

    const std::int64_t monthLength = wholeDaysBetween(monthStart, nextMonthStart);
    const std::int64_t elapsed = wholeDaysBetween(monthStart, localDateOf(dayMoment, utcOffset));
    // `elapsed` is 0 on the first date, so a 31-day month accepts 0..30, returned as days 1..31.
    if (monthLength <= 28 || monthLength > 33 || elapsed < 0 || elapsed + 1 > monthLength) {
        throw StateError(QStringLiteral("Invalid Tamil solar month"));
    }
    return {month, static_cast<int>(elapsed + 1), static_cast<int>(monthLength), monthStart};
}

double ephemerisSiderealSunLongitude(Moment moment)
{
    return ephemeris()
        .calcBody(ephemeris_body::sun, ephemeris_flag::swissEphemeris | ephemeris_flag::sidereal, julianDayOf(moment))
        .longitude;
}

TamilSolarDate lahiriTamilSolarDate(
    Moment sunrise, Moment sunset, Microseconds utcOffset, const SunsetFunction& sunsetAfter)
{
    // Must stay alive through the call below, since every Sun longitude of both searches is read
    // in the mode it sets.
    const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
    return tamilSolarDateOf(ephemerisSiderealSunLongitude, utcOffset, sunrise, sunset, sunsetAfter);
}

TamilSolarDate lahiriTamilSolarDate(Moment sunrise, Moment sunset, Microseconds utcOffset, double longitude,
    double latitude, const SolarEventOptions& options)
{
    return lahiriTamilSolarDate(sunrise, sunset, utcOffset,
        [&](Moment localDayStart) { return solarSunset(localDayStart, longitude, latitude, options); });
}

} // namespace kelvora
