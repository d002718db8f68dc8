/*
 * Converts a Gregorian date to three other calendars by counting whole days. The two Indian ones
 * find the start of the year holding the date, then take off month lengths until the rest fits in
 * a month; the Julian one is pure integer arithmetic.
 */
#include "panchang/calendar_dates.h"

#include <array>

namespace kelvora {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Integer division rounded toward minus infinity.
constexpr long long floorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

sys_days civilNewYear(int gregorianYear)
{
    const year y(gregorianYear);
    return sys_days(year_month_day(y, month(3), day(y.is_leap() ? 21 : 22)));
}

// Counts the long years before year k, and must agree with `longEleventh` below, or month lengths
// and year starts would drift apart.
long long kaliLeapCount(long long k)
{
    return floorDiv(k - 1, 4) + floorDiv(k - 2, 150) - floorDiv(k - 1, 4000);
}

sys_days kaliYearStart(long long k)
{
    static const sys_days kYear5105 = sys_days(year_month_day(year(2004), month(4), day(14)));
    // 1'863'325 is 365 × 5105, so year 5105 itself gets an offset of zero.
    return kYear5105 + std::chrono::days(365 * k + kaliLeapCount(k) - kaliLeapCount(5105) - 1'863'325);
}

} // namespace

CivilShakaDate civilShakaDate(year_month_day date)
{
    const sys_days target(date);
    int y = static_cast<int>(date.year());
    if (target < civilNewYear(y)) {
        --y;
    }
    // For 10 January 2024 the year began on 22 March 2023, 294 days earlier; nine months take 275,
    // leaving month index 9, day 20.
    long long d = (target - civilNewYear(y)).count();
    const std::array<int, 12> lengths = {year(y).is_leap() ? 31 : 30, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30};
    int monthIndex = 0;
    while (monthIndex < 11 && d >= lengths[monthIndex]) {
        d -= lengths[monthIndex];
        ++monthIndex;
    }
    return {y - 78, monthIndex, static_cast<int>(d) + 1};
}

JulianCalendarDate julianCalendarDate(year_month_day date)
{
    const long long j = sys_days(date).time_since_epoch().count() + 2'472'670;
    const long long d = (4 * j + 3) / 1461;
    // `e` is the day within a year that starts in March, which puts the leap day last.
    const long long e = j - 1461 * d / 4;
    const long long m = (5 * e + 2) / 153;
    return {static_cast<int>(d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
        static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

NationalNirayanaDate nationalNirayanaDate(year_month_day date)
{
    const sys_days target(date);
    long long k = static_cast<int>(date.year()) + 3101;
    while (target < kaliYearStart(k)) {
        --k;
    }
    while (target >= kaliYearStart(k + 1)) {
        ++k;
    }
    const bool longEleventh = (k % 4 == 0 && k % 4000 != 0) || k % 150 == 1;
    const std::array<int, 12> lengths = {31, 31, 31, 31, 31, 30, 30, 30, 30, 30, longEleventh ? 31 : 30, 30};
    long long d = (target - kaliYearStart(k)).count();
    int j = 0;
    while (j < 12 && d >= lengths[j]) {
        d -= lengths[j];
        ++j;
    }
    // Months are numbered from 1, with the twelfth wrapping to 0: 13 April 2004 gives year 5104,
    // month 0, day 30.
    ++j;
    return {static_cast<int>(k), j % 12, static_cast<int>(d) + 1};
}

} // namespace kelvora
