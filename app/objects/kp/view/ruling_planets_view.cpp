/*
 * Keeps a LayoutSurface filled with the ruling planets tree built for the current chart and
 * context. refresh() fetches both, rebuilds m_tree and hands it to the surface; the signals, a
 * palette change and the constructor all lead there. A resize lays out the stored tree again
 * without a rebuild, so m_tree has to stay in step with what the surface shows.
 */
#include "objects/kp/view/ruling_planets_view.h"

#include <QEvent>
#include <QResizeEvent>

#include "analysis/current_chart_analysis.h"
#include "common/view_refresh.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/vedic_object_view.h"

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
    // A chart fixed in the settings cannot be replaced by the open one, so the view follows
    // CurrentChartAnalysis only without it.
    if (!m_settings.chart) {
        connect(&CurrentChartAnalysis::instance(), &CurrentChartAnalysis::changed, this, &RulingPlanetsView::refresh);
    }
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &RulingPlanetsView::refresh);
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

QColor RulingPlanetsView::shownBackground() const
{
    const QWidget* widget = this;
    // The window test ends the walk at a dialog too, although a dialog can have a parent widget
    // with another background.
    while (!widget->isWindow() && !widget->autoFillBackground() && widget->parentWidget()) {
        widget = widget->parentWidget();
    }
    return widget->palette().color(widget->backgroundRole());
}

VedicRenderContext RulingPlanetsView::shownContext() const
{
    if (m_context) {
        return m_context();
    }
    ObjectBuildContext build;
    build.colors.foreground = palette().color(QPalette::WindowText).rgba();
    build.colors.background = shownBackground().rgba();
    return vedicPageContext({}, build);
}

void RulingPlanetsView::refresh()
{
    // The shared pointer keeps the analysis alive during the build, which gets a raw pointer, null
    // while there is no chart.
    const std::shared_ptr<const ChartAnalysis> chart = rulingPlanetsData();
    m_tree = rulingPlanetsView(m_settings, chart.get(), shownContext());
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

void RulingPlanetsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new theme changes the background the lords must stand out on.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

} // namespace kelvora
