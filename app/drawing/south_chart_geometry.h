#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "common/key_translator.h"
#include "drawing/chart_cell.h"

namespace kelvora {

// Geometry of the South Indian chart: a square cut into a 4 × 4 grid whose central 2 × 2 block is
// open, giving twelve cells at fixed places for the signs. Cell 0 (Aries) is the second of the
// top row; the others follow clockwise around the border. Fractions of the chart's width W and
// height H, x to the right and y down.

// Where a cell writes its labels: a column of width 0.23 W ending at `right`, from `top` down.
struct SouthCellAnchor {
    double right = 0.0;
    double top = 0.0;
    double width = 0.0;
    double left() const { return right - width; }
};

// The anchor of cell 0 to 11; ArgumentError for any other cell.
SouthCellAnchor southCellAnchor(int cell, QSizeF size);

// The outline in drawing order: the rectangle (0, 0)–(W, H) first, then the grid lines
// x = W/4 and 3W/4, y = H/4 and 3H/4 across the chart, then the short lines closing the border
// cells: (W/2, 0)–(W/2, H/4), (W/2, 3H/4)–(W/2, H), (0, H/2)–(W/4, H/2), (W, H/2)–(3W/4, H/2).
struct SouthChartOutline {
    QRectF frame;
    std::vector<QLineF> lines;
};
SouthChartOutline southChartOutline(QSizeF size);

inline constexpr double kSouthLineWidth = 2.0;
inline constexpr int kSouthLabelWeight = 500;
inline constexpr double kTightLineHeightFactor = 0.95; // crowded cells
inline constexpr double kPrintLineHeightFactor = 1.0; // degree lines in print mode

// Crowded cells stack their lines at the tight line height: from 7 bodies when the labels flow,
// from 8 when every body has its own line with degrees.
bool southUsesTightLineHeight(int bodyCount, bool showDegrees);

// Flowing labels: the place of each label, relative to the cell's top-left corner, for labels of
// the given widths. Each label goes where the previous one left off; the next starts 1.3 × its
// width further right, or on a new row when this label's width plus that position exceeds the
// cell width — decided by the label just placed. A label that would still reach past the cell's
// right edge where the previous one left off starts a new row itself, so that it never crosses
// the cell's line.
std::vector<QPointF> southFlowingPositions(std::span<const double> labelWidths, double cellWidth, double lineHeight);

// The fitted layout gives every body one line of (cell width − 3) / 2 with degrees, the whole
// cell width without, and 0.24 H / n of height.
QSizeF southLineBox(QSizeF size, int bodyCount, bool showDegrees);
// The room of a cell's lines in the fitted layout: their heights may sum to this much.
double southCellHeightLimit(QSizeF size);

// Whether the fitted lines of one cell stay in their room: heights summing to at most
// 0.24 H + 0.1 and every text at most the line width + 0.1 wide.
struct SouthLineSizes {
    QSizeF label;
    QSizeF degree; // empty without degrees
    double height() const { return std::max(label.height(), degree.height()); }
};
bool southCellLinesFit(std::span<const SouthLineSizes> lines, QSizeF size, bool showDegrees);

// Where a cell's fitted texts go, relative to its top-left corner: a line per body, stacked by
// their heights, each degree text ending at the cell's right edge. Labels without degrees whose
// lines would not fit the cell's room (a crowded sign) flow in rows instead, as in the fixed
// layout, rows as high as the tallest label. `fits` tells whether the texts placed stay in the
// room, at most 0.1 beyond it.
struct SouthLinePlace {
    QPointF label;
    QPointF degree;
};
struct SouthCellArrangement {
    std::vector<SouthLinePlace> places;
    bool fits = false;
};
SouthCellArrangement southArrangeCell(std::span<const SouthLineSizes> lines, QSizeF size, bool showDegrees);
// The room of a cell's texts: its column from the anchor's top, 0.24 H high.
QRectF southCellBox(int cell, QSizeF size);

// The painter's fit content key: the JSON text of the list of `showDegrees` followed by, per
// cell, a list of its number and one pair [translated label, longitude] per body.
QString southFitContentKey(const std::vector<ChartCell>& cells, bool showDegrees, const KeyTranslator& translate);

} // namespace kelvora
