/*
 * Converts decimal hours to clock text, and degree, minute and second text to signed decimal
 * degrees. The two functions are independent and keep no state besides a compiled pattern.
 */
#include "objects/time_texts.h"

#include <cmath>

#include <QRegularExpression>

#include "common/errors.h"
#include "common/number_format.h"

namespace kelvora {

QString formatHoursHms(double hours, bool showMilliSeconds)
{
    // Infinity and NaN must leave here, since converting them to an integer below would be
    // undefined.
    if (!std::isfinite(hours)) {
        return fixed(hours, 0);
    }
    // The sign is split off so that floor works on the magnitude: -1.5 gives "-01:30:00", while
    // floor(-1.5) would be -2.
    const QString sign = hours < 0.0 ? QStringLiteral("-") : QString();
    const double x = std::fabs(hours);
    long long h = static_cast<long long>(std::floor(x));
    const double f = (x - static_cast<double>(h)) * 60.0;
    long long m = static_cast<long long>(std::floor(f));
    const double s = (f - static_cast<double>(m)) * 60.0;

    long long wholeSeconds = 0;
    long long millis = -1;
    if (showMilliSeconds) {
        wholeSeconds = static_cast<long long>(std::floor(s));
        millis = std::llround((s - std::floor(s)) * 1000.0);
        // 59.9996 s must read 00.000 of the next minute, not "59.1000".
        if (millis == 1000) {
            millis = 0;
            ++wholeSeconds;
        }
    } else {
        wholeSeconds = std::llround(s);
    }
    // Carries run from seconds to minutes to hours, in that order: 1.99999 hours is 1:59:59.964,
    // which rounds to 60 seconds and ends as "02:00:00".
    if (wholeSeconds == 60) {
        wholeSeconds = 0;
        ++m;
    }
    if (m == 60) {
        m = 0;
        ++h;
    }

    QString text = sign + padded(h, 2) + QLatin1Char(':') + padded(m, 2) + QLatin1Char(':') + padded(wholeSeconds, 2);
    if (showMilliSeconds) {
        text += QLatin1Char('.') + padded(millis, 3);
    }
    return text;
}

// 12°30'36"S gives -(12 + 0.5 + 0.01) = -12.51. The closing quote is optional, the capital
// direction letter is required, and text without a match throws.
double parseDmsText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+)°(\\d+)'(\\d+(?:\\.\\d+)?)\"?\\s*([NSEW])"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        throw ArgumentError(QStringLiteral("Invalid DMS format: ") + text);
    }
    const double value
        = match.captured(1).toDouble() + match.captured(2).toDouble() / 60.0 + match.captured(3).toDouble() / 3600.0;
    const QString direction = match.captured(4);
    return direction == QLatin1String("S") || direction == QLatin1String("W") ? -value : value;
}

} // namespace kelvora
