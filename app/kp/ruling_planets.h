#pragma once

#include <optional>
#include <span>

#include <QString>

#include "astro/chart_point.h"

namespace kelvora {

// The KP ruling planets of a moment: the sign and star lords of the Ascendant and of the Moon and
// the lord of the weekday. The weekday is that of the sunrise that begins the day holding the
// moment, so a moment before sunrise belongs to the day before.
struct RulingPlanets {
    int ascSignLord = 0;
    int ascStarLord = 0;
    int moonSignLord = 0;
    int moonStarLord = 0;
    std::optional<int> dayLord; // none when the day has no sunrise (polar day or night)

    friend bool operator==(const RulingPlanets&, const RulingPlanets&) = default;
};

// Sunday 0 Sun, Monday 1 Moon … Saturday 6 Saturn; ArgumentError outside 0..6.
int dayLordOfWeekday(int weekday);
// The weekday of a key "sunday" … "saturday"; none for any other text.
std::optional<int> weekdayOfKey(const QString& weekdayKey);

// The lords from the first cusp, the Moon (position 1) and the weekday key of the day details, none
// for a day without sunrise. ArgumentError without cusps, without a Moon or for an unknown key.
RulingPlanets rulingPlanetsOf(
    std::span<const HouseCusp> cusps, std::span<const ChartPoint> positions, const std::optional<QString>& weekdayKey);

} // namespace kelvora
