/*
 * Formats numbers as text, rounding on decimal digits rather than in binary arithmetic. fixedUtf8
 * expands the double exactly, cuts the digit string and carries by hand; fixed only converts that
 * result to a QString. padded works on integers and shares nothing with them.
 */
#include "common/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace kelvora {

std::string fixedUtf8(double x, int digits)
{
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-Infinity" : "Infinity";
    }
    if (digits < 0) {
        digits = 0;
    }
    // 1074 fractional digits are enough to print any double exactly.
    std::array<char, 1400> buffer {};
    // The largest double has 309 integral digits, so with the point and 1074 decimals the text
    // takes at most 1384 characters and fits the buffer. The sign is left out here and put back
    // from signbit at the end.
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x), std::chars_format::fixed, 1074);
    std::string exact(buffer.data(), result.ptr);
    const auto point = exact.find('.');
    std::string integral = exact.substr(0, point);
    std::string fraction = exact.substr(point + 1);

    // Guarantees a digit after the last kept one, since that digit decides the rounding.
    fraction.resize(std::max<size_t>(fraction.size(), static_cast<size_t>(digits) + 1), '0');
    std::string kept = integral + fraction.substr(0, static_cast<size_t>(digits));
    const bool roundUp = fraction[static_cast<size_t>(digits)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran through nines only: 9.996 with 2 digits goes from "999" to "000" to
        // "1000", which is split below into "10.00".
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<size_t>(i)];
        }
    }
    std::string text;
    const size_t integralLength = kept.size() - static_cast<size_t>(digits);
    text = kept.substr(0, integralLength);
    if (digits > 0) {
        text += '.';
        text += kept.substr(integralLength);
    }
    if (std::signbit(x)) {
        text.insert(text.begin(), '-');
    }
    return text;
}

QString fixed(double x, int digits)
{
    return QString::fromStdString(fixedUtf8(x, digits));
}

QString padded(long long value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace kelvora
