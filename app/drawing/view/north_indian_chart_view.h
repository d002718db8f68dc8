#pragma once

#include <memory>

#include "drawing/view/chart_diagram_view.h"
#include "drawing/view/north_chart_painter.h"

namespace kelvora {

// The chart in the North Indian style on a design page or a screen. Each `setChart` builds a new
// painter in the controller's mode at that moment (display without a controller); the replaced
// painter's texts are released once the next frame has been drawn. A tap opens the details of the
// first body or cusp under the pointer.
class NorthIndianChartView : public ChartDiagramView {
    Q_OBJECT
public:
    NorthIndianChartView(const DesignDocumentController* controller, NorthChartPainter::Inputs inputs,
        ChartDetailsOpener opener, QWidget* parent = nullptr);
    ~NorthIndianChartView() override;

    void setChart(NorthChartPainter::Inputs inputs);
    const NorthChartPainter& painter() const { return *m_painter; }

protected:
    void paintChart(QPainter& painter, QSizeF size) const override;
    std::vector<BodyKind> kindsAt(QPointF chartPoint) const override;

private:
    NorthChartPainter::Inputs inMode(NorthChartPainter::Inputs inputs) const;

    std::shared_ptr<NorthChartPainter> m_painter;
};

} // namespace kelvora
