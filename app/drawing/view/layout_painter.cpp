#include "drawing/view/layout_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QBuffer>
#include <QGlyphRun>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLine>
#include <QtMath>

#include "drawing/font_service.h"
#include "drawing/view/kept_outline.h"
#include "drawing/view/qt_text.h"
#include "drawing/view/raster_rect_fill.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

// One paint: its fonts, with which texts are laid out as they were measured (and kept since), and
// where the painter is to draw. A node that only places what is inside it moves that place
// without the painter, which each move costs a transform change: the painter takes it once
// something draws, moved as `QPainter::translate` would have moved it, so it draws the same.
struct PaintPass {
    const FontService& service;
    QTransform world; // the painter's world transform, once `sync` gives it
    bool pending = false;

    void sync(QPainter& painter)
    {
        if (pending) {
            painter.setWorldTransform(world);
            pending = false;
        }
    }
    // After the painter moved itself (a save's restore, a translate of its own).
    void follow(const QPainter& painter)
    {
        world = painter.worldTransform();
        pending = false;
    }
    void moveTo(const QTransform& to)
    {
        world = to;
        pending = true;
    }
    // Moves the place by `offset` and returns where it was.
    QTransform moveBy(QPointF offset)
    {
        const QTransform at = world;
        world.translate(offset.x(), offset.y());
        pending = true;
        return at;
    }
};

QColor colour(quint32 argb)
{
    return QColor::fromRgba(argb);
}

const QRect kEverywhere(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29));

// The device pixels that what is drawn within `device` (device coordinates) can touch, and one
// more on each side.
QRect reachedRect(const QRectF& device)
{
    const QRectF normal = device.normalized();
    if (!(std::abs(normal.left()) < 1e8 && std::abs(normal.right()) < 1e8 && std::abs(normal.top()) < 1e8
            && std::abs(normal.bottom()) < 1e8)) {
        return kEverywhere;
    }
    return {QPoint(static_cast<int>(std::floor(normal.left())) - 1, static_cast<int>(std::floor(normal.top())) - 1),
        QPoint(static_cast<int>(std::ceil(normal.right())), static_cast<int>(std::ceil(normal.bottom())))};
}

// A rounded clip of a box, not set yet: where it covers every pixel wholly the raster engine's
// span clipping multiplies each coverage by 255 / 255, which leaves it as it is, so what lies
// wholly there is drawn unclipped, with the same bytes and without intersecting its spans with
// the clip's. The first node inside that reaches further sets the clip as the box would have.
struct DeferredClip {
    QPainterPath shape;
    QTransform transform; // the painter's world transform where the box would have set it
    QRect bands[2]; // device pixels the shape covers wholly: the box less its corner squares
    QRect reach; // device pixels outside which it covers nothing
};

// A raster image drawn without rotation or shear: where rounded clips are deferred and translucent
// fills go in bands. A PDF keeps its clips and its fills as they are drawn.
bool rasterUnturned(const QPainter& painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
        && painter.deviceTransform().type() <= QTransform::TxScale;
}

DeferredClip deferredClip(const QPainter& painter, const QPainterPath& shape, const QRectF& bounds, double radius)
{
    DeferredClip clip {shape, painter.transform(), {}, {}};
    const QTransform& toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(bounds);
    // QPainterPath keeps a radius within half the box; its arcs stay in the corner squares.
    const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
    const double rx = r * std::abs(toDevice.m11());
    const double ry = r * std::abs(toDevice.m22());
    const auto band = [](double left, double top, double right, double bottom) {
        return wholePixelsOf(QRectF(QPointF(left, top), QPointF(right, bottom)));
    };
    clip.bands[0] = band(device.left(), device.top() + ry, device.right(), device.bottom() - ry);
    clip.bands[1] = band(device.left() + rx, device.top(), device.right() - rx, device.bottom());
    clip.reach = reachedRect(device);
    return clip;
}

// Whether everything drawn within `local` (in the painter's coordinates) lands on pixels the
// deferred clip covers wholly: the pixels it touches, one more on each side, lie in one band.
bool liesInside(const DeferredClip& clip, const QPainter& painter, const QRectF& local)
{
    const QRect touched = reachedRect(painter.deviceTransform().mapRect(local));
    return clip.bands[0].contains(touched) || clip.bands[1].contains(touched);
}

// The painter's clip as this painter set it: a rounded clip not set yet, the device pixels that
// the clips set cover wholly (where rectangles are filled without the engine), and those outside
// which they leave nothing (what is drawn wholly outside is left out).
struct PaintClip {
    const DeferredClip* deferred = nullptr;
    WholeClip whole = WholeClip::unbounded();
    QRect reach = kEverywhere;

    // Whether anything drawn within `local` (in the painter's coordinates) can show.
    bool reaches(const QPainter& painter, const QRectF& local) const
    {
        return reach.intersects(reachedRect(painter.deviceTransform().mapRect(local)));
    }
};

// Sets a deferred clip now, in the coordinates the box would have set it in; nodes inside then
// need no other.
void setDeferredClip(QPainter& painter, PaintClip& clip)
{
    if (!clip.deferred) {
        return;
    }
    const QTransform current = painter.transform();
    painter.setTransform(clip.deferred->transform);
    painter.setClipPath(clip.deferred->shape, Qt::IntersectClip);
    painter.setTransform(current);
    clip.whole = clip.whole.intersectedWith(clip.deferred->bands[0], clip.deferred->bands[1]);
    clip.reach &= clip.deferred->reach;
    clip.deferred = nullptr;
}

// Sets a deferred clip unless what is drawn within `local` lies inside it; either way nothing
// inside `local` needs it afterwards.
void settleDeferredClip(QPainter& painter, PaintClip& clip, const QRectF& local)
{
    if (clip.deferred && !liesInside(*clip.deferred, painter, local)) {
        setDeferredClip(painter, clip);
    }
    clip.deferred = nullptr;
}

// Clips to `local`, a rectangle in the painter's coordinates (or a rectangular path of it).
void clipToRect(QPainter& painter, PaintClip& clip, const QRectF& local, const QPainterPath* path = nullptr)
{
    if (path) {
        painter.setClipPath(*path, Qt::IntersectClip);
    } else {
        painter.setClipRect(local, Qt::IntersectClip);
    }
    const QTransform& toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(local); // the bounds of a turned one
    clip.whole = toDevice.type() <= QTransform::TxScale ? clip.whole.intersectedWithRect(device) : WholeClip::none();
    clip.reach &= reachedRect(device);
}

// Rows of device pixels a translucent rectangle is filled in at a time. The raster engine blends
// a call of 96 spans or more on the global thread pool, whose wake-ups cost a table cell several
// times what they save (an antialiased cell has three spans a row, more under a clip); each row
// is blended by the same function either way, so the bytes are the same.
constexpr int kFillBandRows = 16;

// A local y whose device image is exactly the pixel row boundary `row`: the inverse's answer,
// moved by an ulp or two where rounding missed it.
std::optional<double> localOfDeviceRow(const QTransform& toDevice, double row)
{
    double local = (row - toDevice.dy()) / toDevice.m22();
    for (int step = 0; step < 4; ++step) {
        const double at = toDevice.map(QPointF(0, local)).y();
        if (at == row) {
            return local;
        }
        local = std::nextafter(local, at < row ? HUGE_VAL : -HUGE_VAL);
    }
    return std::nullopt;
}

// The rectangle from (left, top) whose right and bottom edges, as a path adds them up, are
// exactly `right` and `bottom`.
QRectF exactRect(double left, double top, double right, double bottom)
{
    const auto extent = [](double from, double to) {
        double length = to - from;
        for (int step = 0; step < 4 && from + length != to; ++step) {
            length = std::nextafter(length, from + length < to ? HUGE_VAL : -HUGE_VAL);
        }
        return length;
    };
    return {left, top, extent(left, right), extent(top, bottom)};
}

// Fills a translucent rectangle in bands of whole device rows, each band's edges between rows
// falling exactly on a row boundary, so that every pixel gets the coverage of one fill. False
// where it is to be filled in one call: opaque (the engine copies it without blending), short,
// on other engines or turned.
bool fillInBands(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    if (colour.alpha() == 255 || !rasterUnturned(painter) || !(toDevice.m22() > 0)) {
        return false;
    }
    const double top = toDevice.map(rect.topLeft()).y();
    const double bottom = toDevice.map(rect.bottomRight()).y();
    if (!(bottom - top > kFillBandRows)) {
        return false;
    }
    const auto fill = [&](double from, double to) {
        QPainterPath band;
        band.addRect(exactRect(rect.left(), from, rect.right(), to));
        painter.fillPath(band, colour);
    };
    double from = rect.top();
    for (double row = std::ceil(top) + kFillBandRows; row < bottom; row += kFillBandRows) {
        const std::optional<double> to = localOfDeviceRow(toDevice, row);
        if (!to) {
            break; // the rest in one call
        }
        fill(from, *to);
        from = *to;
    }
    fill(from, rect.bottom());
    return true;
}

// The lines' boxes grown on every side by the tallest line: glyphs of text fonts stay well
// within that.
QRectF paragraphBox(const DrawnParagraph& paragraph)
{
    QRectF box;
    double tallest = 0;
    for (int i = 0; i < paragraph.layout->layout->lineCount(); ++i) {
        const QTextLine line = paragraph.layout->layout->lineAt(i);
        box |= line.naturalTextRect().translated(paragraph.lineShift(i), 0);
        tallest = std::max(tallest, line.height());
    }
    return box.adjusted(-tallest, -tallest, tallest, tallest);
}

// Where a paragraph's glyphs can leave ink: each glyph's outline box at its position, from the
// fonts its runs were shaped with (fallbacks included).
QRectF paragraphInk(const DrawnParagraph& paragraph)
{
    QRectF ink;
    for (int i = 0; i < paragraph.layout->layout->lineCount(); ++i) {
        const double shift = paragraph.lineShift(i);
        for (const QGlyphRun& run : paragraph.layout->layout->lineAt(i).glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                ink |= font.boundingRect(glyphs[g]).translated(positions[g] + QPointF(shift, 0));
            }
        }
    }
    return ink;
}

// Paints a paragraph's text. Unless `saved`, the painter's state is saved here only where the
// paragraph clips or sets a font, and otherwise only its pen is put back.
void paintParagraph(QPainter& painter, const LaidOutNode& laid, PaintPass& pass, PaintClip clip,
    const PaintEnvironment& env, bool saved = true)
{
    // Laid out as it was measured, within the width the layout gave it.
    const ParagraphTextParams text = paragraphTextParams(*laid.node, laid.size.width());
    // A single run is drawn with the pen in its colour; several keep their colours in formats. A
    // span without children is one run in its own colour, or none when empty.
    const TextSpan& span = laid.text;
    const bool plain = span.children.empty();
    static const std::optional<quint32> noColour;
    const std::vector<StyledRun> runs = plain ? std::vector<StyledRun> {} : flattenSpan(span);
    const bool single = plain ? !span.text.isEmpty() : runs.size() == 1;
    const std::optional<quint32>& firstRunColour = plain ? (single && span.style ? span.style->color : noColour)
                                                         : (runs.empty() ? noColour : runs.front().style.color);
    const DrawnParagraph drawn = keptDrawnParagraph(laid.text, text.params, text.maxWidth, pass.service, !single);
    const ParagraphLayout& paragraph = *drawn.layout;
    const QRectF box = paragraphBox(drawn);
    if (env.leavesOutUnseen && !clip.reaches(painter, box)) {
        return; // wholly outside the clips: nothing would show
    }
    // An elided line is drawn in place of the layout's last shown line, within its width. The
    // glyphs' outline boxes are looked up only for a text near the clip's edges or corners.
    const bool clips = clip.deferred
        && (!paragraph.elidedLastLine.isEmpty()
            || (!liesInside(*clip.deferred, painter, box)
                && !liesInside(*clip.deferred, painter, paragraphInk(drawn))));
    std::optional<QPen> pen;
    if (!saved && (clips || !paragraph.elidedLastLine.isEmpty())) {
        painter.save();
    } else if (!saved) {
        pen = painter.pen();
    }
    const struct PutBack {
        QPainter& painter;
        const std::optional<QPen>& pen;
        bool restores;
        ~PutBack()
        {
            if (restores) {
                painter.restore();
            } else if (pen) {
                painter.setPen(*pen);
            }
        }
    } putBack {painter, pen, !saved && !pen};
    if (clips) {
        setDeferredClip(painter, clip);
    }
    const QColor firstColour = firstRunColour ? colour(*firstRunColour) : QColor(Qt::black);
    // The pen and font set here go with the state `paintNode` saved for the paragraph.
    painter.setPen(single ? firstColour : QColor(Qt::black));
    const int shown = paragraph.elidedLastLine.isEmpty() ? paragraph.layout->lineCount() : [&] {
        int count = 0;
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            if (paragraph.layout->lineAt(i).y() < 1e8) {
                ++count;
            }
        }
        return count;
    }();
    for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
        const QTextLine line = paragraph.layout->lineAt(i);
        if (line.y() >= 1e8) {
            continue;
        }
        if (!paragraph.elidedLastLine.isEmpty() && i == shown - 1) {
            painter.setPen(firstColour);
            painter.setFont(paragraph.lastLineFont);
            painter.drawText(QPointF(0, line.y() + line.ascent()), paragraph.elidedLastLine);
            continue;
        }
        line.draw(&painter, {drawn.lineShift(i), 0});
    }
}

void paintBorderLines(QPainter& painter, const LaidOutNode& laid)
{
    const BorderSide& side = *laid.node->tableBorder;
    QPen pen(colour(side.color), side.width);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double w = laid.size.width();
    const double h = laid.size.height();
    double x = 0;
    for (size_t i = 0; i + 1 < laid.columnWidths.size(); ++i) {
        x += laid.columnWidths[i];
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    double y = 0;
    for (size_t i = 0; i + 1 < laid.rowHeights.size(); ++i) {
        y += laid.rowHeights[i];
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    const double inset = side.width / 2;
    painter.drawRect(QRectF(inset, inset, w - side.width, h - side.width));
}

void paintNode(
    QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintPass& pass, const PaintClip& clip);

// A box's outline in its own coordinates: rounded by its radius.
QPainterPath boxShape(const LayoutNode& node, const QRectF& bounds)
{
    QPainterPath shape;
    if (node.radius > 0) {
        shape.addRoundedRect(bounds, node.radius, node.radius);
    } else {
        shape.addRect(bounds);
    }
    return shape;
}

// Fills a box's shape (`shape`, or one made here) within `clip`, its rectangles without the
// engine where it can.
void fillBox(QPainter& painter, const LaidOutNode& laid, const QRectF& bounds, const PaintEnvironment& env,
    const PaintClip& clip, const QPainterPath* shape = nullptr)
{
    const LayoutNode& node = *laid.node;
    if (env.leavesOutUnseen && !clip.reaches(painter, bounds)) {
        return;
    }
    const QColor fill = colour(*node.fill);
    const bool square = node.radius <= 0;
    if ((square && env.fillsOwnRects && fillRectAsRaster(painter, bounds, fill, clip.whole))
        || (square && env.fillsInBands && fillInBands(painter, bounds, fill))) {
        return;
    }
    painter.fillPath(shape ? *shape : boxShape(node, bounds), fill);
}

void paintChildren(
    QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintPass& pass, const PaintClip& clip)
{
    for (const auto& child : laid.children) {
        paintNode(painter, child, env, pass, clip);
    }
}

void paintNode(QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintPass& pass,
    const PaintClip& parentClip)
{
    const LayoutNode& node = *laid.node;
    if (node.kind == LayoutKind::column || node.kind == LayoutKind::row || node.kind == LayoutKind::padding
        || (node.kind == LayoutKind::autoFit && !laid.clip)) {
        // Draws only its children, which keep the painter's state: moving it back is enough.
        const QTransform at = pass.moveBy(laid.offset);
        paintChildren(painter, laid, env, pass, parentClip);
        pass.moveTo(at);
        return;
    }
    if (node.kind == LayoutKind::paragraph && !laid.clip) {
        const QTransform at = pass.moveBy(laid.offset);
        pass.sync(painter);
        paintParagraph(painter, laid, pass, parentClip, env, false);
        pass.moveTo(at);
        return;
    }
    if (node.kind == LayoutKind::box && !node.clip && !(node.border && node.border->width > 0)) {
        // A box that sets no clip nor pen (a table cell) leaves the painter as it found it but
        // for the offset, unless its fill first sets the clip deferred above it.
        const QTransform at = pass.moveBy(laid.offset);
        const QRectF bounds(QPointF(0, 0), laid.size);
        const bool fills = node.fill && qAlpha(*node.fill) > 0;
        if (fills) {
            pass.sync(painter);
        }
        if (!(fills && parentClip.deferred && !liesInside(*parentClip.deferred, painter, bounds))) {
            if (fills) {
                fillBox(painter, laid, bounds, env, parentClip);
            }
            paintChildren(painter, laid, env, pass, parentClip);
            pass.moveTo(at);
            return;
        }
        pass.moveTo(at);
    }
    PaintClip clip = parentClip; // the painter's state saved here goes back with it
    pass.sync(painter);
    painter.save();
    painter.translate(laid.offset);
    pass.follow(painter);
    const QRectF bounds(QPointF(0, 0), laid.size);
    switch (node.kind) {
    case LayoutKind::box: {
        // Made only where the engine draws or clips with it.
        std::optional<QPainterPath> madeShape;
        const auto shape = [&]() -> const QPainterPath& {
            if (!madeShape) {
                madeShape = boxShape(node, bounds);
            }
            return *madeShape;
        };
        const bool fills = node.fill && qAlpha(*node.fill) > 0;
        if (node.clip) {
            // Everything inside is then drawn within the box.
            settleDeferredClip(painter, clip, bounds);
        } else if (fills && clip.deferred && !liesInside(*clip.deferred, painter, bounds)) {
            setDeferredClip(painter, clip);
        }
        if (fills) {
            fillBox(painter, laid, bounds, env, clip, &shape());
        }
        std::optional<DeferredClip> own;
        if (node.clip) {
            if (node.radius > 0 && env.deferRoundedClips && rasterUnturned(painter)) {
                own = deferredClip(painter, shape(), bounds, node.radius);
                clip.deferred = &*own;
            } else if (node.radius > 0) {
                painter.setClipPath(shape(), Qt::IntersectClip);
                clip.whole = WholeClip::none();
                clip.reach &= reachedRect(painter.deviceTransform().mapRect(bounds));
            } else {
                clipToRect(painter, clip, bounds, &shape());
            }
        }
        paintChildren(painter, laid, env, pass, clip);
        if (node.border && node.border->width > 0) {
            pass.sync(painter);
            painter.setClipping(false);
            clip.whole = WholeClip::none();
            clip.reach = kEverywhere;
            const double inset = node.border->width / 2;
            const QRectF edge = bounds.adjusted(inset, inset, -inset, -inset);
            const QPen pen(colour(node.border->color), node.border->width);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const double r = std::max(0.0, node.radius - inset);
            if (r > 0) {
                if (!drawKeptRoundedRect(painter, edge, r, pen)) {
                    painter.drawRoundedRect(edge, r, r);
                }
            } else {
                painter.drawRect(edge);
            }
        }
        break;
    }
    case LayoutKind::paragraph:
        if (laid.clip) {
            settleDeferredClip(painter, clip, bounds);
            clipToRect(painter, clip, bounds);
        }
        paintParagraph(painter, laid, pass, clip, env);
        break;
    case LayoutKind::painter:
        if (node.painter && !laid.size.isEmpty()) {
            settleDeferredClip(painter, clip, bounds);
            clipToRect(painter, clip, bounds);
            node.painter->paint(painter, laid.size);
        }
        break;
    case LayoutKind::image:
        if (env.images && !laid.size.isEmpty()) {
            const QImage image = env.images->image(node.imageMode, node.imageSource);
            if (!image.isNull()) {
                settleDeferredClip(painter, clip, bounds);
                clipToRect(painter, clip, bounds);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(fittedImageRect(image.size(), bounds, node.imageFit), image);
            }
        }
        break;
    case LayoutKind::scaled:
        settleDeferredClip(painter, clip, bounds);
        clipToRect(painter, clip, bounds);
        painter.scale(node.scale, node.scale);
        pass.follow(painter);
        paintChildren(painter, laid, env, pass, clip);
        break;
    case LayoutKind::table: {
        // A table reaching beyond the deferred clip's whole pixels (one overflowing its box, or
        // along its edges) sets it once for all of its cells: each cell that reaches there would
        // set it again in its own state. One inside leaves it to its cells, whose texts may spill
        // out of it. Square caps reach half the pen beyond the table.
        const double half = node.tableBorder ? node.tableBorder->width / 2 : 0.0;
        if (clip.deferred && !liesInside(*clip.deferred, painter, bounds.adjusted(-half, -half, half, half))) {
            setDeferredClip(painter, clip);
        }
        paintChildren(painter, laid, env, pass, clip);
        if (node.tableBorder) {
            pass.sync(painter);
            paintBorderLines(painter, laid);
        }
        break;
    }
    case LayoutKind::stack:
        if (node.clip) {
            settleDeferredClip(painter, clip, bounds);
            clipToRect(painter, clip, bounds);
        }
        paintChildren(painter, laid, env, pass, clip);
        break;
    case LayoutKind::autoFit:
        // Texts that do not fit even at the smallest size stay within the box.
        settleDeferredClip(painter, clip, bounds);
        clipToRect(painter, clip, bounds);
        paintChildren(painter, laid, env, pass, clip);
        break;
    case LayoutKind::column:
    case LayoutKind::row:
    case LayoutKind::padding:
        break; // drawn above
    }
    painter.restore(); // where it was saved, wherever the children left it
    pass.follow(painter);
}

} // namespace

void paintLayout(QPainter& painter, const LaidOutNode& root, const PaintEnvironment& environment)
{
    PaintPass pass {environment.fonts ? *environment.fonts : fontService(), {}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Of a clip set before only its bounds are known here: the engine fills every rectangle then.
    PaintClip clip;
    if (painter.hasClipping()) {
        clip.whole = WholeClip::none();
        clip.reach = reachedRect(painter.deviceTransform().mapRect(painter.clipBoundingRect()));
    }
    pass.follow(painter);
    paintNode(painter, root, environment, pass, clip);
    painter.restore();
}

void layoutAndPaint(QPainter& painter, const LayoutNode& root, QSizeF size, const PaintEnvironment& environment)
{
    QtTextMeasurer measurer(environment.fonts ? *environment.fonts : fontService());
    const LaidOutNode laid
        = layoutTree(root, Constraints::tight(size), measurer, textFitSettingsFrom(globalSettings()));
    paintLayout(painter, laid, environment);
}

} // namespace kelvora

namespace kelvora {

namespace {

KeyedRects layoutPaintAndCollect(
    QPainter& painter, const LayoutNode& root, QSizeF size, const PaintEnvironment& environment)
{
    QtTextMeasurer measurer(environment.fonts ? *environment.fonts : fontService());
    const TextFitSettings fit = textFitSettingsFrom(globalSettings());
    LaidOutNode laid = layoutTree(root, Constraints::tight(size), measurer, fit);
    if (updateScaledContent(laid)) {
        laid = layoutTree(root, Constraints::tight(size), measurer, fit);
    }
    paintLayout(painter, laid, environment);
    return keyedRects(laid);
}

} // namespace

QImage renderToImage(
    const LayoutNode& root, QSizeF size, double scale, const PaintEnvironment& environment, KeyedRects* rects)
{
    QImage image(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    KeyedRects placed = layoutPaintAndCollect(painter, root, size, environment);
    painter.end();
    if (rects) {
        *rects = std::move(placed);
    }
    return image;
}

QByteArray renderToPdf(
    const LayoutNode& root, QSizeF size, double unitsPerInch, const PaintEnvironment& environment, KeyedRects* rects)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(unitsPerInch));
        writer.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / unitsPerInch, size.height() * 72.0 / unitsPerInch),
            QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        KeyedRects placed = layoutPaintAndCollect(painter, root, size, environment);
        painter.end();
        if (rects) {
            *rects = std::move(placed);
        }
    }
    return bytes;
}

} // namespace kelvora
