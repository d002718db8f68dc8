#pragma once

#include <memory>

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "drawing/layout_node.h"
#include "drawing/text_style.h"

class QPainter;

namespace kelvora {

struct ParagraphLayout;

// The chakra painters draw short texts of one style each, lines only at line breaks, laid out
// once for measuring and drawing alike (`keptParagraphLayout`).
std::shared_ptr<const ParagraphLayout> chakraTextLayout(
    const QString& text, const TextStyle& style, TextAlign align = TextAlign::center);
QSizeF chakraTextSize(const QString& text, const TextStyle& style, TextAlign align = TextAlign::center);
// Draws the text with its top left corner at `topLeft` in `colour`.
void drawChakraText(QPainter& painter, const ParagraphLayout& layout, QColor colour, QPointF topLeft);

} // namespace kelvora
