/*
 * Centres a square chart in the widget and turns pointer events into hover and tap actions.
 * Painting and hit testing both start from chartRect(), so subclasses work in coordinates relative
 * to the square's corner. A press only arms the tap; the release completes it by asking kindsAt()
 * what lies there.
 */
#include "drawing/view/chart_diagram_view.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "design/design_document_controller.h"

namespace kelvora {

ChartDiagramView::ChartDiagramView(
    const DesignDocumentController* controller, ChartDetailsOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_opener(std::move(opener))
{
    // Without tracking, move events arrive only while a button is held, and plain hovering would
    // go unnoticed.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

QRectF ChartDiagramView::chartRect() const
{
    // A 300 by 200 widget gives a side of 200 and a square at (50, 0).
    const double side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

bool ChartDiagramView::interactive() const
{
    return !m_controller || m_controller->mode() == DesignMode::display;
}

QPointF ChartDiagramView::toChart(QPointF widgetPoint) const
{
    return widgetPoint - chartRect().topLeft();
}

void ChartDiagramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = chartRect();
    painter.translate(area.topLeft());
    paintChart(painter, area.size());
}

void ChartDiagramView::setHover(bool hover)
{
    const bool shown = hover && interactive();
    if (shown == m_hover)
        return;
    m_hover = shown;
    setCursor(m_hover ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ChartDiagramView::mouseMoveEvent(QMouseEvent* event)
{
    if (!interactive()) {
        setHover(false);
        return;
    }
    setHover(!kindsAt(toChart(event->position())).empty());
}

void ChartDiagramView::leaveEvent(QEvent* event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void ChartDiagramView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ChartDiagramView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton;
    // Cleared before the early return, so one press can complete at most one tap.
    m_pressed = false;
    if (!tap || !interactive() || !m_opener)
        return;
    for (const BodyKind kind : kindsAt(toChart(event->position())))
        m_opener(kind);
}

} // namespace kelvora
