/*
 * Drives the North and South chart views with synthetic mouse events and checks which bodies a tap
 * opens, when the cursor turns into a hand and where the hit regions lie. Each test fills chart
 * cells, builds a view on a fixture that records the opened kinds, and sizes the view. The regions
 * exist only after a layout: the North tests ask the painter for one directly, while the South
 * tests grab the widget so that it paints. Tap points are then taken from those regions, not
 * hard-coded, so the expectations do not depend on font metrics.
 */
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "drawing/view/north_indian_chart_view.h"
#include "drawing/view/south_indian_chart_view.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

using test::body;

// Delivers one mouse event straight to the widget and returns once it is handled, so a test can
// check the result on the next line. The widget need not be shown.
void send(QWidget& widget, QEvent::Type type, QPointF at)
{
    // A move is caused by no button, and a release no longer counts its own button as held. So a
    // press has left and left, a release left and none, a move none and none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void tap(QWidget& widget, QPointF at)
{
    send(widget, QEvent::MouseButtonPress, at);
    send(widget, QEvent::MouseButtonRelease, at);
}

// A point inside two regions of the list, when there is one.
std::optional<QPointF> overlap(const std::vector<ChartHitRegion>& regions, size_t* first, size_t* second)
{
    // Tries pairs in list order and returns the first hit, so the first index is always the
    // smaller one. Both indices are written only when a point is returned.
    for (size_t i = 0; i < regions.size(); ++i) {
        for (size_t j = i + 1; j < regions.size(); ++j) {
            // One body can own several regions, such as its label and its degrees; an overlap
            // between those would not show that two bodies are hit.
            if (regions[i].kind == regions[j].kind)
                continue;
            const QRectF both = regions[i].rect.intersected(regions[j].rect);
            // More than one pixel each way keeps the centre clear of the edges, where the
            // half-open rule would decide. Lines spanning 0 to 20 and 15 to 35 share 5 pixels,
            // with the centre at 17.5.
            if (both.width() > 1 && both.height() > 1) {
                *first = i;
                *second = j;
                return both.center();
            }
        }
    }
    return std::nullopt;
}

// The opener captures this fixture's address, so a fixture must not be copied or moved. Declare it
// before the view, which holds pointers into it and must be destroyed first.
struct Fixture {
    DesignDocumentController controller {nullptr, nullptr, {}};
    std::vector<BodyKind> opened;
    ChartDetailsOpener opener = [this](BodyKind kind) { opened.push_back(kind); };
};

// Gives three regions in cell order: the sun, the ascendant, then the fourth cusp. The tests index
// them by that order.
std::vector<ChartCell> northCells()
{
    auto cells = test::emptyCells(7);
    cells[0].bodies = {body("Su", BodyKind::sun), body("asc", BodyKind::cusp1)};
    cells[3].bodies = {body("iv", BodyKind::cusp4)};
    return cells;
}

TEST(NorthIndianChartView, TapOpensThePlanetOrCuspUnderThePointer)
{
    Fixture f;
    NorthIndianChartView view(&f.controller, test::northInputs(northCells()), f.opener);
    view.resize(400, 400);
    // Nothing is painted here, so the regions have to be laid out by hand, at the same size as the
    // chart in the view.
    view.painter().layoutTexts({400, 400});
    const auto regions = view.painter().chartHitRegions();
    ASSERT_EQ(regions.size(), 3u);

    tap(view, regions[0].rect.center());
    tap(view, regions[2].rect.center());
    tap(view, {200, 300}); // nothing there
    EXPECT_EQ(f.opened, (std::vector<BodyKind> {BodyKind::sun, BodyKind::cusp4}));

    // Half-open: the left and top edges open, the right and bottom edges do not.
    f.opened.clear();
    const QRectF sun = regions[0].rect;
    tap(view, sun.topLeft());
    tap(view, {sun.right(), sun.center().y()});
    tap(view, {sun.center().x(), sun.bottom()});
    EXPECT_EQ(f.opened, (std::vector<BodyKind> {BodyKind::sun}));
}

TEST(NorthIndianChartView, HoverCursorInDisplayModeOnly)
{
    Fixture f;
    NorthIndianChartView view(&f.controller, test::northInputs(northCells()), f.opener);
    view.resize(500, 400); // the chart is the centred 400 square
    EXPECT_EQ(view.chartRect(), QRectF(50, 0, 400, 400));
    view.painter().layoutTexts({400, 400});
    // Regions are in chart coordinates while events are in widget ones: the square starts at (500
    // - 400) / 2 = 50, so x needs 50 added.
    const QPointF sun = view.painter().chartHitRegions()[0].rect.center() + QPointF(50, 0);

    send(view, QEvent::MouseMove, sun);
    EXPECT_TRUE(view.hovering());
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    send(view, QEvent::MouseMove, {60, 390});
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // Hovers again first, as the move before it had already ended the hover and the leave event
    // would have nothing to clear.
    send(view, QEvent::MouseMove, sun);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.hovering());

    // The mode changes on a live view, so hover and tap must both follow the controller's current
    // mode.
    f.controller.setDesignMode(DesignMode::print);
    send(view, QEvent::MouseMove, sun);
    EXPECT_FALSE(view.hovering());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    tap(view, sun);
    EXPECT_TRUE(f.opened.empty());
}

TEST(NorthIndianChartView, CrowdedHousesKeepTheirLabelsApart)
{
    // At 80 × 80 the fixed-size labels of houses 1 and 4 would run into one another; each is cut
    // at its own house's room instead, and a tap opens the one body under it.
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Sun", BodyKind::sun), body("Moo", BodyKind::moon), body("Mar", BodyKind::mars),
        body("Ven", BodyKind::venus)};
    cells[3].bodies = {body("Jup", BodyKind::jupiter), body("Sat", BodyKind::saturn), body("Rah", BodyKind::rahu),
        body("Ket", BodyKind::ketu)};
    Fixture f;
    NorthIndianChartView view(&f.controller, test::northInputs(cells), f.opener);
    view.resize(80, 80);
    view.painter().layoutTexts({80, 80});
    const auto regions = view.painter().chartHitRegions();
    ASSERT_FALSE(regions.empty());
    size_t first = 0, second = 0;
    EXPECT_FALSE(overlap(regions, &first, &second).has_value());
    tap(view, regions.front().rect.center());
    // Exactly one entry: a second region under the point would have added another kind.
    EXPECT_EQ(f.opened, (std::vector<BodyKind> {regions.front().kind}));
}

TEST(SouthIndianChartView, TapOpensEveryOverlappingRegion)
{
    // Eight bodies with degrees stack at the tight line height, so neighbouring lines overlap; at
    // 600 × 600 all eight stay within their cell.
    auto cells = test::emptyCells();
    // Eight different kinds, because the overlap search skips equal ones. Longitudes 40 to 47 all
    // lie in the second sign, 30 to 60, which is cell 1.
    for (int i = 0; i < 8; ++i)
        cells[1].bodies.push_back(body("Su", static_cast<BodyKind>(i), 40.0 + i));
    Fixture f;
    SouthIndianChartView view(test::southInputs(cells, true, &f.controller), true, f.opener);
    view.resize(600, 600);
    view.grab(); // paints, and the painter reports its regions
    ASSERT_EQ(view.hitRegions().size(), 1u);
    const auto& regions = view.hitRegions().at(1);
    size_t first = 0, second = 0;
    const auto point = overlap(regions, &first, &second);
    ASSERT_TRUE(point.has_value());

    send(view, QEvent::MouseMove, *point);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    tap(view, *point);
    // Compares the order too: every region under the point opens, in the order of the list, so the
    // earlier of the overlapping pair comes first.
    EXPECT_EQ(f.opened, hitKinds(view.hitRegions(), *point));
    EXPECT_GE(f.opened.size(), 2u);
    EXPECT_EQ(f.opened.front(), regions[first].kind);

    // Half-open on the last line's label: its bottom edge is outside.
    f.opened.clear();
    // With degrees each body adds its label and then its degrees, so the last label is the last
    // region but one.
    const QRectF last = regions[regions.size() - 2].rect;
    tap(view, {last.center().x(), last.bottom()});
    EXPECT_TRUE(f.opened.empty());
    // The left edge counts as inside, and just above the bottom no other line's region reaches, so
    // one body opens.
    tap(view, {last.left(), last.bottom() - 0.01});
    EXPECT_EQ(f.opened.size(), 1u);
}

// Each pass switches off one condition alone: the first has the interactive flag set but print
// mode on, the second keeps the default mode with the flag cleared. Either is enough to stop both
// the hand cursor and the taps.
TEST(SouthIndianChartView, PrintModeAndTheInteractiveFlag)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Su", BodyKind::sun)};
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "print mode" : "not interactive");
        Fixture f;
        if (print)
            f.controller.setDesignMode(DesignMode::print);
        SouthIndianChartView view(test::southInputs(cells, false, &f.controller), print, f.opener);
        view.resize(400, 400);
        view.grab();
        const QPointF sun = view.hitRegions().at(0)[0].rect.center();
        send(view, QEvent::MouseMove, sun);
        EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
        tap(view, sun);
        EXPECT_TRUE(f.opened.empty());
    }
}

TEST(SouthIndianChartView, RebuildWithTheSameObjectsKeepsThePicture)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Su", BodyKind::sun)};
    Fixture f;
    const auto inputs = test::southInputs(cells, false, &f.controller);
    SouthIndianChartView view(inputs, true, f.opener);
    view.resize(400, 400);
    view.grab();
    // A copy, so that the comparison below sets the regions from before the rebuild against those
    // after it. No second grab comes between, so regions dropped by the rebuild would show up as a
    // difference.
    const auto regions = view.hitRegions();
    view.setChart(inputs);
    EXPECT_EQ(view.hitRegions(), regions);
    EXPECT_FALSE(view.painter().needsRepaint(SouthChartPainter(inputs)));
}

} // namespace
} // namespace kelvora
