#pragma once

#include <cmath>
#include <concepts>

namespace kelvora {

// x modulo m, never negative: the remainder of x / m, raised by |m| when it is below 0, so the
// result lies in [0, |m|) whatever the signs of x and m (m not 0).
template <std::integral T> constexpr T posMod(T x, T m)
{
    const T r = x % m;
    return r < 0 ? r + (m < 0 ? -m : m) : r;
}

// The same for doubles: +0.0 rather than -0.0, and a result that would round up to |m| is 0.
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
