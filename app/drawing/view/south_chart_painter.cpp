/*
 * Draws the outline of a twelve-cell chart and the bodies' labels and degrees in its cells, and
 * records where each text can be tapped. layoutCells() serves both drawing and hit testing:
 * paint() passes it a painter, hitRegions() passes null and only the regions are gathered. An
 * attached fit state selects layoutFittedCell(), which searches for a size that suits the cell;
 * otherwise layoutFixedCell() uses the set text size and cuts what does not fit. The regions in
 * m_regions are rebuilt by every pass, while the fitted sizes are kept until their key changes.
 */
#include "drawing/view/south_chart_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <QPainter>

#include "astro/angle_format.h"
#include "common/math_util.h"
#include "design/design_document_controller.h"
#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/page_taps.h"
#include "drawing/south_chart_geometry.h"
#include "drawing/view/chart_cell_text.h"
#include "drawing/view/contrast_shade.h"
#include "settings/app_settings.h"

namespace kelvora {
namespace {

// How far a cell's stacked lines outgrow their room, as a share of it (at most 1 when they fit);
// none when its labels may flow instead of stacking.
double stackedDemand(std::span<const SouthLineSizes> lines, QSizeF size, bool showDegrees, bool fits)
{
    // NaN stands for "no figure": without degrees, a cell that does not fit cannot be judged by
    // its stacked lines.
    if (!showDegrees && !fits)
        return std::numeric_limits<double>::quiet_NaN();
    const double lineWidth = southLineBox(size, static_cast<int>(lines.size()), showDegrees).width();
    double widest = 0.0;
    double height = 0.0;
    for (const auto& line : lines) {
        widest = std::max({widest, line.label.width(), line.degree.width()});
        height += line.height();
    }
    return std::max(widest / lineWidth, height / southCellHeightLimit(size));
}

const FontService& fontsOf(const FontService* fonts)
{
    return fonts ? *fonts : fontService();
}

TextSpan spanOf(const QString& text, const TextStyle& style)
{
    TextSpan span;
    span.text = text;
    span.style = style;
    return span;
}

// Markers of no particular body are drawn but cannot be tapped; a text cut at its cell's edges
// is tapped where it shows.
void addRegion(std::vector<ChartHitRegion>& regions, QRectF rect, BodyKind kind, const QRectF& cell)
{
    if (kind == BodyKind::unknown)
        return;
    if (const auto shown = shownInCell(rect, cell))
        regions.push_back({*shown, kind});
}

// A static list lets callers bind a reference to either the real cells or this one, with no copy
// and nothing temporary to outlive.
const std::vector<ChartCell>& noCells()
{
    static const std::vector<ChartCell> empty;
    return empty;
}

} // namespace

// The label has to be set already; the degree layout is null when degrees are not shown.
double SouthChartPainter::CellLine::height() const
{
    return std::max(label->size.height(), degree ? degree->size.height() : 0.0);
}

// The measurer reads m_inputs, as the parameter has been moved from by then. This depends on
// m_inputs being declared before m_measurer, since members are initialised in the order of their
// declaration.
SouthChartPainter::SouthChartPainter(Inputs inputs)
    : m_inputs(std::move(inputs))
    , m_measurer(std::make_unique<QtTextMeasurer>(fontsOf(m_inputs.fonts)))
{
    m_inputs.translate = translatorOrService(std::move(m_inputs.translate));
}

SouthChartPainter::~SouthChartPainter() = default;

bool SouthChartPainter::printMode() const
{
    return m_inputs.controller && m_inputs.controller->mode() == DesignMode::print;
}

double SouthChartPainter::textSize() const
{
    return m_inputs.textSize.value_or(designTextSize());
}

// Only body labels take their colour from here; degree texts use the plain foreground. Without a
// palette no preferred colour is passed on.
QColor SouthChartPainter::labelColour(BodyKind kind) const
{
    std::optional<QColor> preferred;
    if (m_inputs.palette)
        preferred = QColor::fromRgba(m_inputs.palette->colorAt(bodyKindIndex(kind)));
    return contrastingShade(preferred, m_inputs.foreground, m_inputs.background);
}

// Serves the fixed layout. listLine marks the stacked lines of label and degrees, the only ones
// whose line height changes in print mode; cellLines() builds its own style without a size, which
// the fit state then supplies.
TextStyle SouthChartPainter::textStyle(QColor colour, bool listLine) const
{
    TextStyleRequest request {.color = colour.rgba(), .fontSize = textSize(), .fontWeight = kSouthLabelWeight};
    if (listLine && printMode())
        request.height = kPrintLineHeightFactor;
    return appTextStyle(request, documentFontOf(globalSettings()));
}

QString SouthChartPainter::degreeText(double longitude) const
{
    // Painting must not throw: a longitude that is no number shows no degrees.
    return std::isfinite(longitude)
        ? formatAngleDms(longitude, false, m_inputs.showFraction.value_or(globalSettings().showMilliSeconds))
        : QString();
}

// Clearing first keeps regions of an earlier size or pass from surviving. Cells beyond the twelfth
// are ignored, and a shorter list just leaves the rest of the chart empty.
void SouthChartPainter::layoutCells(QPainter* painter, QSizeF size) const
{
    m_regions.clear();
    const auto& cells = m_inputs.cells ? *m_inputs.cells : noCells();
    const int count = std::min<int>(12, static_cast<int>(cells.size()));
    for (int index = 0; index < count; ++index) {
        if (cells[index].bodies.empty())
            continue;
        if (m_fitState)
            layoutFittedCell(painter, index, size);
        else
            layoutFixedCell(painter, index, size);
    }
}

// Needs m_inputs.cells to be set and index to be within it, which layoutCells() ensures.
void SouthChartPainter::layoutFixedCell(QPainter* painter, int index, QSizeF size) const
{
    const ChartCell& cell = (*m_inputs.cells)[index];
    const auto anchor = southCellAnchor(index, size);
    const QRectF box = southCellBox(index, size);
    const FontService& fonts = fontsOf(m_inputs.fonts);
    const int n = static_cast<int>(cell.bodies.size());
    auto& regions = m_regions[index];
    // Nothing is fitted here: a sign too crowded for its cell at this size is cut at its edges.
    auto place = [&](const ParagraphLayout& text, QPointF at, BodyKind kind) {
        addRegion(regions, QRectF(at, text.size), kind, box);
        if (painter)
            drawInCell(*painter, text, at, box);
    };

    // The sample text "Ay" is measured twice, at the normal and the tight line height, so that all
    // rows of a cell advance by the same step whatever their own texts contain.
    TextStyle probe = textStyle(m_inputs.foreground, false);
    const double normal
        = layoutParagraphText(spanOf(QStringLiteral("Ay"), probe), {}, anchor.width, fonts, &m_fonts).size.height();
    probe.height = kTightLineHeightFactor;
    const double tight
        = layoutParagraphText(spanOf(QStringLiteral("Ay"), probe), {}, anchor.width, fonts, &m_fonts).size.height();
    const double lineHeight = southUsesTightLineHeight(n, m_inputs.showDegrees) ? tight : normal;

    if (!m_inputs.showDegrees) {
        std::vector<ParagraphLayout> labels;
        std::vector<double> widths;
        for (const auto& body : cell.bodies) {
            const QString text = m_inputs.translate ? m_inputs.translate(body.labelKey) : body.labelKey;
            labels.push_back(layoutParagraphText(
                spanOf(text, textStyle(labelColour(body.kind), false)), {}, anchor.width, fonts, &m_fonts));
            widths.push_back(labels.back().size.width());
        }
        // The positions are relative to the anchor, so its left and top are added when placing.
        // They depend on all the widths, which is why every label is laid out before the first is
        // drawn.
        const auto positions = southFlowingPositions(widths, anchor.width, lineHeight);
        for (int i = 0; i < n; ++i)
            place(labels[i], QPointF(anchor.left() + positions[i].x(), anchor.top + positions[i].y()),
                cell.bodies[i].kind);
        return;
    }

    for (int i = 0; i < n; ++i) {
        const auto& body = cell.bodies[i];
        // Rows advance by the sampled height, not by the label's own: with a top of 10 and a step
        // of 14, the third row starts at 38.
        const double top = anchor.top + i * lineHeight;
        const QString text = m_inputs.translate ? m_inputs.translate(body.labelKey) : body.labelKey;
        const ParagraphLayout label = layoutParagraphText(
            spanOf(text, textStyle(labelColour(body.kind), true)), {}, anchor.width, fonts, &m_fonts);
        const ParagraphLayout degree
            = layoutParagraphText(spanOf(degreeText(body.longitude), textStyle(m_inputs.foreground, true)), {},
                anchor.width, fonts, &m_fonts);
        // Label and degrees are recorded under the same body, so a tap on either one counts for
        // it. The degrees are aligned to the right edge by subtracting their width.
        place(label, QPointF(anchor.left(), top), body.kind);
        place(degree, QPointF(anchor.right - degree.size.width(), top), body.kind);
    }
}

// Lays out a cell's texts at a trial size. The size search and the final drawing both come through
// here, so what was found to fit is also what gets drawn.
std::vector<SouthChartPainter::CellLine> SouthChartPainter::cellLines(
    const ChartCell& cell, QSizeF size, double fontSize) const
{
    const FontService& fonts = fontsOf(m_inputs.fonts);
    const int n = static_cast<int>(cell.bodies.size());
    const QSizeF box = southLineBox(size, n, m_inputs.showDegrees);
    const bool different = m_fitState && m_fitState->settings.allowDifferentFontSizes;

    // A degree text is one unbroken line: wrapped, its seconds sign would drop below it and the
    // fit would never see that it is too wide.
    auto fitted = [&](const QString& text, QColor colour, bool wrap) {
        TextSpan span = spanOf(text,
            appTextStyle({.color = colour.rgba(), .fontWeight = kSouthLabelWeight}, documentFontOf(globalSettings())));
        // When sizes may differ, a text may be smaller than the common size but not larger. With
        // fontSize 14, a text that fits at 11 gets 11, and one that would fit at 18 stays at 14.
        const double sized
            = different ? std::min(fitFontSize(*m_measurer, span, box, *m_fitState, wrap), fontSize) : fontSize;
        const TextSpan restyled = m_fitState ? restyleSpan(span, *m_fitState, sized) : span;
        return keptParagraphLayout(restyled, {}, wrap ? box.width() : Constraints::infinity, fonts, true);
    };

    std::vector<CellLine> lines;
    lines.reserve(cell.bodies.size());
    for (const auto& body : cell.bodies) {
        CellLine line;
        line.kind = body.kind;
        const QString text = m_inputs.translate ? m_inputs.translate(body.labelKey) : body.labelKey;
        line.label = fitted(text, labelColour(body.kind), true);
        // Without degrees the pointer stays null, and height(), lineSizes() and layoutFittedCell()
        // all test for that.
        if (m_inputs.showDegrees)
            line.degree = fitted(degreeText(body.longitude), m_inputs.foreground, false);
        lines.push_back(std::move(line));
    }
    return lines;
}

// A missing degree becomes a default QSizeF, which is -1 × -1 rather than zero. Its width
// therefore never wins the maximum in stackedDemand(), which starts from 0.
std::vector<SouthLineSizes> SouthChartPainter::lineSizes(const std::vector<CellLine>& lines)
{
    std::vector<SouthLineSizes> sizes;
    sizes.reserve(lines.size());
    for (const auto& line : lines)
        sizes.push_back({line.label->size, line.degree ? line.degree->size : QSizeF()});
    return sizes;
}

// Requires an attached fit state. The search lays out the cell at several sizes, so its result is
// kept per cell index and repeated passes at the same size skip it.
double SouthChartPainter::fittedCellSize(int index, QSizeF size) const
{
    const FittedSizesKey key {size, m_fitState->currentFontSize, m_fitState->generation, m_fitState->settings};
    // The key holds everything outside the inputs that the search depends on, so any difference
    // drops the results of all cells at once. The inputs themselves are absent because no method
    // here changes them after construction.
    if (m_fittedSizesKey != key) {
        m_fittedSizes.clear();
        m_fittedSizesKey = key;
    }
    if (const auto it = m_fittedSizes.find(index); it != m_fittedSizes.end())
        return it->second;
    const ChartCell& cell = (*m_inputs.cells)[index];
    // The test uses the same cellLines() and southArrangeCell() as layoutFittedCell(). If the two
    // differed, a size accepted here could overflow when drawn.
    const double fitted = cellFontSize(*m_fitState, [&](double fontSize) {
        return southArrangeCell(lineSizes(cellLines(cell, size, fontSize)), size, m_inputs.showDegrees).fits;
    });
    m_fittedSizes.emplace(index, fitted);
    return fitted;
}

void SouthChartPainter::layoutFittedCell(QPainter* painter, int index, QSizeF size) const
{
    const ChartCell& cell = (*m_inputs.cells)[index];
    const QRectF box = southCellBox(index, size);
    auto& regions = m_regions[index];
    const auto lines = cellLines(cell, size, fittedCellSize(index, size));
    // The places are parallel to lines and relative to the cell's top left corner, hence the added
    // box.topLeft().
    const auto arrangement = southArrangeCell(lineSizes(lines), size, m_inputs.showDegrees);
    auto place = [&](const ParagraphLayout& text, QPointF at, BodyKind kind) {
        addRegion(regions, QRectF(at, text.size), kind, box);
        if (painter)
            drawInCell(*painter, text, at, box);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        place(*lines[i].label, box.topLeft() + arrangement.places[i].label, lines[i].kind);
        if (lines[i].degree)
            place(*lines[i].degree, box.topLeft() + arrangement.places[i].degree, lines[i].kind);
    }
}

void SouthChartPainter::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_inputs.foreground, kSouthLineWidth));
    painter.setBrush(Qt::NoBrush);
    const auto outline = southChartOutline(size);
    painter.drawRect(outline.frame);
    for (const auto& line : outline.lines)
        painter.drawLine(line);
    // The labels come after the outline, so they lie over its lines. This call also refreshes
    // m_regions, which the callback below hands out.
    layoutCells(&painter, size);
    painter.restore();
    if (m_inputs.onHitRegions)
        m_inputs.onHitRegions(m_regions);
}

// Runs a full layout without drawing, so it needs no earlier paint() and replaces the regions that
// one left. A body shown with degrees can appear twice under the same key, once for each text.
std::vector<std::pair<QString, QRectF>> SouthChartPainter::hitRegions(QSizeF size) const
{
    if (printMode())
        return {}; // a printed chart does not react
    layoutCells(nullptr, size);
    std::vector<std::pair<QString, QRectF>> named;
    for (const auto& [cell, list] : m_regions) {
        for (const auto& region : list)
            named.emplace_back(pointActionKey(region.kind), region.rect);
    }
    return named;
}

bool SouthChartPainter::needsRepaint(const SouthChartPainter& older) const
{
    return m_inputs.palette != older.m_inputs.palette || m_inputs.cells != older.m_inputs.cells
        || m_inputs.foreground != older.m_inputs.foreground || m_inputs.background != older.m_inputs.background
        || m_inputs.showDegrees != older.m_inputs.showDegrees;
}

void SouthChartPainter::attachFitState(std::shared_ptr<TextFitState> state)
{
    m_fitState = std::move(state);
}

// Colours and the palette are not passed in, as they do not affect how much room the texts take.
QString SouthChartPainter::fitContentKey() const
{
    return southFitContentKey(m_inputs.cells ? *m_inputs.cells : noCells(), m_inputs.showDegrees, m_inputs.translate);
}

// Finds a common size at which every cell fits, between the minimum and maximum of the fit
// settings. Without a state nothing is searched and the fixed text size is returned.
double SouthChartPainter::maxFitFontSize(QSizeF size) const
{
    if (!m_fitState)
        return textSize();
    const auto& cells = m_inputs.cells ? *m_inputs.cells : noCells();
    const int count = std::min<int>(12, static_cast<int>(cells.size()));
    // Each trial lays out every text of the chart at a new size: the demand of its cells guides the
    // search to the size the bisection would find, in fewer trials.
    auto trial = [&](double fontSize) {
        FitTrial outcome {true, 0.0};
        for (int index = 0; index < count; ++index) {
            if (cells[index].bodies.empty())
                continue;
            const auto lines = lineSizes(cellLines(cells[index], size, fontSize));
            const bool fits = southArrangeCell(lines, size, m_inputs.showDegrees).fits;
            const double demand = stackedDemand(lines, size, m_inputs.showDegrees, fits);
            // std::max() cannot be relied on to pass a NaN through, so it is assigned directly.
            // stackedDemand() returns it for a cell that does not fit, so the check below leaves
            // the loop before it can mix with later cells.
            outcome.demand = std::isnan(demand) ? demand : std::max(outcome.demand, demand);
            // The first cell that does not fit settles the trial. With demands of 0.6, 0.9 and
            // then 1.2 for a cell that fails, the result is {false, 1.2} and the remaining cells
            // are never laid out.
            if (!fits)
                return FitTrial {false, outcome.demand};
        }
        return outcome;
    };
    return searchFontSize(trial, m_fitState->settings.minimumFontSize, m_fitState->settings.maximumFontSize);
}

} // namespace kelvora
