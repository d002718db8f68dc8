#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QDateTime>
#include <QString>

namespace kelvora {

// A UTC instant with microsecond resolution.
using Moment = std::chrono::sys_time<std::chrono::microseconds>;
using Microseconds = std::chrono::microseconds;

// Julian day (UT) of the Unix epoch.
inline constexpr double kUnixEpochJulianDay = 2440587.5;
inline constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000LL;

// A civil date and time of day as read on a clock.
struct LocalDateTime {
    std::chrono::year_month_day date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

Moment momentFromMicroseconds(std::int64_t microsecondsSinceEpoch);
std::int64_t microsecondsSinceEpoch(Moment moment);

// Julian day (UT) of a moment and back; the way back rounds to the nearest microsecond.
double julianDayOfMoment(Moment moment);
Moment momentOfJulianDay(double julianDay);

// The clock reading at a fixed offset east of Greenwich, and the moment of such a reading.
LocalDateTime localDateTime(Moment moment, int offsetMinutes);
Moment momentOfLocal(const LocalDateTime& local, int offsetMinutes);
Moment momentOfUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int microsecond = 0);

// "2024-03-21T06:05:04.000123Z" (microseconds only when not zero), for logs and developer tools.
QString isoUtcText(Moment moment);

// QDateTime at the edges of the program (it holds milliseconds: the microseconds are truncated).
QDateTime toQDateTime(Moment moment);
Moment fromQDateTime(const QDateTime& dateTime);

// The present instant as the program reads it: the system clock, or the instant a test fixed so
// that pages showing running periods and transits draw the same every day.
Moment presentInstant();
void fixPresentInstant(std::optional<Moment> instant);

} // namespace kelvora
