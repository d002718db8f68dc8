/*
 * Turns angles and coordinates into degree, minute and second text. Angles go through
 * splitSexagesimal, which rounds and carries, and shownSignIndex uses the same split so that sign
 * and text agree. Coordinates are rounded once to a whole number of thousandths of an arc-second
 * and divided from there.
 */
#include "astro/angle_format.h"

#include <cmath>

#include "common/errors.h"
#include "common/math_util.h"
#include "common/number_format.h"
#include "settings/translation_service.h"

namespace kelvora {

SexagesimalParts splitSexagesimal(double value, bool withMillis)
{
    const double whole = std::floor(value);
    const double f = (value - whole) * 60.0;
    const double minutes = std::floor(f);
    const double s = (f - minutes) * 60.0;

    SexagesimalParts parts;
    parts.whole = static_cast<long long>(whole);
    parts.minutes = static_cast<int>(minutes);
    if (withMillis) {
        parts.seconds = static_cast<int>(std::floor(s));
        parts.millis = static_cast<int>(std::llround((s - std::floor(s)) * 1000.0));
        // Within half a thousandth of the next second: show that second, not ".1000".
        if (parts.millis == 1000) {
            parts.millis = 0;
            ++parts.seconds;
        }
    } else {
        parts.seconds = static_cast<int>(std::llround(s));
    }
    // Seconds carry before minutes, since the first carry can cause the second: 29.99999 splits
    // into 29, 59 and 59.964, rounds to 60 seconds, and ends as 30, 0, 0.
    if (parts.seconds == 60) {
        parts.seconds = 0;
        ++parts.minutes;
    }
    if (parts.minutes == 60) {
        parts.minutes = 0;
        ++parts.whole;
    }
    return parts;
}

QString formatAngleDms(double angle, bool absolute, bool showFraction, std::optional<int> degreeDigits)
{
    // Checked before the split, whose casts to integers have no defined result for NaN or
    // infinity.
    if (!std::isfinite(angle)) {
        throw ArgumentError(QStringLiteral("Angle is not a finite number: ") + fixed(angle, 0));
    }
    const SexagesimalParts parts = splitSexagesimal(std::fabs(angle), showFraction);
    const long long degrees = absolute ? parts.whole : parts.whole % 30;
    QString text = angle < 0.0 ? QStringLiteral("-") : QString();
    text += padded(degrees, degreeDigits.value_or(absolute ? 3 : 2)) + QStringLiteral("°") + padded(parts.minutes, 2)
        + QLatin1Char('\'') + padded(parts.seconds, 2);
    if (showFraction) {
        text += QLatin1Char('.') + padded(parts.millis, 3);
    }
    return text + QLatin1Char('"');
}

int shownSignIndex(double longitude, bool showFraction)
{
    // Pass the same showFraction as for the text: 29.99999 rounds into sign 1 without the fraction
    // but stays in sign 0 with it. The final modulo 12 brings a value rounded up to 360 back to
    // sign 0.
    const SexagesimalParts parts = splitSexagesimal(posMod(longitude, 360.0), showFraction);
    return static_cast<int>(parts.whole / 30 % 12);
}

namespace {

QString coordinateText(
    double value, int degreeDigits, const QString& directionKey, const TranslationService& translations)
{
    // Rounding before dividing needs no carry steps: 12.5 becomes 45,000,000, which gives 12
    // degrees and 30 minutes. The sign is dropped here because the direction letter shows it.
    const long long m = std::isnan(value) ? 0 : std::llround(std::fabs(value) * 3'600'000.0);
    return padded(m / 3'600'000, degreeDigits) + u'\u00B0' + padded(m / 60'000 % 60, 2) + u'\''
        + padded(m / 1000 % 60, 2) + u'.' + padded(m % 1000, 3) + u'"' + u' ' + translations.translate(directionKey);
}

} // namespace

QString formatLatitudeDirection(double latitude, const TranslationService& translations)
{
    // NaN is tested by itself because NaN >= 0 is false.
    const bool north = std::isnan(latitude) || latitude >= 0;
    return coordinateText(latitude, 2,
        north ? QStringLiteral("uiNorthAbbreviation") : QStringLiteral("uiSouthAbbreviation"), translations);
}

QString formatLongitudeDirection(double longitude, bool eastPositive, const TranslationService& translations)
{
    const bool positive = std::isnan(longitude) || longitude >= 0;
    // With eastPositive -75.5 reads west, without it east.
    const bool east = eastPositive ? positive : !positive;
    return coordinateText(
        longitude, 3, east ? QStringLiteral("uiEastAbbreviation") : QStringLiteral("uiWestAbbreviation"), translations);
}

} // namespace kelvora
