/*
 * Runs the program against a fake Drive and checks what its cloud screens show when they open,
 * before any input. Both tests configure the fake connection first, start the program, and wait
 * until the File menu offers the cloud entries, since the screens are reached only after that. The
 * first test opens the charts screen three times under a held clock and compares the Drive's
 * recorded calls to tell whether the index was read. The second goes through the settings dialog
 * and clicks its button to reach the bulk import. Helpers look widgets up by object name, so
 * renaming one in the program breaks these checks.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/screen_registry.h"
#include "connected_drive.h"
#include "program_initial_state_screens.h"
#include "settings/translation_service.h"
#include "settings_ui/view/settings_dialog.h"
#include "sync/view/bulk_import_dialog.h"
#include "sync/view/cloud_charts_screen.h"
#include "sync/view/sync_settings_panel.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The held clock starts here, and the later openings of the charts screen are set as offsets from
// this instant.
const Moment kPresent = momentOfUtc(2027, 1, 2, 8, 0);

// The fake Drive's call list covers the whole run, so this is a running total: compare a count
// taken before a step with one taken after it.
int indexReads(const FakeDrive& drive)
{
    return int(std::count_if(drive.calls.begin(), drive.calls.end(),
        [](const FakeDriveCall& call) { return call.kind == QLatin1String("GET files"); }));
}

// False both when no widget has the name and when those that have it are hidden. Several widgets
// may share a name, so the search goes on past a hidden one.
bool visibleChild(const QWidget& root, const QString& name)
{
    for (const QWidget* child : root.findChildren<QWidget*>(name)) {
        if (child->isVisible()) {
            return true;
        }
    }
    return false;
}

// Waits until the program has loaded the stored connection and offers the cloud screens.
bool cloudOffered(MainScreen& screen)
{
    // The whole list must match, order included: one entry alone, or the two swapped, keeps
    // waiting until the ten seconds run out.
    return waitFor([&] { return fileMenuKeys(screen) == QStringList({"syncOpenCloud", "syncBulkImport"}); }, 10000);
}

// Not busy: no progress bar and the refresh offered again.
bool settled(const CloudChartsScreen& charts)
{
    return waitFor(
        [&] {
            // Looked up afresh on each poll, and a missing button counts as not settled yet.
            auto* refresh = charts.findChild<QToolButton*>(QStringLiteral("syncNow"));
            return refresh && refresh->isEnabled() && !visibleChild(charts, QStringLiteral("syncProgress"));
        },
        10000);
}

// What the cloud charts screen shows before the user touches it.
void expectUntouched(const CloudChartsScreen& charts)
{
    EXPECT_EQ(charts.query(), QString());
    auto* search = charts.findChild<QLineEdit*>(QStringLiteral("syncSearchName"));
    // A failed ASSERT leaves only this function; the caller's later checks still run.
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(charts.sortMode(), CloudChartSort::latestModified);
    auto* sort = charts.findChild<QToolButton*>(QStringLiteral("syncSort"));
    ASSERT_TRUE(sort && sort->menu());
    // Collecting every checked entry and comparing the whole list catches both no checked sort and
    // two at once, which testing the expected entry alone would not.
    QStringList checked;
    for (const QAction* action : sort->menu()->actions()) {
        if (action->isChecked()) {
            checked << action->objectName();
        }
    }
    EXPECT_EQ(checked, QStringList {QStringLiteral("syncLatestModified")});
    EXPECT_FALSE(charts.filters().active());
    auto* filter = charts.findChild<QToolButton*>(QStringLiteral("syncFilters"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->text(), translate(QStringLiteral("syncFilters"))) << "no dot of an active filter";
    auto* close = charts.findChild<QToolButton*>(QStringLiteral("close"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isEnabled());
}

} // namespace

// The cloud charts screen of the File menu opens with an empty search, sorted by the latest change
// and no filter, and reads the Drive's index unless it was read within the last minute; it starts
// so again each time, whatever the user chose the time before.
TEST(ProgramInitialSyncState, TheCloudChartsStartUnfilteredByLatestChangeAndReadTheIndexOncePerMinute)
{
    const FreshHome home;
    // Set before the program starts, so that the first index read falls exactly at kPresent. The
    // later fixPresentInstant calls move the same clock, and this object's destructor releases it.
    const FixedPresent present(kPresent);
    ConnectedDrive cloud;
    cloud.configure();
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(cloudOffered(screen));
            const auto countLine = [](const CloudChartsScreen& charts) {
                // More than one label can carry this name, so the text comes from the first
                // visible one. With none visible the result is empty and the comparison fails.
                for (const QLabel* count : charts.findChildren<QLabel*>(QStringLiteral("syncChartCount"))) {
                    if (count->isVisible()) {
                        return count->text();
                    }
                }
                return QString();
            };
            openRegistered<CloudChartsScreen>(window, QStringLiteral("syncOpenCloud"), [&](CloudChartsScreen& charts) {
                // Checked before waiting for the read, because the initial state must already hold
                // while the index is loading.
                expectUntouched(charts);
                ASSERT_TRUE(settled(charts));
                // The Drive's one chart, counted.
                EXPECT_EQ(
                    countLine(charts), translateWithArgs(QStringLiteral("syncChartCount"), {QStringLiteral("1")}));
                EXPECT_EQ(charts.visibleEntries().size(), 1);
                EXPECT_FALSE(visibleChild(charts, QStringLiteral("syncStatus")));
                EXPECT_FALSE(visibleChild(charts, QStringLiteral("syncNoCharts")));

                // Search, sort and filter are all changed and left so when the screen closes; the
                // next openings then prove that none of them is carried over. The count of 0 shows
                // that the narrowing took effect.
                charts.findChild<QLineEdit*>(QStringLiteral("syncSearchName"))->setText(QStringLiteral("nobody"));
                charts.setSortMode(CloudChartSort::byName);
                CloudChartFilters female;
                female.gender = QStringLiteral("female");
                charts.setFilters(female);
                EXPECT_EQ(
                    countLine(charts), translateWithArgs(QStringLiteral("syncChartCount"), {QStringLiteral("0")}));
            });

            const struct {
                const char* when;
                // Counted from kPresent, not from the previous row. At 30 s the index is 30 s old
                // and is not read again; at 91 s it is 91 s old, and even the opening at 30 s lies
                // 61 s back, so one read is due.
                std::chrono::seconds later;
                bool read;
            } openings[] = {{"again at once", std::chrono::seconds(30), false},
                {"a minute after the last read", std::chrono::seconds(91), true}};
            for (const auto& o : openings) {
                SCOPED_TRACE(o.when);
                // The clock must move before the screen opens, since the age of the index is
                // judged during that opening.
                fixPresentInstant(kPresent + o.later);
                const int before = indexReads(cloud.drive);
                // Checked at once: the read runs under the screen's own loop and ends before it closes.
                openRegistered<CloudChartsScreen>(window, QStringLiteral("syncOpenCloud"),
                    [&](CloudChartsScreen& charts) { expectUntouched(charts); });
                // Expecting exactly before + 1 also fails if one opening reads the index twice.
                EXPECT_EQ(indexReads(cloud.drive), o.read ? before + 1 : before);
            }
        },
        &ConnectedDrive::signedIn);
}

// The sync settings' buttons of the two cloud screens carry their icons, and the bulk import they
// open starts with nothing queued: adding offered, uploading not, no progress and no result.
TEST(ProgramInitialSyncState, TheBulkImportFromTheSyncSettingsStartsWithAnEmptyQueue)
{
    const FreshHome home;
    ConnectedDrive cloud;
    cloud.configure();
    runProgram(
        [&](MainWindow& window, MainScreen& screen) {
            ASSERT_TRUE(cloudOffered(screen));
            // Opened directly rather than through openRegistered, which would close the dialog
            // after its callback; it has to stay open while its button is used. The cast below
            // fails if another settings page is showing.
            ASSERT_TRUE(screenRegistry().open(QStringLiteral("settings"), &window, QStringLiteral("syncTitle")));
            QPointer<SettingsDialog> settings;
            ASSERT_TRUE(waitFor([&] { return (settings = visibleTopLevel<SettingsDialog>()) != nullptr; }, 5000));
            auto* panel = qobject_cast<SyncSettingsPanel*>(settings->page());
            ASSERT_TRUE(panel);
            const struct {
                const char* button;
                const char* icon;
            } icons[] = {{"syncOpenCloud", "cloud_download"}, {"syncBulkImport", "playlist_add"}};
            for (const auto& i : icons) {
                SCOPED_TRACE(i.button);
                QPushButton* button = buttonNamed(*panel, QLatin1String(i.button));
                ASSERT_TRUE(button && button->isVisible());
                EXPECT_EQ(button->property("paletteMaterialIcon").toString(), QLatin1String(i.icon));
                // The property holds only the icon's name; this checks that the button really got
                // an image.
                EXPECT_FALSE(button->icon().isNull());
            }

            bool shown = false;
            // Registered before the click, because a dialog that runs its own modal loop would not
            // let the click return until it closed.
            whenShown<BulkImportDialog>(window, [&](BulkImportDialog& dialog) {
                // Set first, so that a failed ASSERT further down, which leaves only this
                // callback, does not also make the wait below time out.
                shown = true;
                EXPECT_TRUE(dialog.queue().isEmpty());
                EXPECT_FALSE(visibleChild(dialog, QStringLiteral("syncImportSource")));
                EXPECT_FALSE(dialog.running());
                EXPECT_FALSE(visibleChild(dialog, QStringLiteral("syncProgress")));
                EXPECT_EQ(dialog.statusText(), QString());
                EXPECT_FALSE(visibleChild(dialog, QStringLiteral("syncImportStatus")));
                for (const char* name : {"syncAddFiles", "syncAddFolder", "close"}) {
                    QPushButton* button = buttonNamed(dialog, QLatin1String(name));
                    ASSERT_TRUE(button) << name;
                    EXPECT_TRUE(button->isEnabled()) << name;
                }
                QPushButton* upload = buttonNamed(dialog, QStringLiteral("syncQueueCharts"));
                ASSERT_TRUE(upload);
                EXPECT_FALSE(upload->isEnabled());
            });
            QTest::mouseClick(buttonNamed(*panel, QStringLiteral("syncBulkImport")), Qt::LeftButton);
            // Both conditions are needed: no visible dialog is also true before it opens, and the
            // flag alone would let the settings close under an open import.
            ASSERT_TRUE(waitFor([&] { return shown && !visibleTopLevel<BulkImportDialog>(); }, 10000));
            settings->reject();
        },
        &ConnectedDrive::signedIn);
}
