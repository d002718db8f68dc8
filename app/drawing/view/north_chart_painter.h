#pragma once

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "common/key_translator.h"
#include "design/design_enums.h"
#include "drawing/chart_cell.h"
#include "drawing/chart_hit_region.h"
#include "drawing/layout_node.h"
#include "drawing/planet_palette.h"
#include "drawing/text_fit.h"
#include "drawing/view/qt_text.h"

class QPainter;

namespace kelvora {

class FontService;

// A text laid out once and drawn at its place, within the room of its house when it has one.
struct PlacedChartText {
    QPointF offset;
    ParagraphLayout text;
    std::optional<QRectF> cell;
};

// Draws a chart in the North Indian style: the outline cutting the square into twelve houses,
// each house's number and the short labels of its bodies in their colours. It remembers where
// each label was drawn, so that a chart view can tell which body the pointer is on, and inside
// an auto-fit box it sizes its texts from the box's fit state. A house's labels stay inside the
// room of its labels: a crowded house takes a smaller size, and is cut at that room's edges
// where even the smallest does not fit.
class NorthChartPainter : public PainterParticipant, public TextFitParticipant {
public:
    struct Inputs {
        std::vector<ChartCell> cells; // house 1 first; only the first 12 are drawn
        QColor foreground; // lines, numbers, and the fallback of label colours
        QColor background; // what the labels must stay readable on
        // Compared by object: a host hands the same palette to every painter it builds.
        std::shared_ptr<const PlanetPalette> palette;
        DesignMode mode = DesignMode::display; // of the document the chart is drawn in
        KeyTranslator translate; // label keys to shown text; the translation service when empty
        const FontService* fonts = nullptr; // the shared service when none
    };
    explicit NorthChartPainter(Inputs inputs);
    ~NorthChartPainter() override;

    void paint(QPainter& painter, QSizeF size) const override;
    std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF size) const override;

    // Lays the texts out for a size, unless they already are for this size and fit key.
    void layoutTexts(QSizeF size) const;
    // Forgets every laid-out text and region; the next paint lays them out again.
    void releaseTexts() const;
    // Where each label was drawn at the last layout; bodies of unknown kind have none.
    const std::vector<ChartHitRegion>& chartHitRegions() const { return m_hitRegions; }
    const std::vector<PlacedChartText>& laidOutTexts() const { return m_laidOutTexts; }
    // How many times the texts were laid out in full.
    int layoutCount() const { return m_layoutCount; }

    // A painter built anew always repaints: its content key is its own object.
    bool needsRepaint(const NorthChartPainter& older) const;

    void attachFitState(std::shared_ptr<TextFitState> state) override;
    double maxFitFontSize(QSizeF size) const override;
    QString fitContentKey() const override;

    const std::vector<ChartCell>& cells() const { return m_inputs.cells; }
    // The JSON text of each cell's number and its (translated label, kind index) pairs.
    const QString& contentKey() const { return *m_contentKey; }

private:
    using FitKey = std::tuple<TextFitSettings, double, int>;
    std::optional<FitKey> currentFitKey() const;
    QColor labelColour(BodyKind kind) const;
    TextSpan numberText(int house) const;
    TextSpan labelText(const ChartCell& cell, std::vector<LabelRun::Range>& ranges) const;

    Inputs m_inputs;
    std::shared_ptr<const QString> m_contentKey;
    std::shared_ptr<TextFitState> m_fitState;
    std::unique_ptr<QtTextMeasurer> m_measurer;
    mutable SharedFonts m_fonts; // the labels' fonts, kept with their engines between layouts
    mutable std::vector<PlacedChartText> m_laidOutTexts;
    mutable std::vector<ChartHitRegion> m_hitRegions;
    mutable std::optional<QSizeF> m_lastSize;
    mutable std::optional<FitKey> m_lastFitKey;
    mutable int m_layoutCount = 0;
};

// The translator, or the process-wide translation service when there is none.
KeyTranslator translatorOrService(KeyTranslator translate);

// The chart outline as one path: the figures of `northChartOutline`, closed where they are.
QPainterPath northOutlinePath(QSizeF size);

// The rectangles of a range of characters in a laid-out text, one per line it spans, moved by
// `offset`.
std::vector<QRectF> textRangeBoxes(const ParagraphLayout& text, int start, int length, QPointF offset);

} // namespace kelvora
