/*
 * Measures, clamps and snaps design objects as pure arithmetic on page units. Positions are
 * clamped for a given size and sizes for a given position, so a caller that changes both must
 * choose an order; fitObjectToPage settles the size first.
 */
#include "design/design_geometry.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

double clampTo(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

double snapCoordinate(double value)
{
    // 12 goes to 10, 12.5 to 15, and -3 to -5, which the next line lifts to 0.
    const double snapped = std::round(value / kDesignGridStep) * kDesignGridStep;
    return snapped < 0.0 ? 0.0 : snapped;
}

} // namespace

QRectF objectRect(const DesignObject& object)
{
    return QRectF(object.x, object.y, object.width, object.height);
}

QRectF objectsBounds(const QList<DesignObject>& objects)
{
    // An empty list gives a null rectangle, as front() below needs an element.
    if (objects.isEmpty()) {
        return {};
    }
    double left = objects.front().x;
    double top = objects.front().y;
    double right = left + objects.front().width;
    double bottom = top + objects.front().height;
    for (const DesignObject& object : objects) {
        left = std::min(left, object.x);
        top = std::min(top, object.y);
        right = std::max(right, object.x + object.width);
        bottom = std::max(bottom, object.y + object.height);
    }
    return QRectF(left, top, right - left, bottom - top);
}

QPointF clampObjectPosition(QPointF position, QSizeF size, QSizeF pageSize)
{
    // An object larger than the page has no room to move, so it lands at 0 on that axis.
    return QPointF(clampTo(position.x(), 0.0, std::max(0.0, pageSize.width() - size.width())),
        clampTo(position.y(), 0.0, std::max(0.0, pageSize.height() - size.height())));
}

QSizeF clampObjectSize(QSizeF size, QPointF position, QSizeF pageSize)
{
    // The minimum gives way to the room left: at x 570 on a page 600 wide the width becomes 30,
    // not 50.
    const double roomWidth = std::max(0.0, pageSize.width() - position.x());
    const double roomHeight = std::max(0.0, pageSize.height() - position.y());
    return QSizeF(clampTo(size.width(), std::min(roomWidth, kMinimumObjectWidth), roomWidth),
        clampTo(size.height(), std::min(roomHeight, kMinimumObjectHeight), roomHeight));
}

QPointF snapToGrid(QPointF point)
{
    return QPointF(snapCoordinate(point.x()), snapCoordinate(point.y()));
}

void fitObjectToPage(DesignObject& object, QSizeF pageSize)
{
    const QSizeF available(std::max(0.0, pageSize.width()), std::max(0.0, pageSize.height()));
    // Measured from the origin, not from the object's place, so an object near the edge moves
    // before it shrinks: x 580 and width 100 on a page 600 wide keep the width and move to x 500.
    const QSizeF size = clampObjectSize(QSizeF(object.width, object.height), QPointF(0.0, 0.0), available);
    const QPointF position = clampObjectPosition(QPointF(object.x, object.y), size, available);
    object.width = size.width();
    object.height = size.height();
    object.x = position.x();
    object.y = position.y();
}

} // namespace kelvora
