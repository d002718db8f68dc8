#pragma once

#include <chrono>
#include <optional>

#include <QString>

#include "common/moment.h"

// The one check of typed dates, and what the calendar and clock pickers of the date and time
// fields start from and write back.

namespace kelvora {

// True when the text is "dd/MM/yyyy" (or "MM/dd/yyyy" with `monthFirst`): exactly two, two and
// four digits, a date that exists (leap years counted, by the program's calendar rule) in year
// 1..9999. Never throws.
bool parseDateField(const QString& text, bool monthFirst);

// The date of a text that passes `parseDateField`; none otherwise.
std::optional<std::chrono::year_month_day> dateOfField(const QString& text, bool monthFirst);

// A date as a field shows it, in the given order with two-digit day and month and four-digit year.
QString dateFieldText(std::chrono::year_month_day date, bool monthFirst);

// The date `days` days after `date` (before it when negative) by the program's calendar rule; none
// when that falls outside the years 1..9999.
std::optional<std::chrono::year_month_day> shiftedCivilDate(std::chrono::year_month_day date, int days);

// A chart's stored date ("dd/MM/yyyy") as a field shows it in the given order; none when the text
// is not a valid stored date.
std::optional<QString> storedDateToDisplayDate(const QString& storedDate, bool monthFirst);

// The clock at the default place now: the reading in its zone when it has one (an unknown zone fails
// with the ArgumentError of `zoneOffsetsAt`), else the computer's own local time.
LocalDateTime nowAtDefaultCity(const std::optional<QString>& zoneName, Moment now);

// A time of day on the clock picker.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Where the clock picker of a time field starts: the field's time when it holds a valid one,
// else `now`.
ClockTime timePickerStart(const QString& fieldText, ClockTime now);

// The field's text after the clock gave hour and minute: the seconds of the old text are kept when
// it was a valid time, else "00".
QString timeFieldAfterPick(const QString& oldText, int hour, int minute);

// Where the calendar picker of a date field starts: the field's date when `parseDateField` accepts
// it in that order, else `today`.
std::chrono::year_month_day datePickerStart(
    const QString& fieldText, bool monthFirst, std::chrono::year_month_day today);

// The first and last date a calendar picker offers.
struct DatePickerRange {
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
};

// Date fields: 1 January of year 1 to 31 December 9999.
DatePickerRange dateFieldPickerRange();
// The sidereal time calculator: 1 January 1900 to 1 January 2100.
DatePickerRange siderealTimePickerRange();
// The eclipse lists: 1 January of year -9999 to 1 January 9999.
DatePickerRange eclipsePickerRange();

// The sidereal time calculator's date-time after a clock pick (picked hour and minute, seconds 0)
// and after a calendar pick (the picked date at midnight).
LocalDateTime siderealTimeAfterTimePick(const LocalDateTime& current, int hour, int minute);
LocalDateTime siderealTimeAfterDatePick(std::chrono::year_month_day picked);

} // namespace kelvora
