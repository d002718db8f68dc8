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

Moment momentAfterDasaYears(Moment start, double years, double yearMicroseconds)
{
    return start + Microseconds(std::llround(years * yearMicroseconds));
}

} // namespace kelvora
