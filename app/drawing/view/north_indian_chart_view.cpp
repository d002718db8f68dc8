/*
 * Shows a chart through a painter that is replaced whole whenever the chart changes, and finds the
 * body under a point from that painter's label regions.
 */
#include "drawing/view/north_indian_chart_view.h"

#include <QTimer>

#include "design/design_document_controller.h"

namespace kelvora {

NorthIndianChartView::NorthIndianChartView(const DesignDocumentController* controller, NorthChartPainter::Inputs inputs,
    ChartDetailsOpener opener, QWidget* parent)
    : ChartDiagramView(controller, std::move(opener), parent)
    , m_painter(std::make_shared<NorthChartPainter>(inMode(std::move(inputs))))
{
}

NorthChartPainter::Inputs NorthIndianChartView::inMode(NorthChartPainter::Inputs inputs) const
{
    // Overrides whatever mode the caller put in the inputs. The base class must be built first,
    // since it supplies `controller()`.
    inputs.mode = controller() ? controller()->mode() : DesignMode::display;
    return inputs;
}

NorthIndianChartView::~NorthIndianChartView()
{
    m_painter->releaseTexts();
}

void NorthIndianChartView::setChart(NorthChartPainter::Inputs inputs)
{
    auto replaced = std::move(m_painter);
    m_painter = std::make_shared<NorthChartPainter>(inMode(std::move(inputs)));
    // Bound to the view: if it is destroyed first, the call below never runs and the captured
    // pointer frees the old painter.
    if (m_painter->needsRepaint(*replaced))
        update();
    // The replaced painter keeps its texts until the frame that shows the new one is drawn.
    QTimer::singleShot(0, this, [replaced] { replaced->releaseTexts(); });
}

void NorthIndianChartView::paintChart(QPainter& painter, QSizeF size) const
{
    m_painter->paint(painter, size);
}

std::vector<BodyKind> NorthIndianChartView::kindsAt(QPointF chartPoint) const
{
    const QRectF area = chartRect();
    if (area.isEmpty())
        return {};
    // Uses the size of the chart area, so the regions share the coordinates of `chartPoint`.
    m_painter->layoutTexts(area.size());
    if (const auto kind = firstHitKind(m_painter->chartHitRegions(), chartPoint))
        return {*kind};
    return {};
}

} // namespace kelvora
