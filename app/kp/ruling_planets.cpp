/*
 * Derives a moment's ruling planets from the first cusp, the second chart position and an optional
 * weekday key. The key becomes an index in weekdayOfKey and then a body in dayLordOfWeekday.
 */
#include "kp/ruling_planets.h"

#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"

namespace kelvora {

int dayLordOfWeekday(int weekday)
{
    // The seven weekday lords run in the body order Sun … Saturn.
    if (weekday < 0 || weekday > 6) {
        throw ArgumentError(QStringLiteral("No weekday %1").arg(weekday));
    }
    return weekday;
}

std::optional<int> weekdayOfKey(const QString& weekdayKey)
{
    static const char* const keys[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    for (int i = 0; i < 7; ++i) {
        // The comparison is exact and case-sensitive, so "Sunday" finds nothing.
        if (weekdayKey == QLatin1String(keys[i])) {
            return i;
        }
    }
    return std::nullopt;
}

RulingPlanets rulingPlanetsOf(
    std::span<const HouseCusp> cusps, std::span<const ChartPoint> positions, const std::optional<QString>& weekdayKey)
{
    if (cusps.empty() || positions.size() < 2) {
        throw ArgumentError(QStringLiteral("The ruling planets need the first cusp and the Moon"));
    }
    std::optional<int> dayLord;
    // A missing key leaves the day lord empty, while a key that is present but unknown throws, so
    // bad text is not mistaken for a day without sunrise.
    if (weekdayKey) {
        const std::optional<int> weekday = weekdayOfKey(*weekdayKey);
        if (!weekday) {
            throw ArgumentError(QStringLiteral("No weekday %1").arg(*weekdayKey));
        }
        dayLord = dayLordOfWeekday(*weekday);
    }
    const HouseCusp& ascendant = cusps.front();
    const ChartPoint& moon = positions[1];
    return {planetSignLord(ascendant), positionStarLord(ascendant), planetSignLord(moon), pointStarLord(moon), dayLord};
}

} // namespace kelvora
