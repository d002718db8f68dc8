#pragma once

#include <QSizeF>
#include <QString>

#include "drawing/layout_node.h"
#include "kp/jamakol_state.h"
#include "objects/jamakol/jamakol_tables.h"

// The square Jamakol chart: twelve sign cells in the South Indian arrangement around a centre
// block, the sky bodies and the four points in the cells, and the eight jama ring bodies in a band
// around the square beside the cell of their sign, each with an arrow of the ring's backward turn.

namespace kelvora {

// The band: clamp(0.055 × min(W, H), 12, 36); the cells share what is left, four a side.
struct JamakolChartGeometry {
    double band = 12;
    double cellWidth = 0;
    double cellHeight = 0;
};
JamakolChartGeometry jamakolChartGeometry(QSizeF area);

// The sign at a grid position (row × 4 + column), or -1 inside the centre block.
int jamakolGridSign(int position);

// "123°04′05″": the longitude as whole degrees with minutes and seconds, rounded to the second.
QString jamakolRingDegreeText(double longitude);

// The chart laid out for `area`. Keys "jamakol-chart-grid", "jamakol-sign-cell-<n>",
// "jamakol-outer-planet-<k>", "jamakol-marker-<UD|AR|KV|Md>".
LayoutNode buildJamakolChartGrid(
    QSizeF area, const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context);

// The placed label of ring position k.
LayoutNode ringBodyLabel(int k, const JamakolState& state, QSizeF area, const JamakolContext& context);
// The content of the sign cell at a grid position.
LayoutNode jamakolSignCell(int position, const JamakolState& state, const JamakolChartInputs& chart, double cellWidth,
    const JamakolContext& context);
// One planet line of a cell: the label in the body's colour, the degrees within the sign.
LayoutNode jamakolPlanetLine(const QString& label, double longitude, int body, const JamakolContext& context);

} // namespace kelvora
