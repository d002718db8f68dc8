#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <QRectF>

#include "drawing/text_fit.h"

class QPainter;

namespace kelvora {

struct ParagraphLayout;

// What the chart painters do to keep the texts of each cell inside it.

// The size one chart cell draws its texts at inside an auto-fit box: the box's common size
// where they fit the cell there, else the largest smaller one where they do, down to the fit
// settings' minimum (the box keeps its titles and tables readable, so a crowded cell makes do
// with less); the minimum where none fits, and the cell then clips them.
double cellFontSize(const TextFitState& state, const std::function<bool(double)>& fits);

// Draws a laid-out text at `at`, clipped to its cell when it reaches beyond it: a cell too
// crowded even at the smallest size never draws over its neighbours or their lines.
void drawInCell(QPainter& painter, const ParagraphLayout& text, QPointF at, const QRectF& cell);

// The part of a drawn region that shows inside its cell; none where nothing of it does.
std::optional<QRectF> shownInCell(const QRectF& region, const QRectF& cell);

} // namespace kelvora
