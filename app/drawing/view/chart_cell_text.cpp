#include "drawing/view/chart_cell_text.h"

#include <algorithm>

#include <QPainter>
#include <QTextLayout>

#include "drawing/view/qt_text.h"

namespace kelvora {
namespace {

// Within this much of the cell a text counts as inside, as the fit measures it.
constexpr double kTolerance = 0.1;

// Compared edge by edge: an empty region (a text with nothing to show) has a place too.
bool inside(const QRectF& region, const QRectF& cell)
{
    return region.left() >= cell.left() - kTolerance && region.top() >= cell.top() - kTolerance
        && region.right() <= cell.right() + kTolerance && region.bottom() <= cell.bottom() + kTolerance;
}

} // namespace

double cellFontSize(const TextFitState& state, const std::function<bool(double)>& fits)
{
    const double common = state.currentFontSize;
    const double minimum = std::min(state.settings.minimumFontSize, common);
    return bisectFontSize(fits, minimum, common);
}

void drawInCell(QPainter& painter, const ParagraphLayout& text, QPointF at, const QRectF& cell)
{
    if (inside(QRectF(at, text.size), cell)) {
        text.layout->draw(&painter, at);
        return;
    }
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    text.layout->draw(&painter, at);
    painter.restore();
}

std::optional<QRectF> shownInCell(const QRectF& region, const QRectF& cell)
{
    if (inside(region, cell))
        return region;
    const QRectF shown = region & cell;
    if (shown.isEmpty())
        return std::nullopt;
    return shown;
}

} // namespace kelvora
