#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "objects/kp/ruling_planets_table.h"

namespace kelvora {

class LayoutSurface;

// The ruling planets as a widget: the tables of `rulingPlanetsView` drawn by the page painter at
// the widget's size. It shows the lords of the last calculation and never reads the clock. Without
// a chart of its own it follows the open chart: it is built again when the current chart analysis
// changes, and on a change of language, chart style, font or palette.
class RulingPlanetsView : public QWidget {
    Q_OBJECT
public:
    // `currentChartSets` gives the open chart's analysis when the settings name no chart;
    // `context` the theme colours, screen class, mode and translator of each build; none: the
    // page context of the application theme with each lord's palette colour made legible on the
    // background the view is really drawn on.
    RulingPlanetsView(RulingPlanetsSettings settings,
        std::function<std::shared_ptr<const ChartAnalysis>()> currentChartSets,
        std::function<VedicRenderContext()> context = {}, QWidget* parent = nullptr);
    ~RulingPlanetsView() override;

    void refresh();
    const LayoutNode& tree() const { return m_tree; }
    // The chart the view reads: its own, else the open chart's (none while no chart is open).
    std::shared_ptr<const ChartAnalysis> rulingPlanetsData() const;
    QSize sizeHint() const override;
    // The colour under the view: that of the nearest widget up to the window that fills its
    // background.
    QColor shownBackground() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    VedicRenderContext shownContext() const;

    RulingPlanetsSettings m_settings;
    std::function<std::shared_ptr<const ChartAnalysis>()> m_currentChartSets;
    std::function<VedicRenderContext()> m_context;
    LayoutNode m_tree;
    LayoutSurface* m_surface;
};

} // namespace kelvora
