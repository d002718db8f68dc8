/*
 * Turns one arrow key into new positions or sizes for the selection. arrowKeyEdit picks the mode
 * from the modifiers, asks a search for the distance, and clamps the outcome with the helpers of
 * design_geometry. Both searches compare lines of the selection with those of the other rectangles
 * and turn to the lines of the area only when these give nothing. Distances are positive along the
 * direction of the key, and the sign is put back when they are applied. One common step or offset
 * serves the whole selection.
 */
#include "design/design_snapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/design_geometry.h"

namespace kelvora {

namespace {

// Absorbs rounding in the comparisons, so that a line already reached does not count as lying
// ahead by a tiny distance.
constexpr double kEpsilon = 0.000001;

bool isHorizontal(QPoint direction)
{
    return direction.x() != 0;
}

// Expects a unit step along one axis, so the sum is that axis's value: 1 for right or down, -1 for
// left or up.
int signOf(QPoint direction)
{
    return direction.x() + direction.y() > 0 ? 1 : -1;
}

// The distance across the movement between two rectangles; 0 when their bands overlap or touch.
double bandGap(const QRectF& c, const QRectF& b, bool horizontal)
{
    if (horizontal) {
        return std::max({c.top() - b.bottom(), b.top() - c.bottom(), 0.0});
    }
    return std::max({c.left() - b.right(), b.left() - c.right(), 0.0});
}

bool staysInArea(const QRectF& moved, QSizeF area)
{
    return moved.left() >= -kEpsilon && moved.top() >= -kEpsilon && moved.right() <= area.width() + kEpsilon
        && moved.bottom() <= area.height() + kEpsilon;
}

// Keeps the best candidate by three rules in order: a rectangle in the selection's band beats one
// outside it, then the shorter distance wins, then the smaller gap. A band match at distance 40
// therefore replaces one at distance 3 with a gap of 10.
struct SnapSearch {
    std::optional<double> best;
    double bestGap = std::numeric_limits<double>::infinity();

    void offer(double dist, double gap)
    {
        const bool touches = gap <= kEpsilon;
        const bool bestTouches = bestGap <= kEpsilon;
        bool take = false;
        if (!best || (touches && !bestTouches)) {
            take = true;
        } else if (bestTouches && !touches) {
            take = false;
        } else if (dist < *best - kEpsilon) {
            // From here on both candidates are in the band or both are outside it, so distance
            // decides.
            take = true;
        } else if (dist <= *best + kEpsilon) {
            take = gap < bestGap;
        }
        if (take) {
            best = dist;
            bestGap = gap;
        }
    }
};

void tryMoveCandidate(SnapSearch& search, const QRectF& candidate, const QRectF& bounds, QSizeF area, QPoint direction)
{
    const bool horizontal = isHorizontal(direction);
    const int sign = signOf(direction);
    const double gap = bandGap(candidate, bounds, horizontal);
    // A horizontal move aligns vertical lines, hence the direction flag is passed as `vertical`.
    // All nine pairings are tried, since the nearest may push the selection out of the area while
    // a farther one fits.
    for (const double t : rectAnchors(candidate, horizontal)) {
        for (const double m : rectAnchors(bounds, horizontal)) {
            // Moving left from a line at 50 to one at 20 gives (20 - 50) * -1 = 30; the shift
            // below turns this back into -30.
            const double dist = (t - m) * sign;
            if (dist <= kEpsilon) {
                continue;
            }
            const QPointF shift = horizontal ? QPointF(dist * sign, 0) : QPointF(0, dist * sign);
            if (!staysInArea(bounds.translated(shift), area)) {
                continue;
            }
            search.offer(dist, gap);
        }
    }
}

std::optional<double> nearestLineAhead(
    const QRectF& rect, double edge, double minimum, double limit, int sign, bool horizontal)
{
    std::optional<double> best;
    for (const double t : rectAnchors(rect, horizontal)) {
        // Shrinking from an edge at 200 with a minimum of 150, a line at 120 is passed over and
        // one at 180 gives 20.
        if (t < minimum || t > limit) {
            continue;
        }
        const double dist = (t - edge) * sign;
        if (dist > kEpsilon && (!best || dist < *best)) {
            best = dist;
        }
    }
    return best;
}

} // namespace

std::array<double, 3> rectAnchors(const QRectF& rect, bool vertical)
{
    if (vertical) {
        return {rect.left(), rect.left() + rect.width() / 2, rect.right()};
    }
    return {rect.top(), rect.top() + rect.height() / 2, rect.bottom()};
}

QPointF edgeSnapMoveOffset(const QRectF& bounds, const QList<QRectF>& others, QSizeF area, QPoint direction)
{
    SnapSearch search;
    for (const QRectF& other : others) {
        tryMoveCandidate(search, other, bounds, area, direction);
    }
    if (!search.best) {
        tryMoveCandidate(search, QRectF(QPointF(0, 0), area), bounds, area, direction);
    }
    if (!search.best) {
        return {0, 0};
    }
    const double offset = *search.best * signOf(direction);
    return isHorizontal(direction) ? QPointF(offset, 0) : QPointF(0, offset);
}

double edgeSnapResizeStep(const QRectF& bounds, const QList<QRectF>& others, QSizeF area, QPoint direction)
{
    const bool horizontal = isHorizontal(direction);
    const int sign = signOf(direction);
    const double edge = horizontal ? bounds.right() : bounds.bottom();
    // The left or top edge stays put in a resize, so the smallest size fixes how far back the
    // moving edge may go.
    const double minimum = horizontal ? bounds.left() + kMinimumObjectWidth : bounds.top() + kMinimumObjectHeight;
    const double limit = horizontal ? area.width() : area.height();
    std::optional<double> best;
    for (const QRectF& other : others) {
        if (const auto dist = nearestLineAhead(other, edge, minimum, limit, sign, horizontal)) {
            best = best ? std::min(*best, *dist) : *dist;
        }
    }
    if (!best) {
        best = nearestLineAhead(QRectF(QPointF(0, 0), area), edge, minimum, limit, sign, horizontal);
    }
    return best.value_or(0.0);
}

double gridStepTarget(double coordinate, bool forward)
{
    const double step = kDesignGridStep;
    if (forward) {
        // A coordinate already on the grid moves a full step: 10 goes to 15 forward and 5 back,
        // while 12 goes to 15 and 10. The epsilon treats a value just off a grid line as lying on
        // it.
        return (std::floor(coordinate / step + kEpsilon) + 1) * step;
    }
    return (std::ceil(coordinate / step - kEpsilon) - 1) * step;
}

std::optional<QList<DesignObject>> arrowKeyEdit(QList<DesignObject> selection, const QList<QRectF>& others,
    QSizeF pageSize, double sideMargin, QPoint direction, ArrowKeyModifiers modifiers)
{
    if (selection.isEmpty()) {
        return std::nullopt;
    }
    const bool horizontal = isHorizontal(direction);
    // Zero unless Control is held with a horizontal key, which makes the shifts by u below do
    // nothing in the other modes.
    const double u = modifiers.control && horizontal ? sideMargin : 0.0;
    const QSizeF inner(std::max(0.0, pageSize.width() - 2 * u), pageSize.height());
    const QRectF bounds = objectsBounds(selection);
    // The searches take an area that starts at 0, so the rectangles are shifted by the margin to
    // match it. Distances and offsets are unaffected and need no shift back.
    const QRectF innerBounds = bounds.translated(-u, 0);
    QList<QRectF> innerOthers;
    for (const QRectF& other : others) {
        innerOthers.append(other.translated(-u, 0));
    }

    if (modifiers.shift) {
        double step = modifiers.control ? edgeSnapResizeStep(innerBounds, innerOthers, inner, direction) : 1.0;
        for (const DesignObject& o : selection) {
            double limit = 0;
            if (direction.x() > 0) {
                limit = std::max(0.0, pageSize.width() - u - o.x - o.width);
            } else if (direction.y() > 0) {
                limit = pageSize.height() - o.y - o.height;
            } else if (direction.y() < 0) {
                limit = std::max(0.0, o.height - kMinimumObjectHeight);
            } else {
                limit = std::max(0.0, o.width - kMinimumObjectWidth);
            }
            // The object with the least room sets the step for all, so the selection grows or
            // shrinks evenly. With limits of 30 and 8, a snap distance of 20 becomes 8.
            step = std::min(step, limit);
        }
        for (DesignObject& o : selection) {
            const QSizeF size = clampObjectSize(
                {o.width + direction.x() * step, o.height + direction.y() * step}, {o.x, o.y}, pageSize);
            o.width = size.width();
            o.height = size.height();
        }
        // A resize returns the selection even when the step is 0; only moves report none.
        return selection;
    }

    QPointF target = bounds.topLeft() + QPointF(direction);
    if (modifiers.control) {
        target = bounds.topLeft() + edgeSnapMoveOffset(innerBounds, innerOthers, inner, direction);
    } else if (modifiers.alt) {
        const bool forward = signOf(direction) > 0;
        if (horizontal) {
            target.setX(gridStepTarget(bounds.left(), forward));
            target.setY(bounds.top());
        } else {
            target.setX(bounds.left());
            target.setY(gridStepTarget(bounds.top(), forward));
        }
    }
    // Stays between the margins only when the selection fits there. On a page 600 wide with
    // margins of 20 there is room for 560, so a selection 580 wide is held to the whole page
    // instead.
    const QPointF placed = u > 0 && bounds.width() <= inner.width()
        ? clampObjectPosition(target - QPointF(u, 0), bounds.size(), inner) + QPointF(u, 0)
        : clampObjectPosition(target, bounds.size(), pageSize);
    // Taken after clamping and added to each object alike, which keeps their distances from one
    // another. It is zero when the page edge stops the move.
    const QPointF delta = placed - bounds.topLeft();
    if (delta.isNull()) {
        return std::nullopt;
    }
    for (DesignObject& o : selection) {
        o.x += delta.x();
        o.y += delta.y();
    }
    return selection;
}

} // namespace kelvora
