#include "objects/sidereal_time.h"

#include <chrono>

#include <swephexp.h>

namespace kelvora {

// swe_julday and swe_sidtime are pure functions of their arguments: they read no ephemeris file
// and no sidereal mode, so they need none of the ephemeris wrapper's per-thread set-up.
double localSiderealTime(Moment universal, double eastLongitude)
{
    const LocalDateTime utc = localDateTime(universal, 0);
    const int year = static_cast<int>(utc.date.year());
    const int month = static_cast<int>(static_cast<unsigned>(utc.date.month()));
    const int day = static_cast<int>(static_cast<unsigned>(utc.date.day()));
    const int calendar = year * 10000 + month * 100 + day > 15821014 ? SE_GREG_CAL : SE_JUL_CAL;
    const double hour = utc.hour + utc.minute / 60.0 + utc.second / 3600.0;
    const double julianDay = swe_julday(year, month, day, hour, calendar);

    double t = swe_sidtime(julianDay) + eastLongitude / 15.0;
    if (t >= 24.0) {
        t -= 24.0;
    }
    if (t < 0.0) {
        t += 24.0;
    }
    return t;
}

} // namespace kelvora
