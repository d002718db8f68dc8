/*
 * Checks which chart regions a point falls in, which palette slot a body kind uses, and where each
 * label lies in a joined text. Regions exclude their right and bottom edges, and overlaps are
 * settled by order.
 */
#include <gtest/gtest.h>

#include "drawing/chart_cell.h"
#include "drawing/chart_hit_region.h"
#include "drawing/planet_palette.h"

namespace kelvora {
namespace {

TEST(ChartHitRegion, HalfOpenRectangles)
{
    const ChartHitRegion region {QRectF(10, 20, 30, 40), BodyKind::moon}; // right 40, bottom 60
    struct Case {
        QPointF point;
        bool inside;
    };
    // Left and top edges belong to the region, right and bottom edges do not, so a point on the
    // border of two adjoining regions hits one of them. QRectF::contains would also accept the far
    // edges.
    const Case cases[] = {
        {{10, 20}, true}, // top-left corner
        {{10, 59.999}, true}, // left edge
        {{39.999, 20}, true}, // top edge
        {{40, 30}, false}, // right edge
        {{20, 60}, false}, // bottom edge
        {{40, 60}, false},
        {{9.999, 30}, false},
        {{20, 19.999}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(region.contains(c.point), c.inside);
    }
}

TEST(ChartHitRegion, FirstHitAndEveryHit)
{
    const std::vector<ChartHitRegion> list = {
        {QRectF(0, 0, 10, 10), BodyKind::sun},
        {QRectF(5, 5, 10, 10), BodyKind::cusp4},
    };
    // The point lies in both rectangles, and the earlier one in the list wins.
    EXPECT_EQ(firstHitKind(list, {7, 7}), BodyKind::sun);
    EXPECT_EQ(firstHitKind(list, {12, 12}), BodyKind::cusp4);
    EXPECT_EQ(firstHitKind(list, {10, 2}), std::nullopt); // right edge of the first only

    // Cell order first, then region order, whatever the order of insertion.
    ChartHitRegionMap map;
    map[7] = {{QRectF(0, 0, 10, 10), BodyKind::venus}};
    map[2] = {{QRectF(5, 5, 10, 10), BodyKind::mars}, {QRectF(0, 0, 8, 8), BodyKind::rahu}};
    // The point is inside all three. Cell 2 comes before cell 7 although it was added later, and
    // within cell 2 mars stays ahead of rahu.
    EXPECT_EQ(hitKinds(map, {6, 6}), (std::vector<BodyKind> {BodyKind::mars, BodyKind::rahu, BodyKind::venus}));
    EXPECT_TRUE(hitKinds(map, {20, 20}).empty());
}

TEST(ChartCells, PaletteColoursByKind)
{
    // Colours by kind: the ordinal, and the ascendant's colour from ordinal 14 on.
    PlanetPalette palette;
    // Each colour carries its slot number in the low bits, so a wrong result shows which slot was
    // read.
    for (int i = 0; i < PlanetPalette::size; ++i)
        palette.colors[i] = 0xFF000000u + i;
    struct Case {
        BodyKind kind;
        int palette;
    };
    const Case cases[] = {
        {BodyKind::sun, 0},
        {BodyKind::fortuna, 12},
        {BodyKind::cusp1, 13},
        {BodyKind::cusp8, 13}, // kind index 20: outside the palette
        {BodyKind::unknown, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette.colorAt(bodyKindIndex(c.kind)), 0xFF000000u + c.palette) << bodyKindIndex(c.kind);
    EXPECT_EQ(bodyKindIndex(BodyKind::cusp8), 20);
}

TEST(ChartCells, SpacedLabelRangesLeaveOutTheSpace)
{
    const std::vector<QString> labels = {"Su", "Mo", "asc"};
    const auto run = spacedLabels(labels);
    EXPECT_EQ(run.text, "Su Mo asc ");
    ASSERT_EQ(run.ranges.size(), 3u);
    // Each label is followed by one space, the last one too: Su takes 0 to 1, the space 2, Mo 3 to
    // 4, the space 5, asc 6 to 8.
    EXPECT_EQ(run.ranges[1].start, 3);
    EXPECT_EQ(run.ranges[1].length, 2);
    EXPECT_EQ(run.ranges[2].start, 6);
    EXPECT_EQ(run.ranges[2].length, 3);
}

} // namespace
} // namespace kelvora
