#include "charts/chart_moment.h"

#include <QRegularExpression>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

std::chrono::minutes parseUtcOffset(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-])(\\d{2}):(\\d{2})")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        throw ArgumentError(QStringLiteral("Invalid offset format, expected \"+HH:MM\" or \"-HH:MM\": ") + text);
    }
    const int total = match.captured(2).toInt() * 60 + match.captured(3).toInt();
    return std::chrono::minutes(match.captured(1) == QLatin1String("-") ? -total : total);
}

Moment chartClockReading(const ChartRecord& chart)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})")));
    const QString text = chart.date + QLatin1Char(' ') + chart.time;
    const QRegularExpressionMatch match = pattern.match(text);
    const auto field = [&match](int i) { return match.captured(i).toInt(); };
    // Dates before 15 October 1582 are Julian, as everywhere in the program.
    if (!match.hasMatch() || !isValidCivilDate(field(3), field(2), field(1)) || field(4) > 23 || field(5) > 59
        || field(6) > 59) {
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
