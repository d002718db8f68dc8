#pragma once

#include <optional>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "drawing/chart_hit_region.h"

class QPainter;

namespace kelvora {

class DesignDocumentController;

// What the chart diagram views share: the chart drawn in the largest centred square of the
// widget, a clickable cursor while the pointer is over a body in display mode, and taps that open
// a body's or cusp's details through the injected opener. In print mode the pointer does nothing
// and the cursor stays the basic one.
class ChartDiagramView : public QWidget {
    Q_OBJECT
public:
    ChartDiagramView(const DesignDocumentController* controller, ChartDetailsOpener opener, QWidget* parent);

    // The square the chart is drawn in, in widget coordinates.
    QRectF chartRect() const;
    bool hovering() const { return m_hover; }

protected:
    // Whether the pointer interacts at all (display mode, and the view's own conditions).
    virtual bool interactive() const;
    // The kinds under a point in the chart's coordinates, in the order they open on a tap.
    virtual std::vector<BodyKind> kindsAt(QPointF chartPoint) const = 0;
    // Draws the chart into (0, 0, size).
    virtual void paintChart(QPainter& painter, QSizeF size) const = 0;

    void paintEvent(QPaintEvent* event) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    const DesignDocumentController* controller() const { return m_controller; }
    void setHover(bool hover);

private:
    QPointF toChart(QPointF widgetPoint) const;

    const DesignDocumentController* m_controller;
    ChartDetailsOpener m_opener;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace kelvora
