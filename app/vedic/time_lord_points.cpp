/*
 * Finds which planets hold the offices of year, month, weekday and hora, and tells on which half
 * of its course the Sun stands. The first three lords come from a day count, the hora lord from
 * the weekday and the ghatis since sunrise.
 */
#include "vedic/time_lord_points.h"

#include <cmath>
#include <cstdint>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// Days counted from the epoch of the kala bala tables: 1 January 1810 is day 1591.
std::int64_t kalaBalaDayCount(std::chrono::year_month_day date)
{
    using namespace std::chrono;
    constexpr year_month_day epoch {year(1810) / January / 1};
    const std::int64_t f = (sys_days(date) - sys_days(epoch)).count() + 1591;
    return f < 0 ? -f : f;
}

// Chaldean order from the Sun, and the position of each weekday's lord in it (Sunday first).
constexpr std::array<int, 7> kHoraOrder {0, 5, 3, 1, 6, 4, 2};
constexpr std::array<int, 7> kWeekdayHoraPosition {0, 3, 6, 2, 5, 1, 4};

} // namespace

TimeLordPoints kalaBalaLordPoints(const TimeLordInput& input)
{
    if (input.weekday < 0 || input.weekday > 6) {
        throw ArgumentError(QStringLiteral("Weekday must be 0 to 6"));
    }
    // Converting an infinite or NaN value to an integer further down would be undefined.
    if (!std::isfinite(input.ghatis)) {
        throw ArgumentError(QStringLiteral("Ghatis must be finite"));
    }
    const std::int64_t f = kalaBalaDayCount(input.date);

    TimeLordPoints points;
    // The integer division must come before the multiplication, as only whole 360-day years and
    // 30-day months count. Day 1591 gives 4 * 3 = 12, so planet 5, for the year, and 53 * 2 = 106,
    // so planet 1, for the month.
    points.yearLordPoints[posMod<std::int64_t>(f / 360 * 3, 7)] = 15.0;
    points.monthLordPoints[posMod<std::int64_t>(f / 30 * 2, 7)] = 30.0;
    const std::int64_t dayOfWeekdayLord = input.sunriseDate ? kalaBalaDayCount(*input.sunriseDate) : f;
    points.weekdayLordPoints[posMod<std::int64_t>(dayOfWeekdayLord - 1, 7)] = 45.0;

    const auto horas = static_cast<std::int64_t>(std::floor(input.ghatis / 2.5));
    // Monday (1) at 6 ghatis has two full horas behind it: 3 + 2 = 5, and entry 5 of the order is
    // Jupiter (4).
    const std::int64_t position = posMod<std::int64_t>(kWeekdayHoraPosition[input.weekday] + posMod(horas, 7), 7);
    points.horaLordPoints[kHoraOrder[position]] = 60.0;
    return points;
}

SignHalfFlags signHalfFlags(int sunSign, double sunTropicalLongitude)
{
    SignHalfFlags flags;
    flags.capricornToGemini
        = sunSign == 9 || sunSign == 10 || sunSign == 11 || sunSign == 0 || sunSign == 1 || sunSign == 2;
    flags.tropicalBelow180 = posMod(sunTropicalLongitude, 360.0) < 180.0;
    return flags;
}

} // namespace kelvora
