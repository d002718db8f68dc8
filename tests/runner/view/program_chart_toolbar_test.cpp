/*
 * Drives the toolbar's popup panels in the running program with real clicks and keys. A chart is
 * opened first, since the time bar's button depends on it; the popup's place is then measured
 * against that button in window coordinates. Enter closes the panel, and the chart record is
 * compared with the transit noted before. Last, the time bar is opened again and another tool's
 * popup has to take its place.
 */
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/tool_panel_host.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "program_fixture.h"
#include "settings_ui/view/astronomy_tools_panel.h"
#include "settings_ui/view/quick_panels.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(ProgramChartToolbar, TheTimeBarOpensUnderItsButtonAndAnUnchangedApplyKeepsTheTransit)
{
    const FreshHome home;
    const QString delhi = chartInHome(home);
    runProgram([&](MainWindow& window, MainScreen& screen) {
        const auto tool = [&screen](const char* key) {
            // Buttons are looked up by object name at each use, because the menu bar is built
            // again when a chart opens and an older pointer could dangle.
            return screen.menuBar()->findChild<QToolButton*>(QStringLiteral("tool_") + QLatin1String(key));
        };
        // The time bar is offered only while a chart is open.
        EXPECT_EQ(tool("timebar"), nullptr);
        ASSERT_TRUE(openChartPage(screen, delhi));
        QToolButton* timebar = nullptr;
        ASSERT_TRUE(waitFor([&] { return (timebar = tool("timebar")) && timebar->isVisible(); }));
        const auto record = screen.documents().activeChart().value();
        ASSERT_TRUE(record && record->view.transitDate);
        // A copy, so that the later comparison still has the old value if applying the panel
        // changes the record.
        const Moment transit = *record->view.transitDate;

        QTest::mouseClick(timebar, Qt::LeftButton);
        AstronomyToolsPanel* panel = nullptr;
        ASSERT_TRUE(waitFor([&] { return (panel = window.findChild<AstronomyToolsPanel*>()) != nullptr; }, 5000));
        auto* card = window.findChild<ToolPanelHost*>(QStringLiteral("toolPanel_timebar"));
        ASSERT_TRUE(card && card->isAncestorOf(panel));
        ASSERT_TRUE(findToolbarPanelScope(panel));
        const QRect button(timebar->mapTo(&window, QPoint(0, 0)), timebar->size());
        const QRect shown(card->mapTo(&window, QPoint(0, 0)), card->size());
        // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first row below
        // and 4 is the gap. A button with top 10 and height 30 has bottom 39, and the card starts
        // at 44.
        EXPECT_EQ(shown.top(), button.bottom() + 1 + 4);
        EXPECT_EQ(shown.right(), button.right());

        // Enter with the texts as shown: the panel closes and the transit stays where it was.
        QPointer<AstronomyToolsPanel> open(panel);
        QTest::keyClick(panel->transitTimeField(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return open.isNull() || !open->isVisible(); }, 5000));
        EXPECT_EQ(screen.documents().activeChart().value(), record);
        EXPECT_EQ(record->view.transitDate, transit);

        // The default location opens in the same kind of popup, and replaces the time bar.
        QTest::mouseClick(tool("timebar"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return (panel = window.findChild<AstronomyToolsPanel*>()) != nullptr; }, 5000));
        open = panel;
        QTest::mouseClick(tool("defaultLocation"), Qt::LeftButton);
        DefaultLocationPanel* location = nullptr;
        ASSERT_TRUE(waitFor([&] { return (location = window.findChild<DefaultLocationPanel*>()) != nullptr; }, 5000));
        EXPECT_TRUE(findToolbarPanelScope(location));
        EXPECT_TRUE(window.findChild<ToolPanelHost*>(QStringLiteral("toolPanel_defaultLocation"))->isVisible());
        // Here hiding is not enough: the guarded pointer turns null only once the time bar's panel
        // has been destroyed.
        EXPECT_TRUE(waitFor([&] { return open.isNull(); }, 5000));
    });
}
