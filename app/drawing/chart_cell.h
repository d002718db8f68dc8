#pragma once

#include <span>
#include <vector>

#include <QString>

#include "vedic/chart_kind.h"

namespace kelvora {

// One body or point written in a chart cell.
struct ChartCellBody {
    QString labelKey; // translation key of the short label ("Su", "asc", "i" …)
    BodyKind kind = BodyKind::unknown; // its ordinal picks the palette colour
    double longitude = 0.0; // degrees; the South chart writes it within the sign

    friend bool operator==(const ChartCellBody&, const ChartCellBody&) = default;
};

// What a chart painter draws in one house (North) or sign (South): the number written there and
// the bodies in drawing order.
struct ChartCell {
    int number = 0;
    std::vector<ChartCellBody> bodies;

    friend bool operator==(const ChartCell&, const ChartCell&) = default;
};

// The ordinal of a kind in the body enumeration (Sun 0 … cusp1 13 … unknown 25); it picks the
// body's colour in the planet palette, where every ordinal from 14 on takes the ascendant's.
int bodyKindIndex(BodyKind kind);

// The cells of a chart from its twelve sign lists, in the lists' order: each cell is numbered by
// its sign (1 Aries … 12 Pisces) and holds the sign's entries.
std::vector<ChartCell> chartCellsOf(std::span<const SignPlacements> signs);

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
