/*
 * Tests how SouthChartPainter places body labels, with or without degree texts, in the cells of a
 * chart, and how it chooses their font size. Most tests paint into an off-screen image and read
 * the layout back from the hit regions that the painter hands to onHitRegions, where a label comes
 * just before its degree text. The size tests attach a TextFitState and check the answer against
 * the measured lines from cellLines. The last test runs the painter as a participant of an
 * auto-fit box.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/south_chart_geometry.h"
#include "drawing/text_fit.h"
#include "drawing/view/south_chart_painter.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

using test::body;

SouthChartPainter::Inputs inputsWith(std::vector<ChartCell> cells, bool showDegrees = false)
{
    return test::southInputs(std::move(cells), showDegrees);
}

// n may be at most 9, the number of labels. The index also serves as the kind, and the longitudes
// run 10, 11, 12 and so on, so that the bodies differ.
std::vector<ChartCellBody> bodies(int n)
{
    static const char* labels[] = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke"};
    std::vector<ChartCellBody> list;
    for (int i = 0; i < n; ++i)
        list.push_back(body(labels[i], static_cast<BodyKind>(i), 10.0 + i));
    return list;
}

// Replaces any handler in a copy of the inputs and copies the map out, since the painter is gone
// on return. Also checks that one paint reports exactly once, even with several cells.
ChartHitRegionMap paintAndCollect(const SouthChartPainter::Inputs& base, QSize size = {400, 400})
{
    ChartHitRegionMap reported;
    int calls = 0;
    auto inputs = base;
    inputs.onHitRegions = [&](const ChartHitRegionMap& regions) {
        reported = regions;
        ++calls;
    };
    const SouthChartPainter painter(inputs);
    QImage image = test::blankImage(size.width(), size.height());
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    EXPECT_EQ(calls, 1);
    return reported;
}

// The distinct tops of the regions of one cell, in order.
std::vector<double> rowTops(const std::vector<ChartHitRegion>& regions)
{
    std::vector<double> tops;
    for (const auto& region : regions) {
        // Looks only at the previous top, so regions must come row by row; labels sharing a row
        // count once, with 1e-6 allowed for rounding.
        if (tops.empty() || std::abs(tops.back() - region.rect.top()) > 1e-6)
            tops.push_back(region.rect.top());
    }
    return tops;
}

// The largest size at which every cell's lines fit, found by plain bisection over the sizes.
double bisectedFitSize(const SouthChartPainter& painter, const std::vector<ChartCell>& cells, QSizeF chart,
    bool showDegrees, const TextFitSettings& settings)
{
    // A size fits only if every cell with bodies can be arranged at it. Lines are fetched again
    // for each size, and a line without a degree text passes a default QSizeF for it.
    const auto fits = [&](double size) {
        for (const auto& cell : cells) {
            if (cell.bodies.empty())
                continue;
            std::vector<SouthLineSizes> sizes;
            for (const auto& line : painter.cellLines(cell, chart, size))
                sizes.push_back({line.label->size, line.degree ? line.degree->size : QSizeF()});
            if (!southArrangeCell(sizes, chart, showDegrees).fits)
                return false;
        }
        return true;
    };
    return bisectFontSize(fits, settings.minimumFontSize, settings.maximumFontSize);
}

TEST(SouthChartPainter, LargestFittingSizeIsTheBisectionsAcrossCrowdings)
{
    // Stacked lines with degrees, labels that flow once stacking fails, a chart too small for the
    // minimum, and crowded cells on either side of the search's first failing one.
    struct Case {
        std::vector<std::pair<int, int>> crowding; // cell, bodies
        bool showDegrees;
        double side;
    };
    const Case cases[] = {
        {{{0, 7}, {6, 3}}, true, 500},
        {{{4, 8}}, true, 600},
        {{{2, 9}, {9, 9}}, true, 400},
        {{{0, 9}, {3, 5}}, false, 300},
        {{{1, 6}}, false, 500},
        {{{5, 9}}, true, 120},
        {{{0, 1}}, true, 2000},
    };
    const TextFitSettings settings {"Noto Sans", 10, 20, false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        auto cells = test::emptyCells();
        for (const auto& [cell, n] : c.crowding)
            cells[cell].bodies = bodies(n);
        SouthChartPainter painter(inputsWith(cells, c.showDegrees));
        // Has to come before the question for a size: without a fit state the answer is the text
        // size, not a search between 10 and 20.
        painter.attachFitState(std::make_shared<TextFitState>(settings));
        const QSizeF chart(c.side, c.side);
        // Allows only a few units in the last place, so the painter's search must end on the very
        // value that plain bisection reaches, not merely near it.
        EXPECT_DOUBLE_EQ(
            painter.maxFitFontSize(chart), bisectedFitSize(painter, cells, chart, c.showDegrees, settings));
    }
}

TEST(SouthChartPainter, CellsStartAtTheirAnchors)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Su", BodyKind::sun)};
    cells[11].bodies = {body("Mo", BodyKind::moon)};
    cells[5].bodies = {body("Ma", BodyKind::mars)};
    const auto regions = paintAndCollect(inputsWith(cells));
    ASSERT_EQ(regions.size(), 3u); // cells without bodies have no entry
    // At side 400 cell 0 starts at (104, 2), cell 11 at x = 4 and cell 5 at (304, 302).
    EXPECT_DOUBLE_EQ(regions.at(0)[0].rect.left(), 0.26 * 400);
    EXPECT_DOUBLE_EQ(regions.at(0)[0].rect.top(), 0.005 * 400);
    EXPECT_DOUBLE_EQ(regions.at(11)[0].rect.left(), 0.01 * 400);
    EXPECT_DOUBLE_EQ(regions.at(5)[0].rect.left(), 0.76 * 400);
    EXPECT_DOUBLE_EQ(regions.at(5)[0].rect.top(), 0.755 * 400);
    EXPECT_EQ(regions.at(11)[0].kind, BodyKind::moon);
}

TEST(SouthChartPainter, FlowingLabelsTurnTightAtSevenBodies)
{
    auto six = test::emptyCells();
    six[0].bodies = bodies(6);
    auto seven = test::emptyCells();
    seven[0].bodies = bodies(7);
    const auto normalRows = rowTops(paintAndCollect(inputsWith(six)).at(0));
    const auto tightRows = rowTops(paintAndCollect(inputsWith(seven)).at(0));
    ASSERT_GE(normalRows.size(), 2u);
    ASSERT_GE(tightRows.size(), 2u);
    // The distance between the first two rows is the line height in use: 0.95 * 16 = 15.2 at seven
    // bodies.
    const double normal = normalRows[1] - normalRows[0];
    const double tight = tightRows[1] - tightRows[0];
    EXPECT_NEAR(tight, 0.95 * 16, 0.01); // factor 0.95 of the text size
    EXPECT_GT(normal, 16); // the font's own line height
}

TEST(SouthChartPainter, DegreeLinesTurnTightAtEightBodies)
{
    for (const int n : {7, 8}) {
        SCOPED_TRACE(n);
        auto cells = test::emptyCells();
        cells[4].bodies = bodies(n);
        const auto regions = paintAndCollect(inputsWith(cells, true), {600, 600}).at(4); // room for eight
        ASSERT_EQ(regions.size(), 2u * n); // a label and a degree text per body
        // Regions alternate label and degree text, so index 2 is the second body's label and the
        // step is one line.
        const double step = regions[2].rect.top() - regions[0].rect.top();
        if (n == 8)
            EXPECT_NEAR(step, 0.95 * 16, 0.01);
        else
            EXPECT_GT(step, 16);
        // The label at the cell's left edge, the degree text ending at its right edge.
        const auto anchor = southCellAnchor(4, {600, 600});
        EXPECT_DOUBLE_EQ(regions[0].rect.left(), anchor.left());
        EXPECT_NEAR(regions[1].rect.right(), anchor.right, 1e-9);
        EXPECT_EQ(regions[1].kind, regions[0].kind);
    }
}

TEST(SouthChartPainter, PrintModeDegreeLinesHaveLineHeightOne)
{
    auto cells = test::emptyCells();
    cells[2].bodies = bodies(2);
    DesignDocumentController controller(nullptr, nullptr, {});
    auto inputs = inputsWith(cells, true);
    inputs.controller = &controller;
    // Measured before the mode changes. Both paintings use the same inputs, so the line height
    // must follow the controller's mode.
    const double display = paintAndCollect(inputs).at(2)[0].rect.height();
    controller.setDesignMode(DesignMode::print);
    const auto printed = paintAndCollect(inputs).at(2);
    EXPECT_NEAR(printed[0].rect.height(), 16, 0.01); // factor 1.0 of the size
    EXPECT_NEAR(printed[1].rect.height(), 16, 0.01);
    EXPECT_GT(display, 17);
}

TEST(SouthChartPainter, FitsWithinTheSettingsRange)
{
    const QSizeF chart(500, 500);
    auto cells = test::emptyCells();
    cells[0].bodies = bodies(7);
    cells[6].bodies = bodies(3);
    SouthChartPainter painter(inputsWith(cells, true));
    EXPECT_DOUBLE_EQ(painter.maxFitFontSize(chart), 16); // the text size without a box
    auto base = inputsWith(cells, true);
    base.textSize.reset();
    // The design text size is global, so it is put back below; EXPECT does not leave the test on
    // failure, which lets the restoring call run.
    const double saved = designTextSize();
    setDesignTextSize(15);
    EXPECT_DOUBLE_EQ(SouthChartPainter(base).maxFitFontSize(chart), 15); // the design text size
    setDesignTextSize(saved);

    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, false});
    painter.attachFitState(state);
    EXPECT_DOUBLE_EQ(painter.maxFitFontSize({2000, 2000}), 20); // never above the maximum
    const double fitted = painter.maxFitFontSize(chart);
    EXPECT_LT(fitted, 20);
    EXPECT_GT(fitted, 10);

    // At the fitted size the crowded cell's lines stay within their room; a little larger not.
    auto linesFit = [&](double size) {
        std::vector<SouthLineSizes> sizes;
        for (const auto& line : painter.cellLines(cells[0], chart, size))
            sizes.push_back({line.label->size, line.degree ? line.degree->size : QSizeF()});
        return southCellLinesFit(sizes, chart, true);
    };
    EXPECT_TRUE(linesFit(fitted));
    // A fit at the size and none 0.1 above it brackets the answer from both sides, so a search
    // that stops short fails too.
    EXPECT_FALSE(linesFit(fitted + 0.1));

    // The fitted layout stacks the lines by their heights from the cell's top.
    state->currentFontSize = fitted;
    QImage image = test::blankImage(500, 500);
    QPainter p(&image);
    painter.paint(p, chart);
    const auto& regions = painter.chartHitRegions().at(0);
    // Seven bodies have a label and a degree text each. The first line starts at 0.005 * 500 =
    // 2.5, and the last may end no lower than 2.5 + 120 + 0.1 = 122.6.
    ASSERT_EQ(regions.size(), 14u);
    EXPECT_DOUBLE_EQ(regions[0].rect.top(), 2.5);
    EXPECT_NEAR(regions[2].rect.top(), 2.5 + std::max(regions[0].rect.height(), regions[1].rect.height()), 1e-9);
    EXPECT_LE(regions.back().rect.bottom(), 2.5 + 0.24 * 500 + 0.1);
}

TEST(SouthChartPainter, LongitudeThatIsNoNumberShowsNoDegrees)
{
    auto cells = test::emptyCells();
    cells[8].bodies = {body("Su", BodyKind::sun, std::nan(""))};
    ChartHitRegionMap regions;
    EXPECT_NO_THROW(regions = paintAndCollect(inputsWith(cells, true)));
    // The degree text keeps its place in the list with no width, so the pairing of label and
    // degree text holds.
    ASSERT_EQ(regions.at(8).size(), 2u);
    EXPECT_EQ(regions.at(8)[1].rect.width(), 0);
}

TEST(SouthChartPainter, RepaintRules)
{
    const auto inputs = inputsWith({{1, bodies(2)}});
    const SouthChartPainter first(inputs);
    EXPECT_FALSE(SouthChartPainter(inputs).needsRepaint(first)); // same objects, equal colours

    // Equal contents in a new vector still ask for a repaint: it is the same shared object, not
    // equal cells, that avoids one.
    auto rebuilt = inputs;
    rebuilt.cells = std::make_shared<const std::vector<ChartCell>>(*inputs.cells);
    EXPECT_TRUE(SouthChartPainter(rebuilt).needsRepaint(first));
    auto degrees = inputs;
    degrees.showDegrees = true;
    EXPECT_TRUE(SouthChartPainter(degrees).needsRepaint(first));
    auto colour = inputs;
    colour.foreground = Qt::darkBlue;
    EXPECT_TRUE(SouthChartPainter(colour).needsRepaint(first));
    // Degree texts change what has to fit, so the key must tell the two contents apart.
    EXPECT_NE(SouthChartPainter(degrees).fitContentKey(), first.fitContentKey());
}

TEST(SouthChartPainter, UnknownKindIsDrawnWithoutRegion)
{
    auto cells = test::emptyCells();
    cells[3].bodies = {body("Mk", BodyKind::unknown), body("Su", BodyKind::sun)};
    ChartHitRegionMap regions;
    auto inputs = inputsWith(cells);
    inputs.onHitRegions = [&](const ChartHitRegionMap& map) { regions = map; };
    const SouthChartPainter painter(inputs);
    QImage image = test::blankImage(400, 400);
    QPainter p(&image);
    painter.paint(p, {400, 400});
    ASSERT_EQ(regions.at(3).size(), 1u);
    EXPECT_EQ(regions.at(3)[0].kind, BodyKind::sun);
    // The marker's ink is where the first label goes: the cell's top-left corner.
    const auto anchor = southCellAnchor(3, {400, 400});
    // Dark pixels are counted over 16 rows from the cell's edge to where Su begins; ink there
    // belongs to the marker, which has no region of its own.
    int ink = 0;
    for (int y = int(anchor.top); y < int(anchor.top) + 16; ++y) {
        for (int x = int(anchor.left()) + 1; x < int(regions.at(3)[0].rect.left()); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    }
    EXPECT_GT(ink, 10);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(SouthChartPainter, LimitsTheCommonSizeOfItsAutoFitBox)
{
    auto cells = test::emptyCells();
    cells[0].bodies = bodies(8);
    cells[9].bodies = bodies(4);
    // One object serves both as the drawn painter and as the fit participant, so the size limit
    // and the painting come from the same cells.
    const auto painter = std::make_shared<SouthChartPainter>(inputsWith(cells, true));
    LayoutNode chart = painterNode(painter);
    chart.fitParticipant = painter;
    const LayoutNode root = autoFitNode(sizedNode(400, 400, chart),
        std::make_shared<const TextFitSettings>(TextFitSettings {"Noto Sans", 10, 20, false}));

    QtTextMeasurer measurer(fontService());
    layoutTree(root, Constraints::loose({400, 400}), measurer);
    const auto& state = *root.fitMemory->state;
    EXPECT_GE(state.currentFontSize, 10);
    EXPECT_LE(state.currentFontSize, 20);
    const double limit = painter->maxFitFontSize({400, 400});
    // The common size is the painter's limit unless that falls below the readable floor, which
    // then wins: with a floor of 11, a limit of 10.5 would give 11.
    EXPECT_NEAR(state.currentFontSize, std::max(limit, readableFontFloor(state.settings)), 1e-9);
    EXPECT_LT(limit, 20);
}

} // namespace
} // namespace kelvora
