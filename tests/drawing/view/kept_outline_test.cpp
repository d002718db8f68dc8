#include <functional>
#include <random>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "drawing/view/kept_outline.h"

namespace kelvora {
namespace {

// A background with a translucent patch under part of the frame, so that blending shows.
QImage background(QImage::Format format, QRgb base)
{
    QImage image(720, 480, format);
    image.fill(base);
    QPainter p(&image);
    p.fillRect(QRectF(40.3, 30.6, 300, 40), QColor(10, 200, 30, 128));
    return image;
}

struct FrameCase {
    QSizeF size;
    double radius;
    double width;
    QPointF at;
    QColor colour;
    QImage::Format format;
};

// Draws the frame as the layout painter does: the edge inset by half the pen.
QImage drawn(const FrameCase& c, bool kept, bool* keptDrawn = nullptr)
{
    QImage image = background(c.format, qRgb(240, 235, 220));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(c.at);
    const QPen pen(c.colour, c.width);
    const double inset = c.width / 2;
    const QRectF edge = QRectF(QPointF(0, 0), c.size).adjusted(inset, inset, -inset, -inset);
    const double r = c.radius - inset;
    const bool fromKept = kept && drawKeptRoundedRect(p, edge, r, pen);
    if (!fromKept) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(edge, r, r);
    }
    if (keptDrawn) {
        *keptDrawn = fromKept;
    }
    return image;
}

// The frame drawn from its kept sides and its corners stroked in place must be the bytes of
// stroking it in place: the page frames (one wide, radius 8) at whole and fractional offsets,
// and many random sizes, radii, pens, colours (translucent ones too) and both 32-bit formats,
// each drawn twice so that the second finds its stroke kept.
TEST(KeptRoundedRect, DrawsTheBytesOfStrokingInPlace)
{
    std::vector<FrameCase> cases;
    for (const QPointF at : {QPointF(10, 12), QPointF(10.5, 7.25), QPointF(3.3, 0.7)}) {
        for (const QSizeF size : {QSizeF(630, 310), QSizeF(630, 24), QSizeF(1900, 432), QSizeF(470, 442)}) {
            cases.push_back({size, 8, 1, at, QColor(20, 20, 20), QImage::Format_ARGB32_Premultiplied});
        }
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const double widths[] = {1, 1.5, 2, 3};
    const double radii[] = {8, 3, 12, 1.2, 40};
    for (int i = 0; i < 300; ++i) {
        const QColor colour = QColor::fromRgb(
            int(random() % 256), int(random() % 256), int(random() % 256), i % 3 == 0 ? int(random() % 256) : 255);
        cases.push_back({QSizeF(20 + unit(random) * 660, 20 + unit(random) * 420), radii[i % 5], widths[i % 4],
            QPointF(unit(random) * 30, unit(random) * 30), colour,
            i % 7 == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied});
    }
    int keptCount = 0;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " r " << c.radius << " w "
                                        << c.width << " at " << c.at.x() << "," << c.at.y());
        const QImage reference = drawn(c, false);
        bool kept = false;
        ASSERT_EQ(drawn(c, true, &kept), reference);
        ASSERT_EQ(drawn(c, true), reference);
        keptCount += kept ? 1 : 0;
    }
    // Nearly all of them draw from a kept stroke (corners that meet are stroked in place).
    EXPECT_GT(keptCount, static_cast<int>(cases.size()) * 3 / 4);
}

// Where blending a kept stroke is not known to give the same bytes, nothing is drawn and the
// caller strokes in place.
TEST(KeptRoundedRect, DeclinesWhereTheBlendMightDiffer)
{
    const QRectF edge(0.5, 0.5, 300, 200);
    const QPen pen(QColor(20, 20, 20), 1);
    const auto declines
        = [&](const std::function<void(QPainter&)>& setUp, QImage::Format format, const QPen& with, double radius) {
              QImage image(400, 300, format);
              image.fill(Qt::white);
              const QImage before = image;
              QPainter p(&image);
              p.setRenderHint(QPainter::Antialiasing);
              setUp(p);
              const bool drew = drawKeptRoundedRect(p, edge, radius, with);
              p.end();
              return !drew && image == before;
          };
    const auto nothing = [](QPainter&) {};
    EXPECT_TRUE(declines([](QPainter& p) { p.scale(1.5, 1.5); }, QImage::Format_ARGB32_Premultiplied, pen, 7.5));
    EXPECT_TRUE(
        declines([](QPainter& p) { p.setClipRect(0, 0, 100, 100); }, QImage::Format_ARGB32_Premultiplied, pen, 7.5));
    EXPECT_TRUE(declines([](QPainter& p) { p.setOpacity(0.5); }, QImage::Format_ARGB32_Premultiplied, pen, 7.5));
    EXPECT_TRUE(
        declines([](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); }, QImage::Format_RGB32, pen, 7.5));
    EXPECT_TRUE(declines(nothing, QImage::Format_RGB888, pen, 7.5));
    // A pen thinner than one blends twice along its sides; a radius of nothing is a rectangle.
    EXPECT_TRUE(declines(nothing, QImage::Format_ARGB32_Premultiplied, QPen(QColor(20, 20, 20), 0.5), 7.5));
    EXPECT_TRUE(declines(nothing, QImage::Format_ARGB32_Premultiplied, pen, 0));
    // Corners that meet (a frame as high as its rounding) are stroked in place.
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(drawKeptRoundedRect(p, QRectF(0.5, 0.5, 300, 14), 7.5, pen));
}

} // namespace
} // namespace kelvora
