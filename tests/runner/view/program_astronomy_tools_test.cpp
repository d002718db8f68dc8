/*
 * Opens the astronomy dialogs one after another in the running program, first from the Tools menu
 * and then from the home screen card, and closes each again before the next step.
 */
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/view/astronomy_tool_frame.h"
#include "documents/view/all_tools_panel.h"
#include "documents/view/main_screen.h"
#include "program_fixture.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// One key names a tool in three places: its menu entry, the object name of its dialog and the key
// of its card.
const QStringList kAstronomyTools {"ayanamsaCalculator", "ghatiCalculator", "siderealTimeCalculator", "lunarEclipses",
    "solarEclipses", "localSolarEclipses", "risingSetting"};

AstronomyToolDialog* shownTool(const QString& key)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<AstronomyToolDialog*>(widget);
        // A rejected dialog may still exist while hidden, so only a visible one counts as shown.
        if (dialog && dialog->isVisible() && dialog->objectName() == key) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

TEST(ProgramAstronomyTools, EachOpensFromTheToolsMenuAndFromItsHomeScreenCard)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& screen) {
        for (const QString& key : kAstronomyTools) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(clickToolsMenuEntry(screen, key));
            AstronomyToolDialog* dialog = nullptr;
            ASSERT_TRUE(waitFor([&] { return (dialog = shownTool(key)) != nullptr; }));
            dialog->reject();
            // The dialog must be gone before the card is clicked. Otherwise the next wait would
            // find this one and pass without the card having opened anything.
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
