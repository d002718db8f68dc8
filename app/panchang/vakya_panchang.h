#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "common/moment.h"
#include "panchang/panchang_records.h"

// The table-based ("vakya") reckoning of Tamil almanacs: the Sun and the Moon from two fixed tables
// and a day count from the Kali era epoch, with no ephemeris call. Element kinds are "tithi",
// "karana", "nakshatra", "yoga" and "solar"; any other fails with ArgumentError
// "Invalid argument (kind): <kind>".

namespace kelvora {

// The vakya elements of one day, keys in the order "tithi", "nakshatra", "yoga", "karana".
struct VakyaPanchang {
    KeyedValues<PanchangTransition> values; // at the requested moment
    KeyedValues<std::vector<PanchangTransition>> transitions; // across the range
    int moonPada = 1; // 1 to 4, of the vakya Moon at the requested moment
    std::optional<SolarMonthDate> tamilSolarDate; // filled by the daily panchang

    friend bool operator==(const VakyaPanchang&, const VakyaPanchang&) = default;
};

// Days since the vakya epoch: Julian day − 588465.5, less a quarter day to count from sunrise, plus
// 5 h 3 min 4 s for the reference meridian.
double vakyaDayCount(Moment moment);

// The Moon (degrees) at a whole day count, from the 248-day anomalistic table.
double vakyaMoonAtDay(std::int64_t dayCount);
// The Moon at a real day count, interpolated between the whole days around it.
double vakyaMoonLongitude(double dayCount);
// The Sun at a real day count: mean days in the year less the table's equation of centre.
double vakyaSunLongitude(double dayCount);

struct VakyaSunMoon {
    double sun = 0;
    double moon = 0;
};
VakyaSunMoon vakyaSunMoon(Moment moment);

double vakyaElementValue(const QString& kind, Moment moment);
double vakyaElementSpan(const QString& kind);

// The moment just after `kind` reaches `target` in time, within one second, searching in steps of
// 6 hours (24 for "solar") and then by bisection. StateError "Vakya boundary not found: <kind>"
// after 180 steps (400 for "solar").
Moment findVakyaBoundary(const QString& kind, Moment from, bool forward, double target);

// The value holding at `moment` and its span.
PanchangTransition vakyaElementAt(const QString& kind, Moment moment);

// Values at `moment` and, when both range ends are given, the changes of each element through the
// range; StateError "Too many daily Vakya transitions" when one element has more than 10 records.
VakyaPanchang vakyaPanchangTransitions(
    Moment moment, std::optional<Moment> rangeStart = std::nullopt, std::optional<Moment> rangeEnd = std::nullopt);

} // namespace kelvora
