#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/view/astronomy_tool_frame.h"
#include "documents/view/all_tools_panel.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

const QStringList kAstronomyTools {"ayanamsaCalculator", "ghatiCalculator", "siderealTimeCalculator", "lunarEclipses",
    "solarEclipses", "localSolarEclipses", "risingSetting"};

AstronomyToolDialog* shownTool(const QString& key)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<AstronomyToolDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == key) {
            return dialog;
        }
    }
    return nullptr;
}

// Opens the Tools menu as a pointer would and clicks its entry `key`.
bool chooseToolsEntry(MainScreen& screen, const QString& key)
{
    QTest::qWait(20); // a rebuilt bar shows its new menu buttons from the event loop
    MenuBar* bar = screen.menuBar();
    auto* button = screen.findChild<QWidget*>(QStringLiteral("menu_tools"));
    if (!bar || !button) {
        ADD_FAILURE() << "no Tools menu";
        return false;
    }
    MenuPopup* popup = nullptr;
    for (const MenuEntry& menu : bar->menus()) {
        if (menu.key == QLatin1String("tools")) {
            popup = bar->openSubmenu(QStringLiteral("tools"), menu, button);
        }
    }
    QWidget* row = popup ? popup->findChild<QWidget*>(QStringLiteral("menuEntry_") + key) : nullptr;
    if (!row) {
        ADD_FAILURE() << "no Tools menu entry " << key.toStdString();
        return false;
    }
    QTest::mouseClick(row, Qt::LeftButton);
    return true;
}

} // namespace

TEST(ProgramAstronomyTools, EachOpensFromTheToolsMenuAndFromItsHomeScreenCard)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        for (const QString& key : kAstronomyTools) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(chooseToolsEntry(screen, key));
            AstronomyToolDialog* dialog = nullptr;
            ASSERT_TRUE(waitFor([&] { return (dialog = shownTool(key)) != nullptr; }));
            dialog->reject();
            ASSERT_TRUE(waitFor([&] { return shownTool(key) == nullptr; }));

            ToolCard* card = nullptr;
            for (ToolCard* candidate : screen.findChildren<ToolCard*>(QStringLiteral("toolCard"))) {
                if (candidate->key() == key) {
                    card = candidate;
                }
            }
            ASSERT_TRUE(card);
            card->click();
            ASSERT_TRUE(waitFor([&] { return (dialog = shownTool(key)) != nullptr; }));
            dialog->reject();
            ASSERT_TRUE(waitFor([&] { return shownTool(key) == nullptr; }));
        }
    });
}
