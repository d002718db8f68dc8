#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "objects/ruling_planets_table.h"

namespace kelvora {

class LayoutSurface;

// The ruling planets as a widget: the tables of `rulingPlanetsView` drawn by the page painter at
// the widget's size. It shows the lords of the last calculation and never reads the clock; it is
// built again by `refresh` (a new chart, theme or language).
class RulingPlanetsView : public QWidget {
    Q_OBJECT
public:
    // `currentChartSets` gives the open chart's analysis when the settings name no chart;
    // `context` the theme colours, screen class, mode and translator of each build.
    RulingPlanetsView(RulingPlanetsSettings settings,
        std::function<std::shared_ptr<const ChartAnalysis>()> currentChartSets,
        std::function<VedicRenderContext()> context, QWidget* parent = nullptr);
    ~RulingPlanetsView() override;

    void refresh();
    const LayoutNode& tree() const { return m_tree; }
    // The chart the view reads: its own, else the open chart's (none while no chart is open).
    std::shared_ptr<const ChartAnalysis> rulingPlanetsData() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RulingPlanetsSettings m_settings;
    std::function<std::shared_ptr<const ChartAnalysis>()> m_currentChartSets;
    std::function<VedicRenderContext()> m_context;
    LayoutNode m_tree;
    LayoutSurface* m_surface;
};

} // namespace kelvora
