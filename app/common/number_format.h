#pragma once

#include <QString>

namespace kelvora {

// `x` with exactly `digits` decimals, rounded half away from zero on the exact decimal value of the
// double (so 1.005, stored as 1.00499999..., gives "1.00"). NaN gives "NaN", infinities
// "Infinity" / "-Infinity"; a negative value that rounds to zero keeps its sign ("-0.00").
QString fixed(double x, int digits);

// The same text as UTF-8, for stored forms.
std::string fixedUtf8(double x, int digits);

// Zero-padded integer text ("07" for (7, 2)); a negative value gets its sign before the padding.
QString padded(long long value, int width);

} // namespace kelvora
