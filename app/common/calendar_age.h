#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvora {

// Whole years, months (0 to 11) and days (never negative) from one calendar date to another.
struct CalendarAge {
    int years = 0;
    int months = 0;
    int days = 0;

    friend bool operator==(const CalendarAge&, const CalendarAge&) = default;
};

// The age on `reference` (today's local date when absent) of someone born on `start`; only the
// calendar dates count. A reference before the start gives negative years.
CalendarAge ageBetween(QDate start, std::optional<QDate> reference = std::nullopt);

// Days of a Gregorian month (1 to 12).
int daysInMonth(int year, int month);

// "34 years  2 days": the years, months and days parts ("1 year", "2 months", ...), each empty
// when zero, always joined by single blanks. The unit words are English, not translated.
QString ageText(const CalendarAge& age);

// The age text of a birth at `birth` (its own calendar date) on today's local date.
QString ageText(const QDateTime& birth);

} // namespace kelvora
