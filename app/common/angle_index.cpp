/*
 * Rounds a double down to an int index, throwing for NaN and infinities and clamping finite values
 * that int cannot hold.
 */
#include "common/angle_index.h"

#include <cmath>
#include <limits>

#include "common/errors.h"

namespace kelvora {

int floorIndex(double value)
{
    if (std::isnan(value)) {
        throw ArgumentError(QStringLiteral("Unsupported operation: NaN.floor()"));
    }
    if (std::isinf(value)) {
        throw ArgumentError(value > 0 ? QStringLiteral("Unsupported operation: Infinity.floor()")
                                      : QStringLiteral("Unsupported operation: -Infinity.floor()"));
    }
    // Rounds toward negative infinity: -0.5 gives -1, where a bare cast would give 0.
    const double f = std::floor(value);
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Compared as doubles before the cast, because casting an out-of-range double to int is
    // undefined behaviour.
    if (f <= lowest) {
        return std::numeric_limits<int>::min();
    }
    if (f >= highest) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(f);
}

} // namespace kelvora
