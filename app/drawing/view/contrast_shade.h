#pragma once

#include <optional>

#include <QColor>

namespace kelvora {

// WCAG relative luminance of a colour (sRGB components as fractions of 1).
double relativeLuminance(const QColor& colour);

// For a text on `background`: the first of 21 steps from `preferred` (or `fallback` when there
// is none) towards `fallback`, alpha included, whose contrast ratio with the background is at
// least 4.5; the fallback when no step reaches it.
QColor contrastingShade(const std::optional<QColor>& preferred, const QColor& fallback, const QColor& background);

} // namespace kelvora
