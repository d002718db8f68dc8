#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QWidget>

#include "calculators/numerology.h"

class QGridLayout;

namespace kelvora {

// The name pyramid as a centred grid under the name's letters: one box per number, the middle
// number's box filled. The cell is the width over the letter count, held between 8 and 42, so a
// long name is wider than the view and scrolls.
class NamePyramidView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinCell = 8;
    static constexpr double kMaxCell = 42;
    static constexpr int kLetterHeight = 30;
    static constexpr int kRowHeight = 38;

    explicit NamePyramidView(std::shared_ptr<const NamePyramid> pyramid, QWidget* parent = nullptr);

    const NamePyramid& pyramid() const { return *m_pyramid; }
    double cellWidth() const;
    // The box of the number `index` of row `row` (row -1: the letters), in the view's coordinates.
    QRectF boxRect(int row, int index) const;
    // The box that is filled: the middle of the middle row when the pyramid has a middle number.
    std::optional<QRectF> highlightedBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const NamePyramid> m_pyramid;
};

// A Lo Shu or Western grid: three rows of three cells, each with its grid number small in the
// corner and, centred, that digit as often as the date holds it; the notes below.
class NumerologyGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 420;

    explicit NumerologyGridView(NumerologySection section, QWidget* parent = nullptr);

    const NumerologySection& section() const { return m_section; }
    // The digits a cell shows: "1 1 1", or "" when the date lacks the digit.
    static QString cellText(int digit, int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NumerologySection m_section;
};

// A section's table: the header in bold on a tinted row, then the rows with thin lines between
// them. A column of weight 2 or more shares the free width in proportion to its weight; a column
// of smaller weight is as wide as its widest cell.
class NumerologyTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellPadding = 6;

    explicit NumerologyTableView(const NumerologySection& section, QWidget* parent = nullptr);

    // The cell's label; row 0 is the header.
    QWidget* cell(int row, int column) const;
    QGridLayout* grid() const { return m_grid; }

private:
    QGridLayout* m_grid;
};

} // namespace kelvora
