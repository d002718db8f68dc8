/*
 * Formats a signed offset as sign, hours and minutes, splitting its magnitude so that the division
 * never sees a negative number.
 */
#include "charts/utc_offset_text.h"

#include <cstdint>

#include "common/number_format.h"

namespace kelvora {

QString formatUtcOffset(Microseconds offset)
{
    constexpr std::int64_t kMicrosecondsPerHour = 3'600'000'000LL;
    constexpr std::int64_t kMicrosecondsPerMinute = 60'000'000LL;
    const std::int64_t magnitude = offset.count() < 0 ? -offset.count() : offset.count();
    const std::int64_t hours = magnitude / kMicrosecondsPerHour;
    // 19,800,000,000 microseconds are 330 whole minutes; less 60 * 5 that leaves 30, hence
    // "+05:30".
    const std::int64_t minutes = magnitude / kMicrosecondsPerMinute - 60 * hours;
    return (offset.count() < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(hours, 2) + QLatin1Char(':')
        + padded(minutes, 2);
}

} // namespace kelvora
