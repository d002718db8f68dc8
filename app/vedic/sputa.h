#pragma once

#include <concepts>
#include <span>

#include <QString>

#include "common/key_translator.h"

namespace kelvora {

// Navamsha (D9) longitude of a point: 30 × navamsha sign + the degree reached in it.
double planetNavamshaLongitude(double longitude);

template <typename Point>
requires requires(const Point& p)
{
    {
        p.longitude
        } -> std::convertible_to<double>;
}
double planetNavamshaLongitude(const Point& point)
{
    return planetNavamshaLongitude(static_cast<double>(point.longitude));
}

// Sputa texts from the natal longitudes in body order (0 Sun .. 8 Ketu): the position in its
// sign in degrees, minutes and seconds, a blank and the translated sign name, the sign taken
// from the position as rounded for the text. Kshetra sums Moon, Mars and Jupiter, beeja Sun,
// Jupiter and Venus; the kshetra navamsha variant shows the navamsha of the sum, the beeja one
// the navamsha of the sum of the three navamsha longitudes. Without the natal bodies (no chart
// computed yet) the text is empty.
QString kshetraSputaText(
    std::span<const double> natalLongitudes, bool showMilliSeconds, const KeyTranslator& translate);
QString kshetraSputaNavamshaText(
    std::span<const double> natalLongitudes, bool showMilliSeconds, const KeyTranslator& translate);
QString beejaSputaText(std::span<const double> natalLongitudes, bool showMilliSeconds, const KeyTranslator& translate);
QString beejaSputaNavamshaText(
    std::span<const double> natalLongitudes, bool showMilliSeconds, const KeyTranslator& translate);

} // namespace kelvora
