/*
 * Checks the sky view at two levels: the painter alone, drawing given bodies into an image, and
 * the whole object on a live surface that takes clicks, drags and wheel turns. The painter leaves
 * label and hit rectangles behind, and the tests read these together with single pixels. On the
 * live surface an input changes the session's view state, the session reports the change, and the
 * object is built again from that state. The sessions are keyed by object id and therefore survive
 * a rebuild, while another chart record restarts the view. Stored images cover the horizon view,
 * the zodiac view and the coordinates table.
 */
#include <cmath>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "analysis/chart_positions.h"
#include "design/design_document_controller.h"
#include "drawing/layout_engine.h"
#include "drawing/planet_palette.h"
#include "drawing/view/layout_painter.h"
#include "objects/sky/view/sky_view_painter.h"
#include "objects/view/misc_object_view.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "support/delhi_analysis.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora {
namespace {

// Also the key of the object's view session and the tail of its sky and row keys.
const QString kObjectId = QStringLiteral("[#sky1]");

ObjectThemeColors skyColors()
{
    ObjectThemeColors colors;
    colors.foreground = 0xFF1B1E23;
    colors.background = 0xFFFFFFFF;
    colors.border = 0xFF8E99A8;
    colors.titleBackground = 0xFFE2E8F3;
    colors.titleForeground = 0xFF1B1E23;
    return colors;
}

// Makes a fresh copy with the chosen id, so two records can differ in id while holding the same
// positions.
std::shared_ptr<const ChartRecord> delhiRecord(const QString& id = QStringLiteral("delhi"))
{
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->id = id;
    return record;
}

// A point standing exactly at a direction for the observer at (10, 20).
ChartPoint pointAt(int index, double azimuth, double altitude, std::optional<double> distance)
{
    ChartPoint point;
    point.index = index;
    auto details = std::make_shared<BodyAstroDetails>();
    details->distance = distance;
    details->horizontal = HorizontalPosition {azimuth, altitude};
    // The same place as in painterInputs, because the stored direction is meant for this observer.
    details->observerLatitude = 10;
    details->observerLongitude = 20;
    point.details = details;
    return point;
}

SkyPainterInputs painterInputs(std::vector<ChartPoint> bodies)
{
    SkyPainterInputs in;
    in.bodies = std::move(bodies);
    in.observerLatitude = 10;
    in.observerLongitude = 20;
    // Azimuth, altitude and field of view. A body at 180, 0 therefore lands in the middle of the
    // picture.
    in.view = {180, 0, 110};
    in.bodyColours.fill(0xFF000000);
    // Bodies 12 and 13 get pure red and pure blue against black for the rest, so a pixel's colour
    // tells which of them lies on top.
    in.bodyColours[12] = 0xFFFF0000;
    in.bodyColours[13] = 0xFF0000FF;
    // Texts stay as their keys, so no translations need loading.
    in.translate = [](const QString& key) { return key; };
    // The painter fills this map with its hit rectangles. Copies of the inputs share the one map,
    // so the latest paint wins.
    in.labelBoxes = std::make_shared<std::map<int, QRectF>>();
    return in;
}

TEST(SkyViewPainter, NearerBodiesDrawLastAndLabelsStepUpPastPlacedOnes)
{
    test::useChartTestFonts();
    // Both at the view centre, the nearer (13) listed first: it is still drawn over the farther.
    SkyViewPainter painter(painterInputs({pointAt(13, 180, 0, 1.0), pointAt(12, 180, 0, 2.0)}));
    QImage image = test::blankImage(400, 300);
    {
        QPainter p(&image);
        painter.paint(p, QSizeF(400, 300));
    }
    // The middle of a 400 by 300 picture, where both discs lie. Strong blue with little red means
    // that body 13 covers body 12.
    const QColor centre = image.pixelColor(200, 150);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red(), 60);

    const double z = 9; // 300 / 38, at least 9
    const double r = 2.5; // no diameter: drawn 5 wide
    // Labels are kept in drawing order, so index 0 belongs to the farther body 12 and index 1 to
    // the nearer body 13.
    ASSERT_EQ(painter.placedLabels().size(), 2u);
    const QRectF far = painter.placedLabels()[0];
    const QRectF near = painter.placedLabels()[1];
    // The first label sits directly above its disc: 150 − 2.5 − 9 = 138.5.
    EXPECT_NEAR(far.center().y(), 150 - r - z, 1e-9);
    EXPECT_NEAR(near.center().x(), 200, 1e-9);
    // Moved up 1.3 font sizes per overlap: a whole number of steps, the last one the first clear.
    const auto steps = [&](const QRectF& label) { return (far.center().y() - label.center().y()) / (1.3 * z); };
    // Checks that a label stopped at the first free place: it moved by at least one whole step of
    // 1.3 × 9 = 11.7, it would overlap a placed label one step lower, and it overlaps none where
    // it is.
    const auto expectSteppedClear = [&](const QRectF& label, const std::vector<QRectF>& placed) {
        const double n = steps(label);
        EXPECT_GE(n, 1 - 1e-9);
        EXPECT_NEAR(n, std::round(n), 1e-9);
        // Image coordinates grow downwards, so adding to y undoes one step.
        const QRectF stepBack = label.translated(0, 1.3 * z);
        EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](const QRectF& p) { return p.intersects(stepBack); }));
        EXPECT_FALSE(std::any_of(placed.begin(), placed.end(), [&](const QRectF& p) { return p.intersects(label); }));
    };
    expectSteppedClear(near, {far});
    // The label moved more than a font size: a leader line joins it to its body.
    bool leader = false;
    // Walks down the middle column through the gap between the two labels. The background is not
    // bluer than it is red, so a clear surplus of blue there can come from the line in body 13's
    // colour.
    for (int y = static_cast<int>(near.bottom()) + 1; y < static_cast<int>(far.top()); ++y) {
        leader = leader || image.pixelColor(200, y).blue() > image.pixelColor(200, y).red() + 20;
    }
    EXPECT_TRUE(leader);
    ASSERT_EQ(painter.bodyHitRects().size(), 2u);
    // The hit area joins the label with a square of 18 around the body. At 200, 150 that square
    // starts at 191, 141, although the disc itself is 5 wide.
    EXPECT_TRUE(painter.bodyHitRects().at(13).contains(near));
    EXPECT_TRUE(painter.bodyHitRects().at(13).contains(QRectF(191, 141, 18, 18)));

    // A third body in the same place moves up twice.
    SkyViewPainter three(painterInputs({pointAt(13, 180, 0, 1.0), pointAt(12, 180, 0, 2.0), pointAt(11, 180, 0, 3.0)}));
    {
        QPainter p(&image);
        three.paint(p, QSizeF(400, 300));
    }
    // The bodies are drawn from distance 3 to 1, so the last label again belongs to body 13 and
    // must now clear two others.
    expectSteppedClear(three.placedLabels()[2], {three.placedLabels()[0], three.placedLabels()[1]});
    EXPECT_GT(steps(three.placedLabels()[2]), steps(near));
    EXPECT_EQ(three.bodyHitRects().size(), 3u);
}

TEST(SkyViewPainter, DrawsWhatIsInFrontAndSizesByApparentDiameter)
{
    test::useChartTestFonts();
    const auto analysis = test::delhiAnalysis();
    // The first twelve points stand at their own index, which lets the loop below go from a hit
    // rectangle's index back to its body.
    std::vector<ChartPoint> bodies(analysis->natalPoints->begin(), analysis->natalPoints->begin() + 12);
    SkyPainterInputs in = painterInputs(bodies);
    // The place of the Delhi chart. The expected directions below are computed with the same
    // numbers.
    in.observerLatitude = 28.6139;
    in.observerLongitude = 77.209;
    in.view = {0, 0, 140};
    SkyViewPainter all(in);
    QImage image = test::blankImage(800, 600);
    QPainter p(&image);
    // Looking north the whole sky in front holds some bodies; looking at the Sun it holds the Sun
    // drawn S (0.07 × 600 = 42) × tan 55° / tan 55° wide at the field of 110°.
    all.paint(p, QSizeF(800, 600));
    // Must run before the view is changed below, as it projects with the view this picture was
    // painted with. A projection without a result would mean a body drawn although it is behind
    // the observer.
    for (const auto& [index, rect] : all.bodyHitRects()) {
        const SkyDirection d
            = equatorialToHorizontal(*skyDetailsOf(bodies[static_cast<std::size_t>(index)]), 28.6139, 77.209);
        EXPECT_TRUE(projectToView(in.view, d.azimuth, d.altitude, 800, 600)) << index;
    }
    const SkyDirection sun = equatorialToHorizontal(*skyDetailsOf(bodies[0]), 28.6139, 77.209);
    // Aims the view straight at the Sun, so its disc is centred at 400, 300 in the 800 by 600
    // picture.
    in.view = {sun.azimuth, sun.altitude, 110};
    SkyViewPainter atSun(in);
    atSun.paint(p, QSizeF(800, 600));
    ASSERT_TRUE(atSun.bodyHitRects().contains(0));
    const QRectF sunRect = atSun.bodyHitRects().at(0);
    // Half of the 42-wide disc reaches below the centre line, so the bottom is at 321. The label
    // lies above and does not lower it.
    EXPECT_NEAR(sunRect.bottom(), 300 + 21, 1e-9); // the disc's square, 42 wide, is the lowest part
    // The label map the view taps read is the last paint's.
    EXPECT_EQ(*in.labelBoxes, atSun.bodyHitRects());

    // Without a place: sky, ground, grid and compass only.
    in.observerLatitude.reset();
    SkyViewPainter nowhere(in);
    // With no observer latitude no body can be placed, and the hit map comes out empty.
    nowhere.paint(p, QSizeF(800, 600));
    EXPECT_TRUE(nowhere.bodyHitRects().empty());
}

TEST(SkyViewPainter, PlutoFallsToTheSmallestSizeAndTheSunAndMoonLookAlike)
{
    const auto analysis = test::delhiAnalysis();
    const auto& points = *analysis->natalPoints;
    const double sun = *apparentDiameter(0, skyDetailsOf(points[0]));
    const double moon = *apparentDiameter(1, skyDetailsOf(points[1]));
    // The two discs may differ by up to 12 percent.
    EXPECT_NEAR(moon / sun, 1.0, 0.12);
    const double pluto = *apparentDiameter(11, skyDetailsOf(points[11]));
    // For a side of 600 the factor gives 42, which is also the upper limit; a small side would be
    // held at 20.
    const double s = std::clamp(0.07 * 600, 20.0, 42.0);
    // Sizes are scaled against the larger of Sun and Moon. Pluto's share of 42 stays under 5, so
    // the minimum width applies.
    EXPECT_LT(s * (pluto / std::max(sun, moon)), 5.0); // so it is drawn 5 wide

    // In the zodiac view Pluto's hit square is the 18-unit minimum around a 5-wide disc.
    test::useChartTestFonts();
    SkyPainterInputs in = painterInputs({points[11]});
    in.zodiacView = true;
    SkyViewPainter zodiac(in);
    QImage image = test::blankImage(600, 600);
    QPainter p(&image);
    zodiac.paint(p, QSizeF(600, 600));
    ASSERT_TRUE(zodiac.bodyHitRects().contains(11));
    EXPECT_GE(zodiac.bodyHitRects().at(11).width(), 18);
}

// Takes the sources by value because it fills in the Delhi analysis when none is given and sets
// the test palette before handing them on.
ObjectKindRegistry skyRegistry(MiscObjectSources sources)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    if (!sources.analysis) {
        sources.analysis = test::delhiAnalysis;
    }
    sources.palette = test::testPalette();
    installMiscObjectView(registry, std::move(sources));
    return registry;
}

ObjectBuildContext buildContext()
{
    ObjectBuildContext context;
    context.colors = skyColors();
    context.font.family = QStringLiteral("Noto Sans");
    return context;
}

LayoutNode buildObject(const ObjectKindRegistry& registry, const DesignObject& object)
{
    // The star applies to the builder's result, not to the registry lookup, so the builder must
    // return a node for this object.
    return *registry.find(QStringLiteral("MiscObjectsWidget"))->builder(object, buildContext());
}

TEST(MiscObjectRender, TheSkyViewsAndTheTableMatchTheirReviewedImages)
{
    test::useChartTestFonts();
    MiscObjectSources sources;
    // Runs whenever the object asks for its record and returns a new copy with the same id.
    sources.record = [] { return delhiRecord(); };
    const ObjectKindRegistry registry = skyRegistry(sources);
    struct Golden {
        Json properties;
        QSizeF size;
        const char* file;
    };
    const Golden goldens[] = {
        {Json {{"viewAzimuth", 270}, {"viewAltitude", 20}, {"fieldOfView", 120}}, {800, 600},
            "golden/misc_planetarium_horizon.png"},
        {Json {{"planetariumView", "zodiac"}, {"viewAzimuth", 0}}, {640, 640}, "golden/misc_planetarium_zodiac.png"},
        {Json {{"objectType", 1}}, {1000, 420}, "golden/misc_coordinates_table.png"},
    };
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.file);
        // The object is as large as the picture, so the drawing fills it from edge to edge.
        DesignObject object(kObjectId, QStringLiteral("MiscObjectsWidget"), 0, 0, g.size.width(), g.size.height());
        object.properties = g.properties;
        const LayoutNode tree = buildObject(registry, object);
        const QImage image = renderToImage(tree, g.size, 1.0).convertToFormat(QImage::Format_ARGB32);
        test::expectMatchesReviewedImage(image, QLatin1String(g.file), 400);
    }
}

// One planetarium on a live surface, rebuilt whenever its view changes.
struct LivePlanetarium {
    explicit LivePlanetarium(
        const DesignDocumentController* controller = nullptr, Json properties = Json::object(), double width = 600)
        : sessions(std::make_shared<SkySessions>())
        , object(kObjectId, QStringLiteral("MiscObjectsWidget"), 0, 0, width, 500)
    {
        object.properties = std::move(properties);
        MiscObjectSources sources;
        // Reads the member at the time of the call, so a test can swap the record and rebuild.
        // Because the callback keeps this pointer, the struct must stay where it was made.
        sources.record = [this] { return record; };
        sources.sessions = sessions;
        sources.controller = controller;
        registry = skyRegistry(sources);
        // Closes the loop from input to picture: a changed session builds the object again. It is
        // set after the registry exists, since rebuild() needs it.
        sessions->onChanged = [this](const QString&) { rebuild(); };
        PageTaps taps;
        sessions->addTo(taps);
        // The first build gives the surface a tree before it is sized, given its taps and shown.
        // It also creates the session that state() looks up.
        rebuild();
        surface.resize(int(width), 500);
        surface.setTaps(taps, controller);
        surface.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&surface));
    }
    void rebuild()
    {
        surface.setTree(buildObject(registry, object), QSizeF(object.width, 500));
        // Lets a test prove that an input caused no rebuild at all.
        ++builds;
    }
    QRectF rectOf(const QString& key)
    {
        for (const auto& [k, rect] : keyedRects(*surface.laidOut())) {
            if (k == key) {
                return rect;
            }
        }
        // Records a failure but carries on with an empty rectangle, so a click that follows lands
        // at 0, 0.
        ADD_FAILURE() << "no node " << key.toStdString();
        return {};
    }
    void click(const QString& key) { QTest::mouseClick(&surface, Qt::LeftButton, {}, rectOf(key).center().toPoint()); }
    // Delivers the event straight to the surface and returns once it is handled, so the state can
    // be checked right after.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, surface.mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(&surface, &event);
    }
    // The movement comes in two halves with the button held. The view must end where the whole
    // distance leads, whether it adds up the moves or measures from the press.
    void drag(QPointF from, QPointF by)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    }
    void wheel(QPointF at, int angle)
    {
        // Only the angle is filled in, as for an ordinary mouse wheel, where 120 is one notch; the
        // pixel distance stays zero.
        QWheelEvent event(
            at, surface.mapToGlobal(at), {}, QPoint(0, angle), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&surface, &event);
    }
    // Refers to the session's own state, so it shows changes made after the call. It needs a
    // session for the object, which the constructor's first build provides.
    const SkyViewState& state() const { return sessions->find(kObjectId)->state; }

    std::shared_ptr<SkySessions> sessions;
    std::shared_ptr<const ChartRecord> record = delhiRecord();
    DesignObject object;
    ObjectKindRegistry registry;
    LayoutSurface surface;
    int builds = 0;
};

TEST(SkyViewOnScreen, ButtonsDragsWheelAndTapsChangeTheView)
{
    test::useChartTestFonts();
    LivePlanetarium live;
    const QString surface = QStringLiteral("skyview:") + kObjectId;

    live.click(QStringLiteral("misc-zoom-in"));
    // One step in divides the field by 1.3, so 110 becomes 84.615; one step out multiplies it
    // back.
    EXPECT_NEAR(live.state().fieldOfView, 84.615384615, 1e-6);
    live.click(QStringLiteral("misc-zoom-out"));
    EXPECT_NEAR(live.state().fieldOfView, 110, 1e-9);

    const QPointF middle = live.rectOf(surface).center();
    live.drag(middle, {100, 0});
    // 100 to the right turns the view from 180 down to 155, a quarter of a degree for each unit.
    // The sky follows the pointer, so the azimuth falls.
    EXPECT_NEAR(live.state().azimuth, 155, 1e-9);
    live.drag(middle, {0, 40});
    EXPECT_NEAR(live.state().altitude, 25, 1e-9);

    live.wheel(middle, -120); // towards the user: scrolls down, widens
    // The field grows exponentially with the wheel: 110 × e^0.18 is about 131.7.
    EXPECT_NEAR(live.state().fieldOfView, 110 * std::exp(0.0015 * 120), 1e-9);

    live.click(QStringLiteral("misc-reset-view"));
    EXPECT_EQ(live.state().azimuth, 180);
    EXPECT_EQ(live.state().fieldOfView, 110);

    // The Moon's button turns the horizon view to it and fills the hint.
    live.click(QStringLiteral("misc-focus-1"));
    const auto& moon = (*test::delhiAnalysis()->natalPoints)[1];
    const SkyDirection direction = equatorialToHorizontal(*skyDetailsOf(moon), 28.6139, 77.209);
    EXPECT_EQ(live.state().focusedBody, 1);
    EXPECT_NEAR(live.state().azimuth, direction.azimuth, 1e-9);
    // The view's altitude is kept within 85 degrees of the horizon, so a body near the zenith
    // would not be centred exactly.
    EXPECT_NEAR(live.state().altitude, std::clamp(direction.altitude, -85.0, 85.0), 1e-9);
    QString caption;
    // The caption may be split over several nodes, so their texts are joined before the check.
    forEachNode(*findNode(*live.surface.laidOut()->node, QStringLiteral("misc-sky-caption")),
        [&](const LayoutNode& n) { caption += plainText(n.text); });
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Moon · "))) << caption.toStdString();

    // Tapping a drawn body's label selects it without turning the view.
    live.surface.repaint();
    // Painting fills the boxes, which is why a repaint is forced first. They are copied because
    // the tap below leads to a rebuild and a later paint may replace them.
    const auto boxes = *live.state().labelBoxes;
    ASSERT_FALSE(boxes.empty());
    // Picks a body other than the Moon, which already has the focus, so the tap has to change
    // something.
    const auto [tappedBody, box]
        = *std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.first != 1; });
    // The boxes are measured from the sky's own corner, so its place on the surface is added to
    // get the point to click.
    const QPointF origin = live.rectOf(surface).topLeft();
    const double azimuth = live.state().azimuth;
    QTest::mouseClick(&live.surface, Qt::LeftButton, {}, (origin + box.center()).toPoint());
    EXPECT_EQ(live.state().focusedBody, tappedBody);
    EXPECT_EQ(live.state().azimuth, azimuth);

    // Zodiac mode: the button switches, a vertical drag changes nothing, focus does not turn.
    live.click(QStringLiteral("misc-toggle-view"));
    EXPECT_TRUE(live.state().zodiacMode);
    const double altitude = live.state().altitude;
    // The same kind of vertical drag raised the altitude in the horizon view; here it must leave
    // it alone.
    live.drag(live.rectOf(surface).center(), {0, 80});
    EXPECT_EQ(live.state().altitude, altitude);
    live.click(QStringLiteral("misc-focus-0"));
    EXPECT_EQ(live.state().focusedBody, 0);
    // Compared with the azimuth from before the tap, so it covers the mode switch, the drag and
    // the focus button together.
    EXPECT_EQ(live.state().azimuth, azimuth);
}

TEST(SkyViewOnScreen, AnotherChartRestartsFromTheStoredViewAndPrintDoesNotReact)
{
    test::useChartTestFonts();
    LivePlanetarium live(nullptr, Json {{"viewAzimuth", -90}});
    // A stored azimuth of −90 is brought into the range of a full circle: 360 − 90 = 270.
    EXPECT_EQ(live.state().azimuth, 270);
    live.click(QStringLiteral("misc-zoom-in"));
    live.rebuild(); // a settings change rebuilds: the view stays
    EXPECT_NEAR(live.state().fieldOfView, 110 / 1.3, 1e-9);
    // The positions are the same and the id alone differs, so the restart is tied to the record's
    // id.
    live.record = delhiRecord(QStringLiteral("another"));
    live.rebuild();
    EXPECT_EQ(live.state().fieldOfView, 110);
    // The restart goes back to the object's stored azimuth of 270 and not to the general default
    // of 180.
    EXPECT_EQ(live.state().azimuth, 270);

    DesignDocumentController screen(nullptr, nullptr, {});
    const auto print = DesignDocumentController::copyForPrinting(screen);
    LivePlanetarium printed(print.get());
    const int builds = printed.builds;
    // In print the sky has a plain key without the object id, unlike the one that the screen test
    // drags.
    const QPointF middle = printed.rectOf(QStringLiteral("misc-planetarium-surface")).center();
    printed.drag(middle, {100, 0});
    printed.wheel(middle, -120);
    // An equal count means that neither the drag nor the wheel reached the session.
    EXPECT_EQ(printed.builds, builds);
    EXPECT_EQ(printed.state().azimuth, 180);
    // The print tree leaves out the view switch altogether.
    EXPECT_EQ(findNode(*printed.surface.laidOut()->node, QStringLiteral("misc-toggle-view")), nullptr);
}

TEST(SkyViewOnScreen, ARowTooWideForTheObjectScrollsAndItsButtonsStillTakeClicks)
{
    test::useChartTestFonts();
    LivePlanetarium live(nullptr, Json::object(), 200);
    // The 1 in the key is the row's index, the same one used in rowOverflow and rowOffsets.
    const QString row = QStringLiteral("skyrow:1:") + kObjectId;
    const QRectF bar = live.rectOf(row);
    // The row must really be wider than the object, otherwise the scroll checks below would hold
    // with an offset of zero.
    ASSERT_GT((*live.state().rowOverflow)[1], 0);

    // A click on a chip inside the row focuses its body; it does not start a scroll.
    live.click(QStringLiteral("misc-focus-1"));
    EXPECT_EQ(live.state().focusedBody, 1);
    EXPECT_EQ(live.state().rowOffsets[1], 0);

    // A drag to the left brings the later chips in; the wheel scrolls too.
    live.drag(bar.center(), {-60, 0});
    // Dragging 60 to the left scrolls by 60, or by the whole overflow if that is smaller.
    EXPECT_NEAR(live.state().rowOffsets[1], std::min(60.0, (*live.state().rowOverflow)[1]), 1e-9);
    live.wheel(bar.center(), 120); // away from the user: back towards the start
    // One notch takes 120 off an offset of at most 60, so the result is held at 0.
    EXPECT_NEAR(live.state().rowOffsets[1], std::max(0.0, std::min(60.0, (*live.state().rowOverflow)[1]) - 120), 1e-9);
    // The rows scroll separately: moving row 1 leaves row 0 where it was.
    EXPECT_EQ(live.state().rowOffsets[0], 0);
}

} // namespace
} // namespace kelvora
