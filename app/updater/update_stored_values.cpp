/*
 * Reads checked values out of parsed JSON and converts URLs and moments between their stored text
 * and their in-memory form. The optional readers first go through presentMember, which makes an
 * absent and a null member look alike, and then test the JSON type before they convert, so no
 * value is silently coerced. Failures are thrown: TypeError for a wrong type, ArgumentError for a
 * text that can't be used. The functions keep no state between calls apart from one compiled
 * pattern.
 */
#include "updater/update_stored_values.h"

#include <chrono>
#include <cstdlib>
#include <limits>

#include <QRegularExpression>

#include "common/errors.h"

namespace kelvora {

namespace {

TypeError typeErrorFor(const char* key)
{
    return TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
}

// Fills with zeros on the left and never cuts: 7 at width 2 gives "07", while a value with more
// digits than the width keeps them all.
QString padded(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Years a microsecond Moment can hold, with room to spare.
constexpr int kLargestYear = 270000;

} // namespace

const Json* presentMember(const Json& map, const char* key)
{
    if (!map.is_object()) {
        return nullptr;
    }
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return nullptr;
    }
    // The pointer refers into `map`, so it is valid only while that object lives and the member
    // stays in it.
    return &*found;
}

std::optional<QString> optionalText(const Json& map, const char* key)
{
    const Json* value = presentMember(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw typeErrorFor(key);
    }
    return toQString(*value);
}

std::optional<qint64> optionalInteger(const Json& map, const char* key)
{
    const Json* value = presentMember(map, key);
    if (!value) {
        return std::nullopt;
    }
    // jsonInteger gives none both for reals and for integers above the signed range, so 3.0 and
    // 9223372036854775808 end in the same TypeError.
    const auto number = jsonInteger(*value);
    if (!number) {
        throw typeErrorFor(key);
    }
    return number;
}

std::optional<bool> optionalBool(const Json& map, const char* key)
{
    const Json* value = presentMember(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw typeErrorFor(key);
    }
    return value->get<bool>();
}

const Json* optionalObject(const Json& map, const char* key, const char* message)
{
    const Json* value = presentMember(map, key);
    if (value && !value->is_object()) {
        if (message) {
            throw ArgumentError(QString::fromUtf8(message));
        }
        throw typeErrorFor(key);
    }
    return value;
}

QString requireNonBlankText(const Json& map, const char* key, const char* message)
{
    const Json* value = presentMember(map, key);
    if (!value || !value->is_string() || isBlank(toQString(*value))) {
        throw ArgumentError(QString::fromUtf8(message));
    }
    return toQString(*value);
}

std::optional<qint64> jsonInteger(const Json& value)
{
    // The JSON library reports unsigned values as integers too, so this case must come first; read
    // directly as qint64, 9223372036854775808 would turn negative instead of being refused.
    if (value.is_number_unsigned()) {
        const auto n = value.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(n);
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return std::nullopt;
}

QString jsonValueText(const Json& value)
{
    // A string is not sent through the JSON writer because that would add quotes and escapes:
    // "abc" must stay three characters.
    return value.is_string() ? toQString(value) : QString::fromStdString(jsonCompact(value));
}

QStringList jsonTextList(const Json& array)
{
    QStringList texts;
    for (const Json& element : array) {
        texts.append(jsonValueText(element));
    }
    return texts;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QUrl parseUpdateUrl(const QString& text)
{
    // QUrl counts an empty URL as invalid, so without this branch an empty text would throw below.
    if (text.isEmpty()) {
        return QUrl();
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        throw ArgumentError(url.errorString());
    }
    return url;
}

QString updateUrlText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

Moment parseIsoMoment(const QString& text)
{
    // Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction, 8 zone. The code
    // below relies on these numbers.
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]\\d{6}|\\d{4})-(\\d{2})-(\\d{2})"
                       "(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,9}))?)?)?"
                       "([Zz]|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const auto failure = [&text] { return ArgumentError(QStringLiteral("Invalid date-time: \"%1\"").arg(text)); };
    const auto match = pattern.match(text);
    // The pattern alone would let a zone follow a bare date; "2026-03-01Z" is refused here because
    // it has a zone but no hour.
    if (!match.hasMatch() || (match.capturedLength(8) > 0 && match.capturedLength(4) == 0)) {
        throw failure();
    }
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // A group that took no part in the match is empty and converts to 0, so a date alone means
    // midnight.
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    // The digits are a fraction, so they are filled on the right: "25" becomes "250000", a quarter
    // of a second. Digits after the sixth are dropped, not rounded.
    const int microsecond = match.captured(7).leftJustified(6, QLatin1Char('0')).left(6).toInt();
    const std::chrono::year_month_day date {
        std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    // The pattern only checks digit counts; date.ok() refuses days such as 30 February, and a leap
    // second written as 60 fails too.
    if (std::abs(year) > kLargestYear || !date.ok() || hour > 23 || minute > 59 || second > 59) {
        throw failure();
    }
    int offsetMinutes = 0;
    const QString zone = match.captured(8);
    // An empty zone and a lone "Z" both leave the offset at 0.
    if (zone.size() > 1) {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 23 || minutes > 59) {
            throw failure();
        }
        // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
        offsetMinutes = (zone.startsWith(QLatin1Char('-')) ? -1 : 1) * (hours * 60 + minutes);
    }
    return momentOfLocal({date, hour, minute, second, microsecond}, offsetMinutes);
}

QString storedMomentText(Moment moment)
{
    const LocalDateTime t = localDateTime(moment, 0);
    const int year = static_cast<int>(t.date.year());
    // The sign is put on apart from the digits, since zero filling a negative number could place
    // zeros before the minus. Year 12026 becomes "+012026" and -5 becomes "-000005", the six-digit
    // form parseIsoMoment accepts.
    const QString yearText = year >= 0 && year <= 9999
        ? padded(year, 4)
        : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(std::abs(year), 6);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(yearText, padded(static_cast<unsigned>(t.date.month()), 2),
                           padded(static_cast<unsigned>(t.date.day()), 2), padded(t.hour, 2), padded(t.minute, 2),
                           padded(t.second, 2), padded(t.microsecond / 1000, 3));
    // 250000 microseconds end as ".250"; 250400 get the extra digits "400" and end as ".250400".
    if (t.microsecond % 1000 != 0) {
        text += padded(t.microsecond % 1000, 3);
    }
    return text + QLatin1Char('Z');
}

} // namespace kelvora
