#pragma once

#include <functional>

#include "charts/solar_events.h"
#include "common/moment.h"

// The Tamil solar calendar: a month lasts while the Sun stays in one sidereal sign (month 0 while
// it is in Aries) and begins on the local date of the Sun's ingress into the sign when the ingress
// comes before that date's sunset, else on the next date.

namespace kelvora {

struct TamilSolarDate {
    int month = 0; // sidereal sign of the Sun during the month, 0 Aries .. 11 Pisces
    int day = 1; // 1 on the month's first date
    int monthLength = 0; // days from this month's first date to the next one's (29..33)
    // The month's first local date at 00:00 of the local clock, held as a moment whose UTC fields
    // read that clock: subtract the UTC offset for the instant at which the date begins.
    Moment monthStart;

    friend bool operator==(const TamilSolarDate&, const TamilSolarDate&) = default;
};

// The Sun's sidereal longitude in degrees at a moment.
using SunLongitudeFunction = std::function<double(Moment)>;
// The first sunset at the place after the instant at which a local date begins.
using SunsetFunction = std::function<Moment(Moment localDayStart)>;

// The moment in [from, to] at which the Sun reaches `targetLongitude` (degrees; 360 reads as 0),
// by bisection down to one microsecond; the Sun at the target at `from` counts as reached. The Sun
// must not have passed the target at `from` and must have reached it at `to`, else StateError
// "Tamil solar ingress is not bracketed"; a longitude that is not finite at either end or at a
// probe raises ArgumentError "Invalid solar longitude".
Moment findTamilSolarIngress(
    const SunLongitudeFunction& sunLongitudeAt, Moment from, Moment to, double targetLongitude);

// The Tamil solar date of the local date of `dayMoment` (the sunrise that begins the day), its
// month taken from the Sun just before `referenceMoment` (that day's sunset); the two ingresses
// around it are searched 35 days either side. `utcOffset` is the place's whole offset (zone and
// daylight saving). A month length outside 29..33 days, or a day outside the month, raises
// StateError "Invalid Tamil solar month"; the errors of the ingress search and of `sunsetAfter`
// pass through.
TamilSolarDate tamilSolarDateOf(const SunLongitudeFunction& sunLongitudeAt, Microseconds utcOffset, Moment dayMoment,
    Moment referenceMoment, const SunsetFunction& sunsetAfter);

// The Sun's sidereal longitude from the calling thread's ephemeris, with the data files, in the
// sidereal mode set at the time of the call.
double ephemerisSiderealSunLongitude(Moment moment);

// `tamilSolarDateOf` of the day from `sunrise` to `sunset` with the ephemeris Sun in the Lahiri
// mode, which the Tamil calendar is reckoned in whatever the chart's ayanamsa; the mode set before
// is the thread's again on every exit, failures included.
TamilSolarDate lahiriTamilSolarDate(
    Moment sunrise, Moment sunset, Microseconds utcOffset, const SunsetFunction& sunsetAfter);

// The same at a place (degrees, east and north positive), its sunsets by `solarSunset` with the
// solar options of the chart; a date without sunset there raises SolarEventUnavailableError.
TamilSolarDate lahiriTamilSolarDate(Moment sunrise, Moment sunset, Microseconds utcOffset, double longitude,
    double latitude, const SolarEventOptions& options);

} // namespace kelvora
