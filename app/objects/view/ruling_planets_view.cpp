/*
 * Keeps one layout tree built from the settings, the chart and the render context, and hands it to
 * a child surface that fills the widget; `refresh` rebuilds the tree, a resize only lays it out
 * again.
 */
#include "objects/view/ruling_planets_view.h"

#include <QResizeEvent>

#include "objects/view/page_viewport_widget.h"

namespace kelvora {

RulingPlanetsView::RulingPlanetsView(RulingPlanetsSettings settings,
    std::function<std::shared_ptr<const ChartAnalysis>()> currentChartSets, std::function<VedicRenderContext()> context,
    QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_currentChartSets(std::move(currentChartSets))
    , m_context(std::move(context))
    , m_surface(new LayoutSurface(this))
{
    setObjectName(QStringLiteral("rulingPlanetsView"));
    // Both callbacks, where given, already run during construction, so what they read must exist
    // by then.
    refresh();
}

RulingPlanetsView::~RulingPlanetsView() = default;

std::shared_ptr<const ChartAnalysis> RulingPlanetsView::rulingPlanetsData() const
{
    if (m_settings.chart) {
        return m_settings.chart;
    }
    return m_currentChartSets ? m_currentChartSets() : nullptr;
}

void RulingPlanetsView::refresh()
{
    // The local shared pointer keeps the chart alive while the build below reads it through a raw
    // pointer.
    const std::shared_ptr<const ChartAnalysis> chart = rulingPlanetsData();
    const VedicRenderContext context = m_context ? m_context() : VedicRenderContext {};
    m_tree = rulingPlanetsView(m_settings, chart.get(), context);
    m_surface->setTree(m_tree, QSizeF(size()));
}

QSize RulingPlanetsView::sizeHint() const
{
    return {640, 240};
}

void RulingPlanetsView::resizeEvent(QResizeEvent* event)
{
    m_surface->setGeometry(rect());
    m_surface->setTree(m_tree, QSizeF(event->size()));
    QWidget::resizeEvent(event);
}

} // namespace kelvora
