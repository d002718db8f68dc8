#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QSizeF>
#include <QString>

#include "common/key_translator.h"
#include "drawing/chart_cell.h"
#include "drawing/chart_hit_region.h"
#include "drawing/layout_node.h"
#include "drawing/south_chart_geometry.h"
#include "drawing/text_fit.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/qt_text.h"

class QPainter;

namespace kelvora {

class DesignDocumentController;
class FontService;

// Draws a chart in the South Indian style: the twelve border cells of a 4 × 4 grid, one per sign,
// each listing its bodies by their short labels in their colours, either flowing in rows or, with
// degrees, one body per line with its degree within the sign at the right. After every paint it
// hands the regions it drew, per cell, to `onHitRegions`. Inside an auto-fit box it fits all of
// its lines at the box's common size, a crowded sign at a smaller one; no cell draws beyond its
// own room.
class SouthChartPainter : public PainterParticipant, public TextFitParticipant {
public:
    struct Inputs {
        std::shared_ptr<const std::vector<ChartCell>> cells; // Aries first; only the first 12 are drawn
        bool showDegrees = false;
        std::shared_ptr<const PlanetPalette> palette;
        QColor foreground; // lines, degree texts, and the fallback of label colours
        QColor background;
        const DesignDocumentController* controller = nullptr; // print mode sets the degree line height
        std::function<void(const ChartHitRegionMap&)> onHitRegions;
        KeyTranslator translate; // the translation service when empty
        std::optional<double> textSize; // every text's size without an auto-fit box; designTextSize() when none
        std::optional<bool> showFraction; // thousandths of a second; the "showMilliSeconds" setting when none
        const FontService* fonts = nullptr;
    };
    explicit SouthChartPainter(Inputs inputs);
    ~SouthChartPainter() override;

    void paint(QPainter& painter, QSizeF size) const override;
    std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF size) const override;
    // The regions of the last paint (or layout), by cell index.
    const ChartHitRegionMap& chartHitRegions() const { return m_regions; }

    // A repaint is needed unless both share the palette and cells objects and have equal colours
    // and the same degree flag.
    bool needsRepaint(const SouthChartPainter& older) const;

    void attachFitState(std::shared_ptr<TextFitState> state) override;
    double maxFitFontSize(QSizeF size) const override;
    QString fitContentKey() const override;

    // One line of the fitted layout: a body's label and, with degrees, its degree text.
    struct CellLine {
        BodyKind kind = BodyKind::unknown;
        std::shared_ptr<const ParagraphLayout> label;
        std::shared_ptr<const ParagraphLayout> degree; // with degrees only
        double height() const;
    };
    std::vector<CellLine> cellLines(const ChartCell& cell, QSizeF size, double fontSize) const;

private:
    // Lays every cell out and, with a painter, draws it; fills the regions either way.
    void layoutCells(QPainter* painter, QSizeF size) const;
    void layoutFixedCell(QPainter* painter, int index, QSizeF size) const;
    void layoutFittedCell(QPainter* painter, int index, QSizeF size) const;
    // The size the fitted layout draws a cell at: the box's common size, or less for a crowded
    // sign, kept until the size or the fit state changes.
    double fittedCellSize(int index, QSizeF size) const;
    static std::vector<SouthLineSizes> lineSizes(const std::vector<CellLine>& lines);
    QColor labelColour(BodyKind kind) const;
    TextStyle textStyle(QColor colour, bool listLine) const;
    QString degreeText(double longitude) const;
    bool printMode() const;
    double textSize() const;

    Inputs m_inputs;
    std::shared_ptr<TextFitState> m_fitState;
    std::unique_ptr<QtTextMeasurer> m_measurer;
    mutable SharedFonts m_fonts; // the labels' fonts, kept with their engines between layouts
    mutable ChartHitRegionMap m_regions;
    struct FittedSizesKey {
        QSizeF size;
        double common = 0;
        int generation = 0;
        TextFitSettings settings;
        bool operator==(const FittedSizesKey&) const = default;
    };
    mutable std::optional<FittedSizesKey> m_fittedSizesKey;
    mutable std::map<int, double> m_fittedSizes; // by cell index
};

} // namespace kelvora
