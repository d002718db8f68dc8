#pragma once

#include <array>

#include <QColor>
#include <QRect>
#include <QRectF>

class QImage;
class QPainter;

namespace kelvora {

// The image a painter draws into, where the raster engine blends a solid colour onto its pixels
// as the code here can: a premultiplied 32-bit or RGB32 image, drawn at full opacity with
// source-over. Null elsewhere.
QImage* blendedImageOf(const QPainter& painter);

// The device pixels wholly inside `device` (a rectangle in device coordinates), empty when there
// are none or it lies beyond any image: a straight edge reaches the rasteriser in 26.6 fixed
// point, which never moves it across a whole pixel's boundary.
QRect wholePixelsOf(const QRectF& device);

// Device pixels where a painter's clip covers every pixel wholly, as far as the code that set it
// knows: the clipped blend leaves a pixel's coverage as it is there (255 / 255). At most two
// rectangles (a rounded clip's two bands); unbounded until a clip is set.
class WholeClip {
public:
    static WholeClip unbounded();
    static WholeClip none();
    // After a rectangle clip (device coordinates): its whole pixels, which the engine's rounding
    // of either edge never leaves out.
    WholeClip intersectedWithRect(const QRectF& device) const;
    // After a clip that covers `first` and `second` wholly (either may be empty).
    WholeClip intersectedWith(const QRect& first, const QRect& second) const;
    bool contains(const QRect& pixels) const;

private:
    std::array<QRect, 2> m_rects;
    int m_count = 0;
};

// Fills `rect` (in the painter's coordinates) with `colour` as the raster engine's antialiased
// fill of a rectangle path does, byte for byte, by writing the image's pixels: the same 26.6
// edges, the same coverage of each pixel and the same blending, without an outline rasterised or
// spans clipped. Only where that holds: a premultiplied 32-bit or RGB32 image, no rotation, shear
// or mirroring, full opacity, source-over, antialiased, and every pixel the rectangle touches
// inside the image, inside `clip` and inside the engine's system clip. Returns false, having
// drawn nothing, elsewhere.
bool fillRectAsRaster(QPainter& painter, const QRectF& rect, const QColor& colour, const WholeClip& clip);

} // namespace kelvora
