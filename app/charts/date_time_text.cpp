/*
 * Reads typed dates and times, both in their exact form and in shortened forms that it completes.
 * `splitTimeText` fills missing time parts with zeros and lets `parseTimeOfDayText` judge the
 * result. `parseDateText` first accepts an exact date as it stands; otherwise it lists the months
 * and days the typed parts may mean, fills gaps from `today` and takes the first pair that exists.
 * `parseDateTimeText` checks and removes a fraction of a second, then leaves the rest to
 * `parseLocalDateTime`. Input that cannot be read gives none or false.
 */
#include "charts/date_time_text.h"

#include <algorithm>
#include <vector>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include "charts/date_time_fields.h"
#include "charts/ephemeris.h"

namespace kelvora {

namespace {

// An empty part fails, since at least one digit is required; callers that allow empty parts test
// for them first.
bool allDigits(const QString& part)
{
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("\\d+")));
    return digits.match(part).hasMatch();
}

int daysInMonth(int year, int month)
{
    // Asks the calendar check from 31 downwards, so leap years follow the same rule as the date
    // fields.
    for (int d = 31; d >= 28; --d) {
        if (isValidCivilDate(year, month, d)) {
            return d;
        }
    }
    return 28;
}

// Months a typed first part may mean: "1" could be January or the start of October to December.
std::vector<int> monthCandidates(const QString& part)
{
    // Two digits have one reading, even an impossible one such as 13, which the loop in
    // `parseDateText` skips.
    if (part.size() == 2) {
        return {part.toInt()};
    }
    const QChar c = part.at(0);
    std::vector<int> months;
    for (int m = 1; m <= 12; ++m) {
        const QString two = QString::number(m).rightJustified(2, u'0');
        // Matches either the first digit of the two-digit form or the month itself: "1" gives 1,
        // 10, 11, 12, "0" gives 1 to 9, and "5" gives only 5.
        if (two.at(0) == c || m == c.digitValue()) {
            months.push_back(m);
        }
    }
    return months;
}

// Days a typed first part may mean: a lone digit is read as the first of two digits first.
std::vector<int> dayCandidates(const QString& part)
{
    if (part.size() == 2) {
        return {part.toInt()};
    }
    const int v = part.toInt();
    std::vector<int> days;
    // "3" gives 30, 31 and then 3; "0" gives 1 to 9; "4" gives only 4, because 40 is already past
    // 31.
    for (int d = v * 10; d <= v * 10 + 9 && d <= 31; ++d) {
        if (d != 0) {
            days.push_back(d);
        }
    }
    if (v > 0) {
        days.push_back(v);
    }
    return days;
}

} // namespace

bool parseTimeOfDayText(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d")));
    return pattern.match(text).hasMatch();
}

std::optional<QString> splitTimeText(const QString& text)
{
    const QStringList parts = text.split(u':');
    // Minutes and seconds may be left out, but the hour may not; an empty text splits into one
    // empty part and ends here.
    if (parts.size() > 3 || parts.at(0).isEmpty()) {
        return std::nullopt;
    }
    for (const QString& part : parts) {
        if (part.size() > 2 || (!part.isEmpty() && !allDigits(part))) {
            return std::nullopt;
        }
    }
    QStringList full;
    for (int i = 0; i < 3; ++i) {
        const bool typed = i < parts.size() && !parts.at(i).isEmpty();
        // "7:5" becomes "07:05:00" and "7::5" becomes "07:00:05".
        full << (typed ? parts.at(i).rightJustified(2, u'0') : QStringLiteral("00"));
    }
    const QString result = full.join(u':');
    // Ranges are checked only now, on the completed text: "24" has passed so far as "24:00:00" and
    // is refused here.
    if (!parseTimeOfDayText(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<QString> parseDateText(const QString& text, bool monthFirst, std::chrono::year_month_day today)
{
    if (parseDateField(text, monthFirst)) {
        return text;
    }
    QStringList parts = text.split(u'/');
    if (parts.size() > 3) {
        return std::nullopt;
    }
    for (const QString& part : parts) {
        if (!part.isEmpty() && !allDigits(part)) {
            return std::nullopt;
        }
    }
    // Padding to three parts makes the fixed indexes below valid. The names bound there refer into
    // `parts`, so the list must not change afterwards.
    while (parts.size() < 3) {
        parts << QString();
    }
    const QString& first = parts.at(0);
    const QString& second = parts.at(1);
    const QString& third = parts.at(2);
    if (first.isEmpty() || first.size() > 2 || second.size() > 2 || third.size() > 4) {
        return std::nullopt;
    }

    const int todayYear = static_cast<int>(today.year());
    const int todayMonth = static_cast<int>(static_cast<unsigned>(today.month()));
    const int todayDay = static_cast<int>(static_cast<unsigned>(today.day()));
    // A year that is still a beginning of the current one counts as the current one: in 2024, "2",
    // "20" and "202" all mean 2024, while "19" means year 19.
    const int year = third.isEmpty() || QString::number(todayYear).startsWith(third) ? todayYear : third.toInt();
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }

    std::vector<int> months;
    std::vector<int> days;
    if (monthFirst) {
        months = monthCandidates(first);
        const auto at = std::find(months.begin(), months.end(), todayMonth);
        // Moves the current month to the front while keeping the cyclic order, so it is tried
        // first: in November, "1" gives 11, 12, 1, 10. Without a match nothing moves.
        std::rotate(months.begin(), at == months.end() ? months.begin() : at, months.end());
        days = {second.isEmpty() ? todayDay : second.toInt()};
    } else {
        days = dayCandidates(first);
        months = {second.isEmpty() ? todayMonth : second.toInt()};
    }

    const auto format = [&](int m, int d) {
        return dateFieldText(
            std::chrono::year_month_day {std::chrono::year {year}, std::chrono::month {static_cast<unsigned>(m)},
                std::chrono::day {static_cast<unsigned>(d)}},
            monthFirst);
    };
    // The order of the candidates decides. Day first, "3" typed in April gives the 30th, but in
    // February 30 and 31 do not fit and the 3rd is taken.
    for (const int m : months) {
        if (m < 1 || m > 12) {
            continue;
        }
        const int last = daysInMonth(year, m);
        for (const int d : days) {
            if (d >= 1 && d <= last && isValidCivilDate(year, m, d)) {
                return format(m, d);
            }
        }
    }
    // Reached when today's day exists in none of the candidate months. "2" typed on 31 March 2024
    // then gives "02/29/2024". In day-first order there is no such fallback, so "31" typed in
    // April gives none.
    if (monthFirst && second.isEmpty() && !months.empty() && months.front() >= 1 && months.front() <= 12) {
        const int m = months.front();
        return format(m, std::clamp(todayDay, 1, daysInMonth(year, m)));
    }
    return std::nullopt;
}

std::optional<LocalDateTime> parseLocalDateTime(const QString& pattern, const QString& text)
{
    // The date and the time parts are read apart: a QDateTime would be read in the local zone.
    const qsizetype patternBlank = pattern.indexOf(u' ');
    const qsizetype textBlank = text.indexOf(u' ');
    // Pattern and text must both have a time part or both lack one; without it the time is
    // midnight.
    if ((patternBlank < 0) != (textBlank < 0)) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(
        patternBlank < 0 ? text : text.left(textBlank), patternBlank < 0 ? pattern : pattern.left(patternBlank));
    const QTime time
        = patternBlank < 0 ? QTime(0, 0) : QTime::fromString(text.mid(textBlank + 1), pattern.mid(patternBlank + 1));
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // `QTime` resolves milliseconds, so the value is scaled to fill the microsecond field.
    return LocalDateTime {std::chrono::year_month_day {std::chrono::year {date.year()},
                              std::chrono::month {static_cast<unsigned>(date.month())},
                              std::chrono::day {static_cast<unsigned>(date.day())}},
        time.hour(), time.minute(), time.second(), time.msec() * 1000};
}

std::optional<LocalDateTime> parseDateTimeText(const QString& date, const QString& time)
{
    QString whole = time;
    if (const qsizetype dot = time.indexOf(u'.'); dot >= 0) {
        const QString fraction = time.mid(dot + 1);
        // The fraction must be plain digits but is then dropped: "12:30:45.678" reads as 12:30:45,
        // while "12:30:45." gives none.
        if (fraction.isEmpty()
            || !std::all_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            return std::nullopt;
        }
        whole = time.left(dot);
    }
    // `parseLocalDateTime` splits at the first blank, so the one added below must be the only one.
    if (date.contains(u' ') || whole.contains(u' ')) {
        return std::nullopt;
    }
    auto local = parseLocalDateTime(QStringLiteral("dd/MM/yyyy HH:mm:ss"), date + u' ' + whole);
    if (local) {
        local->microsecond = 0;
    }
    return local;
}

} // namespace kelvora
