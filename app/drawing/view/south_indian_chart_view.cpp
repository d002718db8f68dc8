/*
 * Connects a chart painter to the widget that shows it. The constructor and setChart both go
 * through makePainter, which takes over the painter's region callback. Each paint thus refreshes
 * m_regions, and kindsAt answers pointer lookups from those regions.
 */
#include "drawing/view/south_indian_chart_view.h"

namespace kelvora {

SouthIndianChartView::SouthIndianChartView(
    SouthChartPainter::Inputs inputs, bool interactive, ChartDetailsOpener opener, QWidget* parent)
    : ChartDiagramView(inputs.controller, std::move(opener), parent)
    , m_interactive(interactive)
    , m_painter(makePainter(std::move(inputs)))
{
}

std::unique_ptr<SouthChartPainter> SouthIndianChartView::makePainter(SouthChartPainter::Inputs inputs)
{
    inputs.onHitRegions = [this](const ChartHitRegionMap& regions) { m_regions = regions; };
    return std::make_unique<SouthChartPainter>(std::move(inputs));
}

void SouthIndianChartView::setChart(SouthChartPainter::Inputs inputs)
{
    auto painter = makePainter(std::move(inputs));
    // The comparison must come before the move below, which destroys the older painter it reads.
    const bool repaint = painter->needsRepaint(*m_painter);
    m_painter = std::move(painter);
    if (repaint)
        update();
}

bool SouthIndianChartView::interactive() const
{
    return m_interactive && ChartDiagramView::interactive();
}

void SouthIndianChartView::paintChart(QPainter& painter, QSizeF size) const
{
    m_painter->paint(painter, size);
}

std::vector<BodyKind> SouthIndianChartView::kindsAt(QPointF chartPoint) const
{
    return hitKinds(m_regions, chartPoint);
}

} // namespace kelvora
