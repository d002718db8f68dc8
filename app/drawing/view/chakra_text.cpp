#include "drawing/view/chakra_text.h"

#include <limits>

#include <QPainter>

#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"

namespace kelvora {

std::shared_ptr<const ParagraphLayout> chakraTextLayout(const QString& text, const TextStyle& style, TextAlign align)
{
    TextSpan span;
    // Qt's text layout breaks lines only at the Unicode line separator, not at '\n'.
    span.text = QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    span.style = style;
    TextMeasurer::Params params;
    auto natural = keptParagraphLayout(span, params, std::numeric_limits<double>::infinity(), fontService(), false);
    if (align == TextAlign::left || align == TextAlign::start || !text.contains(QLatin1Char('\n'))) {
        return natural;
    }
    // Lines are aligned within the widest one; an unbounded line would centre them far away.
    params.align = align;
    return keptParagraphLayout(span, params, natural->size.width() + 0.01, fontService(), false);
}

QSizeF chakraTextSize(const QString& text, const TextStyle& style, TextAlign align)
{
    return chakraTextLayout(text, style, align)->size;
}

void drawChakraText(QPainter& painter, const ParagraphLayout& layout, QColor colour, QPointF topLeft)
{
    painter.save();
    painter.setPen(colour);
    layout.layout->draw(&painter, topLeft);
    painter.restore();
}

} // namespace kelvora
