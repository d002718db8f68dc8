#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>

#include "drawing/layout_node.h"

class QPainterPath;

namespace kelvora {

// The canvas grid under the objects, matching the 5-unit snapping: fine lines every 5 units,
// stronger ones every 25.
class DesignGridPainter : public PainterParticipant {
public:
    explicit DesignGridPainter(QColor colour)
        : m_colour(colour)
    {
    }
    void paint(QPainter& painter, QSizeF size) const override;
    bool shouldRepaint(const DesignGridPainter& old) const { return old.m_colour != m_colour; }
    // The minor and the major lines for a canvas of `size`.
    static void gridPaths(QSizeF size, QPainterPath& minor, QPainterPath& major);

private:
    QColor m_colour;
};

// The alignment guides of a moving selection: a line through every edge or centre of it that
// meets one of a target's (within 0.01), spanning both plus 12, and the outline of each target
// that gave one, except the canvas rectangle itself.
class AlignmentGuidePainter : public PainterParticipant {
public:
    AlignmentGuidePainter(QRectF movingBounds, QList<QRectF> targets, QColor colour)
        : m_movingBounds(movingBounds)
        , m_targets(std::move(targets))
        , m_colour(colour)
    {
    }
    void paint(QPainter& painter, QSizeF size) const override;
    bool shouldRepaint(const AlignmentGuidePainter&) const { return true; }
    // The guide lines and outlined targets for a canvas of `size`, in drawing order.
    struct Guides {
        QList<QLineF> lines;
        QList<QRectF> outlines;
    };
    Guides guides(QSizeF size) const;

private:
    QRectF m_movingBounds;
    QList<QRectF> m_targets;
    QColor m_colour;
};

} // namespace kelvora
