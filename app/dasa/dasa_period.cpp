#include "dasa/dasa_period.h"

#include <cmath>

namespace kelvora {

double dasaYearDays(QStringView daysInDasa)
{
    if (daysInDasa == u"days360") {
        return 360.0;
    }
    if (daysInDasa == u"days365") {
        return 365.25;
    }
    return 327.85;
}

Microseconds durationOfDasaDays(double days)
{
    const double wholeDays = std::floor(days);
    double rest = (days - wholeDays) * 24.0;
    const double hours = std::floor(rest);
    rest = (rest - hours) * 60.0;
    const double minutes = std::floor(rest);
    const double seconds = std::floor((rest - minutes) * 60.0);
    return Microseconds(static_cast<std::int64_t>(wholeDays) * kMicrosecondsPerDay)
        + Microseconds(static_cast<std::int64_t>(seconds) * 1'000'000LL
            + static_cast<std::int64_t>(minutes) * 60'000'000LL + static_cast<std::int64_t>(hours) * 3'600'000'000LL);
}

Moment momentAfterDasaYears(Moment start, double years, double yearMicroseconds)
{
    return start + Microseconds(std::llround(years * yearMicroseconds));
}

} // namespace kelvora
