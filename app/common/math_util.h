#pragma once

#include <cmath>
#include <concepts>

namespace kelvora {

// Remainder with the sign of the divisor: the result lies in [0, m) for m > 0 (Dart's `%`).
template <std::integral T> constexpr T posMod(T x, T m)
{
    const T r = x % m;
    return r < 0 ? r + (m < 0 ? -m : m) : r;
}

inline double posMod(double x, double m)
{
    double r = std::fmod(x, m);
    if (r < 0.0) {
        r += std::fabs(m);
        // -1e-20 + 360 rounds to 360, which is outside [0, m).
        if (r >= std::fabs(m)) {
            r = 0.0;
        }
    }
    return r + 0.0; // turns -0.0 into 0.0
}

} // namespace kelvora
