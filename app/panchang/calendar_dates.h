#pragma once

#include <chrono>

#include "panchang/panchang_records.h"

// The other calendars shown with the panchang, for a local calendar date.

namespace kelvora {

// Indian national civil calendar: the year starts on 22 March (21 March in a Gregorian leap year,
// when Chaitra has 31 days); Shaka year = Gregorian year − 78.
CivilShakaDate civilShakaDate(std::chrono::year_month_day date);

// The Julian calendar date of the same day.
JulianCalendarDate julianCalendarDate(std::chrono::year_month_day date);

// The nirayana national date: a solar year of fixed months counted in Kali years, year 5105
// starting on 14 April 2004.
NationalNirayanaDate nationalNirayanaDate(std::chrono::year_month_day date);

} // namespace kelvora
