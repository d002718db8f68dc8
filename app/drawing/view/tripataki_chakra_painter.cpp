/*
 * Draws a lattice with three flags, then places each entry's number and labels beside one of the
 * lattice's edge points. All positions come from the canvas size through Lattice, so paint and
 * entryPoint agree. Until a fit state is attached, text has size 14 and a line step of 15. With
 * one, sizes and steps are measured from the block of number and labels, and maxFitFontSize offers
 * the smallest entry size to the box.
 */
#include "drawing/view/tripataki_chakra_painter.h"

#include <algorithm>

#include <QPainter>

#include "drawing/font_service.h"
#include "drawing/view/chakra_text.h"
#include "drawing/view/qt_text.h"

namespace kelvora {

namespace {

// Lattice (column, row) of each entry's point.
constexpr int kEntryPoints[12][2]
    = {{2, 1}, {1, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 4}, {4, 3}, {4, 2}, {3, 1}};

// Maps lattice steps to canvas points. The margin is declared first because column is computed
// from it. On a 600 by 500 canvas the margin and column are 100 and the row is 80, so column 2,
// row 1 lies at (300, 90).
struct Lattice {
    double margin, column, row;
    explicit Lattice(QSizeF size)
        : margin(size.width() / 6)
        , column((size.width() - 2 * margin) / 4)
        , row((size.height() - size.height() / 5) / 5)
    {
    }
    QPointF at(int c, int r) const { return QPointF(margin + c * column, 10 + r * row); }
};

// The number takes a line of its own above the labels, so the block has one line more than there
// are labels; tripatakiLineStep divides by that count.
QString entryBlock(const TripatakiChakraPainter::TripatakiEntry& entry)
{
    QStringList lines {QString::number(entry.number)};
    lines += entry.labels;
    return lines.join(QLatin1Char('\n'));
}

std::shared_ptr<const std::vector<TripatakiChakraPainter::TripatakiEntry>> orEmpty(
    std::shared_ptr<const std::vector<TripatakiChakraPainter::TripatakiEntry>> entries)
{
    // A null list becomes an empty one, so the other methods can dereference m_entries without a
    // check.
    return entries ? std::move(entries) : std::make_shared<const std::vector<TripatakiChakraPainter::TripatakiEntry>>();
}

} // namespace

TripatakiChakraPainter::TripatakiChakraPainter(
    std::shared_ptr<const std::vector<TripatakiEntry>> entries, QColor colour)
    : m_entries(orEmpty(std::move(entries)))
    , m_colour(colour)
    , m_measurer(std::make_unique<QtTextMeasurer>(fontService()))
{
}

// Defined here, where QtTextMeasurer is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TripatakiChakraPainter::~TripatakiChakraPainter() = default;

QPointF TripatakiChakraPainter::entryPoint(int entry, QSizeF size)
{
    const Lattice lattice(size);
    // An index outside the table gets the lattice's top left corner instead of a read past the
    // table's end.
    if (entry < 0 || entry >= 12) {
        return lattice.at(0, 0);
    }
    return lattice.at(kEntryPoints[entry][0], kEntryPoints[entry][1]);
}

TextStyle TripatakiChakraPainter::colouredStyle(int weight) const
{
    TextStyle style;
    style.color = m_colour.rgba();
    style.fontWeight = weight;
    return style;
}

// Fits the whole block of number and labels into 15% of the width and 16% of the height, which is
// one lattice row. On 600 by 500 that is a box of 90 by 80.
double TripatakiChakraPainter::tripatakiEntrySize(const TripatakiEntry& entry, QSizeF size) const
{
    if (!m_fitState) {
        return 14;
    }
    TextSpan span;
    span.text = entryBlock(entry);
    TextStyle style;
    style.color = m_colour.rgba();
    span.style = style;
    return fitFontSize(*m_measurer, span, QSizeF(0.15 * size.width(), 0.16 * size.height()), *m_fitState, false);
}

double TripatakiChakraPainter::tripatakiLineStep(const TripatakiEntry& entry, double fontSize) const
{
    if (!m_fitState) {
        return 15;
    }
    TextStyle style;
    style.color = m_colour.rgba();
    const QSizeF block
        = chakraTextSize(entryBlock(entry), restyleWithFitState(*m_fitState, style, fontSize), TextAlign::left);
    // The average line height of the block: three labels and the number measuring 64 together give
    // a step of 16. The number's line keeps the divisor at 1 or more.
    return block.height() / static_cast<double>(entry.labels.size() + 1);
}

// The point is the vertical centre of the text, while the alignment decides which part of it sits
// at the point's x. A text 40 wide at x 100 starts at 100 for left, 60 for right and 80 for
// centre.
void TripatakiChakraPainter::drawTripatakiText(
    QPainter& painter, const QString& text, QPointF point, TextAlignment alignment, int weight, double fontSize) const
{
    TextStyle style = colouredStyle(weight);
    if (m_fitState) {
        style = restyleWithFitState(*m_fitState, style, fontSize);
    } else {
        style.fontSize = fontSize;
    }
    const auto layout = chakraTextLayout(text, style, TextAlign::left);
    const double width = layout->size.width();
    const double left = alignment == TextAlignment::left ? point.x()
        : alignment == TextAlignment::right              ? point.x() - width
                                                         : point.x() - width / 2;
    drawChakraText(painter, *layout, m_colour, QPointF(left, point.y() - layout->size.height() / 2));
}

void TripatakiChakraPainter::paint(QPainter& painter, QSizeF size) const
{
    const Lattice lattice(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colour, 2.0));
    painter.setBrush(Qt::NoBrush);
    // The inner lattice: diagonals parallel to the square's, the three verticals through the flags
    // and three horizontals; the outline and the main diagonals are left out.
    static constexpr int kLines[][4] = {{3, 1, 4, 2}, {2, 1, 4, 3}, {1, 1, 4, 4}, {0, 2, 3, 5}, {0, 3, 2, 5},
        {0, 4, 1, 5}, {0, 2, 1, 1}, {0, 3, 2, 1}, {0, 4, 3, 1}, {1, 5, 4, 2}, {2, 5, 4, 3}, {3, 5, 4, 4}, {1, 0, 1, 5},
        {2, 0, 2, 5}, {3, 0, 3, 5}, {0, 2, 4, 2}, {0, 3, 4, 3}, {0, 4, 4, 4}};
    for (const auto& line : kLines) {
        painter.drawLine(lattice.at(line[0], line[1]), lattice.at(line[2], line[3]));
    }
    // Each flag is a slanted upper edge and a level lower edge meeting at the tip; the vertical
    // line drawn above from row 0 closes the triangle. On 600 by 500 the first flag runs from
    // (200, 10) to a tip near (233, 30).
    for (int k = 1; k <= 3; ++k) {
        const double x = lattice.margin + k * lattice.column;
        const QPointF tip(x + lattice.column / 3, 10 + lattice.row / 4);
        painter.drawLine(QPointF(x, 10), tip);
        painter.drawLine(QPointF(x, 10 + lattice.row / 4), tip);
    }
    const auto& entries = *m_entries;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const TripatakiEntry& entry = entries[k];
        const QPointF p = entryPoint(static_cast<int>(k), size);
        const double x = p.x();
        const double y = p.y();
        double s = 14;
        if (m_fitState) {
            // Either the entry's own fitted size or the size shared by the whole box. The line
            // step below is measured at this size, so it has to be settled first.
            s = m_fitState->settings.allowDifferentFontSizes ? tripatakiEntrySize(entry, size)
                                                             : m_fitState->currentFontSize;
        }
        const double h = m_fitState ? tripatakiLineStep(entry, s) : 15;
        QPointF number;
        double labelX = 0;
        double firstLabel = y; // vertical centre of the first label
        double step = -h; // labels run away from the figure
        TextAlignment alignment = TextAlignment::right;
        // Top edge: the number stands right of the vertical line and the labels end left of it,
        // stacking upwards. With y 90 and a step of 15, the label centres are at 80, 65 and 50.
        if (k == 0 || k == 1 || k == 11) {
            number = QPointF(x + 10, y - 10);
            labelX = x - 10;
            firstLabel = y - 10;
        } else if (k >= 5 && k <= 7) {
            number = QPointF(x - 5, y + 10);
            labelX = x - 5;
            alignment = TextAlignment::centre;
            firstLabel = y + 30;
            step = h;
        } else if (k >= 8 && k <= 10) {
            number = QPointF(x + 10, y);
            labelX = x + 30;
            alignment = TextAlignment::left;
        } else {
            number = QPointF(x - 20, y);
            labelX = x - 30;
        }
        drawTripatakiText(painter, QString::number(entry.number), number, TextAlignment::left, 700, s);
        for (int i = 0; i < entry.labels.size(); ++i) {
            drawTripatakiText(painter, entry.labels[i], QPointF(labelX, firstLabel + i * step), alignment, 400, s);
        }
    }
    painter.restore();
}

bool TripatakiChakraPainter::needsRepaint(const TripatakiChakraPainter& older) const
{
    return m_colour != older.m_colour || m_entries != older.m_entries;
}

void TripatakiChakraPainter::attachFitState(std::shared_ptr<TextFitState> state)
{
    m_fitState = std::move(state);
}

// Starts from the maximum and lowers it to the smallest entry size, so the common size suits the
// fullest entry: 18, 12 and 16 under a maximum of 20 give 12. An empty list leaves the maximum.
double TripatakiChakraPainter::maxFitFontSize(QSizeF size) const
{
    if (!m_fitState) {
        return 14;
    }
    double result = m_fitState->settings.maximumFontSize;
    for (const TripatakiEntry& entry : *m_entries) {
        result = std::min(result, tripatakiEntrySize(entry, size));
    }
    return result;
}

// Spells out the numbers and labels in drawing order, so a changed text changes the key. Entry 1
// with labels Su and Mo, then entry 2 without labels, gives [[1, Su, Mo], [2]].
QString TripatakiChakraPainter::fitContentKey() const
{
    QStringList entries;
    for (const TripatakiEntry& entry : *m_entries) {
        QStringList items {QString::number(entry.number)};
        items += entry.labels;
        entries << QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace kelvora
