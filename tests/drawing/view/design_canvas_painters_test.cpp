#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "drawing/view/design_canvas_painters.h"

namespace kelvora {
namespace {

// The x of every vertical line of a path (lines from (x, 0) to (x, H)).
QList<double> verticalLines(const QPainterPath& path)
{
    QList<double> xs;
    for (int i = 0; i + 1 < path.elementCount(); i += 2) {
        const auto from = path.elementAt(i);
        const auto to = path.elementAt(i + 1);
        if (from.x == to.x) {
            xs.append(from.x);
        }
    }
    return xs;
}

TEST(DesignGridPainter, LinesEveryFiveUnitsStrongerEveryTwentyFive)
{
    QPainterPath minor;
    QPainterPath major;
    DesignGridPainter::gridPaths({100, 40}, minor, major);
    EXPECT_EQ(verticalLines(major), (QList<double> {0, 25, 50, 75, 100}));
    QList<double> expectedMinor;
    for (int x = 5; x < 100; x += 5) {
        if (x % 25 != 0) {
            expectedMinor.append(x);
        }
    }
    EXPECT_EQ(verticalLines(minor), expectedMinor);
    // Horizontal lines at 0, 5, … 40: 0 and 25 strong, the seven others fine.
    EXPECT_EQ(major.elementCount() / 2, 5 + 2);
    EXPECT_EQ(minor.elementCount() / 2, 16 + 7);

    const DesignGridPainter grey(Qt::gray);
    EXPECT_FALSE(DesignGridPainter(Qt::gray).shouldRepaint(grey));
    EXPECT_TRUE(DesignGridPainter(Qt::red).shouldRepaint(grey));
}

TEST(AlignmentGuidePainter, AMeetingEdgeGivesOneGuideOverBothAndOutlinesTheOther)
{
    const QRectF other(0, 200, 100, 50);
    const AlignmentGuidePainter painter(QRectF(100, 0, 50, 50), {other}, Qt::red);
    const auto guides = painter.guides({1000, 1000});
    ASSERT_EQ(guides.lines.size(), 1);
    EXPECT_EQ(guides.lines[0], QLineF(100, -12, 100, 262));
    EXPECT_EQ(guides.outlines, QList<QRectF> {other});

    // Drawn: the guide and the outline in the colour.
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        painter.paint(p, {300, 300});
    }
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 250), QColor(Qt::red)); // bottom of the outline
    EXPECT_EQ(image.pixelColor(50, 100), QColor(Qt::white));
}

TEST(AlignmentGuidePainter, ToleranceAndThePageRectangle)
{
    const QRectF other(0, 200, 100, 50);
    EXPECT_TRUE(
        AlignmentGuidePainter(QRectF(100.01, 0, 50, 50), {other}, Qt::red).guides({1000, 1000}).lines.isEmpty());
    EXPECT_EQ(AlignmentGuidePainter(QRectF(100.005, 0, 50, 50), {other}, Qt::red).guides({1000, 1000}).lines.size(), 1);

    // Centred on the page: guides through both centres, and the page is not outlined.
    const AlignmentGuidePainter centred(QRectF(450, 450, 100, 100), {QRectF(0, 0, 1000, 1000)}, Qt::red);
    const auto guides = centred.guides({1000, 1000});
    EXPECT_EQ(guides.lines, (QList<QLineF> {QLineF(500, -12, 500, 1012), QLineF(-12, 500, 1012, 500)}));
    EXPECT_TRUE(guides.outlines.isEmpty());
    // A target that only looks like the page is an object, and is outlined.
    EXPECT_EQ(centred.guides({1200, 1000}).outlines.size(), 1);
}

} // namespace
} // namespace kelvora
