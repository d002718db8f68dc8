#include "drawing/view/layout_painter.h"

#include <cmath>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLine>
#include <QtMath>

#include "drawing/font_service.h"
#include "drawing/view/kept_outline.h"
#include "drawing/view/qt_text.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

// The fonts of one paint. Texts are laid out as they were measured (and kept since).
struct PaintFonts {
    const FontService& service;
};

QColor colour(quint32 argb)
{
    return QColor::fromRgba(argb);
}

void paintParagraph(QPainter& painter, const LaidOutNode& laid, PaintFonts& fonts)
{
    // Laid out as it was measured, within the width the layout gave it.
    const ParagraphTextParams text = paragraphTextParams(*laid.node, laid.size.width());
    const std::vector<StyledRun> runs = flattenSpan(laid.text);
    // A single run is drawn with the pen in its colour; several keep their colours in formats.
    const bool single = runs.size() == 1;
    const auto kept = keptParagraphLayout(laid.text, text.params, text.maxWidth, fonts.service, !single);
    const ParagraphLayout& paragraph = *kept;
    const QColor firstColour
        = !runs.empty() && runs.front().style.color ? colour(*runs.front().style.color) : QColor(Qt::black);
    painter.save();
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
        line.draw(&painter, {0, 0});
    }
    painter.restore();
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

void paintNode(QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintFonts& fonts);

void paintChildren(QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintFonts& fonts)
{
    for (const auto& child : laid.children) {
        paintNode(painter, child, env, fonts);
    }
}

void paintNode(QPainter& painter, const LaidOutNode& laid, const PaintEnvironment& env, PaintFonts& fonts)
{
    const LayoutNode& node = *laid.node;
    painter.save();
    painter.translate(laid.offset);
    const QRectF bounds(QPointF(0, 0), laid.size);
    switch (node.kind) {
    case LayoutKind::box: {
        QPainterPath shape;
        if (node.radius > 0) {
            shape.addRoundedRect(bounds, node.radius, node.radius);
        } else {
            shape.addRect(bounds);
        }
        if (node.fill && qAlpha(*node.fill) > 0) {
            painter.fillPath(shape, colour(*node.fill));
        }
        if (node.clip) {
            painter.setClipPath(shape, Qt::IntersectClip);
        }
        paintChildren(painter, laid, env, fonts);
        if (node.border && node.border->width > 0) {
            painter.setClipping(false);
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
        paintParagraph(painter, laid, fonts);
        break;
    case LayoutKind::painter:
        if (node.painter && !laid.size.isEmpty()) {
            painter.setClipRect(bounds, Qt::IntersectClip);
            node.painter->paint(painter, laid.size);
        }
        break;
    case LayoutKind::image:
        if (env.images && !laid.size.isEmpty()) {
            const QImage image = env.images->image(node.imageMode, node.imageSource);
            if (!image.isNull()) {
                painter.setClipRect(bounds, Qt::IntersectClip);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(fittedImageRect(image.size(), bounds, node.imageFit), image);
            }
        }
        break;
    case LayoutKind::scaled:
        painter.setClipRect(bounds, Qt::IntersectClip);
        painter.scale(node.scale, node.scale);
        paintChildren(painter, laid, env, fonts);
        break;
    case LayoutKind::table:
        paintChildren(painter, laid, env, fonts);
        if (node.tableBorder) {
            paintBorderLines(painter, laid);
        }
        break;
    case LayoutKind::stack:
        if (node.clip) {
            painter.setClipRect(bounds, Qt::IntersectClip);
        }
        paintChildren(painter, laid, env, fonts);
        break;
    case LayoutKind::column:
    case LayoutKind::row:
    case LayoutKind::padding:
    case LayoutKind::autoFit:
        paintChildren(painter, laid, env, fonts);
        break;
    }
    painter.restore();
}

} // namespace

void paintLayout(QPainter& painter, const LaidOutNode& root, const PaintEnvironment& environment)
{
    PaintFonts fonts {environment.fonts ? *environment.fonts : fontService()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintNode(painter, root, environment, fonts);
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
