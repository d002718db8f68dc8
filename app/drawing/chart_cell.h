#pragma once

#include <span>
#include <vector>

#include <QString>

#include "vedic/chart_kind.h"

namespace kelvora {

// `ChartCell`, what the chart painters draw, lives with the chart-kind placements that build it.

// The ordinal of a kind in the body enumeration (Sun 0 … cusp1 13 … unknown 25); it picks the
// body's colour in the planet palette, where every ordinal from 14 on takes the ascendant's.
int bodyKindIndex(BodyKind kind);

// Text with the character range of each label: every label followed by one space. A range covers
// the label only, never the space after it, so a hit region ends where the label's glyphs end.
struct LabelRun {
    QString text;
    struct Range {
        int start = 0;
        int length = 0;
    };
    std::vector<Range> ranges;
};
LabelRun spacedLabels(std::span<const QString> labels);

} // namespace kelvora
