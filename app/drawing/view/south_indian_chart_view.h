#pragma once

#include <memory>

#include "drawing/view/chart_diagram_view.h"
#include "drawing/view/south_chart_painter.h"

namespace kelvora {

// The chart in the South Indian style. Its painter reports the regions it drew after every paint;
// a tap opens the details of every body under the pointer, by cell and then region order. Without
// the interactive flag (a matching chart) the pointer does nothing, as in print mode. The
// painter's own `onHitRegions` is replaced by the view's.
class SouthIndianChartView : public ChartDiagramView {
    Q_OBJECT
public:
    SouthIndianChartView(
        SouthChartPainter::Inputs inputs, bool interactive, ChartDetailsOpener opener, QWidget* parent = nullptr);

    void setChart(SouthChartPainter::Inputs inputs);
    const SouthChartPainter& painter() const { return *m_painter; }
    const ChartHitRegionMap& hitRegions() const { return m_regions; }

protected:
    void paintChart(QPainter& painter, QSizeF size) const override;
    bool interactive() const override;
    std::vector<BodyKind> kindsAt(QPointF chartPoint) const override;

private:
    std::unique_ptr<SouthChartPainter> makePainter(SouthChartPainter::Inputs inputs);

    bool m_interactive;
    std::unique_ptr<SouthChartPainter> m_painter;
    ChartHitRegionMap m_regions;
};

} // namespace kelvora
