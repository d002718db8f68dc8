/*
 * Checks the layout of a chart whose twelve cells run round a 400 by 200 frame, with numbers small
 * enough to work by hand. The anchor fixes each cell's text area, the flowing and arranging
 * functions place lines inside it, and the fit check holds line sizes against the same area. Sizes
 * are passed in as plain numbers, so the results do not depend on fonts or painting.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/south_chart_geometry.h"

namespace kelvora {
namespace {

// Makes columns of 100 and rows of 50. A cell's text area is inset by 4 at either side and 1 above
// and below, which gives the 92 by 48 used throughout.
const QSizeF kSize(400, 200);

TEST(SouthCellAnchor, CellsClockwiseFromTheSecondOfTheTopRow)
{
    struct Case {
        int cell;
        double right, top;
    };
    const Case cases[] = {
        {0, 196, 1},
        {1, 296, 1},
        {2, 396, 1},
        {3, 396, 51},
        {4, 396, 101},
        {5, 396, 151},
        {6, 296, 151},
        {7, 196, 151},
        {8, 96, 151},
        {9, 96, 101},
        {10, 96, 51},
        {11, 96, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto anchor = southCellAnchor(c.cell, kSize);
        EXPECT_NEAR(anchor.right, c.right, 1e-9);
        EXPECT_NEAR(anchor.top, c.top, 1e-9);
        EXPECT_NEAR(anchor.width, 92, 1e-9);
        EXPECT_NEAR(anchor.left(), c.right - 92, 1e-9);
    }
    EXPECT_THROW(southCellAnchor(-1, kSize), ArgumentError);
    EXPECT_THROW(southCellAnchor(12, kSize), ArgumentError);
}

TEST(SouthChartOutline, FrameGridAndShortLines)
{
    const auto outline = southChartOutline(kSize);
    EXPECT_EQ(outline.frame, QRectF(0, 0, 400, 200));
    // Comparing the vectors also fixes the order and direction of the lines, so the last one has
    // to run inward from 400 to 300. The short lines stop at the middle block, x 100 to 300 and y
    // 50 to 150, which stays undivided.
    const std::vector<QLineF> lines = {
        {100, 0, 100, 200},
        {300, 0, 300, 200},
        {0, 50, 400, 50},
        {0, 150, 400, 150},
        {200, 0, 200, 50},
        {200, 150, 200, 200},
        {0, 100, 100, 100},
        {400, 100, 300, 100},
    };
    EXPECT_EQ(outline.lines, lines);
}

TEST(SouthLineHeight, TightFromSevenFlowingAndFromEightWithDegrees)
{
    struct Case {
        int bodies;
        bool degrees;
        bool tight;
    };
    const Case cases[] = {
        {1, false, false},
        {6, false, false},
        {7, false, true},
        {9, false, true},
        {7, true, false},
        {8, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bodies << (c.degrees ? " with degrees" : " flowing"));
        EXPECT_EQ(southUsesTightLineHeight(c.bodies, c.degrees), c.tight);
    }
}

TEST(SouthFlowingPositions, RowsBreakOnTheLabelJustPlaced)
{
    // Cell 92 wide, lines 10 high. 20 → next at 26; 20 → next at 52; 40: 52 + 52 = 104 and
    // 40 + 104 > 92, so the short label after it starts a new row although 52 + 10 would fit.
    const std::vector<double> widths = {20, 20, 40, 10, 30};
    // Each label moves the next one on by 1.3 times its own width, so the 10 that opens the second
    // row puts its neighbour at 13.
    const auto positions = southFlowingPositions(widths, 92, 10);
    const std::vector<QPointF> expected = {{0, 0}, {26, 0}, {52, 0}, {0, 10}, {13, 10}};
    EXPECT_EQ(positions, expected);
    EXPECT_TRUE(southFlowingPositions({}, 92, 10).empty());

    // A label wider than the one before it, which would cross the cell's line where that one left
    // off, starts a row itself; a label wider than the cell takes a row of its own, not two.
    EXPECT_EQ(southFlowingPositions(std::vector<double> {20, 40}, 60, 10), (std::vector<QPointF> {{0, 0}, {0, 10}}));
    EXPECT_EQ(southFlowingPositions(std::vector<double> {100, 10}, 60, 10), (std::vector<QPointF> {{0, 0}, {0, 10}}));
}

TEST(SouthArrangeCell, LinesStackUntilACrowdedSignFlowsInRows)
{
    // Cells 92 wide with 48 of height for their texts.
    const auto lines = [](int n, QSizeF label, QSizeF degree = {}) {
        return std::vector<SouthLineSizes>(n, SouthLineSizes {label, degree});
    };
    const auto labels = [](const SouthCellArrangement& a) {
        std::vector<QPointF> at;
        for (const auto& place : a.places)
            at.push_back(place.label);
        return at;
    };

    const auto two = southArrangeCell(lines(2, {30, 20}), kSize, false);
    EXPECT_TRUE(two.fits);
    EXPECT_EQ(labels(two), (std::vector<QPointF> {{0, 0}, {0, 20}}));

    // Six lines of 12 need 72: three labels a row, two rows.
    const auto six = southArrangeCell(lines(6, {20, 12}), kSize, false);
    EXPECT_TRUE(six.fits);
    EXPECT_EQ(labels(six), (std::vector<QPointF> {{0, 0}, {26, 0}, {52, 0}, {0, 12}, {26, 12}, {52, 12}}));

    // Twenty need seven rows: still flowing, the most that shows, but not fitting.
    const auto twenty = southArrangeCell(lines(20, {20, 12}), kSize, false);
    // Seven rows of 12 need 84 of the 48. Index 19 is the second label of the seventh row: x 26, y
    // 6 × 12 = 72.
    EXPECT_FALSE(twenty.fits);
    EXPECT_EQ(twenty.places.back().label, QPointF(26, 72));

    // With degrees every body keeps its line, the degree text ending at the right edge.
    const auto degrees = southArrangeCell(lines(6, {20, 12}, {30, 12}), kSize, true);
    // Six stacked lines need 72 of the 48 and are still not flowed. The last starts at 5 × 12 =
    // 60, its degree text at 92 - 30 = 62.
    EXPECT_FALSE(degrees.fits);
    EXPECT_EQ(degrees.places[5].label, QPointF(0, 60));
    EXPECT_EQ(degrees.places[5].degree, QPointF(62, 60));

    EXPECT_EQ(southCellBox(3, kSize), QRectF(304, 51, 92, 48));
}

TEST(SouthFittedLines, LineBoxAndCellFit)
{
    EXPECT_EQ(southLineBox(kSize, 4, false), QSizeF(92, 12));
    EXPECT_EQ(southLineBox(kSize, 4, true), QSizeF(44.5, 12));
    EXPECT_DOUBLE_EQ(southCellHeightLimit(kSize), 48);

    struct Case {
        const char* what;
        std::vector<SouthLineSizes> lines;
        bool degrees;
        bool fits;
    };
    // In the third case the lines count as 30 + 20 = 50, over 48.1, although the labels alone add
    // up to 30. With degrees either text may be 44.5 + 0.1 wide, without them the label 92 + 0.1.
    const Case cases[] = {
        {"heights sum to the limit + 0.1", {{{30, 24}, {}}, {{30, 24.1}, {}}}, false, true},
        {"heights above the limit", {{{30, 24}, {}}, {{30, 24.2}, {}}}, false, false},
        {"the taller text of a line counts", {{{30, 10}, {40, 30}}, {{30, 20}, {40, 10}}}, true, false},
        {"label at the width + 0.1", {{{44.6, 10}, {10, 10}}}, true, true},
        {"degree wider than the line", {{{10, 10}, {44.7, 10}}}, true, false},
        {"label wider than the cell", {{{92.2, 10}, {}}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(southCellLinesFit(c.lines, kSize, c.degrees), c.fits);
    }
}

TEST(SouthFitContentKey, DegreesFlagCellNumbersLabelsAndLongitudes)
{
    const std::vector<ChartCell> cells = {{1, {{"Ma", BodyKind::mars, 12.5}}}, {2, {}}};
    const auto translate = [](const QString& key) { return key.toUpper(); };
    // The body's kind is not part of the key. A cell without bodies still contributes its number,
    // and labels go in as translated, so a change of language changes the key.
    EXPECT_EQ(southFitContentKey(cells, true, translate), R"([true,[1,["MA",12.5]],[2]])");
    EXPECT_NE(southFitContentKey(cells, false, translate), southFitContentKey(cells, true, translate));
}

} // namespace
} // namespace kelvora
