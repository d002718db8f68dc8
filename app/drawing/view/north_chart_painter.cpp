/*
 * Lays out the numbers and body labels of up to twelve houses, draws them over the chart's outline
 * and records the labels' rectangles for hit testing. Painting and hit testing both go through
 * `layoutTexts`, which rebuilds the mutable texts and regions when the size or the fit key has
 * changed, so the regions match the drawn labels. For fitting, the painter reports a content key
 * and the largest size its texts allow, then styles them from the attached fit state. Stroked
 * outlines are shared by the painters of one thread.
 */
#include "drawing/view/north_chart_painter.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextLine>

#include "common/json.h"
#include "drawing/font_service.h"
#include "drawing/north_chart_geometry.h"
#include "drawing/page_taps.h"
#include "drawing/view/chart_cell_text.h"
#include "drawing/view/contrast_shade.h"
#include "drawing/view/kept_outline.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {
namespace {

const FontService& fontsOf(const FontService* fonts)
{
    return fonts ? *fonts : fontService();
}

QString shown(const KeyTranslator& translate, const QString& key)
{
    return translate ? translate(key) : key;
}

// The outline stroked onto a transparent image, for one size, pen and sub-pixel offset.
struct KeptOutline {
    QSizeF size;
    QColor colour;
    double width = 0;
    QPointF phase;
    QImage image;
};

// Beyond the lines: half the pen, its square caps at the corners and the antialiased edge.
constexpr int kOutlineMargin = 4;
// A page holds a few charts, mostly of one size.
constexpr size_t kKeptOutlines = 4;

// The raster engine's antialiased fill of the stroked outline, whose diagonals cross the
// diamond, costs milliseconds: more than the rest of the chart. It is the same pixels for every
// chart of that size, colour and sub-pixel offset, so it is stroked once onto a transparent
// image and blended from there, to the bytes of stroking in place (the pen is wider than one,
// so the stroke is one fill and covers each pixel once): only where the blend is exact, clipped
// to a rectangle at most (a shaped clip would weigh the coverage twice). Elsewhere (a PDF, a
// scaled view) the caller strokes the path.
bool drawKeptOutline(QPainter& painter, QSizeF size, const QPen& pen)
{
    if (!blendsKeptStrokesExactly(painter))
        return false;
    const QTransform transform = painter.deviceTransform();
    if (painter.hasClipping() && painter.clipRegion().rectCount() > 1)
        return false;
    // Written as `!(x > 0)` so that a NaN side is refused along with zero and negative ones. The
    // upper bound limits memory: at four bytes a pixel, a 4096 by 4096 image takes about 64 MiB,
    // and each thread may keep four.
    if (!(size.width() > 0) || !(size.height() > 0) || size.width() > 4096 || size.height() > 4096)
        return false;

    // Splits the device offset into a whole pixel and a remainder from 0 up to 1: 10.25 gives 10
    // and 0.25, and floor, unlike truncation, turns -0.25 into -1 and 0.75. Charts whose offsets
    // differ by whole pixels alone thus share one image.
    const QPointF whole(std::floor(transform.dx()), std::floor(transform.dy()));
    const QPointF phase(transform.dx() - whole.x(), transform.dy() - whole.y());
    thread_local std::vector<KeptOutline> kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptOutline& k) {
        return k.size == size && k.colour == pen.color() && k.width == pen.widthF() && k.phase == phase;
    });
    if (it == kept.end()) {
        // New outlines are appended, so the front one makes way; erasing before the append keeps
        // the list at its limit.
        if (kept.size() == kKeptOutlines)
            kept.erase(kept.begin());
        KeptOutline outline {size, pen.color(), pen.widthF(), phase, {}};
        // A width of 300 with a phase of 0.25 gives 301 + 8 = 309 pixels, which leaves the margin
        // on both sides of the shifted lines.
        outline.image = QImage(static_cast<int>(std::ceil(size.width() + phase.x())) + 2 * kOutlineMargin,
            static_cast<int>(std::ceil(size.height() + phase.y())) + 2 * kOutlineMargin,
            QImage::Format_ARGB32_Premultiplied);
        outline.image.fill(Qt::transparent);
        QPainter stroke(&outline.image);
        stroke.setRenderHint(QPainter::Antialiasing);
        stroke.translate(kOutlineMargin + phase.x(), kOutlineMargin + phase.y());
        stroke.setPen(pen);
        stroke.setBrush(Qt::NoBrush);
        stroke.drawPath(northOutlinePath(size));
        // The painter must let go of the image before the image is moved into the list.
        stroke.end();
        kept.push_back(std::move(outline));
        it = kept.end() - 1;
    } else {
        it = keptMostRecentLast(kept, it);
    }
    painter.save();
    // The image begins one margin before the whole pixel: with `whole` at (10, 20) its corner
    // belongs at (6, 16). The phase is already stroked into the image and must not be added again.
    painter.drawImage(atDevicePixel(painter, whole) - QPointF(kOutlineMargin, kOutlineMargin), it->image);
    painter.restore();
    return true;
}

} // namespace

KeyTranslator translatorOrService(KeyTranslator translate)
{
    if (translate)
        return translate;
    // The service is asked at each call, not once here. The name is qualified because the
    // parameter `translate` hides the function.
    return [](const QString& key) { return kelvora::translate(key); };
}

QPainterPath northOutlinePath(QSizeF size)
{
    QPainterPath path;
    for (const auto& figure : northChartOutline(size)) {
        // A figure needs at least one point, since its first is read unconditionally.
        path.moveTo(figure.points.front());
        for (size_t i = 1; i < figure.points.size(); ++i)
            path.lineTo(figure.points[i]);
        if (figure.closed)
            path.closeSubpath();
    }
    return path;
}

// Cuts the range to each line in turn. With lines holding characters 0-4 and 5-9, a start of 3 and
// a length of 4 give one box for 3-4 and one for 5-6. No layout or a length of zero or less gives
// no boxes.
std::vector<QRectF> textRangeBoxes(const ParagraphLayout& text, int start, int length, QPointF offset)
{
    std::vector<QRectF> boxes;
    if (!text.layout || length <= 0)
        return boxes;
    const int end = start + length;
    for (int i = 0; i < text.layout->lineCount(); ++i) {
        const QTextLine line = text.layout->lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        // In right-to-left text the end of a range lies left of its start, hence the minimum and
        // the absolute width below. These positions already include the line's alignment, so only
        // `offset` is added to them.
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        boxes.emplace_back(offset.x() + std::min(x1, x2), offset.y() + line.y(), std::abs(x2 - x1), line.height());
    }
    return boxes;
}

NorthChartPainter::NorthChartPainter(Inputs inputs)
    : m_inputs(std::move(inputs))
    , m_measurer(std::make_unique<QtTextMeasurer>(fontsOf(m_inputs.fonts)))
{
    // Must precede the content key, which is built from the translated labels. The key therefore
    // keeps the wording of the moment the painter was built.
    m_inputs.translate = translatorOrService(std::move(m_inputs.translate));
    m_contentKey = std::make_shared<const QString>(northContentKey(m_inputs.cells, m_inputs.translate));
}

NorthChartPainter::~NorthChartPainter() = default;

QColor NorthChartPainter::labelColour(BodyKind kind) const
{
    std::optional<QColor> preferred;
    if (m_inputs.palette)
        preferred = QColor::fromRgba(m_inputs.palette->colorAt(bodyKindIndex(kind)));
    return contrastingShade(preferred, m_inputs.foreground, m_inputs.background);
}

// The fit state is shared and can change without the painter being told; comparing this snapshot
// with the one of the last layout is how `layoutTexts` notices. Without a fit state both are empty
// and compare equal.
std::optional<NorthChartPainter::FitKey> NorthChartPainter::currentFitKey() const
{
    if (!m_fitState)
        return std::nullopt;
    return FitKey {m_fitState->settings, m_fitState->currentFontSize, m_fitState->generation};
}

TextSpan NorthChartPainter::numberText(int house) const
{
    TextSpan span;
    // Houses count from 1 and cells from 0; the caller keeps `house` within the cells.
    span.text = QString::number(m_inputs.cells[house - 1].number);
    span.style = appTextStyle(
        {.color = m_inputs.foreground.rgba(), .fontSize = kNorthFixedFontSize, .fontWeight = kNorthNumberWeight},
        documentFontOf(globalSettings()));
    return span;
}

// Builds one span per body, each in its own colour, and fills `ranges` in the order of the bodies.
// The ranges index the joined text, so the space added to each span has to agree with
// `spacedLabels`: "Ab" and "Cd" join to "Ab Cd ", where the second label starts at 3.
TextSpan NorthChartPainter::labelText(const ChartCell& cell, std::vector<LabelRun::Range>& ranges) const
{
    std::vector<QString> labels;
    labels.reserve(cell.bodies.size());
    for (const auto& body : cell.bodies)
        labels.push_back(shown(m_inputs.translate, body.labelKey));
    const LabelRun run = spacedLabels(labels);
    ranges = run.ranges;

    const DocumentFont font = documentFontOf(globalSettings());
    TextSpan root;
    for (size_t i = 0; i < cell.bodies.size(); ++i) {
        TextSpan child;
        child.text = labels[i] + QLatin1Char(' ');
        const TextStyleRequest request {.color = labelColour(cell.bodies[i].kind).rgba(),
            .fontSize = kNorthFixedFontSize,
            .fontWeight = kNorthLabelWeight};
        child.style = appTextStyle(request, font);
        root.children.push_back(std::move(child));
    }
    return root;
}

void NorthChartPainter::releaseTexts() const
{
    m_laidOutTexts.clear();
    m_hitRegions.clear();
    // An empty size equals no requested size, so the next layout runs whatever the fit key.
    m_lastSize.reset();
}

void NorthChartPainter::layoutTexts(QSizeF size) const
{
    const auto fitKey = currentFitKey();
    if (m_lastSize == size && m_lastFitKey == fitKey)
        return;
    // Also clears the remembered size, so it has to come before the new one is stored.
    releaseTexts();
    m_lastSize = size;
    m_lastFitKey = fitKey;
    ++m_layoutCount;

    const FontService& fonts = fontsOf(m_inputs.fonts);
    TextMeasurer::Params centred;
    centred.align = TextAlign::center;
    const bool different = m_fitState && m_fitState->settings.allowDifferentFontSizes;

    const int houses = std::min<int>(12, static_cast<int>(m_inputs.cells.size()));
    for (int house = 1; house <= houses; ++house) {
        const auto anchors = northHouseAnchors(house, size);

        TextSpan number = numberText(house);
        if (m_fitState) {
            // Stays empty when all texts share a size; the restyle then has only the fit state to
            // go by.
            std::optional<double> fitted;
            if (different)
                fitted = fitFontSize(*m_measurer, number, northNumberBox(size), *m_fitState, false);
            number.style = restyleWithFitState(*m_fitState, *number.style, fitted);
        }
        // Laid out centred in its maximum width, so the text's middle is the box's middle.
        ParagraphLayout numberLayout = layoutParagraphText(number, centred, northNumberWidth(size), fonts, &m_fonts);
        const QPointF numberAt = centredOn(anchors.number, {northNumberWidth(size), numberLayout.size.height()});
        m_laidOutTexts.push_back({numberAt, std::move(numberLayout), std::nullopt});

        const ChartCell& cell = m_inputs.cells[house - 1];
        if (cell.bodies.empty())
            continue;
        std::vector<LabelRun::Range> ranges;
        TextSpan labels = labelText(cell, ranges);
        const QSizeF labelBox = northLabelBox(house, size);
        if (m_fitState) {
            // Each trial starts from a copy of the unfitted labels, so one trial size never builds
            // on another.
            const auto restyled = [&](double fontSize) {
                TextSpan sized = labels;
                for (auto& child : sized.children)
                    child.style = restyleWithFitState(*m_fitState, *child.style, fontSize);
                return sized;
            };
            // Sizes that may differ are fitted to the house on their own; the common size is
            // lowered for a crowded house alone.
            const double fontSize = different ? fitFontSize(*m_measurer, labels, labelBox, *m_fitState, true)
                                              : cellFontSize(*m_fitState, [&](double trial) {
                                                    return textFitsBox(*m_measurer, restyled(trial), labelBox, true);
                                                });
            labels = restyled(fontSize);
        }
        ParagraphLayout labelLayout = layoutParagraphText(labels, centred, anchors.labelWidth, fonts, &m_fonts);
        const QPointF labelAt = centredOn(anchors.label, {anchors.labelWidth, labelLayout.size.height()});
        // Centred on the same anchor as the text, so labels too tall for the room stick out
        // equally above and below.
        const QRectF room(centredOn(anchors.label, labelBox), labelBox);
        for (size_t i = 0; i < cell.bodies.size(); ++i) {
            if (cell.bodies[i].kind == BodyKind::unknown)
                continue;
            // `ranges` and `cell.bodies` run in parallel. A label broken over two lines can leave
            // two regions of the same kind.
            for (const QRectF& box : textRangeBoxes(labelLayout, ranges[i].start, ranges[i].length, labelAt)) {
                if (const auto shown = shownInCell(box, room))
                    m_hitRegions.push_back({*shown, cell.bodies[i].kind});
            }
        }
        // The layout is moved away here, so its height and the label boxes have to be read before.
        m_laidOutTexts.push_back({labelAt, std::move(labelLayout), room});
    }
}

void NorthChartPainter::paint(QPainter& painter, QSizeF size) const
{
    layoutTexts(size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(m_inputs.foreground, kNorthLineWidth);
    if (!drawKeptOutline(painter, size, pen)) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(northOutlinePath(size));
    }
    // Set for both ways of drawing the outline, as `drawKeptOutline` leaves the painter's pen and
    // brush as they were.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const auto& placed : m_laidOutTexts) {
        if (placed.cell)
            drawInCell(painter, placed.text, placed.offset, *placed.cell);
        else
            placed.text.layout->draw(&painter, placed.offset);
    }
    painter.restore();
}

std::vector<std::pair<QString, QRectF>> NorthChartPainter::hitRegions(QSizeF size) const
{
    if (m_inputs.mode == DesignMode::print)
        return {}; // a printed chart does not react
    // Makes the regions valid even when nothing has been painted at this size yet.
    layoutTexts(size);
    std::vector<std::pair<QString, QRectF>> named;
    named.reserve(m_hitRegions.size());
    for (const auto& region : m_hitRegions)
        named.emplace_back(pointActionKey(region.kind), region.rect);
    return named;
}

bool NorthChartPainter::needsRepaint(const NorthChartPainter& older) const
{
    return m_inputs.palette != older.m_inputs.palette || m_contentKey != older.m_contentKey
        || m_inputs.foreground != older.m_inputs.foreground || m_inputs.background != older.m_inputs.background;
}

// Lays nothing out itself: the next `layoutTexts` compares the fit keys and rebuilds if they
// differ. A null state returns the texts to the fixed size.
void NorthChartPainter::attachFitState(std::shared_ptr<TextFitState> state)
{
    m_fitState = std::move(state);
}

// The content key goes in as a string beside a flag for display mode, so the same chart has a
// different key in print.
QString NorthChartPainter::fitContentKey() const
{
    return QString::fromStdString(
        jsonCompact(Json::array({m_contentKey->toStdString(), m_inputs.mode == DesignMode::display})));
}

// The tightest text decides: with a maximum of 20, a number that fits at 18 and labels that fit at
// 11, the result is 11. Texts are built afresh for this, leaving the laid-out ones untouched.
double NorthChartPainter::maxFitFontSize(QSizeF size) const
{
    if (!m_fitState)
        return kNorthFixedFontSize;
    double limit = m_fitState->settings.maximumFontSize;
    const int houses = std::min<int>(12, static_cast<int>(m_inputs.cells.size()));
    for (int house = 1; house <= houses; ++house) {
        limit = std::min(limit, fitFontSize(*m_measurer, numberText(house), northNumberBox(size), *m_fitState, false));
        const ChartCell& cell = m_inputs.cells[house - 1];
        if (cell.bodies.empty())
            continue;
        std::vector<LabelRun::Range> ranges;
        limit = std::min(
            limit, fitFontSize(*m_measurer, labelText(cell, ranges), northLabelBox(house, size), *m_fitState, true));
    }
    return limit;
}

} // namespace kelvora
