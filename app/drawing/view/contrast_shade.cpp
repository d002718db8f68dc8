/*
 * Finds a text colour that stands out from its background by mixing the wanted colour towards a
 * fallback and measuring the contrast of each mix.
 */
#include "drawing/view/contrast_shade.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

double linear(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor contrastingShade(const std::optional<QColor>& preferred, const QColor& fallback, const QColor& background)
{
    const QColor start = preferred.value_or(fallback);
    const double backgroundLuminance = relativeLuminance(background);
    // Step 0 tests the start colour unmixed and step 20 the fallback, so a colour that already
    // suffices is kept.
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        const QColor candidate = QColor::fromRgbF(static_cast<float>(mix(start.redF(), fallback.redF())),
            static_cast<float>(mix(start.greenF(), fallback.greenF())),
            static_cast<float>(mix(start.blueF(), fallback.blueF())),
            static_cast<float>(mix(start.alphaF(), fallback.alphaF())));
        const double l = relativeLuminance(candidate);
        // The lighter of the two goes on top, so the ratio is at least 1. On black (luminance 0) a
        // candidate needs a luminance of 0.175.
        const double ratio = (std::max(l, backgroundLuminance) + 0.05) / (std::min(l, backgroundLuminance) + 0.05);
        if (ratio >= 4.5) {
            return candidate;
        }
    }
    return fallback;
}

} // namespace kelvora
