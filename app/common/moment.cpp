/*
 * Converts moments, counted in microseconds from the Unix epoch, to and from Julian days, local
 * calendar fields, ISO text and QDateTime, and supplies the present instant. Conversions round
 * down to whole days, so moments before 1970 split into a day and a non-negative remainder just as
 * later ones do. The ISO forms share one byte writer, which reads its fields through
 * `localDateTime` at offset 0.
 */
#include "common/moment.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "common/iso_utc_text.h"
#include "common/math_util.h"
#include "common/number_format.h"

namespace kelvora {

using namespace std::chrono;

Moment momentFromMicroseconds(std::int64_t value)
{
    return Moment(microseconds(value));
}

std::int64_t microsecondsSinceEpoch(Moment moment)
{
    return moment.time_since_epoch().count();
}

double julianDayOfMoment(Moment moment)
{
    const std::int64_t us = microsecondsSinceEpoch(moment);
    // Whole days and the remainder apart, so that the day fraction keeps its precision.
    const std::int64_t days
        = us >= 0 ? us / kMicrosecondsPerDay : -((-us + kMicrosecondsPerDay - 1) / kMicrosecondsPerDay);
    // Never negative, because the days were rounded down: a moment of -1 gives day -1 and a
    // remainder one microsecond short of a full day.
    const std::int64_t rest = us - days * kMicrosecondsPerDay;
    return kUnixEpochJulianDay + static_cast<double>(days)
        + static_cast<double>(rest) / static_cast<double>(kMicrosecondsPerDay);
}

Moment momentOfJulianDay(double julianDay)
{
    const double sinceEpoch = julianDay - kUnixEpochJulianDay;
    const double days = std::floor(sinceEpoch);
    const double fraction = sinceEpoch - days;
    // For -0.25 days the floor is -1 and the fraction 0.75. A fraction that rounds to a full day
    // simply carries into the next one. Near the present a Julian day held in a double resolves
    // only some 40 microseconds, so a round trip is not exact.
    const auto us = static_cast<std::int64_t>(days) * kMicrosecondsPerDay
        + std::llround(fraction * static_cast<double>(kMicrosecondsPerDay));
    return momentFromMicroseconds(us);
}

LocalDateTime localDateTime(Moment moment, int offsetMinutes)
{
    // The offset is added first and the result read as if it were UTC: with 330, 20:00 UTC becomes
    // 01:30 on the next date.
    const Moment shifted = moment + minutes(offsetMinutes);
    const auto day = floor<days>(shifted);
    const std::int64_t inDay = (shifted - day).count();
    LocalDateTime local;
    local.date = year_month_day(day);
    local.hour = static_cast<int>(inDay / 3'600'000'000LL);
    local.minute = static_cast<int>(inDay / 60'000'000LL % 60);
    local.second = static_cast<int>(inDay / 1'000'000LL % 60);
    local.microsecond = static_cast<int>(inDay % 1'000'000LL);
    return local;
}

Moment momentOfLocal(const LocalDateTime& local, int offsetMinutes)
{
    // Fields are summed without a range check, so excess carries over: hour 24 is midnight of the
    // next day, and 30 February 2023 becomes 2 March.
    const sys_days day(local.date);
    return Moment(day) + hours(local.hour) + minutes(local.minute) + seconds(local.second)
        + microseconds(local.microsecond) - minutes(offsetMinutes);
}

Moment momentOfUtc(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    LocalDateTime local {std::chrono::year(year) / month / day, hour, minute, second, microsecond};
    return momentOfLocal(local, 0);
}

namespace {

// Writes `value` in decimal at `out`, zero-padded to `width` digits, a negative value with its
// sign first; returns the end of what it wrote.
char* writePadded(char* out, long long value, int width)
{
    // Months, days, hours, minutes and seconds: most of a moment's fields.
    if (width == 2 && value >= 0 && value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return out + 2;
    }
    if (value < 0) {
        *out++ = '-';
    }
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    unsigned long long rest = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    char digits[24];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse below. The loop runs at least
    // once, so 0 still yields a digit.
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    // The width counts digits, not the sign: -44 at width 4 gives "-0044". A longer value is
    // written in full.
    for (int pad = width - count; pad > 0; --pad) {
        *out++ = '0';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

} // namespace

std::size_t writeIsoUtc(Moment moment, char* out)
{
    // Written digit by digit: a day of the panchang dump prints some eight hundred moments.
    const LocalDateTime t = localDateTime(moment, 0);
    // A chrono year takes at most a sign and five digits, so the longest text is 29 bytes, within
    // kIsoUtcMaxSize. No terminating zero is written, so callers need the returned count.
    char* const start = out;
    out = writePadded(out, static_cast<int>(t.date.year()), 4);
    *out++ = '-';
    out = writePadded(out, static_cast<unsigned>(t.date.month()), 2);
    *out++ = '-';
    out = writePadded(out, static_cast<unsigned>(t.date.day()), 2);
    *out++ = 'T';
    out = writePadded(out, t.hour, 2);
    *out++ = ':';
    out = writePadded(out, t.minute, 2);
    *out++ = ':';
    out = writePadded(out, t.second, 2);
    // Whole seconds carry no fraction; otherwise six digits are written, so 1500 microseconds
    // gives ".001500".
    if (t.microsecond != 0) {
        *out++ = '.';
        out = writePadded(out, t.microsecond, 6);
    }
    *out++ = 'Z';
    return static_cast<std::size_t>(out - start);
}

std::string isoUtcUtf8(Moment moment)
{
    char text[kIsoUtcMaxSize];
    return std::string(text, writeIsoUtc(moment, text));
}

QString isoUtcText(Moment moment)
{
    const std::string text = isoUtcUtf8(moment);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QDateTime toQDateTime(Moment moment)
{
    // QDateTime holds milliseconds, so the finer part is lost. Flooring takes -1 microsecond to -1
    // millisecond, not to 0.
    return QDateTime::fromMSecsSinceEpoch(floor<milliseconds>(moment).time_since_epoch().count(), Qt::UTC);
}

Moment fromQDateTime(const QDateTime& dateTime)
{
    return Moment(milliseconds(dateTime.toMSecsSinceEpoch()));
}

namespace {

// Microseconds since the epoch of the fixed present; the lowest value when none is fixed. Atomic:
// calculations on worker threads read it.
constexpr std::int64_t kNoFixedPresent = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> fixedPresent {kNoFixedPresent};

} // namespace

Moment presentInstant()
{
    // Loaded once, so the test and the result use the same value even if another thread changes
    // it. Relaxed order is enough because no other data is published with it.
    const std::int64_t fixed = fixedPresent.load(std::memory_order_relaxed);
    if (fixed != kNoFixedPresent) {
        return Moment(Microseconds(fixed));
    }
    return std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now());
}

void fixPresentInstant(std::optional<Moment> instant)
{
    // An empty `instant` returns `presentInstant` to the system clock.
    fixedPresent.store(instant ? instant->time_since_epoch().count() : kNoFixedPresent, std::memory_order_relaxed);
}

} // namespace kelvora
