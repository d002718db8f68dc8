/*
 * Subtracts two calendar dates field by field, borrowing days from months and months from years,
 * and words the result in English. The QDateTime overload chains both steps for today's date.
 */
#include "common/calendar_age.h"

#include <QStringList>

namespace kelvora {

CalendarAge ageBetween(QDate start, std::optional<QDate> reference)
{
    const QDate to = reference.value_or(QDate::currentDate());
    int days = to.day() - start.day();
    int months = to.month() - start.month();

    // Borrow whole months before the reference month until the days are no longer negative:
    // from 31 January to 1 March the borrowed February alone leaves -2 days.
    int borrowYear = to.year();
    int borrowMonth = to.month();
    while (days < 0) {
        if (borrowMonth == 1) {
            borrowMonth = 12;
            --borrowYear;
        } else {
            --borrowMonth;
        }
        // From 31 January to 1 March 2023 the days start at -30: February's 28 leave -2, January's
        // 31 then give 29, and months falls from 2 to 0.
        days += daysInMonth(borrowYear, borrowMonth);
        --months;
    }

    int years = to.year() - start.year();
    // From May 2000 to March 2024, -2 months become 10 and 24 years become 23.
    while (months < 0) {
        months += 12;
        --years;
    }
    return {years, months, days};
}

int daysInMonth(int year, int month)
{
    // A month outside 1 to 12 makes an invalid QDate, which reports 0 days.
    return QDate(year, month, 1).daysInMonth();
}

QString ageText(const CalendarAge& age)
{
    const auto part = [](int count, const char* one, const char* many) {
        if (count == 0) {
            return QString();
        }
        return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
    };
    return QStringList {
        part(age.years, "year", "years"), part(age.months, "month", "months"), part(age.days, "day", "days")}
        .join(QLatin1Char(' '));
}

QString ageText(const QDateTime& birth)
{
    return ageText(ageBetween(birth.date()));
}

} // namespace kelvora
