/*
 * Runs the whole program once without a cloud connection and once with the Drive that
 * ConnectedDrive plays, and checks which ways into the cloud screens it offers. The first test
 * expects the entries to be missing and the settings to offer the connection; the second walks
 * through settings, home screen and File menu until a chart from the Drive is open. The handlers
 * for the import and cloud chart screens are registered with whenShown before the click that opens
 * each screen, and they report back through captured variables. The long waits are there because
 * the connection and the list of charts arrive only some time after the start.
 */
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/fake_platform.h"
#include "common/view/screen_registry.h"
#include "connected_drive.h"
#include "documents/view/home_panel.h"
#include "program_fixture.h"
#include "settings_ui/view/settings_dialog.h"
#include "support/fake_drive.h"
#include "sync/chart_sync_service.h"
#include "sync/google_drive_client.h"
#include "sync/google_drive_settings.h"
#include "sync/view/bulk_import_dialog.h"
#include "sync/view/cloud_charts_screen.h"
#include "sync/view/scripted_cloud.h"
#include "sync/view/sync_settings_panel.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Collects the labels at every depth below the root, hidden ones too, so a test need not know how
// the widget is laid out.
QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

} // namespace

// Without a cloud connection the program offers no cloud entries; the cloud charts screen sends
// the user to the sync settings, where the panel offers the connection.
TEST(ProgramSyncScreens, WithoutAConnectionTheCloudEntriesHideAndTheSettingsOfferIt)
{
    FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& screen) {
        // The entries must not exist at all; one that was merely hidden or disabled would still be
        // found here.
        EXPECT_FALSE(screen.homeScreen()->findChild<QWidget*>(QStringLiteral("syncOpenCloud")));
        EXPECT_FALSE(screen.homeScreen()->findChild<QWidget*>(QStringLiteral("syncBulkImport")));
        EXPECT_TRUE(fileMenuKeys(screen).isEmpty());

        ASSERT_TRUE(screenRegistry().open(QStringLiteral("syncOpenCloud"), &window));
        SettingsDialog* settings = nullptr;
        ASSERT_TRUE(waitFor([&] { return (settings = visibleTopLevel<SettingsDialog>()) != nullptr; }, 5000));
        // The cast doubles as the check that the dialog opened at the sync page: any other page
        // gives null.
        auto* panel = qobject_cast<SyncSettingsPanel*>(settings->page());
        ASSERT_TRUE(panel);
        EXPECT_TRUE(buttonNamed(*panel, QStringLiteral("syncConnect")));
        // Connecting is offered and syncing is not: together they show the panel in its
        // unconnected state.
        EXPECT_FALSE(buttonNamed(*panel, QStringLiteral("syncNow")));
        settings->reject();
    });
}

// Connected to Google Drive: App Settings → Cloud Sync shows the account, the home screen's row
// opens the bulk import, and File → "syncOpenCloud" lists the Drive's chart, which a tap on its row
// opens in a new tab.
TEST(ProgramSyncScreens, ConnectedTheSettingsHomeAndFileMenuReachTheCloudScreens)
{
    FreshHome home;
    ConnectedDrive cloud;
    // Done before the program starts, because the start-up is what loads the stored connection.
    cloud.configure();
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            auto* settingsButton = screen.menuBar()->findChild<QToolButton*>(QStringLiteral("barButton_settings"));
            ASSERT_TRUE(settingsButton && settingsButton->isVisible());
            QTest::mouseClick(settingsButton, Qt::LeftButton);
            QPointer<SettingsDialog> settings;
            ASSERT_TRUE(waitFor([&] { return (settings = visibleTopLevel<SettingsDialog>()) != nullptr; }, 5000));
            auto* appSettings = settings->findChild<QToolButton*>(QStringLiteral("settings-category-appSettings"));
            ASSERT_TRUE(appSettings);
            QTest::mouseClick(appSettings, Qt::LeftButton);
            // The chip is looked up after the click on its category, since it has to be visible to
            // be clicked.
            auto* chip = settings->findChild<QPushButton*>(QStringLiteral("settings-chip-syncTitle"));
            ASSERT_TRUE(chip && chip->isVisible());
            QTest::mouseClick(chip, Qt::LeftButton);
            auto* panel = qobject_cast<SyncSettingsPanel*>(settings->page());
            ASSERT_TRUE(panel);
            auto* account = panel->findChild<QWidget*>(QStringLiteral("syncAccount"));
            ASSERT_TRUE(account);
            EXPECT_TRUE(labelTexts(*account).contains(QStringLiteral("user@example.com")))
                << labelTexts(*account).join(QLatin1Char('|')).toStdString();
            settings->reject();
            // Accepts a dialog that is deleted as well as one that is only hidden.
            ASSERT_TRUE(waitFor([&] { return settings.isNull() || !settings->isVisible(); }, 5000));

            // The stored connection is loaded once the start-up has run; the bar follows it.
            EXPECT_TRUE(waitFor(
                [&] {
                    // The whole list is compared, so an extra entry or another order fails as
                    // well.
                    return fileMenuKeys(screen) == QStringList({"syncOpenCloud", "syncBulkImport"});
                },
                10000));
            QPushButton* importRow = nullptr;
            ASSERT_TRUE(waitFor(
                [&] {
                    // Looked up again on each try, because the row appears and becomes enabled
                    // only once the connection is known.
                    importRow = buttonNamed(*screen.homeScreen(), QStringLiteral("syncBulkImport"));
                    return importRow && importRow->isEnabled();
                },
                10000));
            // Tells a dialog that was shown and has closed from one that never came: the wait
            // after the click needs this to be true and no import dialog to be visible.
            bool importShown = false;
            whenShown<BulkImportDialog>(window, [&](BulkImportDialog& dialog) {
                importShown = true;
                // Nothing has been chosen for import yet, so there is nothing to queue.
                EXPECT_FALSE(buttonNamed(dialog, QStringLiteral("syncQueueCharts"))->isEnabled());
            });
            QTest::mouseClick(importRow, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return importShown && !visibleTopLevel<BulkImportDialog>(); }, 10000));

            // Carries the title out of the handler, to show that the chart was really picked from
            // the list.
            QString listed;
            whenShown<CloudChartsScreen>(window, [&](CloudChartsScreen& charts) {
                // The index is read again once the program holds the sign-in.
                if (auto* refresh = charts.findChild<QToolButton*>(QStringLiteral("syncNow"))) {
                    refresh->click();
                }
                QPushButton* open = nullptr;
                waitFor(
                    [&] {
                        // The rows are read anew on each try, as the refresh can change them while
                        // the wait is running. A row counts only when it is visible and titled
                        // "Ravi", and the wait goes on until its button is enabled.
                        for (QWidget* row : charts.findChildren<QWidget*>(QStringLiteral("syncCloudChart"))) {
                            auto* title = row->findChild<QLabel*>(QStringLiteral("title"));
                            if (row->isVisible() && title && title->text() == QLatin1String("Ravi")) {
                                listed = title->text();
                                open = row->findChild<QPushButton*>(QStringLiteral("open"));
                            }
                        }
                        return open && open->isEnabled();
                    },
                    10000);
                // If the row never came, nothing is clicked and the wait for an open document
                // below fails the test.
                if (open) {
                    QTest::mouseClick(open, Qt::LeftButton);
                }
            });
            ASSERT_TRUE(clickFileMenuEntry(screen, QStringLiteral("syncOpenCloud")));
            // No chart was opened before this, so one open document can only be the one from the
            // Drive.
            ASSERT_TRUE(waitFor([&] { return screen.documents().openDocuments().size() == 1; }, 10000));
            EXPECT_EQ(listed, QStringLiteral("Ravi"));
            const auto chart = screen.documents().activeChart().value();
            ASSERT_TRUE(chart);
            EXPECT_EQ(chart->name, QStringLiteral("Ravi"));
        },
        &ConnectedDrive::signedIn);
}
