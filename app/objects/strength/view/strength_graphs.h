#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "drawing/layout_node.h"
#include "objects/graph_items.h"

namespace kelvora {

// The two bar graphs of the vedic objects, painted into their node's size and clipped to it.

// Where the parts of a score graph lie for a size: the bar area A (height − 50 − the margins), the
// lines of 30 and 24 from its top, the bars (none when the largest score is 0) and the left edge.
struct ScoreGraphGeometry {
    double barArea = 0.0;
    double line30 = 0.0;
    double line24 = 0.0;
    double barsLeft = 100.0;
    std::vector<QRectF> bars;
};

class ScoreBarGraph : public PainterParticipant {
public:
    ScoreBarGraph(std::vector<ScoreGraphItem> items, VedicRenderContext context);
    void paint(QPainter& painter, QSizeF size) const override;
    ScoreGraphGeometry geometry(QSizeF size) const;
    // Compact on a small screen in display mode: smaller and lighter labels, bars from 70.
    bool compact() const { return m_context.light(); }
    QColor zoneColor(int score) const;

private:
    std::vector<ScoreGraphItem> m_items;
    VedicRenderContext m_context;
};

// The bars of a strength graph for a size: A = height − 60, each bar A × ratio ÷ 2 tall from the
// bottom of A (empty for a ratio of 0 or less), the label rows under them.
struct StrengthGraphGeometry {
    double barArea = 0.0;
    std::vector<QRectF> bars;
};

class StrengthRatioGraph : public PainterParticipant {
public:
    using PlanetColorAt = std::function<std::optional<quint32>(int position)>;
    StrengthRatioGraph(std::vector<StrengthRatioItem> items, VedicRenderContext context, PlanetColorAt planetColor);
    void paint(QPainter& painter, QSizeF size) const override;
    StrengthGraphGeometry geometry(QSizeF size) const;
    // The label colour of an item: its body's colour made legible on the panel colour.
    QColor labelColor(int position) const;
    const std::vector<StrengthRatioItem>& items() const { return m_items; }
    const VedicRenderContext& context() const { return m_context; }

private:
    std::vector<StrengthRatioItem> m_items;
    VedicRenderContext m_context;
    PlanetColorAt m_planetColor;
};

// The strength graph filling its node, its label colours taken from the planet colours of the
// palette entries 0 … 13 (position 13 beyond), made legible on the panel colour.
StrengthGraphFactory strengthGraphFactory(StrengthRatioGraph::PlanetColorAt planetColor);
LayoutNode scoreGraphNode(const std::vector<ScoreGraphItem>& items, const VedicRenderContext& context);

} // namespace kelvora
