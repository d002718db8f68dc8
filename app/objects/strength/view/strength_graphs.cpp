/*
 * Draws two bar graphs with QPainter and wraps each one in a layout node. Both graph classes work
 * in the same two steps: a const geometry call turns the node size and the items into plain
 * rectangles, then paint asks for that geometry and fills it in. Bar i always belongs to item i,
 * so the label loops run over the bars and read the item at the same index. Items, context and
 * colour lookup are held as copies and not changed by painting.
 */
#include "objects/strength/view/strength_graphs.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

#include "common/number_format.h"
#include "drawing/view/contrast_shade.h"

namespace kelvora {

namespace {

// The margin lies on all four sides of the score graph. The two label heights are strips below the
// bars, each split into two equal text rows (25 and 30 high). The bar margin is left on both sides
// of a bar, so neighbours stand 8 apart.
constexpr double kScoreMargin = 8.0;
constexpr double kScoreLabels = 50.0;
constexpr double kStrengthLabels = 60.0;
constexpr double kBarMargin = 4.0;

QColor colorOf(quint32 argb)
{
    // fromRgba keeps the alpha byte; constructing a QColor directly from the number would make it
    // opaque.
    return QColor::fromRgba(argb);
}

// Leaves its font and pen set on the painter, so callers must set their own pen again before
// drawing shapes.
void drawLabel(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color, double size, int weight,
    Qt::Alignment align)
{
    QFont font = painter.font();
    // Rounds to the nearest pixel, 12.8 to 13, and stays at 1 or more because Qt rejects a pixel
    // size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    painter.setFont(font);
    painter.setPen(color);
    // TextDontClip lets a text wider than its slot run past it; only the clip set in paint cuts it
    // off.
    painter.drawText(rect, static_cast<int>(align | Qt::TextDontClip), text);
}

} // namespace

ScoreBarGraph::ScoreBarGraph(std::vector<ScoreGraphItem> items, VedicRenderContext context)
    : m_items(std::move(items))
    , m_context(std::move(context))
{
}

QColor ScoreBarGraph::zoneColor(int score) const
{
    switch (scoreZoneOf(score)) {
    case ScoreZone::auspicious:
        return colorOf(themeAccentColor(m_context));
    case ScoreZone::neutral:
        return colorOf(m_context.secondaryTextColor);
    case ScoreZone::inauspicious:
        // The last zone shares the return below the switch, which also covers a value outside the
        // enumeration.
        break;
    }
    return colorOf(themeErrorColor(m_context));
}

ScoreGraphGeometry ScoreBarGraph::geometry(QSizeF size) const
{
    ScoreGraphGeometry g;
    const double height = size.height() - 2 * kScoreMargin;
    const double width = size.width() - 2 * kScoreMargin;
    g.barArea = height - kScoreLabels;
    g.barsLeft = compact() ? 70.0 : 100.0;
    // Starting at 0 sends an empty list, and scores that are all zero or negative, to the early
    // return, so nothing below divides by zero.
    double largest = 0.0;
    for (const ScoreGraphItem& item : m_items) {
        largest = std::max(largest, static_cast<double>(item.score));
    }
    if (largest <= 0.0) {
        // Nothing to scale by: the zone lines at the foot and no bars.
        g.line30 = g.line24 = g.barArea;
        return g;
    }
    // Offsets count down from the top of the bar area, without the margin, which paint adds. With
    // an area of 200 and a largest score of 40, the line of 30 lies at 50, the line of 24 at 80,
    // and a score of 20 gives a bar 100 tall.
    g.line30 = g.barArea - 30.0 / largest * g.barArea;
    g.line24 = g.barArea - 24.0 / largest * g.barArea;
    // For a node 416 wide, not compact, with 12 items: (400 − 100) / 12 = 25 per item, so each bar
    // is 17 wide and the second starts at 8 + 100 + 25 + 4 = 137.
    const double share = m_items.empty() ? 0.0 : (width - g.barsLeft) / static_cast<double>(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const double bar = m_items[i].score / largest * g.barArea;
        const double left = kScoreMargin + g.barsLeft + share * static_cast<double>(i) + kBarMargin;
        g.bars.emplace_back(left, kScoreMargin + g.barArea - bar, std::max(0.0, share - 2 * kBarMargin), bar);
    }
    return g;
}

void ScoreBarGraph::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    const ScoreGraphGeometry g = geometry(size);
    const double base = m_context.baseFontSize * (compact() ? 0.8 : 1.0);
    const int zoneWeight = compact() ? 400 : 700;
    const double width = size.width() - 2 * kScoreMargin;
    // The score in each entry only selects the label's colour through zoneColor, so labels and
    // bars are coloured by the same rule.
    const struct {
        const char* key;
        double offset;
        int score;
    } zones[] = {{"auspicious", 0.0, 31}, {"neutral", g.line30, 30}, {"inauspicious", g.line24, 24}};
    for (const auto& zone : zones) {
        drawLabel(painter, QRectF(kScoreMargin, kScoreMargin + zone.offset, g.barsLeft, base * 1.5),
            m_context.tr(QLatin1String(zone.key)), zoneColor(zone.score), base, zoneWeight,
            Qt::AlignLeft | Qt::AlignTop);
    }
    // drawLabel left a text pen behind; without this reset the zone lines would get an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(themeOutlineColor(m_context)));
    for (double line : {g.line30, g.line24}) {
        painter.drawRect(QRectF(kScoreMargin, kScoreMargin + line - 1.0, width, 2.0));
    }
    for (std::size_t i = 0; i < g.bars.size(); ++i) {
        const ScoreGraphItem& item = m_items[i];
        const QColor colour = zoneColor(item.score);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(g.bars[i]);
        // Adds the bar margins back, so the labels are centred over the item's whole share.
        const QRectF slot(g.bars[i].left() - kBarMargin, kScoreMargin + g.barArea, g.bars[i].width() + 2 * kBarMargin,
            kScoreLabels / 2);
        drawLabel(painter, slot, m_context.tr(item.labelKey), colour, base, compact() ? 400 : 700, Qt::AlignCenter);
        drawLabel(painter, slot.translated(0, kScoreLabels / 2), m_context.tr(item.subLabelKey), colour, base,
            compact() ? 300 : 500, Qt::AlignCenter);
    }
    painter.restore();
}

StrengthRatioGraph::StrengthRatioGraph(
    std::vector<StrengthRatioItem> items, VedicRenderContext context, PlanetColorAt planetColor)
    : m_items(std::move(items))
    , m_context(std::move(context))
    , m_planetColor(std::move(planetColor))
{
}

QColor StrengthRatioGraph::labelColor(int position) const
{
    // A position outside 0 … 13 uses entry 13.
    const int index = position >= 0 && position < 14 ? position : 13;
    std::optional<QColor> preferred;
    // Calling an empty std::function throws, so a graph without a lookup skips it and passes no
    // preferred colour on.
    if (m_planetColor) {
        if (const auto colour = m_planetColor(index)) {
            preferred = colorOf(*colour);
        }
    }
    return contrastingShade(preferred, colorOf(m_context.secondaryTextColor), colorOf(m_context.panelColor));
}

StrengthGraphGeometry StrengthRatioGraph::geometry(QSizeF size) const
{
    StrengthGraphGeometry g;
    g.barArea = size.height() - kStrengthLabels;
    const double share = m_items.empty() ? 0.0 : size.width() / static_cast<double>(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const double ratio = m_items[i].ratio;
        // A ratio of 1.0 reaches exactly half the area, where paint changes the background colour.
        // With an area of 200, 1.5 gives 150, and 2.5 gives 250, whose top is cut off by the clip.
        // The comparison also turns a ratio that is not a number into an empty bar.
        const double bar = ratio > 0.0 ? g.barArea * ratio / 2.0 : 0.0;
        g.bars.emplace_back(
            share * static_cast<double>(i) + kBarMargin, g.barArea - bar, std::max(0.0, share - 2 * kBarMargin), bar);
    }
    return g;
}

void StrengthRatioGraph::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    const StrengthGraphGeometry g = geometry(size);
    const double half = g.barArea / 2.0;
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, size.width(), half), colorOf(themeSuccessColor(m_context)));
    painter.fillRect(QRectF(0, half, size.width(), half), colorOf(themeErrorColor(m_context)));
    painter.fillRect(QRectF(0, half - 0.5, size.width(), 1.0), colorOf(themeOutlineColor(m_context)));
    const bool compact = m_context.light();
    const double base = m_context.baseFontSize;
    for (std::size_t i = 0; i < g.bars.size(); ++i) {
        // A bar without height is skipped because the outline pen would still draw a line; its
        // labels are drawn all the same.
        if (g.bars[i].height() > 0.0) {
            painter.setPen(QPen(colorOf(themeOutlineColor(m_context)), 1.0));
            painter.setBrush(colorOf(m_context.panelColor));
            painter.drawRect(g.bars[i]);
        }
        const QColor colour = labelColor(static_cast<int>(i));
        const QRectF slot(g.bars[i].left() - kBarMargin, g.barArea, g.bars[i].width() + 2 * kBarMargin, 30.0);
        drawLabel(painter, slot, m_items[i].label, colour, base, compact ? 500 : 700, Qt::AlignCenter);
        drawLabel(painter, slot.translated(0, 30.0), fixed(m_items[i].ratio, 2), colour, base, compact ? 400 : 500,
            Qt::AlignCenter);
    }
    painter.restore();
}

StrengthGraphFactory strengthGraphFactory(StrengthRatioGraph::PlanetColorAt planetColor)
{
    // The lambda keeps its own lookup and copies it into each graph along with the items and
    // context, so a node does not depend on the caller's objects staying alive.
    return [planetColor = std::move(planetColor)](
               const std::vector<StrengthRatioItem>& items, const VedicRenderContext& context) {
        LayoutNode node = painterNode(std::make_shared<const StrengthRatioGraph>(items, context, planetColor));
        node.key = QStringLiteral("vedic-strength-graph");
        return node;
    };
}

LayoutNode scoreGraphNode(const std::vector<ScoreGraphItem>& items, const VedicRenderContext& context)
{
    LayoutNode node = painterNode(std::make_shared<const ScoreBarGraph>(items, context));
    node.key = QStringLiteral("vedic-score-graph");
    return node;
}

} // namespace kelvora
