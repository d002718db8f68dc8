/*
 * Draws a two-weight grid and the guides that show where a moving rectangle lines up with others.
 * In both painters a separate function works out the geometry, and paint() then strokes it between
 * save and restore, so the caller's pen and brush survive. Guides are searched afresh on each
 * paint; nothing is kept between calls.
 */
#include "drawing/view/design_canvas_painters.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "design/design_geometry.h"
#include "design/design_snapping.h"

namespace kelvora {

namespace {

constexpr double kGuideTolerance = 0.01;
constexpr double kGuideOverhang = 12.0;
constexpr int kMajorEvery = 25;

QColor withOpacity(QColor colour, double opacity)
{
    // Replaces the colour's own alpha; it does not scale it.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

bool isMajorLine(int coordinate)
{
    return coordinate % kMajorEvery == 0;
}

} // namespace

void DesignGridPainter::gridPaths(QSizeF size, QPainterPath& minor, QPainterPath& major)
{
    const int step = static_cast<int>(kDesignGridStep);
    // The far edge is included when it falls on a step: at a step of 5, a width of 100 gives 21
    // vertical lines, with 0, 25, 50, 75 and 100 major.
    for (int x = 0; x <= size.width(); x += step) {
        QPainterPath& path = isMajorLine(x) ? major : minor;
        path.moveTo(x, 0);
        path.lineTo(x, size.height());
    }
    for (int y = 0; y <= size.height(); y += step) {
        QPainterPath& path = isMajorLine(y) ? major : minor;
        path.moveTo(0, y);
        path.lineTo(size.width(), y);
    }
}

void DesignGridPainter::paint(QPainter& painter, QSizeF size) const
{
    QPainterPath minor;
    QPainterPath major;
    gridPaths(size, minor, major);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(m_colour, 0.1), 0.5));
    painter.drawPath(minor);
    // Stroked second, so major lines lie over the minor ones they cross.
    painter.setPen(QPen(withOpacity(m_colour, 0.22), 0.8));
    painter.drawPath(major);
    painter.restore();
}

AlignmentGuidePainter::Guides AlignmentGuidePainter::guides(QSizeF size) const
{
    Guides result;
    const QRectF canvas(QPointF(0, 0), size);
    for (const QRectF& target : m_targets) {
        // With the moving bounds at x 10 to 30 and a target at x 50 to 70, a shared top edge gives
        // a horizontal guide from -2 to 82.
        const QRectF span
            = m_movingBounds.united(target).adjusted(-kGuideOverhang, -kGuideOverhang, kGuideOverhang, kGuideOverhang);
        bool drew = false;
        for (const bool vertical : {true, false}) {
            const auto theirs = rectAnchors(target, vertical);
            for (const double v : rectAnchors(m_movingBounds, vertical)) {
                const bool meets = std::any_of(
                    theirs.begin(), theirs.end(), [v](double t) { return std::abs(t - v) < kGuideTolerance; });
                if (!meets) {
                    continue;
                }
                result.lines.append(
                    vertical ? QLineF(v, span.top(), v, span.bottom()) : QLineF(span.left(), v, span.right(), v));
                drew = true;
            }
        }
        // Tested after both directions, so a target is outlined once however many lines it gave.
        if (drew && target != canvas) {
            result.outlines.append(target);
        }
    }
    return result;
}

void AlignmentGuidePainter::paint(QPainter& painter, QSizeF size) const
{
    const Guides shown = guides(size);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_colour, 1.0));
    // One pen for guides and outlines, so their order does not show.
    for (const QLineF& line : shown.lines) {
        painter.drawLine(line);
    }
    for (const QRectF& outline : shown.outlines) {
        painter.drawRect(outline);
    }
    painter.restore();
}

} // namespace kelvora
