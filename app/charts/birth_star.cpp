/*
 * Turns Sun and Moon longitudes into a paksha, plus the birth star in the settings' ayanamsa or
 * the weekday in a given zone. Both paths take the half from tithiIndex, where an index above 14
 * is the dark half.
 */
#include "charts/birth_star.h"

#include <cmath>

#include <QDateTime>

#include "astro/nakshatra.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

int tithiIndex(double sunLongitude, double moonLongitude)
{
    // posMod wraps a negative difference: Sun at 350 and Moon at 14 give 24 degrees, so tithi 2.
    return static_cast<int>(std::floor(posMod(moonLongitude - sunLongitude, 360.0) / 12.0));
}

BirthStarAndPaksha birthStarAndPaksha(Moment universal, const AppSettings* settings)
{
    if (settings == nullptr) {
        throw StateError(QStringLiteral("Chart settings are not loaded."));
    }
    const double jd = julianDayOf(universal);
    // Must stand before both calcBody calls, which compute under the mode it holds.
    const SiderealModeGuard guard(siderealModeOf(*settings));
    const int flags = positionFlags(*settings);
    const double sun = ephemeris().calcBody(ephemeris_body::sun, flags, jd).longitude;
    const double moon = ephemeris().calcBody(ephemeris_body::moon, flags, jd).longitude;
    return {nakshatraPadaOfLongitude(moon - settings->ayanDiffOffset).nakshatra, tithiIndex(sun, moon) > 14};
}

WeekdayAndPaksha currentWeekdayAndPaksha(const QTimeZone& zone, Moment moment)
{
    const QDateTime local = toQDateTime(moment).toTimeZone(zone);
    const double jd = julianDayOf(moment);
    const int flags = ephemeris_flag::swissEphemeris;
    const double sun = ephemeris().calcBody(ephemeris_body::sun, flags, jd).longitude;
    const double moon = ephemeris().calcBody(ephemeris_body::moon, flags, jd).longitude;
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0.
    return {local.date().dayOfWeek() % 7, tithiIndex(sun, moon) > 14};
}

} // namespace kelvora
