/*
 * Drives the sync settings panel, its pending review and its confirmation box against a real sync
 * service whose cloud is a script in memory. The fixture wires the three together: a test clicks a
 * widget, the panel asks the fixture's callback where confirmation is needed, the service talks to
 * the scripted client, and the test then reads the widgets or the service again. Nothing runs in
 * the background, because the scripted parts ignore timers and postponed passes, so a sync happens
 * just where a test starts one. The script is shared by reference, so a test can change the
 * cloud's behaviour after the service exists. Widgets are found by object name.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "settings/settings_store.h"
#include "settings_ui/view/settings_dialog.h"
#include "support/chart_fixtures.h"
#include "sync/chart_sync_service.h"
#include "sync/view/scripted_cloud.h"
#include "sync/view/sync_settings_panel.h"

using namespace kelvora;
using kelvora::test::CloudScript;
using kelvora::test::ScriptedClient;

namespace {

// GoogleTest builds a new fixture for each test, so preferences, cloud script and recorded
// questions start empty and no connection carries over from one test to the next.
class SyncSettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service gets a pointer to the preferences and a client factory that holds a
        // reference to `cloud`, so both must stay alive as long as the service does.
        service = std::make_shared<ChartSyncService>(
            kelvora::test::scriptedSyncParts(preferences, dir.filePath(QStringLiteral("support")), cloud));
        service->loadConfiguration();
    }

    // The callback reads `answer` when the question is asked, not when the panel is built, so a
    // test can refuse one click and accept the next on the same panel. It captures the fixture,
    // which outlives the panels held in test bodies.
    std::unique_ptr<SyncSettingsPanel> panel()
    {
        return std::make_unique<SyncSettingsPanel>(service, [this](QWidget*, const QString& key) {
            asked << key;
            return answer;
        });
    }

    // The widgets of the current content, not those of a content waiting for deletion.
    template <typename T> static QList<T*> shown(QWidget& root)
    {
        // `isVisibleTo` asks whether a widget would be visible if `root` were, so the panel can be
        // examined without being shown on screen. A plain `isVisible` would be false for
        // everything here.
        QList<T*> result;
        for (T* widget : root.findChildren<T*>()) {
            if (widget->isVisibleTo(&root)) {
                result << widget;
            }
        }
        return result;
    }
    // Returns null when no visible widget has the name, which lets the tests use the result as a
    // check for presence or absence.
    static QWidget* item(QWidget& root, const QString& name)
    {
        const auto widgets = shown<QWidget>(root);
        const auto it
            = std::find_if(widgets.cbegin(), widgets.cend(), [&](QWidget* w) { return w->objectName() == name; });
        return it == widgets.cend() ? nullptr : *it;
    }
    static QString text(QWidget& root, const QString& tile, const QString& part)
    {
        QWidget* found = item(root, tile);
        const auto* label = found ? found->findChild<QLabel*>(part) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    void connectGoogle()
    {
        service->connectProvider(QStringLiteral("google"));
        ASSERT_TRUE(service->configured());
    }

    // Registers a chart that stays pending: the scripted upload throws and no pass starts by
    // itself. The new id keeps it distinct from other copies of the same fixture chart.
    void savePendingChart(const QString& name)
    {
        ChartRecord chart = kelvora::test::delhiChart();
        chart.id = newChartId();
        chart.name = name;
        service->registerSyncDevice(chart, dir.filePath(name + QStringLiteral(".kvra")));
    }

    // Members are destroyed in reverse order, so the service goes before the script, the
    // preferences and the folder it was built on. Keep `service` declared after them.
    QTemporaryDir dir;
    MemoryPreferences preferences;
    CloudScript cloud;
    std::shared_ptr<ChartSyncService> service;
    QStringList asked;
    bool answer = true;
};

} // namespace

TEST_F(SyncSettingsPanelTest, UnconnectedShowsHeadingDriveTileAndStatusOnly)
{
    const auto view = panel();
    EXPECT_EQ(text(*view, QStringLiteral("syncHeading"), QStringLiteral("title")), QStringLiteral("Cloud Sync"));
    EXPECT_TRUE(item(*view, QStringLiteral("syncConnect")));
    EXPECT_FALSE(item(*view, QStringLiteral("syncStatus")));
    for (const QString& connectedOnly : {QStringLiteral("syncAccount"), QStringLiteral("syncPendingTile"),
             QStringLiteral("syncNow"), QStringLiteral("syncDisconnect"), QStringLiteral("syncHint")}) {
        EXPECT_FALSE(item(*view, connectedOnly)) << connectedOnly.toStdString();
    }

    // A failed connect leaves its status key, shown as the error tile; nothing else changes.
    cloud.accountFailure = QStringLiteral("syncFailed");
    // The click reaches the scripted `account`, which now throws, so the connection fails before
    // the service is configured.
    qobject_cast<QPushButton*>(item(*view, QStringLiteral("syncConnect")))->click();
    EXPECT_EQ(text(*view, QStringLiteral("syncStatus"), QStringLiteral("title")), QStringLiteral("Cloud sync failed."));
    EXPECT_TRUE(item(*view, QStringLiteral("syncConnect")));
    EXPECT_FALSE(item(*view, QStringLiteral("syncAccount")));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SyncSettingsPanelTest, ConnectedShowsTheAddressPendingCountAndActions)
{
    connectGoogle();
    const auto view = panel();
    EXPECT_EQ(text(*view, QStringLiteral("syncAccount"), QStringLiteral("title")), QStringLiteral("Google Drive"));
    EXPECT_EQ(
        text(*view, QStringLiteral("syncAccount"), QStringLiteral("subtitle")), QStringLiteral("ravi@example.org"));
    EXPECT_EQ(
        text(*view, QStringLiteral("syncPendingTile"), QStringLiteral("title")), QStringLiteral("Waiting to sync: 0"));
    EXPECT_TRUE(item(*view, QStringLiteral("syncReconnectButton")));
    EXPECT_FALSE(item(*view, QStringLiteral("syncConnect")));
    EXPECT_TRUE(item(*view, QStringLiteral("syncNow")));
    EXPECT_TRUE(item(*view, QStringLiteral("syncHint")));
    EXPECT_FALSE(item(*view, QStringLiteral("syncReviewPending"))); // nothing pending

    // The panel already exists when the chart is saved, so the count going from 0 to 1 shows that
    // it follows the service without being rebuilt by the test.
    savePendingChart(QStringLiteral("Ravi"));
    EXPECT_EQ(
        text(*view, QStringLiteral("syncPendingTile"), QStringLiteral("title")), QStringLiteral("Waiting to sync: 1"));
    EXPECT_TRUE(item(*view, QStringLiteral("syncReviewPending")));
}

TEST_F(SyncSettingsPanelTest, EveryControlIsDisabledAndProgressShowsWhileASyncRuns)
{
    connectGoogle();
    savePendingChart(QStringLiteral("Ravi"));
    const auto view = panel();
    ASSERT_FALSE(shown<QPushButton>(*view).isEmpty());
    EXPECT_TRUE(shown<QProgressBar>(*view).isEmpty());

    bool looked = false;
    // The hook runs inside `readIndex`, in the middle of the pass that the click below starts.
    // This is the one moment at which the test can see the busy state, since the click returns
    // after the pass has ended.
    cloud.whileReadingIndex = [&] {
        looked = true;
        EXPECT_TRUE(service->busy());
        EXPECT_EQ(shown<QProgressBar>(*view).size(), 1);
        const auto buttons = shown<QPushButton>(*view);
        // The lower bound keeps the loop below from passing on an empty list.
        EXPECT_GE(buttons.size(), 4);
        for (QPushButton* button : buttons) {
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        }
    };
    qobject_cast<QPushButton*>(item(*view, QStringLiteral("syncNow")))->click();
    // Without this check the test would pass even if the index were never read, as the
    // expectations inside the hook would not run.
    EXPECT_TRUE(looked);
    EXPECT_TRUE(shown<QProgressBar>(*view).isEmpty());
    for (QPushButton* button : shown<QPushButton>(*view)) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

// The other provider, iCloud, never configures on this platform: switching cannot be reached.
TEST_F(SyncSettingsPanelTest, ReconnectingGoogleAsksNothing)
{
    connectGoogle();
    const auto view = panel();
    // Connecting has already used the account call, so the test compares with the count before the
    // click rather than with a fixed number.
    const int calls = cloud.accountCalls;
    qobject_cast<QPushButton*>(item(*view, QStringLiteral("syncReconnectButton")))->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_GT(cloud.accountCalls, calls);
    EXPECT_TRUE(service->configured());
}

TEST_F(SyncSettingsPanelTest, DisconnectRunsOnlyWhenConfirmed)
{
    connectGoogle();
    const auto view = panel();
    answer = false;
    qobject_cast<QPushButton*>(item(*view, QStringLiteral("syncDisconnect")))->click();
    EXPECT_TRUE(service->configured());
    answer = true;
    qobject_cast<QPushButton*>(item(*view, QStringLiteral("syncDisconnect")))->click();
    // Both clicks ask, the refused one included, so the same key is recorded twice while just the
    // second click disconnects.
    EXPECT_EQ(asked, (QStringList {QStringLiteral("syncDisconnectConfirm"), QStringLiteral("syncDisconnectConfirm")}));
    EXPECT_FALSE(service->configured());
    EXPECT_TRUE(item(*view, QStringLiteral("syncConnect")));
    EXPECT_FALSE(item(*view, QStringLiteral("syncAccount")));
}

TEST_F(SyncSettingsPanelTest, ReviewListsPendingItemsAndFollowsTheService)
{
    connectGoogle();
    savePendingChart(QStringLiteral("Ravi"));
    const RevisionRecord record = service->pending().first();
    // `QPointer` turns null when the dialog is deleted, which is how the end of the test
    // recognises that closing also destroys it.
    QPointer<QDialog> dialog = showPendingReview(nullptr, *service, [this](QWidget*, const QString& key) {
        asked << key;
        return answer;
    });
    ASSERT_TRUE(dialog);
    const auto rows = [&] { return dialog->findChildren<QWidget*>(QStringLiteral("syncPendingItem")); };
    // `findChildren` also returns rows that are hidden while they wait for deletion, so rows are
    // counted by visibility and not by the length of the list.
    const auto visibleRows = [&] {
        int count = 0;
        for (QWidget* row : rows()) {
            count += row->isVisibleTo(dialog);
        }
        return count;
    };
    ASSERT_EQ(visibleRows(), 1);
    QWidget* row = rows().first();
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Ravi"));
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("subtitle"))->text(), record.originalFileName);

    // The same row is used for both answers, so a refusal has to leave it in place as well as
    // leave the chart pending.
    answer = false;
    row->findChild<QAction*>(QStringLiteral("syncKeepCloud"))->trigger();
    EXPECT_EQ(service->pending().size(), 1);
    answer = true;
    row->findChild<QAction*>(QStringLiteral("syncKeepCloud"))->trigger();
    EXPECT_EQ(asked, (QStringList {QStringLiteral("syncResolveConfirm"), QStringLiteral("syncResolveConfirm")}));
    EXPECT_TRUE(service->pending().isEmpty());
    // Lets queued work run before the rows are counted, so the list has caught up with the now
    // empty pending set.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleRows(), 0);
    dialog->findChild<QPushButton*>(QStringLiteral("close"))->click();
    // Deferred deletions are not handled by a plain `processEvents` outside a running event loop,
    // so they are sent explicitly before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

TEST(SyncConfirmation, OkConfirmsAndAnyOtherCloseCancels)
{
    // The confirmation blocks in its own event loop, so the action is queued first and runs once
    // that loop is turning. Setting it up after the call would leave the dialog waiting with
    // nobody to close it.
    const auto answerWith = [](std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
        return confirmSyncAction(nullptr, QStringLiteral("syncDisconnectConfirm"));
    };
    EXPECT_TRUE(answerWith([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Disconnect cloud sync on this computer?"));
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    }));
    EXPECT_FALSE(answerWith([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cancel"))->click(); }));
    // Closing the window without a button must count as a refusal, just as Cancel does.
    EXPECT_FALSE(answerWith([](QDialog& d) { d.close(); }));
}

TEST_F(SyncSettingsPanelTest, IsTheSyncPageOfTheSettingsDialogOutsideItsChangeTracking)
{
    connectGoogle();
    SettingsPageRegistry pages;
    installSyncSettingsPanel(pages, service);
    SettingsServices services;
    // Dialog and service use the same preferences object, so the check at the end covers a sync
    // pass over the very store the dialog was opened on.
    services.preferences = &preferences;
    SettingsDialog dialog(services, QStringLiteral("syncTitle"), pages);
    dialog.show();
    auto* page = qobject_cast<SyncSettingsPanel*>(dialog.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(
        text(*page, QStringLiteral("syncAccount"), QStringLiteral("subtitle")), QStringLiteral("ravi@example.org"));
    service->syncNow();
    EXPECT_FALSE(dialog.form().hasChanges());
}
