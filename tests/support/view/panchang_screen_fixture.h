#pragma once

#include "panchang/daily_panchang_runner.h"
#include "panchang_ui/view/panchang_screen.h"

namespace kelvora::test {

// Ujjain, the city of the tests' panchang days.
inline Place ujjainPlace()
{
    Place place;
    place.city.id = 7;
    place.city.name = QStringLiteral("Ujjain");
    place.city.latitude = 23.18;
    place.city.longitude = 75.79;
    place.city.timeZoneId = QStringLiteral("Asia/Kolkata");
    place.state.name = QStringLiteral("Madhya Pradesh");
    place.country.name = QStringLiteral("India");
    return place;
}

// A panchang screen that opens at Ujjain on the morning of 25 March 2024 over `runner`.
inline PanchangScreenEnvironment ujjainScreenEnvironment(DailyPanchangRunner& runner)
{
    PanchangScreenEnvironment environment;
    environment.defaultCity = ujjainPlace();
    environment.now = [] { return LocalDateTime {std::chrono::year {2024} / 3 / 25, 9, 0, 0, 0}; };
    environment.runner = &runner;
    return environment;
}

} // namespace kelvora::test
