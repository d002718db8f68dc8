#include "drawing/view/kept_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include "drawing/view/raster_rect_fill.h"

namespace kelvora {

namespace {

// A frame's stroke on a transparent image without its corners, kept as the pieces that hold
// any ink: blending the empty middle of a large frame costs more than stroking it.
struct KeptRoundedRect {
    QRectF edge;
    double radius = 0;
    QColor colour;
    double width = 0;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    QPointF phase; // the sub-pixel part of the device offset
    QPoint origin; // of the image, in whole device pixels from the painter's whole offset
    std::vector<std::pair<QPoint, QImage>> pieces; // within the image
    std::array<QRect, 4> corners; // within the image
    qsizetype pixels = 0;
};

// A page holds a few frames, mostly of a few sizes.
constexpr size_t kKeptFrames = 32;
constexpr qsizetype kKeptPixels = 2 * 1024 * 1024;

bool transparentRow(const QImage& image, int y, int from, int to)
{
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
    return std::all_of(line + from, line + to, [](quint32 pixel) { return pixel == 0; });
}

// The inked parts of `image`: the four bands around the largest transparent rectangle through
// its middle row, or the whole image when there is none worth leaving out. Leaving transparent
// pixels out changes nothing, as blending one keeps the pixel under it.
std::vector<std::pair<QPoint, QImage>> inkedPieces(QImage image)
{
    const int w = image.width();
    const int h = image.height();
    const int middle = h / 2;
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(middle));
    int left = 0;
    int right = 0;
    for (int x = 0; x < w;) {
        int end = x;
        while (end < w && line[end] == 0) {
            ++end;
        }
        if (end - x > right - left) {
            left = x;
            right = end;
        }
        x = end + 1;
    }
    std::vector<std::pair<QPoint, QImage>> pieces;
    constexpr int kWorthLeavingOut = 16;
    if (right - left < kWorthLeavingOut) {
        pieces.emplace_back(QPoint(0, 0), std::move(image));
        return pieces;
    }
    int top = middle;
    while (top > 0 && transparentRow(image, top - 1, left, right)) {
        --top;
    }
    int bottom = middle + 1;
    while (bottom < h && transparentRow(image, bottom, left, right)) {
        ++bottom;
    }
    for (const QRect& rect : {QRect(0, 0, w, top), QRect(0, bottom, w, h - bottom), QRect(0, top, left, bottom - top),
             QRect(right, top, w - right, bottom - top)}) {
        if (!rect.isEmpty()) {
            pieces.emplace_back(rect.topLeft(), image.copy(rect));
        }
    }
    return pieces;
}

// Strokes the frame onto a transparent image at the phase and cuts its corners out: squares
// around each corner's curve, out to the pen's reach, that the straight sides only cross.
std::optional<KeptRoundedRect> keptFrame(const QRectF& edge, double radius, const QPen& pen, QPointF phase)
{
    const int margin = static_cast<int>(std::ceil(pen.widthF())) + 2;
    KeptRoundedRect frame {edge, radius, pen.color(), pen.widthF(), pen.capStyle(), pen.joinStyle(), phase,
        QPoint(static_cast<int>(std::floor(edge.left())) - margin, static_cast<int>(std::floor(edge.top())) - margin),
        {}, {}, 0};
    // Where the painter draws the corners: the curves span the clamped radius from each corner.
    const double rx = std::min(radius, edge.width() / 2);
    const double ry = std::min(radius, edge.height() / 2);
    const double left = edge.left() + phase.x() - frame.origin.x();
    const double top = edge.top() + phase.y() - frame.origin.y();
    const double right = edge.right() + phase.x() - frame.origin.x();
    const double bottom = edge.bottom() + phase.y() - frame.origin.y();
    const int l0 = static_cast<int>(std::floor(left)) - margin;
    const int l1 = static_cast<int>(std::ceil(left + rx)) + margin;
    const int r0 = static_cast<int>(std::floor(right - rx)) - margin;
    const int r1 = static_cast<int>(std::ceil(right)) + margin;
    const int t0 = static_cast<int>(std::floor(top)) - margin;
    const int t1 = static_cast<int>(std::ceil(top + ry)) + margin;
    const int b0 = static_cast<int>(std::floor(bottom - ry)) - margin;
    const int b1 = static_cast<int>(std::ceil(bottom)) + margin;
    if (l1 > r0 || t1 > b0) {
        return std::nullopt; // corners that meet: stroked in place, twice where they overlap
    }
    frame.corners = {QRect(QPoint(l0, t0), QPoint(l1 - 1, t1 - 1)), QRect(QPoint(r0, t0), QPoint(r1 - 1, t1 - 1)),
        QRect(QPoint(l0, b0), QPoint(l1 - 1, b1 - 1)), QRect(QPoint(r0, b0), QPoint(r1 - 1, b1 - 1))};
    QImage image(r1 + 1, b1 + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter onto(&image);
    onto.setRenderHint(QPainter::Antialiasing);
    onto.translate(phase.x() - frame.origin.x(), phase.y() - frame.origin.y());
    onto.setPen(pen);
    onto.setBrush(Qt::NoBrush);
    onto.drawRoundedRect(edge, radius, radius);
    onto.resetTransform();
    onto.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& corner : frame.corners) {
        onto.fillRect(corner, Qt::transparent);
    }
    onto.end();
    frame.pieces = inkedPieces(std::move(image));
    for (const auto& piece : frame.pieces) {
        frame.pixels += piece.second.width() * qsizetype(piece.second.height());
    }
    return frame;
}

} // namespace

bool blendsKeptStrokesExactly(const QPainter& painter)
{
    return blendedImageOf(painter) && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

QPointF atDevicePixel(QPainter& painter, QPointF whole)
{
    painter.setWorldTransform(QTransform());
    const QTransform reset = painter.deviceTransform();
    return {whole.x() - reset.dx(), whole.y() - reset.dy()};
}

bool drawKeptRoundedRect(QPainter& painter, const QRectF& edge, double radius, const QPen& pen)
{
    // A thinner pen's sides blend twice in places; a clip would cut the corners' own clip.
    if (!blendsKeptStrokesExactly(painter) || painter.hasClipping() || !painter.testRenderHint(QPainter::Antialiasing)
        || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic()
        || !(pen.widthF() >= 1.0) || !(radius > 0) || !(edge.width() > 0) || !(edge.height() > 0)
        || !(edge.width() < 4096) || !(edge.height() < 4096)) {
        return false;
    }
    const QTransform world = painter.worldTransform();
    const QTransform transform = painter.deviceTransform();
    const QPointF whole(std::floor(transform.dx()), std::floor(transform.dy()));
    const QPointF phase(transform.dx() - whole.x(), transform.dy() - whole.y());
    thread_local std::vector<KeptRoundedRect> kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptRoundedRect& k) {
        return k.edge == edge && k.radius == radius && k.colour == pen.color() && k.width == pen.widthF()
            && k.cap == pen.capStyle() && k.join == pen.joinStyle() && k.phase == phase;
    });
    if (it == kept.end()) {
        std::optional<KeptRoundedRect> frame = keptFrame(edge, radius, pen, phase);
        if (!frame) {
            return false;
        }
        qsizetype pixels = frame->pixels;
        for (const KeptRoundedRect& k : kept) {
            pixels += k.pixels;
        }
        // The oldest go first.
        while (!kept.empty() && (kept.size() >= kKeptFrames || pixels > kKeptPixels)) {
            pixels -= kept.front().pixels;
            kept.erase(kept.begin());
        }
        kept.push_back(std::move(*frame));
        it = kept.end() - 1;
    } else {
        it = keptMostRecentLast(kept, it);
    }
    // The sides in device pixels, then each corner stroked in place within its square.
    painter.save();
    const QPoint at = atDevicePixel(painter, whole).toPoint() + it->origin;
    for (const auto& [offset, image] : it->pieces) {
        painter.drawImage(at + offset, image);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QRect& corner : it->corners) {
        painter.setWorldTransform(QTransform());
        painter.setClipRect(corner.translated(at), Qt::ReplaceClip);
        painter.setWorldTransform(world);
        painter.drawRoundedRect(edge, radius, radius);
    }
    painter.restore();
    return true;
}

} // namespace kelvora
