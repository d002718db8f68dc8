#pragma once

#include <vector>

#include <QPointF>
#include <QSizeF>
#include <QString>

#include "common/key_translator.h"
#include "drawing/chart_cell.h"

namespace kelvora {

// Geometry of the North Indian chart: a square with both diagonals and the diamond joining the
// midpoints of its sides, which cut it into twelve houses at fixed places; house 1 is the top
// diamond and the others follow counter-clockwise. Everything is a fraction of the chart's
// width W and height H, x to the right and y down.

// Where one house writes its texts. Texts are centred on their anchors; the labels wrap within
// `labelWidth`.
struct NorthHouseAnchors {
    QPointF number;
    QPointF label;
    double labelWidth = 0.0;
};

// The anchors of house 1 to 12; ArgumentError for any other house.
NorthHouseAnchors northHouseAnchors(int house, QSizeF size);

// The figures of the chart outline in drawing order: the rectangle (0, 0)–(W, H) and the diamond
// (W/2, 0)–(W, H/2)–(W/2, H)–(0, H/2), both closed, then the diagonals (0, 0)–(W, H) and
// (W, 0)–(0, H).
struct Polyline {
    std::vector<QPointF> points;
    bool closed = false;
};
std::vector<Polyline> northChartOutline(QSizeF size);

inline constexpr double kNorthLineWidth = 2.0;
inline constexpr double kNorthFixedFontSize = 14.0; // every text without an auto-fit box
inline constexpr int kNorthNumberWeight = 700;
inline constexpr int kNorthLabelWeight = 600;

// The fit boxes: a house number gets 0.2 W × 0.06 H without wrapping, a house's labels their
// label width × 0.14 H, wrapped.
QSizeF northNumberBox(QSizeF size);
QSizeF northLabelBox(int house, QSizeF size);
// The maximum line width of a house number.
double northNumberWidth(QSizeF size);

// The top-left corner of a text of `textSize` centred on `anchor`.
QPointF centredOn(QPointF anchor, QSizeF textSize);

// The painter's content key: the JSON text of, per cell, a list of its number followed by one
// pair [translated label, kind index] per body.
QString northContentKey(const std::vector<ChartCell>& cells, const KeyTranslator& translate);

} // namespace kelvora
