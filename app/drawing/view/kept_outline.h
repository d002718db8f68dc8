#pragma once

#include <algorithm>
#include <vector>

#include <QPen>
#include <QRectF>

class QPainter;

namespace kelvora {

// Whether a stroke drawn onto a transparent image and blended from there gives the bytes of
// stroking in place, for pixels the stroke covers once: the raster engine blends a solid pen at a
// pixel's coverage as it blends a premultiplied pixel of that colour and coverage, which is what
// stroking onto a transparent image leaves. So only on a 32-bit raster image, moved and not
// scaled, at full opacity and source-over. Clipping is the caller's to check.
bool blendsKeptStrokesExactly(const QPainter& painter);

// Moves an entry of a list of kept strokes to its end, the most recent last, and returns it there.
template <typename T>
typename std::vector<T>::iterator keptMostRecentLast(std::vector<T>& kept, typename std::vector<T>::iterator it)
{
    if (it != kept.end() - 1) {
        std::rotate(it, it + 1, kept.end());
    }
    return kept.end() - 1;
}

// Turns the painter to device pixels (resets its world transform: save it first) and returns
// where the device pixel `whole` then lies, so that an image drawn there lands on the device's
// pixels.
QPointF atDevicePixel(QPainter& painter, QPointF whole);

// `painter.drawRoundedRect(edge, radius, radius)` with `pen`, for a frame drawn again and again
// at one size: its straight sides come from a stroke kept on this thread, its corners (where
// the lines of a thin pen meet and blend twice) are stroked in place, clipped to them. Only
// where that gives the same bytes (see `blendsKeptStrokesExactly`; unclipped, antialiased, a
// solid pen at least 1 wide, corners apart); returns false, having drawn nothing, elsewhere.
bool drawKeptRoundedRect(QPainter& painter, const QRectF& edge, double radius, const QPen& pen);

} // namespace kelvora
