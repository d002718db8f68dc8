/*
 * Paints a name pyramid and a three-by-three digit grid with QPainter, and builds a section's
 * table out of labels in a QGridLayout. The two painted views keep their data as members and work
 * out the geometry anew at each paint, so a resize has no cached layout to update. In the pyramid,
 * painting and highlighting both go through boxRect, which takes its cell size from cellWidth. The
 * table reads its section once, in the constructor, and afterwards holds only the resulting
 * labels.
 */
#include "calculators/view/numerology_section_views.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace kelvora {

namespace {

// The largest font of `base` at which `text` fits `box`, never larger than `base`.
QFont fittedFont(QFont font, const QString& text, const QSizeF& box)
{
    // Measures the text at full size and shrinks the point size by the tighter of the two ratios:
    // text 40 wide and 20 high in a 20 by 30 box gives min(1, 0.5, 1.5) = 0.5, so 12 points become
    // 6. The lower bound of 1 on both measures avoids a division by zero for empty text.
    const QFontMetricsF metrics(font);
    const double width = std::max(1.0, metrics.horizontalAdvance(text));
    const double height = std::max(1.0, metrics.height());
    const double scale = std::min({1.0, box.width() / width, box.height() / height});
    if (scale < 1.0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    }
    return font;
}

QColor highlightFill(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::Highlight);
    colour.setAlpha(90);
    return colour;
}

} // namespace

// The pyramid must not be null, because the constructor and the geometry methods dereference it
// without a check.
NamePyramidView::NamePyramidView(std::shared_ptr<const NamePyramid> pyramid, QWidget* parent)
    : QWidget(parent)
    , m_pyramid(std::move(pyramid))
{
    setObjectName(QStringLiteral("namePyramidView"));
    const auto letters = static_cast<int>(m_pyramid->analysis().letters.size());
    setMinimumWidth(static_cast<int>(std::ceil(kMinCell * std::max(1, letters))));
    setFixedHeight(minimumSizeHint().height());
}

double NamePyramidView::cellWidth() const
{
    // The first row sets the cell for all rows, so every row uses the same box size. The pyramid
    // must have at least one row, since front() is undefined on an empty container. With 10
    // numbers a width of 300 gives a cell of 30, while 600 gives 60 and is held at 42.
    const auto letters = static_cast<double>(std::max<std::size_t>(1, pyramidRows(*m_pyramid).front().size()));
    return std::clamp(width() / letters, kMinCell, kMaxCell);
}

QRectF NamePyramidView::boxRect(int row, int index) const
{
    const PyramidRows& rows = pyramidRows(*m_pyramid);
    const double cell = cellWidth();
    // Each row is centred by its own count. At width 400 with a cell of 40, ten letters start at x
    // = 0 and a row of nine at (400 - 360) / 2 = 20, half a cell in. Row 1 starts at y = 30 + 38 =
    // 68, below the letter band.
    const std::size_t count = row < 0 ? m_pyramid->analysis().letters.size() : rows[std::size_t(row)].size();
    const double left = (width() - cell * double(count)) / 2;
    const double top = row < 0 ? 0.0 : kLetterHeight + double(row) * kRowHeight;
    return {left + cell * index, top, cell, row < 0 ? double(kLetterHeight) : double(kRowHeight)};
}

std::optional<QRectF> NamePyramidView::highlightedBox() const
{
    if (!pyramidMiddleNumber(*m_pyramid)) {
        return std::nullopt;
    }
    const PyramidRows& rows = pyramidRows(*m_pyramid);
    // Integer division gives the centre of an odd count: nine rows give index 4, and a row of five
    // numbers gives index 2.
    const auto middle = static_cast<int>(rows.size() / 2);
    return boxRect(middle, static_cast<int>(rows[std::size_t(middle)].size() / 2));
}

QSize NamePyramidView::sizeHint() const
{
    const auto letters = static_cast<double>(std::max<std::size_t>(1, m_pyramid->analysis().letters.size()));
    return {static_cast<int>(std::ceil(letters * kMaxCell)), minimumSizeHint().height()};
}

QSize NamePyramidView::minimumSizeHint() const
{
    const auto rows = static_cast<int>(pyramidRows(*m_pyramid).size());
    return {minimumWidth(), kLetterHeight + rows * kRowHeight};
}

void NamePyramidView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(std::max(1.0, font().pointSizeF() + 2));
    const auto& letters = m_pyramid->analysis().letters;
    painter.setPen(text);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const QRectF box = boxRect(-1, static_cast<int>(i));
        painter.setFont(fittedFont(bold, letters[i].letter, box.size() - QSizeF(2, 2)));
        painter.drawText(box, Qt::AlignCenter, letters[i].letter);
    }
    const std::optional<QRectF> middle = highlightedBox();
    const PyramidRows& rows = pyramidRows(*m_pyramid);
    QFont number = font();
    number.setPointSizeF(std::max(1.0, font().pointSizeF() + 1));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const QRectF box = boxRect(static_cast<int>(r), static_cast<int>(i)).adjusted(0.5, 0.5, -0.5, -0.5);
            // The highlighted box is found by comparing rectangles, so both sides need the same
            // half-pixel inset, or no box would match. The fill comes first because the outline
            // and the number are drawn over it.
            if (middle && middle->adjusted(0.5, 0.5, -0.5, -0.5) == box) {
                painter.fillRect(box, highlightFill(palette()));
            }
            painter.setPen(QPen(palette().color(QPalette::Mid), 1));
            painter.drawRect(box);
            const QString value = QString::number(rows[r][i]);
            painter.setPen(text);
            painter.setFont(fittedFont(number, value, box.size() - QSizeF(2, 2)));
            painter.drawText(box, Qt::AlignCenter, value);
        }
    }
}

NumerologyGridView::NumerologyGridView(NumerologySection section, QWidget* parent)
    : QWidget(parent)
    , m_section(std::move(section))
{
    setObjectName(QStringLiteral("numerologyGridView"));
    setFixedHeight(kHeight);
    setMinimumWidth(240);
}

// A count of zero or less leaves the list empty, and join then returns an empty string, which
// paintEvent takes as nothing to draw.
QString NumerologyGridView::cellText(int digit, int count)
{
    QStringList repeated;
    for (int i = 0; i < count; ++i) {
        repeated << QString::number(digit);
    }
    return repeated.join(QLatin1Char(' '));
}

void NumerologyGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::WindowText);
    QFont noteFont = font();
    noteFont.setPointSizeF(12);
    const QFontMetricsF noteMetrics(noteFont);
    const double notesHeight = double(m_section.notes.size()) * (noteMetrics.height() + 2);
    // The notes take their height from the bottom and the grid gets the rest, less a gap of 8, but
    // at least about 60. Two notes with a font height of 18 take 2 * 20 = 40, so at height 420 the
    // grid is 420 - 40 - 8 - 1 = 371 high.
    const QRectF grid(0.5, 0.5, width() - 1.0, std::max(60.0, height() - notesHeight - 8) - 1.0);
    painter.setPen(QPen(border, 1));
    painter.drawRect(grid);
    const double cellWidth = grid.width() / 3;
    const double cellHeight = grid.height() / 3;
    for (int i = 1; i < 3; ++i) {
        painter.drawLine(
            QPointF(grid.left() + i * cellWidth, grid.top()), QPointF(grid.left() + i * cellWidth, grid.bottom()));
        painter.drawLine(
            QPointF(grid.left(), grid.top() + i * cellHeight), QPointF(grid.right(), grid.top() + i * cellHeight));
    }
    if (m_section.gridLayout) {
        QFont corner = font();
        corner.setPointSizeF(11);
        QFont digits = font();
        digits.setPointSizeF(26);
        digits.setWeight(QFont::Medium);
        for (int cell = 0; cell < 9; ++cell) {
            const int digit = (*m_section.gridLayout)[std::size_t(cell)];
            const QRectF box(
                grid.left() + (cell % 3) * cellWidth, grid.top() + (cell / 3) * cellHeight, cellWidth, cellHeight);
            painter.setPen(text);
            painter.setFont(corner);
            painter.drawText(box.adjusted(5, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(digit));
            // Counts are looked up by the digit itself, not by the cell's position, so they must
            // reach as far as the largest digit in the layout. Without counts only the corner
            // numbers appear.
            const int count = m_section.digitCounts ? (*m_section.digitCounts)[std::size_t(digit)] : 0;
            const QString shown = cellText(digit, count);
            if (!shown.isEmpty()) {
                painter.setFont(fittedFont(digits, shown, box.size() - QSizeF(10, 10)));
                painter.drawText(box, Qt::AlignCenter, shown);
            }
        }
    }
    painter.setPen(text);
    painter.setFont(noteFont);
    double y = grid.bottom() + 8;
    for (const QString& note : m_section.notes) {
        painter.drawText(
            QRectF(5, y, width() - 10.0, noteMetrics.height() + 2), Qt::AlignLeft | Qt::AlignVCenter, note);
        y += noteMetrics.height() + 2;
    }
}

NumerologyTableView::NumerologyTableView(const NumerologySection& section, QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("numerologyTableView"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    const auto columns = static_cast<int>(section.header.size());
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(40);
    const auto addCell = [&](int gridRow, int column, const QString& text, bool header) {
        auto* label = new QLabel(text, this);
        label->setContentsMargins(kCellPadding, kCellPadding, kCellPadding, kCellPadding);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const double weight
            = column < int(section.columnWeights.size()) ? section.columnWeights[std::size_t(column)] : 1;
        label->setWordWrap(weight >= 2);
        if (header) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            // A label paints its Window colour only when it fills its own background, so the tint
            // needs both this flag and the palette change.
            label->setAutoFillBackground(true);
            QPalette p = label->palette();
            p.setColor(QPalette::Window, tint);
            label->setPalette(p);
        }
        m_grid->addWidget(label, gridRow, column);
    };
    for (int c = 0; c < columns; ++c) {
        addCell(0, c, section.header[c], true);
        const double weight = c < int(section.columnWeights.size()) ? section.columnWeights[std::size_t(c)] : 1;
        // Stretch factors are integers, so the weight is multiplied by ten to keep one decimal:
        // 2.5 becomes 25 and 3 becomes 30.
        m_grid->setColumnStretch(c, weight >= 2 ? static_cast<int>(std::lround(weight * 10)) : 0);
    }
    const bool flexible = std::any_of(
        section.columnWeights.begin(), section.columnWeights.end(), [](double weight) { return weight >= 2; });
    // With no stretching column QGridLayout would spread the spare width over all of them, so an
    // empty extra column takes it.
    if (!flexible) {
        m_grid->setColumnStretch(columns, 1); // the columns keep their content width
    }
    int gridRow = 1;
    for (const QStringList& row : section.rows) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
        // Each data row uses two grid rows, its line first: lines fall on 1, 3, 5 and cells on 2,
        // 4, 6, which cell() relies on. The span is at least 1 because an empty header gives no
        // columns.
        m_grid->addWidget(line, gridRow++, 0, 1, std::max(1, columns));
        for (int c = 0; c < columns; ++c) {
            addCell(gridRow, c, row.value(c), false);
        }
        ++gridRow;
    }
}

QWidget* NumerologyTableView::cell(int row, int column) const
{
    // Row r > 0 sits below its line, at grid row 2r.
    QLayoutItem* item = m_grid->itemAtPosition(row == 0 ? 0 : 2 * row, column);
    return item ? item->widget() : nullptr;
}

} // namespace kelvora
