#pragma once

#include <cmath>

#include "drawing/text_fit.h"

namespace kelvora::test {

// Every character is half its font size wide and a line 1.2 sizes high; text wraps by
// characters at the maximum width. Unstyled runs are 14. Counts its calls.
class FakeMeasurer : public TextMeasurer {
public:
    QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) override
    {
        ++calls;
        double width = 0;
        double size = 0;
        for (const auto& run : flattenSpan(text)) {
            const double s = run.style.fontSize.value_or(14.0) * params.textScale;
            width += 0.5 * s * static_cast<double>(run.text.size());
            size = std::max(size, s);
        }
        double lines = 1;
        if (std::isfinite(maxWidth) && width > maxWidth && maxWidth > 0) {
            lines = std::ceil(width / maxWidth);
            width = maxWidth;
        }
        if (params.maxLines && lines > *params.maxLines) {
            lines = *params.maxLines;
        }
        return {width, lines * 1.2 * size};
    }
    int calls = 0;
};

} // namespace kelvora::test
