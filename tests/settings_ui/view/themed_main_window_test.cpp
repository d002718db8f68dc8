/*
 * Renders the complete main window under one theme family and mode and compares the picture with a
 * stored reference image. Each test makes a single call to grab, which builds the scheduler, the
 * theme, the controller's data and the screen in that order, opens the Delhi chart and returns the
 * picture. A fixed present, test fonts, a zero transition time and a ready-made analysis keep the
 * picture equal from run to run.
 */
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/menu_bar.h"
#include "drawing/font_service.h"
#include "objects/view/object_views.h"
#include "settings/translation_service.h"
#include "settings_ui/view/application_theme.h"
#include "settings_ui/view/theme_menu_control.h"
#include "support/delhi_analysis.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The main window with the birth-chart page of the Delhi chart, in the colours of a theme.
class ThemedMainWindow : public MainScreenFixture {
protected:
    MemoryPreferences appearanceStore;
    std::unique_ptr<AppearanceScheduler> scheduler;
    std::unique_ptr<ApplicationTheme> theme;
    ObjectKindRegistry views;

    void SetUp() override
    {
        MainScreenFixture::SetUp();
        // The page shows the running periods: the present is fixed so that it draws the same every day.
        fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    }
    void TearDown() override
    {
        fixPresentInstant(std::nullopt);
        // The base teardown runs while the theme and the scheduler still exist, because the
        // themeColor callback given to the screen reads the scheduler. The theme then goes before
        // the scheduler it was built on.
        MainScreenFixture::TearDown();
        theme.reset();
        scheduler.reset();
        installToolkitTheme(plainToolkitTheme());
    }

    QImage grab(const QString& family, AppearanceMode mode)
    {
        useChartTestFonts();
        scheduler = std::make_unique<AppearanceScheduler>(appearanceStore);
        // Family and mode are set before the theme is built on the scheduler, so it starts from
        // the wanted appearance.
        scheduler->preferences().family = family;
        scheduler->preferences().mode = mode;
        theme = std::make_unique<ApplicationTheme>(*scheduler, fontService(), translationService());
        theme->setTransitionMs(0);
        scheduler->loadThemeCatalog();
        scheduler->saveApplicationPreferences();
        controller->load();
        installProgramObjectViews(views);
        MainScreenParts parts;
        parts.registry = &views;
        // Completes inside the call with the ready Delhi analysis, so no computation has to be
        // waited for before the picture is taken.
        parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            done(delhiAnalysis(), nullptr);
        };
        // Asks for the current theme on each call instead of keeping one, so the scheduler has to
        // outlive the screen.
        parts.themeColor = [this](const QString& name) { return scheduler->themes().current()->color(name); };
        MainScreen& s = showScreen(std::move(parts), 1400);
        placeThemeMenuControl(s.menuBar()->themePlace(), *scheduler);
        openNew(QStringLiteral("Delhi"));
        QCoreApplication::processEvents();
        EXPECT_EQ(s.bodyState(), BodyState::page);
        // One fixed pixel format keeps the comparison independent of the format that the
        // platform's pixmap converts to.
        return s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

} // namespace

TEST_F(ThemedMainWindow, DefaultDarkLooksAsReviewed)
{
    expectMatchesReviewedImage(grab(QStringLiteral("default"), AppearanceMode::dark),
        QStringLiteral("golden/main_window_default_dark.png"), 400);
}

TEST_F(ThemedMainWindow, DefaultLightLooksAsReviewed)
{
    expectMatchesReviewedImage(grab(QStringLiteral("default"), AppearanceMode::light),
        QStringLiteral("golden/main_window_default_light.png"), 400);
}

TEST_F(ThemedMainWindow, OceanLightLooksAsReviewed)
{
    expectMatchesReviewedImage(grab(QStringLiteral("ocean"), AppearanceMode::light),
        QStringLiteral("golden/main_window_ocean_light.png"), 400);
}
