#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "design/page_layout.h"

namespace kelvora {

// The three lines of a rectangle that other rectangles align to: (left, horizontal centre,
// right) for `vertical` lines, else (top, vertical centre, bottom).
std::array<double, 3> rectAnchors(const QRectF& rect, bool vertical);

// The offset that moves `bounds` one arrow step `direction` ((±1, 0) or (0, ±1)) to the nearest
// position where one of its lines meets a line of another rectangle, preferring rectangles in the
// selection's band, and the lines of the area (0, 0, area) only when no rectangle gives one;
// (0, 0) when nothing does. Nothing leaves the area.
QPointF edgeSnapMoveOffset(const QRectF& bounds, const QList<QRectF>& others, QSizeF area, QPoint direction);

// How far the right (or bottom) edge of `bounds` goes to reach the nearest line ahead of it, the
// result keeping at least 50 by 30; 0 when no line is ahead.
double edgeSnapResizeStep(const QRectF& bounds, const QList<QRectF>& others, QSizeF area, QPoint direction);

// The next multiple of 5 after `coordinate` going forward, or before it going back.
double gridStepTarget(double coordinate, bool forward);

// One arrow key on the canvas selection (page order). Shift resizes (by 1, or with Control to the
// next line ahead), else Control snaps to the next line, Alt steps on the 5-unit grid, and plain
// moves by one unit. With Control a horizontal key works inside the side margins. `others` are
// the rectangles of the shown objects that are not selected. Gives the changed selection, or
// none for a move that would not move anything.
struct ArrowKeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};
std::optional<QList<DesignObject>> arrowKeyEdit(QList<DesignObject> selection, const QList<QRectF>& others,
    QSizeF pageSize, double sideMargin, QPoint direction, ArrowKeyModifiers modifiers);

} // namespace kelvora
