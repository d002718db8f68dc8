/*
 * Checks that rectangles written straight into a raster image's pixels come out byte for byte as
 * QPainter's own fill would leave them. The first tests call fillRectAsRaster, which either fills
 * and returns true, or returns false and leaves the fill to the engine. The layout tests then
 * paint whole trees twice, switching those fills with PaintEnvironment::fillsOwnRects, into images
 * and through a widget that is updated only in part.
 */
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QWidget>

#include <gtest/gtest.h>

#include "drawing/layout_engine.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/raster_rect_fill.h"

namespace kelvora {
namespace {

// Size and format are compared first, so both buffers have the same length when memcmp reads them.
// Every byte counts, the unused one of an RGB32 pixel too.
bool sameBytes(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.format() == b.format()
        && std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// Random premultiplied pixels, so that every blend shows.
QImage noise(QRandomGenerator& random, QImage::Format format)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 alpha = format == QImage::Format_RGB32 ? 255 : random.bounded(256);
            const quint32 value = random.generate();
            // A premultiplied channel may not exceed its alpha: a raw 200 under alpha 128 becomes
            // 200 * 128 / 255 = 100.
            const auto channel = [&](int shift) { return (((value >> shift) & 255) * alpha) / 255; };
            line[x] = (alpha << 24) | (channel(0) << 16) | (channel(8) << 8) | channel(16);
        }
    }
    return format == QImage::Format_RGB32 ? image.convertToFormat(format) : image;
}

// Rectangles of every shape the pages fill (rules one pixel thick, cells, bands), at sub-pixel
// places under translations and scales, opaque and translucent, clipped by a rectangle or not:
// the pixels written must be the engine's own, and the fill must be taken over nearly always.
TEST(RasterRectFill, WritesTheBytesOfTheEnginesFill)
{
    // The fixed seed gives the same cases in each run, so a failing case number can be repeated.
    QRandomGenerator random(7);
    int own = 0;
    int cases = 0;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (int i = 0; i < 1500; ++i, ++cases) {
            SCOPED_TRACE(testing::Message() << "case " << i << " format " << format);
            const QImage background = noise(random, format);
            // Of each three cases, one is a unit wide, one a unit high and one random both ways.
            // The moduli 3, 5, 4 and 7 used here share no factor, so 420 cases go through every
            // mix of shape, scale, colour and clip, and 1500 go through each mix at least three
            // times.
            const double width = i % 3 == 0 ? 1.0 : random.bounded(90.0);
            const double height = i % 3 == 1 ? 1.0 : random.bounded(70.0);
            const QRectF rect(random.bounded(60.0), random.bounded(40.0), width, height);
            const double scales[] = {1.0, 1.0, 1.25, 2.0, 0.75};
            const double scale = scales[i % 5];
            const QPointF offset(i % 2 ? random.bounded(4.0) : std::floor(random.bounded(4.0)), random.bounded(3.0));
            const QColor colours[] = {QColor(0, 0, 0, 13), QColor(0xb8, 0xb8, 0xb8), QColor(1, 76, 129, 191),
                QColor(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(256))};
            const QColor colour = colours[i % 4];
            const bool clipped = i % 7 < 2;
            const QRectF clipRect(20.4, 10.6, 90.3, 60.2); // in the painter's coordinates
            // Both variants start from their own copy of one background and set the painter up
            // alike, so only the fill can make them differ and their order does not matter.
            const auto paint = [&](bool ownFill) {
                QImage image = background.copy();
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(scale, scale);
                painter.translate(offset);
                WholeClip whole = WholeClip::unbounded();
                if (clipped) {
                    painter.setClipRect(clipRect);
                    // The painter takes the clip in its own coordinates, the fill in device
                    // pixels, hence the mapping: at scale 2 with an x offset of 1, the left edge
                    // 20.4 becomes (20.4 + 1) * 2 = 42.8.
                    whole = whole.intersectedWithRect(painter.deviceTransform().mapRect(clipRect));
                }
                // A refused fill goes to the engine as in the reference, so the bytes then agree
                // trivially; counting the accepted ones shows how many comparisons mean something.
                if (ownFill && fillRectAsRaster(painter, rect, colour, whole)) {
                    ++own;
                } else {
                    QPainterPath path;
                    path.addRect(rect);
                    painter.fillPath(path, colour);
                }
                painter.end();
                return image;
            };
            ASSERT_TRUE(sameBytes(paint(true), paint(false)));
        }
    }
    // Left to the engine: rectangles reaching past the image or the clip's whole pixels.
    EXPECT_GT(own, cases * 6 / 10);
}

// Painter states the pixels cannot be written in: the engine fills and nothing is written here.
TEST(RasterRectFill, LeavesOtherPaintersToTheEngine)
{
    const QRectF rect(10.3, 10.7, 30, 20);
    const QColor colour(200, 30, 30, 120);
    // True only if the call returned false and also left the image's bytes alone. The state change
    // runs after the antialiasing hint is set, so that a case can turn the hint off again.
    const auto refused = [&](QImage::Format format, const std::function<void(QPainter&)>& set) {
        QImage image(80, 60, format);
        image.fill(Qt::white);
        const QImage before = image.copy();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        set(painter);
        const bool filled = fillRectAsRaster(painter, rect, colour, WholeClip::unbounded());
        painter.end();
        return !filled && sameBytes(image, before);
    };
    const auto nothing = [](QPainter&) {};
    EXPECT_TRUE(refused(QImage::Format_ARGB32, nothing));
    EXPECT_TRUE(refused(QImage::Format_RGB888, nothing));
    EXPECT_TRUE(refused(QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.rotate(10); }));
    EXPECT_TRUE(refused(QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(-1, 1); }));
    EXPECT_TRUE(refused(QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }));
    EXPECT_TRUE(refused(QImage::Format_ARGB32_Premultiplied,
        [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }));
    EXPECT_TRUE(refused(
        QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); }));
    // The move puts the left edge at 10.3 - 15 = -4.7, past the image.
    EXPECT_TRUE(refused(QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(-15, 0); }));
    QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(fillRectAsRaster(painter, rect, colour, WholeClip::none()));
    // The rectangle touches pixels 10 to 40 across and 10 to 30 down. One area ends at x = 30 and
    // the other at y = 20, so neither holds it whole.
    EXPECT_FALSE(fillRectAsRaster(
        painter, rect, colour, WholeClip::unbounded().intersectedWith(QRect(0, 0, 30, 60), QRect(0, 0, 80, 20))));
    // Now the second area reaches down to y = 40 and holds the rectangle whole; that the first
    // still cuts it does not matter.
    EXPECT_TRUE(fillRectAsRaster(
        painter, rect, colour, WholeClip::unbounded().intersectedWith(QRect(0, 0, 30, 60), QRect(0, 0, 80, 40))));
}

// Tables of filled cells (translucent row shading, opaque one-pixel rules, headers) with text over
// them, in the open, inside a stack's clip, inside rounded frames (their clips deferred or set at
// once) and in a scaled node, at sub-pixel offsets and scales, on both image formats: filling the
// rectangles here gives the bytes of the engine filling them all.
TEST(LayoutPainter, OwnRectangleFillsGiveTheBytesOfTheEngines)
{
    const auto table = [](int rows) {
        std::vector<std::vector<LayoutNode>> cells;
        for (int r = 0; r < rows; ++r) {
            std::vector<LayoutNode> row;
            for (int c = 0; c < 4; ++c) {
                TextStyle style;
                style.fontSize = 11 + c;
                style.color = 0xFF202020;
                LayoutNode cell
                    = boxNode(paddingNode(Insets::all(2.3), textNode(QStringLiteral("Ju %1").arg(r), style)));
                cell.fill = r == 0 ? 0x1A000000 : (r % 2 ? 0x0D000000 : qRgba(200, 60 + 30 * c, 90, 40 + 20 * c));
                row.push_back(std::move(cell));
            }
            cells.push_back(std::move(row));
        }
        LayoutNode grid = tableNode(std::move(cells));
        grid.tableBorder = BorderSide {0xFFB8B8B8, 1};
        std::vector<LayoutNode> rules;
        for (int i = 0; i < 5; ++i) {
            // The offsets are fractional except at i = 1, where 13.7 + 0.3 and 23.3 + 0.7 give 14
            // and 24, so rules both on and between whole positions are covered.
            LayoutNode across = sizedNode(120.6, 1);
            across.fill = 0xFF000000;
            rules.push_back(positioned({0.5, 13.7 * i + 0.3}, std::move(across)));
            LayoutNode down = sizedNode(1, 60.2);
            down.fill = 0xFFB8B8B8;
            rules.push_back(positioned({23.3 * i + 0.7, 0.4}, std::move(down)));
        }
        return columnNode({std::move(grid), stackNode(std::move(rules))});
    };
    const auto frame = [&](double radius) {
        LayoutNode body = sizedNode(150, 200, table(7));
        body.fill = 0xFFF4F4F4;
        body.border = BorderSide {0xFF606060, 1};
        body.radius = radius;
        body.padding = Insets::all(1);
        body.clip = true;
        return body;
    };
    LayoutNode clipped = sizedNode(100, 90, table(9));
    clipped.clip = true;
    // The node's 0.8 multiplies the painter's scale: 1.25 becomes 1.0 and 2.0 becomes 1.6.
    LayoutNode shrunk = sizedNode(120, 70, scaledNode(table(3), 0.8));
    const LayoutNode tree = stackNode({positioned({2.3, 3.6}, frame(9)), positioned({160.45, 1.2}, frame(0)),
        positioned({320.7, 0.35}, std::move(clipped)), positioned({330.2, 100.6}, std::move(shrunk)),
        positioned({440.1, 5.5}, table(4))});
    for (const double offset : {0.0, 0.37}) {
        for (const double scale : {1.0, 1.25, 2.0}) {
            for (const bool deferred : {true, false}) {
                SCOPED_TRACE(
                    testing::Message() << "offset " << offset << " scale " << scale << " deferred " << deferred);
                PaintEnvironment engine;
                engine.fillsOwnRects = false;
                engine.deferRoundedClips = deferred;
                // Keeps fillsOwnRects at its default. The clip setting is the same in both
                // environments, so a difference can only come from the fills.
                PaintEnvironment own;
                own.deferRoundedClips = deferred;
                for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
                    const auto paint = [&](const PaintEnvironment& environment) {
                        QImage image(QSize(600, 220) * scale, format);
                        image.fill(QColor(250, 240, 230));
                        QPainter painter(&image);
                        painter.scale(scale, scale);
                        painter.translate(offset, offset);
                        layoutAndPaint(painter, tree, {560, 210}, environment);
                        painter.end();
                        return image;
                    };
                    EXPECT_TRUE(sameBytes(paint(own), paint(engine)));
                }
            }
        }
    }
}

// A widget painted in part (an update of two rectangles) writes only inside them: its own fills
// keep to the engine's system clip as the engine's fills do.
TEST(LayoutPainter, OwnRectangleFillsKeepToTheRegionPainted)
{
    // Fixes the environment before the first paint, and hands the tree to layout again at the
    // widget's size in each paint event.
    class Page : public QWidget {
    public:
        Page(LayoutNode tree, bool ownFills)
            : m_tree(std::move(tree))
        {
            m_environment.fillsOwnRects = ownFills;
            resize(300, 200);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            layoutAndPaint(painter, m_tree, size(), m_environment);
        }

    private:
        LayoutNode m_tree;
        PaintEnvironment m_environment;
    };
    std::vector<LayoutNode> bands;
    for (int i = 0; i < 12; ++i) {
        LayoutNode band = sizedNode(280.3, 14.6);
        band.fill = i % 2 ? 0x0D000000 : 0xFFB8B8B8;
        bands.push_back(positioned({3.4, 2.2 + 15.9 * i}, std::move(band)));
    }
    const LayoutNode tree = stackNode(std::move(bands));
    // The parts span x 40 to 139, y 30 to 79 and x 150 to 239, y 120 to 159, so their bounding
    // rectangle also holds pixels that are in neither.
    const QRegion region = QRegion(40, 30, 100, 50) + QRegion(150, 120, 90, 40);
    const auto render = [&](bool ownFills) {
        Page page(tree, ownFills);
        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        // A colour no band uses marks untouched pixels. The empty render flags do not ask for the
        // window background, so a change comes from the page's own painting.
        image.fill(QColor(20, 90, 160));
        // The region's corner lands where it is in the widget.
        page.render(&image, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
        return image;
    };
    const QImage own = render(true);
    EXPECT_TRUE(sameBytes(own, render(false)));
    EXPECT_EQ(own.pixelColor(200, 50), QColor(20, 90, 160)); // between the two parts: untouched
    EXPECT_EQ(own.pixelColor(10, 10), QColor(20, 90, 160));
    // Row 40 lies in the opaque band i = 2, which runs from 34.0 to 48.6, so this shows that the
    // page painted at all.
    EXPECT_NE(own.pixelColor(60, 40), QColor(20, 90, 160));
}

} // namespace
} // namespace kelvora
