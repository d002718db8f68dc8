#include "charts/chart_moment.h"

#include <QRegularExpression>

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

Moment chartUniversalMoment(const ChartRecord& chart)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})")));
    const QString text = chart.date + QLatin1Char(' ') + chart.time;
    const QRegularExpressionMatch match = pattern.match(text);
    const auto field = [&match](int i) { return match.captured(i).toInt(); };
    const std::chrono::year_month_day date {
        std::chrono::year(field(3)), std::chrono::month(field(2)), std::chrono::day(field(1))};
    if (!match.hasMatch() || !date.ok() || field(4) > 23 || field(5) > 59 || field(6) > 59) {
        throw ArgumentError(QStringLiteral("Invalid chart date or time: ") + text);
    }
    const LocalDateTime civil {date, field(4), field(5), field(6), 0};
    return momentOfLocal(civil, 0) - parseUtcOffset(chart.timeZone) - parseUtcOffset(chart.dstOffset);
}

} // namespace kelvora
