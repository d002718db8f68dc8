/*
 * Converts between numbers and sexagesimal text: hours are written as a clock-like string, and
 * degrees with a compass letter are read back as a signed value.
 */
#include "drawing/time_texts.h"

#include <cmath>

#include <QRegularExpression>

#include "astro/angle_format.h"
#include "common/errors.h"
#include "common/number_format.h"

namespace kelvora {

QString formatHoursHms(double hours, bool showMilliSeconds)
{
    // NaN and infinity have no minutes or seconds, so they leave before the split.
    if (!std::isfinite(hours)) {
        return fixed(hours, 0);
    }
    // The magnitude is split and the sign is put in front once: -1.5 becomes "-01:30:00".
    const SexagesimalParts parts = splitSexagesimal(std::fabs(hours), showMilliSeconds);
    QString text = hours < 0.0 ? QStringLiteral("-") : QString();
    text += padded(parts.whole, 2) + QLatin1Char(':') + padded(parts.minutes, 2) + QLatin1Char(':')
        + padded(parts.seconds, 2);
    if (showMilliSeconds) {
        text += QLatin1Char('.') + padded(parts.millis, 3);
    }
    return text;
}

double parseDmsText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+)°(\\d+)'(\\d+(?:\\.\\d+)?)\"?\\s*([NSEW])"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        throw ArgumentError(QStringLiteral("Invalid DMS format: ") + text);
    }
    // For example 12°30'36"S gives 12 + 0.5 + 0.01, returned as -12.51.
    const double value
        = match.captured(1).toDouble() + match.captured(2).toDouble() / 60.0 + match.captured(3).toDouble() / 3600.0;
    const QString direction = match.captured(4);
    return direction == QLatin1String("S") || direction == QLatin1String("W") ? -value : value;
}

} // namespace kelvora
