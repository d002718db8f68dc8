#include <gtest/gtest.h>

#include "common/view/screen_registry.h"
#include "documents/view/home_panel.h"
#include "program_fixture.h"
#include "settings_ui/view/settings_dialog.h"
#include "sync/view/sync_settings_panel.h"

using namespace kelvora;
using namespace kelvora::test;

// Without a cloud connection the program offers no cloud entries; the cloud charts screen sends
// the user to the sync settings, where the panel offers the connection.
TEST(ProgramSyncScreens, WithoutAConnectionTheCloudEntriesHideAndTheSettingsOfferIt)
{
    FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        EXPECT_FALSE(screen.homeScreen()->findChild<QWidget*>(QStringLiteral("syncOpenCloud")));
        EXPECT_FALSE(screen.homeScreen()->findChild<QWidget*>(QStringLiteral("syncBulkImport")));
        MenuBar* bar = screen.menuBar();
        auto* button = screen.findChild<QWidget*>(QStringLiteral("menu_file"));
        ASSERT_TRUE(bar && button && !bar->menus().empty());
        MenuPopup* popup = bar->openSubmenu(QStringLiteral("file"), bar->menus()[0], button);
        ASSERT_TRUE(popup);
        EXPECT_FALSE(popup->findChild<QWidget*>(QStringLiteral("menuEntry_syncOpenCloud")));
        popup->close();

        ASSERT_TRUE(screenRegistry().open(QStringLiteral("syncOpenCloud"), &window));
        SettingsDialog* settings = nullptr;
        ASSERT_TRUE(waitFor([&] { return (settings = visibleTopLevel<SettingsDialog>()) != nullptr; }, 5000));
        auto* panel = qobject_cast<SyncSettingsPanel*>(settings->page());
        ASSERT_TRUE(panel);
        EXPECT_TRUE(buttonNamed(*panel, QStringLiteral("syncConnect")));
        EXPECT_FALSE(buttonNamed(*panel, QStringLiteral("syncNow")));
        settings->reject();
    });
}
