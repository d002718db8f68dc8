#include <cmath>

#include <QTest>

#include <gtest/gtest.h>

#include "common/preparing_view.h"
#include "design/view/property_panel.h"
#include "documents/view/design_screen.h"
#include "objects/misc_object.h"
#include "objects/view/chart_action_bar.h"
#include "objects/view/design_canvas.h"
#include "program_initial_state_screens.h"
#include "shell/view/preparing_view_overlay.h"
#include "user_layouts.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The user's layouts with one more page, "Sky": a planetarium as the palette places it (no view of
// its own) and one whose stored view is beyond the ranges the view keeps to.
void writeLayoutWithSkyPage()
{
    const auto sky = [](const char* id, double x, Json properties) {
        properties["objectType"] = 0;
        properties["showTitle"] = true;
        return Json {{"id", id}, {"type", "MiscObjectsWidget"}, {"x", x}, {"y", 10.0}, {"width", 700.0},
            {"height", 600.0}, {"zIndex", 0}, {"properties", std::move(properties)}};
    };
    Json page = {{"id", "sky-page"}, {"name", "Sky"}, {"widgets", Json::array()}};
    page["widgets"].push_back(sky("sky-new", 10, Json::object()));
    page["widgets"].push_back(
        sky("sky-stored", 720, {{"viewAzimuth", 400.0}, {"viewAltitude", 95.0}, {"fieldOfView", 60.0}}));
    writeMainLayoutsWithPage(page);
}

void collectKeyed(const LayoutNode& node, const QString& key, QStringList& texts)
{
    if (node.key == key) {
        texts << nodeText(node);
    }
    for (const LayoutNode& child : node.children) {
        collectKeyed(child, key, texts);
    }
}

// The view angles each planetarium of the shown page writes in its tool row, in page order.
QStringList shownAngles(MainScreen& screen)
{
    QStringList texts;
    collectKeyed(*pageSurface(screen)->laidOut()->node, QStringLiteral("misc-view-angles"), texts);
    return texts;
}

} // namespace

// A planetarium takes its view from its object when its page first shows it (none before): the
// palette's new one looks south, 15° up, 110° wide; a stored view is brought into range. A pinch
// starts from the field of view shown, and the wheel widens the object's own view, not the default.
TEST(ProgramInitialObjectState, APlanetariumStartsFromItsObjectsViewWhenItsPageFirstShows)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    writeLayoutWithSkyPage();
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        const std::shared_ptr<SkySessions> sessions = screen.pageArea()->page()->skySessions();
        ASSERT_TRUE(sessions);
        EXPECT_FALSE(sessions->find(QStringLiteral("sky-new"))) << "no view before the page shows";
        ASSERT_TRUE(showPage(screen, QStringLiteral("Sky")));
        QTest::qWait(700); // the cross-fade

        const struct {
            const char* id;
            double azimuth;
            double altitude;
            double fieldOfView;
        } skies[] = {{"sky-new", 180, 15, 110}, {"sky-stored", 40, 85, 60}};
        for (const auto& s : skies) {
            SCOPED_TRACE(s.id);
            const SkySessions::Session* session = sessions->find(QLatin1String(s.id));
            ASSERT_TRUE(session);
            EXPECT_TRUE(session->interactive);
            EXPECT_FALSE(session->state.zodiacMode);
            EXPECT_FALSE(session->state.focusedBody);
            EXPECT_DOUBLE_EQ(session->state.azimuth, s.azimuth);
            EXPECT_DOUBLE_EQ(session->state.altitude, s.altitude);
            EXPECT_DOUBLE_EQ(session->state.fieldOfView, s.fieldOfView);
            EXPECT_DOUBLE_EQ(session->state.fieldOfViewAtGestureStart, s.fieldOfView);
        }
        EXPECT_EQ(shownAngles(screen), QStringList({QStringLiteral("180° / 15°"), QStringLiteral("40° / 85°")}));

        // One notch of the wheel down over the stored sky widens its 60°.
        LayoutSurface* surface = pageSurface(screen);
        const std::vector<QRectF> stored = keyedRectsOf(surface, QStringLiteral("skyview:sky-stored"));
        ASSERT_EQ(stored.size(), 1U);
        const QPoint at = widgetPoint(surface, stored.front().center());
        QWheelEvent wheel(
            at, surface->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface, &wheel);
        const SkySessions::Session* session = sessions->find(QStringLiteral("sky-stored"));
        ASSERT_TRUE(session);
        EXPECT_NEAR(session->state.fieldOfView, 60 * std::exp(0.0015 * 120), 1e-9);
        EXPECT_DOUBLE_EQ(sessions->find(QStringLiteral("sky-new"))->state.fieldOfView, 110);
    });
}

// The chart page is a place for the "preparing view" card while it shows and none while the home
// does; the card covers the page while a page switch rebuilds it, and goes after.
TEST(ProgramInitialObjectState, TheChartPageHostsThePreparingCardWhileItShows)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        PreparingViewTracker& tracker = preparingViewTracker();
        const int hostsOnHome = tracker.overlayHosts();
        ASSERT_TRUE(openChartPage(screen, chart));
        EXPECT_EQ(tracker.overlayHosts(), hostsOnHome + 1);
        auto* overlay = screen.pageArea()->page()->findChild<PreparingViewOverlay*>();
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(overlay->isVisible());

        bool cardShown = false;
        const QMetaObject::Connection watch = QObject::connect(
            &tracker, &PreparingViewTracker::changed, [&] { cardShown = cardShown || overlay->isVisible(); });
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        QObject::disconnect(watch);
        EXPECT_TRUE(cardShown);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(tracker.runningJobs(), 0);

        QTest::mouseClick(screen.pageArea()->actionBar()->button(QStringLiteral("close")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return screen.bodyState() == BodyState::home; }, 5000));
        EXPECT_EQ(tracker.overlayHosts(), hostsOnHome);
    });
}

// A picture placed from the palette offers the program's three sample pictures as its sources in
// the design editor's property panel.
TEST(ProgramInitialObjectState, APictureOffersTheThreeSamplePictures)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    writeMainLayoutsWithPage({{"id", "picture-page"}, {"name", "Picture"},
        {"widgets",
            Json::array({{{"id", "picture"}, {"type", "ImageWidget"}, {"x", 10.0}, {"y", 10.0}, {"width", 300.0},
                {"height", 200.0}, {"zIndex", 0}, {"properties", {{"sourceMode", "asset"}}}}})}});
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("Picture")));
        openRegistered<DesignScreen>(window, QStringLiteral("designMode"), [&](DesignScreen& design) {
            ASSERT_TRUE(design.pageArea() && design.pageArea()->canvas());
            DesignCanvas& canvas = *design.pageArea()->canvas();
            canvas.selectObject(QStringLiteral("picture"));
            PropertyPanel* panel = nullptr;
            ASSERT_TRUE(waitFor([&] { return (panel = canvas.propertyPanel()) != nullptr; }, 5000));
            panel->openChoiceList(QStringLiteral("source"));
            ASSERT_TRUE(panel->choiceList());
            QStringList offered;
            for (const PropertyChoice& choice : panel->choiceList()->matches()) {
                offered << choice.label;
            }
            EXPECT_EQ(offered,
                QStringList({QStringLiteral("assets/images/sample1.png"), QStringLiteral("assets/images/sample2.png"),
                    QStringLiteral("assets/images/sample3.png")}));
        });
    });
}
