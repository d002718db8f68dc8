#pragma once

#include <array>
#include <chrono>
#include <optional>

namespace kelvora {

// What the kala bala lords of a chart are found from.
struct TimeLordInput {
    // The chart's civil date (year, month and day of its moment); the year and month lords count to it.
    std::chrono::year_month_day date {};
    // Weekday of the chart's day, Sunday 0 to Saturday 6.
    int weekday = 0;
    // Ghatis elapsed since the sunrise of the chart's day.
    double ghatis = 0.0;
    // Date of the sunrise at or before the moment. The vedic day runs from sunrise to sunrise, so
    // the weekday lord counts to it: a birth between midnight and sunrise belongs to the day before.
    // None: the civil date.
    std::optional<std::chrono::year_month_day> sunriseDate = std::nullopt;
};

// Points of the year, month, weekday and hora lords, indexed by planet number 0 Sun .. 6 Saturn;
// 0 where the planet holds no such office. Bodies after Saturn never hold one.
struct TimeLordPoints {
    std::array<double, 7> yearLordPoints {};
    std::array<double, 7> monthLordPoints {};
    std::array<double, 7> weekdayLordPoints {};
    std::array<double, 7> horaLordPoints {};
};

// The lords of the year (15 points), month (30), weekday (45) and hora (60). Throws ArgumentError
// for a weekday outside 0..6 or ghatis that are not finite.
TimeLordPoints kalaBalaLordPoints(const TimeLordInput& input);

// The two flags of the Sun's course.
struct SignHalfFlags {
    // The Sun's sign is one of Capricorn to Gemini (9, 10, 11, 0, 1, 2).
    bool capricornToGemini = false;
    // The Sun's tropical longitude, reduced into [0, 360), is below 180.
    bool tropicalBelow180 = false;
};

SignHalfFlags signHalfFlags(int sunSign, double sunTropicalLongitude);

} // namespace kelvora
