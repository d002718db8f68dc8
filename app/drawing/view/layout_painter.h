#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "drawing/layout_engine.h"

class QPainter;

namespace kelvora {

class FontService;

// Pictures of image nodes, by their source mode and source. A null image draws nothing.
class ImageProvider {
public:
    virtual ~ImageProvider() = default;
    virtual QImage image(const QString& mode, const QString& source) = 0;
};

struct PaintEnvironment {
    const FontService* fonts = nullptr; // null: the shared service
    ImageProvider* images = nullptr;
    // False: a rounded box's clip is set where the box is drawn, whatever lies inside it (the
    // reference its deferral is compared with).
    bool deferRoundedClips = true;
    // False: a translucent box is filled in one call, however tall (the reference its bands are
    // compared with).
    bool fillsInBands = true;
    // False: every rectangle is filled by the engine, none by writing the image's pixels (the
    // reference those fills are compared with).
    bool fillsOwnRects = true;
    // False: boxes and texts wholly outside the clips are drawn all the same (the reference their
    // leaving out is compared with).
    bool leavesOutUnseen = true;
};

// Paints a laid-out tree with its root at the painter's origin: the same code for the screen,
// a QImage and a QPdfWriter. Painter participants draw themselves; text is drawn with the same
// QTextLayout it was measured with.
void paintLayout(QPainter& painter, const LaidOutNode& root, const PaintEnvironment& environment = {});

// A tree laid out with the Qt measurer and painted in one go, for a fixed size.
void layoutAndPaint(QPainter& painter, const LayoutNode& root, QSizeF size, const PaintEnvironment& environment = {});

} // namespace kelvora

namespace kelvora {

using KeyedRects = std::vector<std::pair<QString, QRectF>>;

// A tree laid out at `size` and drawn into a new image of size × scale (white behind it); the
// keyed rectangles of the layout (in tree units) go to `rects` when given.
QImage renderToImage(const LayoutNode& root, QSizeF size, double scale, const PaintEnvironment& environment = {},
    KeyedRects* rects = nullptr);

// The same drawn as a one-page PDF whose page is `size` at `unitsPerInch` (150 for design pages).
QByteArray renderToPdf(const LayoutNode& root, QSizeF size, double unitsPerInch = 150,
    const PaintEnvironment& environment = {}, KeyedRects* rects = nullptr);

} // namespace kelvora
