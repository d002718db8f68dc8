#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "charts/chart_record.h"
#include "drawing/layout_node.h"

namespace kelvora {

class LayoutSurface;
class ScreenRegistry;

// The Vimshottari table of the active chart as a widget, 550 by 250 under its title: a tap on a
// period steps into it and the back control out, on the navigation every table of that chart
// shares. Built again when the chart analysis, the navigation or the theme changes.
class VimshottariDasaView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 250;

    // `activeChart` gives the open chart's record; none: no chart.
    explicit VimshottariDasaView(std::function<std::shared_ptr<ChartRecord>()> activeChart, QWidget* parent = nullptr);
    ~VimshottariDasaView() override;

    void refresh();
    const LayoutNode& tree() const { return m_tree; }
    LayoutSurface* surface() const { return m_surface; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow(const std::shared_ptr<ChartRecord>& record);

    std::function<std::shared_ptr<ChartRecord>()> m_activeChart;
    QMetaObject::Connection m_navigationChanged;
    const void* m_followed = nullptr;
    LayoutNode m_tree;
    LayoutSurface* m_surface;
};

// Registers "vimsottariDasa": a help button for the topic "varshaphala" above the view, in the
// toolbar's popup or sheet, else in a window of its own.
void registerVimsottariDasaPanel(ScreenRegistry& registry, std::function<std::shared_ptr<ChartRecord>()> activeChart);

} // namespace kelvora
