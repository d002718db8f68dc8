/*
 * Runs the program in a fresh home with a fixture chart and checks its pages from the outside: a
 * test opens the chart, shows a page, then reads the laid-out tree or clicks a rectangle found by
 * its key. Home, chart and any extra layout are put in place before runProgram starts, and the
 * checks run inside the lambda it is given. Pages, themes and dialogs settle over time, so the
 * tests wait for a visible sign of the change before they compare. A failed ASSERT leaves just the
 * lambda or helper it stands in.
 */
#include <algorithm>
#include <functional>
#include <map>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "astro/body_index.h"
#include "common/moment.h"
#include "common/view/screen_registry.h"
#include "documents/open_documents.h"
#include "documents/view/document_page_view.h"
#include "documents/view/main_screen.h"
#include "drawing/layout_engine.h"
#include "drawing/page_taps.h"
#include "drawing/theme_palettes.h"
#include "drawing/view/ashtakavarga_grid_painter.h"
#include "drawing/view/contrast_shade.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/kp/view/kp_popups.h"
#include "objects/kp/view/ruling_planets_view.h"
#include "objects/misc_object.h"
#include "objects/nadi/view/nadi_analysis_dialog.h"
#include "objects/strength/view/strength_graphs.h"
#include "objects/vedic_table_texts.h"
#include "objects/view/chart_action_bar.h"
#include "objects/view/design_canvas.h"
#include "objects/view/page_viewport_widget.h"
#include "program_fixture.h"
#include "settings/app_settings.h"
#include "settings/appearance_scheduler.h"
#include "settings/color_theme.h"
#include "settings/translation_service.h"
#include "settings_ui/view/quick_panels.h"
#include "startup/startup_sequence.h"
#include "startup/view/root_app_state.h"
#include "support/view/golden_image.h"
#include "user_layouts.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The present is fixed, so that the running periods and the detailed info read the same every day.
struct FixedPresent {
    FixedPresent() { fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0)); }
    // Clearing the fixed instant on leaving the scope keeps it from reaching later tests in the
    // same process. Declare the object before runProgram, so that it outlives the run.
    ~FixedPresent() { fixPresentInstant(std::nullopt); }
};

} // namespace

// Follows a chain of popups: a cusp label opens the cusp popup, the Moon's row opens the body
// popup, and a button there opens the detailed info. The cusp popup is closed before the Moon's
// row is clicked.
TEST(ProgramPages, KpTablesOpenTheCuspAndBodyPopupsAndTheDetailedInfo)
{
    const FreshHome home;
    const FixedPresent present;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        QTest::qWait(700); // the cross-fade

        // The pointer is a hand over a cusp's row label, an arrow elsewhere.
        LayoutSurface* surface = pageSurface(screen);
        const std::vector<QRectF> cusps = keyedRectsOf(surface, QStringLiteral("open:cusp1"));
        ASSERT_FALSE(cusps.empty());
        EXPECT_TRUE(surface->actionAt(widgetPoint(surface, cusps.front().center())));
        ASSERT_TRUE(clickKey(screen, QStringLiteral("open:cusp1")));
        EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
        // A QPointer turns null when its dialog is deleted, so it can still be tested after the
        // popup has closed, when a plain pointer would dangle.
        QPointer<DeferredDialogBody> cuspDialog;
        KpCuspPopup* cusp = openedPopup<KpCuspPopup>(cuspDialog);
        ASSERT_TRUE(cusp);
        // Houses count from 0 here while the action keys count from 1, so "open:cusp1" gives house
        // 0.
        EXPECT_EQ(cusp->house(), 0);
        expectMatchesReviewedImage(settledImage(*cuspDialog), QStringLiteral("golden/program_kp_cusp_popup.png"), 300);
        EXPECT_TRUE(closesOnEscape(cuspDialog));

        // The Moon's row of the planetary positions.
        ASSERT_TRUE(clickKey(screen, QStringLiteral("open:moon"), QStringLiteral("[#a0024]")));
        QPointer<DeferredDialogBody> bodyDialog;
        KpBodyPopup* moon = openedPopup<KpBodyPopup>(bodyDialog);
        ASSERT_TRUE(moon);
        EXPECT_EQ(moon->body(), 1);
        ASSERT_TRUE(moon->detailedInfoButton());
        QTest::mouseClick(moon->detailedInfoButton(), Qt::LeftButton);
        QPointer<DeferredDialogBody> infoDialog;
        DetailedInfoDialog* info = openedPopup<DetailedInfoDialog>(infoDialog);
        ASSERT_TRUE(info);
        // A hidden veil alone could also mean that the work hasn't begun, so at least one
        // computation is required as well.
        ASSERT_TRUE(waitFor([&] { return info->computations() > 0 && !info->veil()->isVisible(); }, 30000));
        EXPECT_FALSE(info->lordChangeTree().children.empty());
        // The info dialog was opened from the body popup, so it is closed first and the body popup
        // after it.
        EXPECT_TRUE(closesOnEscape(infoDialog));
        EXPECT_TRUE(closesOnEscape(bodyDialog));
        (void)window;
    });
}

// Goes one level down in the periods and back up, comparing three things that must agree: the
// navigation object, the level kept in the chart's record and the table on the page.
TEST(ProgramPages, AVimshottariPeriodTappedShowsItsSubPeriodsAndBackReturns)
{
    const FreshHome home;
    const FixedPresent present;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("Dasa")));
        QTest::qWait(700);
        const auto record = screen.documents().activeChart().value();
        const std::shared_ptr<DasaNavigation> navigation = dasaNavigationOf(record);
        ASSERT_EQ(navigation->level(), 0);
        const auto dasas = navigation->currentList();
        ASSERT_EQ(dasas.size(), 9U);
        // At level 0 there is nothing to go back to, so the back control must be absent; the same
        // check after the return shows that it goes away again.
        EXPECT_TRUE(keyedRectsOf(pageSurface(screen), dasaBackActionKey()).empty());

        // Row keys count from 0, so this taps the third dasa, the one read as dasas[2] below.
        ASSERT_TRUE(clickKey(screen, dasaRowActionKey(2)));
        ASSERT_TRUE(waitFor([&] { return navigation->level() == 1; }, 5000));
        EXPECT_EQ(navigation->lordPath().front(), dasas[2].lord);
        // Comparing addresses instead of contents shows that the navigation moved to the
        // sub-periods the tapped dasa already holds, and not to an equal list built elsewhere.
        EXPECT_EQ(navigation->currentList().data(), dasas[2].subPeriods.data());
        EXPECT_EQ(record->view.dasaLevel, 1);
        // The table shows the bhuktis: a back control and nine rows again.
        EXPECT_EQ(keyedRectsOf(pageSurface(screen), dasaBackActionKey()).size(), 1U);
        expectMatchesReviewedImage(
            settledImage(*screen.pageArea()), QStringLiteral("golden/program_dasa_drill_down.png"), 600);

        ASSERT_TRUE(clickKey(screen, dasaBackActionKey()));
        ASSERT_TRUE(waitFor([&] { return navigation->level() == 0; }, 5000));
        EXPECT_EQ(navigation->currentList().data(), dasas.data());
        EXPECT_TRUE(keyedRectsOf(pageSurface(screen), dasaBackActionKey()).empty());
    });
}

namespace {

// Collects the text depth first: a paragraph's own text comes before that of its children, and the
// order of the children is kept.
QStringList pageTexts(const LayoutNode& node)
{
    QStringList texts;
    if (node.kind == LayoutKind::paragraph) {
        texts << plainText(node.text);
    }
    for (const LayoutNode& child : node.children) {
        texts << pageTexts(child);
    }
    return texts;
}

QStringList shownTexts(MainScreen& screen)
{
    // The tree is read anew on each call, so a caller can poll this while the page changes. The
    // page must have been laid out already, as the pointer is used unchecked.
    return pageTexts(*pageSurface(screen)->laidOut()->node);
}

} // namespace

TEST(ProgramPages, KpTablesOfAHoraryChartAreTitledHorary)
{
    const FreshHome home;
    const QString chart = chartInHome(home, QStringLiteral("dump/horary_delhi.kvra"));
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(showPage(screen, QStringLiteral("KP")));
        const QStringList texts = shownTexts(screen);
        EXPECT_TRUE(texts.contains(QStringLiteral("Cuspal Positions (Horary)"))) << texts.join(u'|').toStdString();
        // The first check would still pass if one table were titled for a natal chart, so this one
        // asks that no text on the page carries that ending.
        EXPECT_TRUE(texts.filter(QStringLiteral("(Natal)")).isEmpty()) << texts.join(u'|').toStdString();
    });
}

namespace {

// The shipped screen layouts with one more page of the objects that are on none of its pages: a
// planetarium, the shadbala graph, the Sudarshan chakra and a Nadi table. Written where the program keeps the
// user's layouts, before it starts.
void writeLayoutWithObjectsPage()
{
    // The first four numbers after the member are a rectangle in page units. The rectangles below
    // are kept apart so that a click can hit just one object: the planetarium ends at 10 + 600 =
    // 610 and the Nadi table starts at 620.
    const auto object = [](const char* id, const char* type, int member, double x, double y, double w, double h) {
        Json o = Json::object();
        o["id"] = id;
        o["type"] = type;
        o["x"] = x;
        o["y"] = y;
        o["width"] = w;
        o["height"] = h;
        o["zIndex"] = 0;
        o["properties"] = Json::object();
        o["properties"]["objectType"] = member;
        o["properties"]["showTitle"] = true;
        return o;
    };
    Json page = Json::object();
    page["id"] = "objects-page";
    page["name"] = "Objects";
    page["widgets"] = Json::array();
    page["widgets"].push_back(object("sky-1", "MiscObjectsWidget", 0, 10, 10, 900, 600));
    page["widgets"].push_back(object("shadbala-1", "VedicObjectWidget", 95, 920, 10, 600, 400));
    page["widgets"].push_back(object("sudarshan-1", "VedicObjectWidget", 125, 920, 420, 500, 500));
    page["widgets"].push_back(object("nadi-1", "NadiWidget", 0, 10, 620, 900, 330));
    // Texts shown only in one chart style: "chartingStyle" 0 North, 1 South.
    for (const auto& [id, style] : {std::pair {"north-only", 0}, std::pair {"south-only", 1}}) {
        // The style also sets the row: style 0 lands at y = 10 and style 1 at 10 + 60 = 70, clear
        // of the first box, which ends at 60.
        Json text = object(id, "TextWidget", 0, 1530, 10 + 60 * style, 300, 50);
        // Replaces the properties the helper filled in, dropping objectType and showTitle. The
        // text equals the id, so a test can look for the same word on the page and among the
        // canvas objects.
        text["properties"] = Json::object();
        text["properties"]["text"] = id;
        text["properties"]["chartingStyle"] = style;
        page["widgets"].push_back(text);
    }
    writeMainLayoutsWithPage(page);
}

// The program started with that page in the user's layouts, the Delhi chart open and the page shown.
void runOnObjectsPage(const std::function<void(MainWindow&, MainScreen&)>& drive)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    writeLayoutWithObjectsPage();
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        // If the page can't be shown, the ASSERT returns here and drive isn't called, so the tests
        // built on this can take the page as given.
        ASSERT_TRUE(showPage(screen, QStringLiteral("Objects")));
        drive(window, screen);
    });
}

// Searches depth first and returns the first painter of the wanted type, or null if there is none.
// A node without a painter gives a null cast and the search goes on to its children. The result
// shares ownership, so it stays valid when the page is laid out again, but it then shows the old
// state.
template <typename Painter> std::shared_ptr<const Painter> painterUnder(const LaidOutNode& node)
{
    if (auto painter = std::dynamic_pointer_cast<const Painter>(node.node->painter)) {
        return painter;
    }
    for (const LaidOutNode& child : node.children) {
        if (auto found = painterUnder<Painter>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The window must hold a RootAppState with an appearance scheduler: the function returns a
// reference and so can't hand back "none". For the same reason it uses EXPECT, as ASSERT needs a
// function that returns void.
AppearanceScheduler& appearanceOf(MainWindow& window)
{
    auto* root = window.findChild<RootAppState*>();
    EXPECT_TRUE(root && root->environment().appearance);
    return *root->environment().appearance;
}

} // namespace

TEST(ProgramPages, ThePlanetariumShowsTheSkyAtTheChartsPlaceAndADragTurnsIt)
{
    runOnObjectsPage([&](MainWindow&, MainScreen& screen) {
        QTest::qWait(700);
        const QStringList texts = shownTexts(screen);
        EXPECT_FALSE(texts.contains(QStringLiteral(
            "Horizon needs the chart location and calculated astronomical positions. Use Zodiac to view longitudes.")));
        // The session is read through this pointer for the rest of the test, so later reads see
        // the effect of the drag and the zoom.
        const SkySessions::Session* session = screen.pageArea()->page()->skySessions()->find(QStringLiteral("sky-1"));
        ASSERT_TRUE(session);
        EXPECT_TRUE(session->interactive);
        EXPECT_EQ(session->chartId, screen.documents().activeChart().value()->id);
        ASSERT_TRUE(session->latitude && session->longitude);
        EXPECT_NEAR(*session->latitude, 28.6, 0.2); // Delhi
        // Copied before the drag, because the session's own value changes with it.
        const double azimuth = session->state.azimuth;

        // A drag to the right across the sky turns the view back by a quarter of the distance.
        LayoutSurface* surface = pageSurface(screen);
        const std::vector<QRectF> skies = keyedRectsOf(surface, QStringLiteral("skyview:sky-1"));
        ASSERT_EQ(skies.size(), 1U);
        const QPoint from = widgetPoint(surface, skies.front().center());
        // The offset is added in page units and then converted, so the drag is 100 units long
        // whatever the scale of the widget. At a quarter of the distance that turns the view by 25
        // degrees.
        const QPoint to = widgetPoint(surface, skies.front().center() + QPointF(100, 0));
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
        ASSERT_TRUE(waitFor([&] { return session->state.azimuth != azimuth; }, 5000));
        // The mouse points are whole pixels, so the turn may differ a little from 25; the
        // tolerance of 2 allows for that.
        EXPECT_NEAR(session->state.azimuth, azimuth - 25.0, 2.0);
        // The page's text can follow later than the session, so it has its own wait. From a start
        // of 180 the text looked for is "155° / 15°".
        EXPECT_TRUE(waitFor(
            [&] { return shownTexts(screen).contains(QStringLiteral("%1° / 15°").arg(std::lround(azimuth - 25.0))); },
            5000));

        // The zoom buttons carry their hints.
        const std::vector<QRectF> zoomIn = keyedRectsOf(surface, QStringLiteral("sky:zoom-in:sky-1"));
        ASSERT_EQ(zoomIn.size(), 1U);
        EXPECT_EQ(surface->tooltipAt(widgetPoint(surface, zoomIn.front().center())), QStringLiteral("Zoom in"));
        ASSERT_TRUE(clickKey(screen, QStringLiteral("sky:zoom-in:sky-1")));
        EXPECT_TRUE(waitFor([&] { return session->state.fieldOfView < 110; }, 5000));
    });
}

// Checks the colours twice, in the light theme and after the switch to dark, against the palette
// attached at that moment. The same helper serves both, so neither theme's colours are written
// into the test.
TEST(ProgramPages, ChakraBodiesAndTheShadbalaGraphTakeTheThemesPlanetColours)
{
    runOnObjectsPage([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(attachedThemeColorSets());
        // Both lookups search the current layout on each call. A painter kept from before the
        // theme change would still hold the old colours.
        const auto graphOf = [&] { return painterUnder<StrengthRatioGraph>(*pageSurface(screen)->laidOut()); };
        const auto wheelOf = [&] { return painterUnder<AshtakavargaGridPainter>(*pageSurface(screen)->laidOut()); };
        ASSERT_TRUE(graphOf());
        ASSERT_TRUE(wheelOf());
        const auto expectPalette = [&](const PlanetPalette& palette) {
            const auto wheel = wheelOf();
            ASSERT_EQ(wheel->inputs().bodyColours.size(), 14U);
            for (int body = 0; body < 14; ++body) {
                EXPECT_EQ(wheel->inputs().bodyColours[body].rgba(), palette.colorAt(body)) << body;
            }
            const auto graph = graphOf();
            for (int position : {0, 7}) {
                // The label doesn't take the palette's colour as it is: the expected value is the
                // shade made from it to stand out against the panel, computed here from the
                // graph's own context.
                EXPECT_EQ(graph->labelColor(position),
                    contrastingShade(QColor::fromRgba(palette.colorAt(position)),
                        QColor::fromRgba(graph->context().secondaryTextColor),
                        QColor::fromRgba(graph->context().panelColor)))
                    << position;
            }
        };
        // The theme blends in after the start: its final colours are what the page settles on.
        ASSERT_TRUE(waitFor(
            [&] { return wheelOf()->inputs().bodyColours[0].rgba() == attachedThemeColorSets()->planets.colorAt(0); },
            5000));
        expectPalette(attachedThemeColorSets()->planets);
        // A body of the chakra opens its details, as a body of a table does.
        {
            LayoutSurface* surface = pageSurface(screen);
            const std::vector<QRectF> wheels = keyedRectsOf(surface, QStringLiteral("chakra-wheel"));
            ASSERT_EQ(wheels.size(), 1U);
            // The regions are relative to the wheel's own corner, which is why its top left is
            // added below before the point is converted to the widget.
            const auto regions = wheelOf()->hitRegions(wheels.front().size());
            ASSERT_FALSE(regions.empty());
            // A planet's label (the ascendant's opens the first cusp).
            const auto planet = std::find_if(regions.rbegin(), regions.rend(),
                [](const auto& region) { return !region.first.startsWith(QLatin1String("open:cusp")); });
            ASSERT_NE(planet, regions.rend());
            const auto& [key, box] = *planet;
            const QPoint at = widgetPoint(surface, wheels.front().topLeft() + box.center());
            EXPECT_EQ(surface->actionAt(at), key);
            QTest::mouseClick(surface, Qt::LeftButton, {}, at);
            QPointer<DeferredDialogBody> dialog;
            KpBodyPopup* popup = openedPopup<KpBodyPopup>(dialog);
            ASSERT_TRUE(popup);
            // Turns the popup's body index back into an action key, so the popup must belong to
            // the very label that was clicked, whichever planet the search found.
            EXPECT_EQ(pointActionKey(bodyKindOfIndex(popup->body())), key);
            EXPECT_TRUE(closesOnEscape(dialog));
        }
        // The light colours are noted before the switch; they are what the wait below compares
        // with to see that the page was redrawn.
        const quint32 strong = graphOf()->context().successColor;
        const quint32 weak = graphOf()->context().errorColor;

        // The dark theme: the page is drawn again in its colours.
        AppearanceScheduler& appearance = appearanceOf(window);
        // If the program were already dark, the switch would change nothing and the wait for a new
        // colour would run out.
        ASSERT_EQ(appearance.preferences().mode, AppearanceMode::light);
        appearance.setDarkMode(true);
        ASSERT_TRUE(waitFor([&] { return graphOf() && graphOf()->context().successColor != strong; }, 5000));
        EXPECT_NE(graphOf()->context().errorColor, weak);
        // Taken after the switch, so this is the dark theme. A colour missing from it counts as 0
        // in the checks below.
        const ColorTheme* theme = &*appearance.themes().current();
        EXPECT_EQ(graphOf()->context().successColor, theme->color(QStringLiteral("success")).value_or(0));
        EXPECT_EQ(graphOf()->context().errorColor, theme->color(QStringLiteral("error")).value_or(0));
        EXPECT_EQ(graphOf()->context().outlineColor, theme->color(QStringLiteral("surfaceVariant")).value_or(0));
        // A changed success colour doesn't show that the planets' colours have arrived too, so
        // they are waited for separately before the full comparison.
        ASSERT_TRUE(waitFor(
            [&] { return wheelOf()->inputs().bodyColours[0].rgba() == attachedThemeColorSets()->planets.colorAt(0); },
            5000));
        expectPalette(attachedThemeColorSets()->planets);
    });
}

TEST(ProgramPages, TheChartActionBarBesideThePageTabsClosesTheChart)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ChartActionBar* actions = screen.pageArea()->actionBar();
        ASSERT_TRUE(actions);
        EXPECT_TRUE(actions->isVisible());
        for (const char* name : {"save", "modify", "printLayouts", "print", "help", "close"}) {
            // Stops at the first missing button, naming it, so the lookups of save and close below
            // don't use a null pointer.
            ASSERT_TRUE(actions->button(QLatin1String(name))) << name;
        }
        // The chart read from its file has nothing to save.
        EXPECT_FALSE(actions->button(QStringLiteral("save"))->isEnabled());
        QTest::mouseClick(actions->button(QStringLiteral("close")), Qt::LeftButton);
        // The click may take effect after the event loop has run, so the home state is waited for;
        // the list of documents is checked after it.
        EXPECT_TRUE(waitFor([&] { return screen.bodyState() == BodyState::home; }, 5000));
        EXPECT_TRUE(screen.documents().openDocuments().isEmpty());
    });
}

namespace {

QStringList shownIds(const DesignCanvas& canvas)
{
    QStringList ids;
    for (const DesignObject& object : canvas.shownObjects()) {
        ids << object.id;
    }
    return ids;
}

} // namespace

// Uses the two texts of the extra page that differ just in their chart style. First the page and
// then the design canvas must show the southern one, and choosing the northern style must swap
// them on the canvas.
TEST(ProgramPages, TheDesignCanvasShowsTheObjectsOfTheChartStyleChosenWhileDesigning)
{
    runOnObjectsPage([&](MainWindow& window, MainScreen& screen) {
        // The expectations below rest on the run starting in the South Indian style, so another
        // starting style stops the test here.
        ASSERT_EQ(globalSettings().chartType, ChartStyle::southIndian);
        EXPECT_TRUE(shownTexts(screen).contains(QStringLiteral("south-only")));
        EXPECT_FALSE(shownTexts(screen).contains(QStringLiteral("north-only")));
        ASSERT_TRUE(screenRegistry().open(QStringLiteral("designMode"), &window));
        DesignCanvas* canvas = nullptr;
        // The condition also stores what it finds, so canvas is set once the wait succeeds.
        ASSERT_TRUE(waitFor([&] { return (canvas = screen.findChild<DesignCanvas*>()) != nullptr; }, 5000));
        EXPECT_TRUE(shownIds(*canvas).contains(QStringLiteral("south-only")));
        EXPECT_FALSE(shownIds(*canvas).contains(QStringLiteral("north-only")));

        ASSERT_TRUE(screenRegistry().open(QStringLiteral("chartingType"), &window));
        ChartingTypePanel* panel = nullptr;
        ASSERT_TRUE(waitFor([&] { return (panel = window.findChild<ChartingTypePanel*>()) != nullptr; }, 5000));
        panel->chooseChartStyle(QStringLiteral("northIndian"));
        // There is no wait between the choice and these checks: the canvas has to change its
        // objects within the call to chooseChartStyle.
        EXPECT_TRUE(shownIds(*canvas).contains(QStringLiteral("north-only")));
        EXPECT_FALSE(shownIds(*canvas).contains(QStringLiteral("south-only")));
    });
}

TEST(ProgramPages, ANadiTableRowOpensItsAnalysis)
{
    runOnObjectsPage([&](MainWindow&, MainScreen& screen) {
        QString first;
        // Any row will do, so the first key with the prefix is taken. The test doesn't depend on
        // which rows the chart yields, just on there being one.
        for (const auto& [key, rect] : keyedRects(*pageSurface(screen)->laidOut())) {
            if (key.startsWith(QLatin1String("nadi:"))) {
                first = key;
                break;
            }
        }
        ASSERT_FALSE(first.isEmpty());
        ASSERT_TRUE(clickKey(screen, first));
        NadiAnalysisDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                // The dialog is looked for among the application's top-level windows, and a hidden
                // one is passed over, so the wait ends when it is on screen.
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (auto* shown = qobject_cast<NadiAnalysisDialog*>(top); shown && shown->isVisible()) {
                        dialog = shown;
                    }
                }
                return dialog != nullptr;
            },
            5000));
        EXPECT_FALSE(dialog->titleText().isEmpty());
        QPointer<NadiAnalysisDialog> alive(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Closing may hide the dialog or delete it. The null test comes first, so that isVisible
        // isn't called on a deleted dialog.
        EXPECT_TRUE(waitFor([&] { return alive.isNull() || !alive->isVisible(); }, 5000));
    });
}

// Tromsø in the midnight sun: the chart is calculated, every table of the four first pages is
// filled, and the values that need the day's sunrise show the solar-event text.
TEST(ProgramPages, APolarDayChartShowsItsPagesWithTheSunriseValuesUnavailable)
{
    const FreshHome home;
    const FixedPresent present;
    const QString chart = chartInHome(home, QStringLiteral("dump/tromso_june.kvra"));
    runProgram([&](MainWindow&, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(waitFor([] { return currentChartAnalysis() != nullptr; }, 30000));
        // Confirms that the fixture really lacks a sunrise; without that the search for the
        // solar-event text would mean nothing.
        EXPECT_FALSE(currentChartAnalysis()->natalDetails->sunriseDay);
        const QString unavailable = translate(QStringLiteral("solarEventUnavailable"));
        // Counted over the four pages together, because a single page may have no value that
        // depends on the sunrise.
        int unavailableValues = 0;
        for (const char* page : {"Birth Chart", "Dasa", "KP", "Strength"}) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(showPage(screen, QLatin1String(page)));
            QTest::qWait(700); // the cross-fade
            const LaidOutNode* laid = pageSurface(screen)->laidOut();
            ASSERT_TRUE(laid);
            const LayoutNode& tree = *laid->node;
            int bodies = 0;
            forEachNode(tree, [&](const LayoutNode& node) {
                if (node.key == QLatin1String("vedic-body")) {
                    ++bodies;
                    // A frame counts as empty if it has no child, or if its first child has none.
                    EXPECT_FALSE(node.children.empty() || node.children.front().children.empty())
                        << "an empty object frame";
                }
                if (node.kind == LayoutKind::paragraph && node.text.text == unavailable) {
                    ++unavailableValues;
                }
            });
            // A page without any object would pass the check inside the visitor, so at least one
            // must have been seen.
            EXPECT_GT(bodies, 0);
            EXPECT_EQ(keyedNodes(tree, QStringLiteral("vedic-error")), 0);
        }
        EXPECT_GT(unavailableValues, 0);
    });
}

namespace {

// The cell texts of the table in the page's object titled `title`.
std::vector<QStringList> tableTitled(const LayoutNode& page, const QString& title)
{
    const LayoutNode* frame = nullptr;
    std::function<void(const LayoutNode&)> visit = [&](const LayoutNode& node) {
        for (const LayoutNode& child : node.children) {
            if (!frame && child.key == QLatin1String("vedic-title") && nodeText(child) == title
                && findNode(node, QStringLiteral("vedic-table"))) {
                frame = &node;
            }
        }
        for (const LayoutNode& child : node.children) {
            if (!frame) {
                visit(child);
            }
        }
    };
    visit(page);
    return frame ? tableCellTexts(*frame) : std::vector<QStringList> {};
}

} // namespace

// Tromsø in the midnight sun and in the polar night: the Strength page casts every shadbala and
// bhava bala value that needs no sunrise, and the solar-event text stands in the others.
TEST(ProgramPages, APolarChartsStrengthTablesShowEveryValueThatNeedsNoSunrise)
{
    for (const char* fixture : {"dump/tromso_june.kvra", "dump/tromso_december.kvra"}) {
        SCOPED_TRACE(fixture);
        // Home and present are made inside the loop, so the second chart starts without anything
        // the first run left behind.
        const FreshHome home;
        const FixedPresent present;
        const QString chart = chartInHome(home, QLatin1String(fixture));
        runProgram([&](MainWindow&, MainScreen& screen) {
            ASSERT_TRUE(openChartPage(screen, chart));
            ASSERT_TRUE(waitFor([] { return currentChartAnalysis() != nullptr; }, 30000));
            ASSERT_TRUE(showPage(screen, QStringLiteral("Strength")));
            QTest::qWait(700); // the cross-fade
            const LayoutNode& page = *pageSurface(screen)->laidOut()->node;
            const QString unavailable = translate(QStringLiteral("solarEventUnavailable"));
            // Empty text and the solar-event text both fail the conversion, so a cell passes just
            // when the whole of it reads as a number.
            const auto isNumber = [](const QString& text) {
                bool ok = false;
                text.toDouble(&ok);
                return ok;
            };

            // Shadbala: the numbering, the label and Sun .. Saturn in each row.
            const std::vector<QStringList> shadbala = tableTitled(page, translate(QStringLiteral("shadbalaTable")));
            ASSERT_EQ(shadbala.size(), 33u);
            std::map<QString, QStringList> values;
            for (const QStringList& row : shadbala) {
                // Nine cells are the number, the label and seven planets; mid(2) drops the first
                // two, so index 0 of a stored row is the Sun.
                ASSERT_EQ(row.size(), 9);
                values[row[1]] = row.mid(2);
            }
            // at() throws for a label that isn't in the table. With [] a missing row would come
            // back empty, and the loop over its cells would pass without checking anything.
            const auto row = [&](const char* key) { return values.at(translate(QLatin1String(key))); };
            for (const char* key : {"ucchaBala", "saptavargajaBala", "yugmaBala", "kendradiBala", "drekkanaBala",
                     "sthanaBala", "digBala", "pakshaBala", "varshaBala", "masaBala", "ayanaBala", "cheshtaBala",
                     "naisargikaBala", "drikaBala", "minimumRequired", "sthanaBalaRequired", "digBalaRequired",
                     "ayanaBalaRequired", "ishtaPhala", "kashtaPhala"}) {
                SCOPED_TRACE(key);
                for (const QString& cell : row(key)) {
                    EXPECT_TRUE(isNumber(cell)) << cell.toStdString();
                }
            }
            for (const char* key : {"dinaBala", "horaBala", "kaalaBala", "totalShadBala", "shadBalaInRupas",
                     "percentOfRequired", "kaalaBalaRequired", "rank"}) {
                // The expected row is the same text seven times, so a number in any one column
                // fails the check.
                EXPECT_EQ(row(key), QStringList(7, unavailable)) << key;
            }
            // Mercury's day and night strength and Jupiter's third of the day hold at any hour.
            QStringList natonnata(7, unavailable);
            // The body index serves as the column, as the stored rows begin with the Sun. The
            // other six columns keep the solar-event text, and the same rows are expected in both
            // June and December.
            natonnata[body::mercury] = QStringLiteral("60.00");
            EXPECT_EQ(row("natonataBala"), natonnata);
            QStringList tribhaga(7, unavailable);
            tribhaga[body::jupiter] = QStringLiteral("60.00");
            EXPECT_EQ(row("tribhagaBala"), tribhaga);

            // Bhava bala: the label and the twelve houses; only the lord's strength needs the sunrise.
            const std::vector<QStringList> houses = tableTitled(page, translate(QStringLiteral("bhavabalaTable")));
            ASSERT_EQ(houses.size(), 7u);
            for (const QStringList& house : houses) {
                ASSERT_EQ(house.size(), 13);
            }
            for (int h = 1; h <= 12; ++h) {
                SCOPED_TRACE(h);
                // Cell 0 is the label, so houses 1 to 12 are read without an offset. Rows 4 and 5
                // must hold numbers in each house, while rows 3 and 6 must hold the solar-event
                // text.
                EXPECT_TRUE(isNumber(houses[4][h]) && isNumber(houses[5][h]));
                EXPECT_EQ(houses[3][h], unavailable);
                EXPECT_EQ(houses[6][h], unavailable);
            }
            EXPECT_EQ(keyedNodes(page, QStringLiteral("vedic-error")), 0);
        });
    }
}

TEST(ProgramPages, TheRulingPlanetsDialogShowsTheTransitLordsBesideTheNatal)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        ASSERT_TRUE(openChartPage(screen, chart));
        ASSERT_TRUE(screenRegistry().open(QStringLiteral("rulingPlanets"), &window));
        RulingPlanetsView* view = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->objectName() == QLatin1String("rulingPlanetsPanel")) {
                        // The panel may be visible before it has its view; the pointer is then
                        // still null and the wait goes on.
                        view = top->findChild<RulingPlanetsView*>();
                    }
                }
                return view != nullptr;
            },
            5000));
        // Runs the event loop for a moment, so that the panel can finish its layout before its
        // rectangles are read.
        QTest::qWait(50);
        auto* surface = view->findChild<LayoutSurface*>();
        ASSERT_TRUE(surface);
        // Both tables lie wholly inside the panel: none of the transit lords is cut off.
        for (const char* table : {"ruling-planets-natal", "ruling-planets-transit"}) {
            const std::vector<QRectF> rects = keyedRectsOf(surface, QLatin1String(table));
            ASSERT_EQ(rects.size(), 1U) << table;
            // The half unit allows for fractional layout positions: in a page 400 wide, a table
            // ending at 400.5 passes and one ending at 401 fails.
            EXPECT_LE(rects.front().right(), surface->pageSize().width() + 0.5) << table;
        }
        // The view sits inside the panel, so the window around it is what gets closed, before the
        // lambda returns to runProgram.
        view->window()->close();
    });
}
