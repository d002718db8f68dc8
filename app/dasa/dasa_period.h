#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

#include "common/moment.h"

namespace kelvora {

// One period of any dasa system and, below it, its sub-periods in time order. The meaning of
// `lord` depends on the system: a Vimshottari index 0..8 (Vimshottari, Muddha), a planet number
// (Ashtottari, Patyayini with 100 for the Ascendant), a yogini index 0..7 (Yogini) or a sign
// index (Jaimini). `end` is the instant at which the next period begins.
struct DasaPeriod {
    std::int64_t lord = 0;
    Moment start;
    Moment end;
    std::optional<std::vector<DasaPeriod>> subPeriods; // absent at the deepest level of a system

    friend bool operator==(const DasaPeriod&, const DasaPeriod&) = default;
};

// "dd/MM/yyyy HH:mm:ss - dd/MM/yyyy HH:mm:ss": the period's start and end as the clock reading each
// moment holds (no zone is applied; a table that shows local times shifts the moments first),
// seconds truncated. Every dasa table prints a period's range through this.
QString formatDasaPeriodRange(const DasaPeriod& period);
// The same clock reading of one moment: "dd/MM/yyyy HH:mm:ss", and its date alone "dd/MM/yyyy".
QString formatDasaDateTime(Moment moment);
QString formatDasaDate(Moment moment);
// "dd/MM/yyyy - dd/MM/yyyy": the dates alone of a start and an end.
QString formatDasaDateRange(Moment start, Moment end);

// Days in a dasa year for the stored member name of the "daysInDasa" setting: "days360" 360,
// "days365" 365.25, any other member 327.85.
double dasaYearDays(QStringView daysInDasa);

// A length in days as a duration: whole days, then whole hours, minutes and seconds of the rest,
// each step truncated, so that the fraction of a second is dropped. Period tables print their
// dates to the second and must agree with this arithmetic exactly.
// Inline: a natal tree calls it once for each of its 66,429 records.
inline Microseconds durationOfDasaDays(double days)
{
    // floor as an integer without the library call; exact for |x| below 2^63.
    const auto floorToInteger = [](double x) {
        const auto t = static_cast<std::int64_t>(x);
        return static_cast<double>(t) > x ? t - 1 : t;
    };
    const std::int64_t wholeDays = floorToInteger(days);
    double rest = (days - static_cast<double>(wholeDays)) * 24.0;
    const std::int64_t hours = floorToInteger(rest);
    rest = (rest - static_cast<double>(hours)) * 60.0;
    const std::int64_t minutes = floorToInteger(rest);
    const std::int64_t seconds = floorToInteger((rest - static_cast<double>(minutes)) * 60.0);
    return Microseconds(wholeDays * kMicrosecondsPerDay)
        + Microseconds(seconds * 1'000'000LL + minutes * 60'000'000LL + hours * 3'600'000'000LL);
}

// `start` plus `years` dasa years of `yearMicroseconds` each, rounded half away from zero to the
// microsecond. Boundaries measured from one start this way are shared exactly by neighbours.
Moment momentAfterDasaYears(Moment start, double years, double yearMicroseconds);

} // namespace kelvora
