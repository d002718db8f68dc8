/*
 * Checks the pure geometry and the content key of the north chart against values worked out by
 * hand. The geometry tests share one 400 x 300 size, so swapping width and height in a formula
 * changes the expected numbers. The key test needs no size: it builds cells and compares the
 * resulting text.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/north_chart_geometry.h"

namespace kelvora {
namespace {

// A chart that is not square shows which fractions belong to W and which to H.
const QSizeF kSize(400, 300);

TEST(NorthHouseAnchors, EveryHouseByFractionsOfWidthAndHeight)
{
    struct Case {
        int house;
        QPointF number, label;
        double labelWidth;
    };
    // Houses opposite each other mirror through the centre (200, 150): house 1 has its number at y
    // 135, which is 0.45 of 300, and house 7 at 300 - 135 = 165.
    const Case cases[] = {
        {1, {200, 135}, {200, 75}, 140},
        {2, {100, 60}, {100, 24}, 80},
        {3, {80, 75}, {32, 75}, 60},
        {4, {180, 150}, {100, 150}, 140},
        {5, {80, 225}, {32, 225}, 60},
        {6, {100, 240}, {100, 276}, 80},
        {7, {200, 165}, {200, 225}, 140},
        {8, {300, 240}, {300, 276}, 80},
        {9, {320, 225}, {368, 225}, 60},
        {10, {220, 150}, {300, 150}, 140},
        {11, {320, 75}, {368, 75}, 60},
        {12, {300, 60}, {300, 24}, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.house);
        const auto anchors = northHouseAnchors(c.house, kSize);
        // Fractions such as 0.45 have no exact binary form, so the comparison allows a few units
        // of rounding.
        EXPECT_DOUBLE_EQ(anchors.number.x(), c.number.x());
        EXPECT_DOUBLE_EQ(anchors.number.y(), c.number.y());
        EXPECT_DOUBLE_EQ(anchors.label.x(), c.label.x());
        EXPECT_DOUBLE_EQ(anchors.label.y(), c.label.y());
        EXPECT_DOUBLE_EQ(anchors.labelWidth, c.labelWidth);
    }
    // Houses run from 1 to 12; the nearest number on either side must throw rather than yield
    // anchors.
    EXPECT_THROW(northHouseAnchors(0, kSize), ArgumentError);
    EXPECT_THROW(northHouseAnchors(13, kSize), ArgumentError);
}

TEST(NorthHouseAnchors, FitBoxesAndCentring)
{
    EXPECT_EQ(northNumberBox(kSize), QSizeF(80, 18));
    // The box width is the house's label width from the table above, while the height stays 42 for
    // both houses.
    EXPECT_EQ(northLabelBox(1, kSize), QSizeF(140, 42));
    EXPECT_EQ(northLabelBox(3, kSize), QSizeF(60, 42));
    // Half the size is taken off the centre: 200 - 20 / 2 = 190 and 135 - 10 / 2 = 130.
    EXPECT_EQ(centredOn({200, 135}, {20, 10}), QPointF(190, 130));
}

TEST(NorthChartOutline, RectangleDiamondAndBothDiagonals)
{
    const auto outline = northChartOutline(kSize);
    // Stops the test here on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_TRUE(outline[0].closed);
    EXPECT_EQ(outline[0].points, (std::vector<QPointF> {{0, 0}, {400, 0}, {400, 300}, {0, 300}}));
    EXPECT_TRUE(outline[1].closed);
    // The diamond's corners are the midpoints of the rectangle's sides. A closed shape does not
    // repeat its first point.
    EXPECT_EQ(outline[1].points, (std::vector<QPointF> {{200, 0}, {400, 150}, {200, 300}, {0, 150}}));
    EXPECT_FALSE(outline[2].closed);
    EXPECT_EQ(outline[2].points, (std::vector<QPointF> {{0, 0}, {400, 300}}));
    EXPECT_EQ(outline[3].points, (std::vector<QPointF> {{400, 0}, {0, 300}}));
}

TEST(NorthContentKey, NumbersWithTranslatedLabelsAndKindIndexes)
{
    const std::vector<ChartCell> cells = {
        {4, {{"Su", BodyKind::sun, 100.5}, {"asc", BodyKind::cusp1, 95.0}}},
        {5, {}},
        {6, {{"x", BodyKind::unknown, 1.0}}},
    };
    const auto translate = [](const QString& key) { return key == "Su" ? QStringLiteral("Sun") : key; };
    // An empty cell still contributes its number, as [5], and a label without a translation passes
    // through unchanged.
    EXPECT_EQ(northContentKey(cells, translate), R"([[4,["Sun",0],["asc",13]],[5],[6,["x",25]]])");
    // Longitudes are not drawn, so they do not enter the key.
    auto moved = cells;
    moved[0].bodies[0].longitude = 101.0;
    EXPECT_EQ(northContentKey(moved, translate), northContentKey(cells, translate));
}

} // namespace
} // namespace kelvora
