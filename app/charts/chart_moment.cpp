#include "charts/chart_moment.h"

#include <QStringView>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

namespace {

// Whether `text` has the shape of `pattern`, where '9' stands for an ASCII digit and any other
// character for itself (a pattern match without a regular expression: charts are read by the
// thousand).
bool hasShape(QStringView text, QLatin1StringView pattern)
{
    if (text.size() != pattern.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (pattern[i] == QLatin1Char('9') ? !(c >= u'0' && c <= u'9') : c != pattern[i].unicode()) {
            return false;
        }
    }
    return true;
}

// The number of the ASCII digits of `text` from `at`, `count` of them.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

} // namespace

std::chrono::minutes parseUtcOffset(const QString& text)
{
    // "+HH:MM" or "-HH:MM".
    if (!(hasShape(text, QLatin1StringView("+99:99")) || hasShape(text, QLatin1StringView("-99:99")))) {
        throw ArgumentError(QStringLiteral("Invalid offset format, expected \"+HH:MM\" or \"-HH:MM\": ") + text);
    }
    const int total = digitsAt(text, 1, 2) * 60 + digitsAt(text, 4, 2);
    return std::chrono::minutes(text[0] == QLatin1Char('-') ? -total : total);
}

Moment chartClockReading(const ChartRecord& chart)
{
    // "DD/MM/YYYY hh:mm:ss".
    const QString text = chart.date + QLatin1Char(' ') + chart.time;
    const bool shaped = hasShape(text, QLatin1StringView("99/99/9999 99:99:99"));
    const auto field = [&text](int i) {
        constexpr qsizetype kStarts[] = {0, 0, 3, 6, 11, 14, 17};
        return digitsAt(text, kStarts[i], i == 3 ? 4 : 2);
    };
    // Dates before 15 October 1582 are Julian, as everywhere in the program.
    if (!shaped || !isValidCivilDate(field(3), field(2), field(1)) || field(4) > 23 || field(5) > 59 || field(6) > 59) {
        throw ArgumentError(QStringLiteral("Invalid chart date or time: ") + text);
    }
    const Microseconds timeOfDay
        = std::chrono::hours(field(4)) + std::chrono::minutes(field(5)) + std::chrono::seconds(field(6));
    return momentOfCivilDate(field(3), field(2), field(1), timeOfDay, 0);
}

Moment chartUniversalMoment(const ChartRecord& chart)
{
    const Moment clock = chartClockReading(chart);
    return clock - parseUtcOffset(chart.timeZone) - parseUtcOffset(chart.dstOffset);
}

} // namespace kelvora
