#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "design/page_layout.h"

namespace kelvora {

// Geometry of objects in page units (origin top-left, y downwards).

// The smallest object the editor makes, where the page is large enough.
inline constexpr double kMinimumObjectWidth = 50.0;
inline constexpr double kMinimumObjectHeight = 30.0;
// Moves snap to this grid.
inline constexpr double kDesignGridStep = 5.0;

QRectF objectRect(const DesignObject& object);
// The union of the rectangles of a non-empty list.
QRectF objectsBounds(const QList<DesignObject>& objects);
// A position at which a rectangle of `size` lies wholly on the page.
QPointF clampObjectPosition(QPointF position, QSizeF size, QSizeF pageSize);
// A size between the position and the page's right and bottom edges, at least 50 by 30 where the page allows.
QSizeF clampObjectSize(QSizeF size, QPointF position, QSizeF pageSize);
// Nearest point of the 5-unit grid (halves away from zero), never negative.
QPointF snapToGrid(QPointF point);
// Resizes and moves the object so that it lies wholly on the page (size first, then position).
void fitObjectToPage(DesignObject& object, QSizeF pageSize);

} // namespace kelvora
