#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "drawing/layout_node.h"
#include "drawing/text_fit.h"

class QPainter;

namespace kelvora {

class QtTextMeasurer;

// Draws the Tripataki chakra of the annual chart: a lattice of four by four with three flags on
// top, and at each of its twelve edge points a bold number with its labels in a short column
// running away from the figure. Inside an auto-fit box its texts size from the box's state.
class TripatakiChakraPainter : public PainterParticipant, public TextFitParticipant {
public:
    // One point of the chakra: its number (drawn bold) and its labels, one per line.
    struct TripatakiEntry {
        int number = 0;
        QStringList labels;
        friend bool operator==(const TripatakiEntry&, const TripatakiEntry&) = default;
    };
    enum class TextAlignment { left, right, centre };

    // Compared by object: a host handing the same list again is not repainted.
    TripatakiChakraPainter(std::shared_ptr<const std::vector<TripatakiEntry>> entries, QColor colour);
    ~TripatakiChakraPainter() override;

    void paint(QPainter& painter, QSizeF size) const override;

    // Lattice point of entry k on a canvas: entry 0 the middle of the top edge, then anticlockwise.
    static QPointF entryPoint(int entry, QSizeF size);
    double tripatakiEntrySize(const TripatakiEntry& entry, QSizeF size) const;
    double tripatakiLineStep(const TripatakiEntry& entry, double fontSize) const;
    void drawTripatakiText(QPainter& painter, const QString& text, QPointF point, TextAlignment alignment, int weight,
        double fontSize) const;

    bool needsRepaint(const TripatakiChakraPainter& older) const;

    void attachFitState(std::shared_ptr<TextFitState> state) override;
    double maxFitFontSize(QSizeF size) const override;
    QString fitContentKey() const override;

    const std::vector<TripatakiEntry>& entries() const { return *m_entries; }

private:
    TextStyle colouredStyle(int weight) const;

    std::shared_ptr<const std::vector<TripatakiEntry>> m_entries;
    QColor m_colour;
    std::shared_ptr<TextFitState> m_fitState;
    std::unique_ptr<QtTextMeasurer> m_measurer;
};

} // namespace kelvora
