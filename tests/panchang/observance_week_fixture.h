#pragma once

#include <chrono>
#include <cmath>
#include <vector>

#include "common/moment.h"
#include "panchang/observance_day_choice.h"

namespace kelvora::test {

using namespace std::chrono_literals;

// A week of plain days: sunrise at 06:00 UTC, sunset at 18:00, from 2024-03-01; moonrise at 20:00
// on the days listed.
inline std::vector<ObservanceDay> plainWeek(std::vector<int> moonriseDays = {})
{
    std::vector<ObservanceDay> days;
    const Moment base = momentOfUtc(2024, 3, 1, 6);
    for (int i = 0; i < 7; ++i) {
        ObservanceDay day;
        day.sunrise = base + std::chrono::days(i);
        day.sunset = day.sunrise + 12h;
        day.nextSunrise = day.sunrise + 24h;
        for (int m : moonriseDays) {
            if (m == i) {
                day.moonrise = day.sunrise + 14h;
            }
        }
        days.push_back(day);
    }
    return days;
}

// Hours after the first sunrise of `plainWeek`.
inline Moment at(double hours)
{
    return momentOfUtc(2024, 3, 1, 6) + Microseconds(std::llround(hours * 3600e6));
}

inline PanchangTransition span(double fromHours, double toHours, int index = 0)
{
    PanchangTransition t;
    t.start = at(fromHours);
    t.end = at(toHours);
    t.index = index;
    return t;
}

} // namespace kelvora::test
