#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/north_chart_geometry.h"
#include "drawing/south_chart_geometry.h"
#include "drawing/text_fit.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

using test::body;

// A sign as crowded as the Hora chart makes them: every body and the ascendant in one.
std::vector<ChartCellBody> crowd()
{
    return {body("Su", BodyKind::sun, 1), body("Mo", BodyKind::moon, 2), body("Ma", BodyKind::mars, 3),
        body("Me", BodyKind::mercury, 4), body("Ju", BodyKind::jupiter, 5), body("Ve", BodyKind::venus, 6),
        body("Sa", BodyKind::saturn, 7), body("Ra", BodyKind::rahu, 8), body("Ke", BodyKind::ketu, 9),
        body("Ur", BodyKind::uranus, 10), body("Ne", BodyKind::neptune, 11), body("Pl", BodyKind::pluto, 12),
        body("Asc", BodyKind::cusp1, 13)};
}

const QSizeF kChart(300, 270); // a divisional chart's share of a page

// The chart alone in an auto-fit box of the settings' range, laid out and painted as a page
// paints it; or painted without a box.
template <typename Painter> QImage paintChart(const std::shared_ptr<Painter>& painter, bool fitted)
{
    QImage image = test::blankImage(int(kChart.width()), int(kChart.height()));
    QPainter p(&image);
    if (!fitted) {
        painter->paint(p, kChart);
        return image;
    }
    LayoutNode chart = painterNode(painter);
    chart.fitParticipant = painter;
    const LayoutNode root = autoFitNode(sizedNode(kChart.width(), kChart.height(), chart),
        std::make_shared<const TextFitSettings>(TextFitSettings {"Noto Sans", 10, 20, false}));
    QtTextMeasurer measurer(fontService());
    paintLayout(p, layoutTree(root, Constraints::tight(kChart), measurer));
    return image;
}

bool inside(const QRectF& region, const QRectF& cell)
{
    return cell.adjusted(-0.1, -0.1, 0.1, 0.1).contains(region.adjusted(0.01, 0.01, -0.01, -0.01));
}

// The pixels of the labels' colours (the lines are black and grey) that lie outside every one of
// the cells' rooms, grown by two pixels: the hook of a "J" reaches a little left of where its
// text starts, still short of the cell's line.
int labelInkOutside(const QImage& image, const std::vector<QRectF>& rooms)
{
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread < 30)
                continue;
            const QRectF pixel(x, y, 1, 1);
            outside += std::none_of(rooms.begin(), rooms.end(),
                [&](const QRectF& room) { return room.adjusted(-2, -2, 2, 2).contains(pixel); });
        }
    }
    return outside;
}

TEST(CrowdedChartCells, SouthTextsStayInsideTheirCell)
{
    struct Case {
        const char* what;
        bool fitted;
        bool degrees;
        bool allShown; // every body of the crowded sign finds room
    };
    const Case cases[] = {
        {"fitted, flowing labels", true, false, true},
        {"fitted, with degrees", true, true, false},
        {"fixed size, flowing labels", false, false, false},
        {"fixed size, with degrees", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cells = test::emptyCells();
        cells[3].bodies = crowd(); // Cancer, between Gemini and Leo
        cells[9].bodies = {body("Ma", BodyKind::mars, 20), body("Ju", BodyKind::jupiter, 21)};
        const auto painter = std::make_shared<SouthChartPainter>(test::southInputs(cells, c.degrees));
        const QImage image = paintChart(painter, c.fitted);

        const auto& regions = painter->chartHitRegions();
        ASSERT_EQ(regions.size(), 2u);
        for (const auto& [cell, list] : regions) {
            for (const auto& region : list)
                EXPECT_TRUE(inside(region.rect, southCellBox(cell, kChart))) << cell;
        }
        const size_t perBody = c.degrees ? 2 : 1;
        EXPECT_EQ(regions.at(9).size(), 2 * perBody); // the sparse sign loses nothing
        if (c.allShown) {
            EXPECT_EQ(regions.at(3).size(), crowd().size() * perBody);
        }
        EXPECT_EQ(labelInkOutside(image, {southCellBox(3, kChart), southCellBox(9, kChart)}), 0);
    }
}

TEST(CrowdedChartCells, AFittedCrowdedSignShrinksAloneAndTheBoxStaysReadable)
{
    auto cells = test::emptyCells();
    cells[3].bodies = crowd();
    cells[9].bodies = {body("Ma", BodyKind::mars, 20)};
    const auto painter = std::make_shared<SouthChartPainter>(test::southInputs(cells));
    LayoutNode chart = painterNode(painter);
    chart.fitParticipant = painter;
    // A floor of 12 above a minimum of 10, so that the crowded sign has room to go below it.
    const double designSize = designTextSize();
    setDesignTextSize(12.0 / kReadableFloorShare);
    const auto restore = qScopeGuard([designSize] { setDesignTextSize(designSize); });
    const auto settings = std::make_shared<const TextFitSettings>(TextFitSettings {"Noto Sans", 10, 20, false});
    const LayoutNode root = autoFitNode(columnNode({textNode(QStringLiteral("Hora"), {}), expanded(chart)}), settings);
    QtTextMeasurer measurer(fontService());
    const LaidOutNode laid = layoutTree(root, Constraints::tight(kChart), measurer);
    QImage image = test::blankImage(int(kChart.width()), int(kChart.height()));
    QPainter p(&image);
    paintLayout(p, laid);

    // One label a line would need 13 lines in 0.24 H: the title is not taken down to that.
    EXPECT_GE(root.fitMemory->state->currentFontSize, readableFontFloor(*settings));
    const auto& regions = painter->chartHitRegions();
    ASSERT_EQ(regions.at(3).size(), crowd().size());
    EXPECT_LT(regions.at(3).front().rect.height(), regions.at(9).front().rect.height());
    // Flowing in rows, several labels share the first one.
    EXPECT_GT(std::count_if(regions.at(3).begin(), regions.at(3).end(),
                  [&](const ChartHitRegion& r) { return r.rect.top() == regions.at(3).front().rect.top(); }),
        2);
}

TEST(CrowdedChartCells, NorthLabelsStayInsideTheirHouse)
{
    for (const bool fitted : {true, false}) {
        SCOPED_TRACE(fitted ? "fitted" : "fixed size");
        auto cells = test::emptyCells();
        cells[2].bodies = crowd(); // house 3, the narrowest room
        cells[0].bodies = {body("Ma", BodyKind::mars), body("Ju", BodyKind::jupiter)};
        const auto painter = std::make_shared<NorthChartPainter>(test::northInputs(cells));
        const QImage image = paintChart(painter, fitted);

        const auto room = [](int house) {
            const QSizeF box = northLabelBox(house, kChart);
            return QRectF(centredOn(northHouseAnchors(house, kChart).label, box), box);
        };
        int inThree = 0;
        for (const auto& region : painter->chartHitRegions()) {
            const bool three = inside(region.rect, room(3));
            EXPECT_TRUE(three || inside(region.rect, room(1))) << region.rect.x() << ", " << region.rect.y();
            inThree += three;
        }
        EXPECT_GT(inThree, 0);
        EXPECT_EQ(labelInkOutside(image, {room(1), room(3)}), 0);
    }
}

} // namespace
} // namespace kelvora
