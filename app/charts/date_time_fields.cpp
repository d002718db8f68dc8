/*
 * Turns the text of date and time fields into calendar values and back, and supplies the start
 * values and limits of the pickers. `dateOfField` does the checking of dates: the yes-or-no test,
 * the conversion of stored dates and the calendar start all go through it. Times are checked by
 * `parseTimeOfDayText` before any part is cut out by position. The functions keep no state of
 * their own; the current date or time comes in as an argument.
 */
#include "charts/date_time_fields.h"

#include <QRegularExpression>

#include "charts/date_time_text.h"
#include "charts/ephemeris.h"
#include "charts/time_zone.h"
#include "common/number_format.h"

namespace kelvora {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Builds the value without checking that the date exists, so callers pass checked or constant
// parts.
year_month_day ymd(int y, unsigned m, unsigned d)
{
    return year_month_day {year {y}, month {m}, day {d}};
}

} // namespace

std::optional<year_month_day> dateOfField(const QString& text, bool monthFirst)
{
    // Anchored so that the whole text must match; a leading blank or a one-digit day gives none.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{2})/(\\d{2})/(\\d{4})")));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int first = match.capturedView(1).toInt();
    const int second = match.capturedView(2).toInt();
    const int y = match.capturedView(3).toInt();
    // "03/04/2024" is 4 March with `monthFirst` and 3 April without it.
    const int m = monthFirst ? first : second;
    const int d = monthFirst ? second : first;
    // Four digits can still spell year 0000, so the lower bound on the year is needed as well.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || !isValidCivilDate(y, m, d)) {
        return std::nullopt;
    }
    return ymd(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

bool parseDateField(const QString& text, bool monthFirst)
{
    return dateOfField(text, monthFirst).has_value();
}

QString dateFieldText(year_month_day date, bool monthFirst)
{
    const QString d = padded(static_cast<unsigned>(date.day()), 2);
    const QString m = padded(static_cast<unsigned>(date.month()), 2);
    const QString y = padded(static_cast<int>(date.year()), 4);
    return (monthFirst ? m + u'/' + d : d + u'/' + m) + u'/' + y;
}

std::optional<year_month_day> shiftedCivilDate(year_month_day date, int days)
{
    using namespace std::chrono;
    // Counting starts from noon at offset 0, where each day is a plain 24-hour step without
    // daylight-saving changes. 28 February 2024 plus 2 days gives 1 March.
    const Moment noon
        = momentOfCivilDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), hours {12}, 0);
    const year_month_day shifted = civilDateTimeOf(noon + days * hours {24}, 0).date;
    const int y = static_cast<int>(shifted.year());
    if (y < 1 || y > 9999) {
        return std::nullopt;
    }
    return shifted;
}

std::optional<QString> storedDateToDisplayDate(const QString& storedDate, bool monthFirst)
{
    // Stored dates are day first whatever the display order, hence the fixed `false`; `monthFirst`
    // matters only for the output.
    const auto date = dateOfField(storedDate, false);
    if (!date) {
        return std::nullopt;
    }
    return dateFieldText(*date, monthFirst);
}

LocalDateTime nowAtDefaultCity(const std::optional<QString>& zoneName, Moment now)
{
    using namespace std::chrono;
    const seconds offset = zoneName && !zoneName->isEmpty() ? zoneOffsetsAt(*zoneName, now).total()
                                                            : seconds {toQDateTime(now).toLocalTime().offsetFromUtc()};
    // `civilDateTimeOf` takes whole minutes: an offset of 19800 seconds becomes 330, and leftover
    // seconds are dropped.
    return civilDateTimeOf(now, static_cast<int>(duration_cast<minutes>(offset).count()));
}

ClockTime timePickerStart(const QString& fieldText, ClockTime now)
{
    if (!parseTimeOfDayText(fieldText)) {
        return now;
    }
    // The fixed positions hold because the text has just passed as "HH:mm:ss"; "07:45:30" gives 7,
    // 45 and 30.
    return {fieldText.mid(0, 2).toInt(), fieldText.mid(3, 2).toInt(), fieldText.mid(6, 2).toInt()};
}

QString timeFieldAfterPick(const QString& oldText, int hour, int minute)
{
    // Position 6 is where the seconds begin: "07:45:30" with a pick of 9 and 5 becomes "09:05:30".
    const QString seconds = parseTimeOfDayText(oldText) ? oldText.mid(6) : QStringLiteral("00");
    return padded(hour, 2) + u':' + padded(minute, 2) + u':' + seconds;
}

year_month_day datePickerStart(const QString& fieldText, bool monthFirst, year_month_day today)
{
    return dateOfField(fieldText, monthFirst).value_or(today);
}

DatePickerRange dateFieldPickerRange()
{
    return {ymd(1, 1, 1), ymd(9999, 12, 31)};
}

DatePickerRange siderealTimePickerRange()
{
    return {ymd(1900, 1, 1), ymd(2100, 1, 1)};
}

DatePickerRange eclipsePickerRange()
{
    return {ymd(-9999, 1, 1), ymd(9999, 1, 1)};
}

LocalDateTime siderealTimeAfterTimePick(const LocalDateTime& current, int hour, int minute)
{
    return LocalDateTime {current.date, hour, minute, 0, 0};
}

LocalDateTime siderealTimeAfterDatePick(year_month_day picked)
{
    return LocalDateTime {picked, 0, 0, 0, 0};
}

} // namespace kelvora
