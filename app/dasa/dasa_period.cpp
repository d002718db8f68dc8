/*
 * Turns dasa moments into fixed-format text and dasa years into moments. The range formatters
 * build on the single-moment ones, so a date reads the same in all of them.
 */
#include "dasa/dasa_period.h"

#include <cmath>

#include "common/number_format.h"

namespace kelvora {

QString formatDasaDate(Moment moment)
{
    const LocalDateTime clock = localDateTime(moment, 0);
    return padded(static_cast<unsigned>(clock.date.day()), 2) + QLatin1Char('/')
        + padded(static_cast<unsigned>(clock.date.month()), 2) + QLatin1Char('/')
        + padded(static_cast<int>(clock.date.year()), 4);
}

QString formatDasaDateTime(Moment moment)
{
    const LocalDateTime clock = localDateTime(moment, 0);
    return formatDasaDate(moment) + QLatin1Char(' ') + padded(clock.hour, 2) + QLatin1Char(':')
        + padded(clock.minute, 2) + QLatin1Char(':') + padded(clock.second, 2);
}

QString formatDasaDateRange(Moment start, Moment end)
{
    return formatDasaDate(start) + QStringLiteral(" - ") + formatDasaDate(end);
}

QString formatDasaPeriodRange(const DasaPeriod& period)
{
    return formatDasaDateTime(period.start) + QStringLiteral(" - ") + formatDasaDateTime(period.end);
}

double dasaYearDays(QStringView daysInDasa)
{
    // The match is exact and case-sensitive; an empty or unknown name falls through to the last
    // value.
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
    // The offset is rounded, not the sum: 0.5 years of 360 days (31,104,000,000,000 microseconds)
    // adds 15,552,000,000,000, exactly 180 days.
    return start + Microseconds(std::llround(years * yearMicroseconds));
}

} // namespace kelvora
