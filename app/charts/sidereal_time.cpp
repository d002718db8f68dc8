/*
 * Computes local sidereal time by adding the longitude, as hours, to Greenwich sidereal time.
 */
#include "charts/sidereal_time.h"

#include <chrono>

#include "charts/ephemeris.h"

namespace kelvora {

double localSiderealTime(Moment universal, double eastLongitude)
{
    const LocalDateTime utc = localDateTime(universal, 0);
    const int year = static_cast<int>(utc.date.year());
    const int month = static_cast<int>(static_cast<unsigned>(utc.date.month()));
    const int day = static_cast<int>(static_cast<unsigned>(utc.date.day()));
    const Calendar calendar = year * 10000 + month * 100 + day > 15821014 ? Calendar::gregorian : Calendar::julian;
    const double hour = utc.hour + utc.minute / 60.0 + utc.second / 3600.0;

    double t = greenwichSiderealTime(julianDayOfDate(year, month, day, hour, calendar)) + eastLongitude / 15.0;
    // One turn is enough while the longitude stays within a turn: 20 h at Greenwich and 82.5
    // degrees east give 25.5, hence 1.5 h.
    if (t >= 24.0) {
        t -= 24.0;
    }
    if (t < 0.0) {
        t += 24.0;
    }
    return t;
}

} // namespace kelvora
