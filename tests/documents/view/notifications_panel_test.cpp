/*
 * Tests the notification bell, the panel it opens and the host that runs the feed, using a
 * loopback server, a scripted cloud sync and a scripted file chooser. A panel test fills served,
 * calls showWindow() and start(), then opens the panel with open() and clicks real buttons. The
 * server script reads served when a request arrives, so a test can change the next reply in the
 * middle of its run. The fixture owns the inbox user's helpers and hands the button raw pointers
 * to them, so the window has to go before they do.
 */
#include <QApplication>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/platform/fake_platform.h"
#include "documents/cloud_chart_downloads.h"
#include "documents/notification_inbox_fixture.h"
#include "documents/open_documents.h"
#include "documents/recent_charts.h"
#include "documents/socket_io_channel.h"
#include "documents/view/inbox_host.h"
#include "documents/view/menu_bar.h"
#include "documents/view/notifications_panel.h"
#include "support/chart_fixtures.h"
#include "support/english_texts_fixture.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

namespace kelvora::test {
namespace {

// Cloud sync connected to one storage account, with a script for its index and downloads.
class FakeSync : public CloudChartDownloads {
public:
    // These defaults describe an account and index for which the download of chartUpdated("c1")
    // succeeds. A failure case changes a single field, so the message it gets can be traced to
    // that field.
    bool connected = true;
    QString accountProvider = QStringLiteral("google");
    QString hash = QStringLiteral("h1");
    QString error;
    // The chart is listed at r2. With r3 here, or with an empty list, the same notice is refused
    // as a changed revision.
    QList<CloudChartEntry> index = {{QStringLiteral("g1"), QStringLiteral("r2")}};
    int passes = 0;
    QStringList downloadedTo;

    bool isConnected() const override { return connected; }
    QString provider() const override { return accountProvider; }
    QString storageAccountHash() const override { return hash; }
    QString lastError() const override { return error; }
    QList<CloudChartEntry> entries() const override { return index; }
    // Calls done before returning, so a click that starts a pass has its outcome by the time
    // click() returns. The failure cases depend on this when they check the panel without running
    // the event loop.
    void runSyncPass(std::function<void()> done) override
    {
        ++passes;
        done();
    }
    // Calls back into choose for the target path, as a real download would once it knows the
    // chart's name. The path is recorded exactly as choose returns it, which lets a test see a
    // suffix added to the user's answer. The failure callback is left unnamed because this fake
    // never reports an error through it.
    void downloadEntry(const CloudChartEntry&, const PathChooser& choose,
        std::function<void(std::shared_ptr<OpenDocument>)> done, std::function<void(const QString&)>) override
    {
        const auto path = choose(QStringLiteral("Delhi"));
        // No path means the user cancelled: done gets a null document and downloadedTo stays as it
        // was.
        if (!path) {
            done(nullptr);
            return;
        }
        downloadedTo << *path;
        // A fresh record per download, but with the same id, so repeated downloads stand for one
        // chart saved under different paths.
        auto chart = std::make_shared<ChartRecord>(delhiChart());
        chart->id = QStringLiteral("chart-g1");
        done(newOpenDocument(chart, chart->id, *path));
    }
};

// A window with the bell at its top right, over the loopback inbox.
class NotificationsView : public InboxFixture {
protected:
    // Declared first and therefore destroyed last, after the recent list and the documents, which
    // work with paths inside it.
    QTemporaryDir home;
    FakeSync sync;
    FakeFileChooser chooser;
    std::unique_ptr<RecentCharts> recent;
    std::unique_ptr<OpenDocuments> documents;
    std::unique_ptr<QWidget> window;
    // Owned by window as its child widget, so this pointer is valid only until the window is reset
    // or replaced.
    NotificationsButton* button = nullptr;
    Json served = Json::array();

    void SetUp() override
    {
        // Must come first, since the lines below use the server and preferences of the base
        // fixture.
        InboxFixture::SetUp();
        server.setScript([this](const LoopbackRequest&) { return LoopbackReply::json(page(served, "c1")); });
        recent = std::make_unique<RecentCharts>(preferences, home.filePath(QStringLiteral("charts")), home.path());
        DocumentServices services;
        services.preferences = &preferences;
        services.fileChooser = &chooser;
        documents = std::make_unique<OpenDocuments>(std::move(services));
    }
    void TearDown() override
    {
        // The button holds a plain pointer to the inbox, so the window is destroyed before the
        // base fixture takes its own state down.
        window.reset();
        InboxFixture::TearDown();
    }

    // May be called again within a test: assigning the new window deletes the old one together
    // with its button. The ASSERT at the end leaves only this function when it fails, not the
    // calling test.
    void showWindow(int width, int height = 800)
    {
        useChartTestFonts();
        QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
        window = std::make_unique<QWidget>();
        window->resize(width, height);
        NotificationsParts parts;
        parts.inbox = inbox.get();
        parts.sync = &sync;
        parts.chooser = &chooser;
        parts.recent = recent.get();
        parts.documents = documents.get();
        parts.documentsFolder = home.path();
        button = new NotificationsButton(parts, window.get());
        // The bell's right edge lies 24 pixels from the window's right side: at width 1000 it
        // spans x 940 to 976. The panel position test computes its numbers from this rectangle.
        button->setGeometry(width - 60, 10, 36, 36);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Clicks the bell and waits up to three seconds for the opening animation to stop, so that
    // callers measure and grab the panel in its final geometry.
    NotificationsPanel& open()
    {
        button->click();
        NotificationsPanel* panel = button->panel();
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->transition()->state() == QAbstractAnimation::Stopped; }, 3000));
        return *panel;
    }
    // Keeps the order of panel.cards(), which the tests show to be the reverse of the order
    // served.
    static QStringList cardIds(const NotificationsPanel& panel)
    {
        QStringList list;
        for (QFrame* card : panel.cards()) {
            list << card->property("eventId").toString();
        }
        return list;
    }
    static QString labelIn(QWidget* card, const char* name)
    {
        auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Buttons are found by their text key as object name, not by their visible text. The result is
    // null when the card has no such button.
    QPushButton* buttonIn(QWidget* card, const char* key) const
    {
        return card->findChild<QPushButton*>(QString::fromLatin1(key));
    }
};

TEST_F(NotificationsView, TheBellCountsUnreadNotificationsAndOpensThePanel)
{
    // One read and two unread events, so the badge has to show 2 and not 3. The value "local" in
    // readAt counts as read just as a server timestamp does in a later test.
    Json read = announcement("old");
    read["readAt"] = "local";
    served = Json::array({read, announcement("a1"), chartUpdated("c1")});
    showWindow(1000);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Notifications"));
    EXPECT_EQ(button->badgeText(), QString());
    start();
    EXPECT_EQ(button->badgeText(), QStringLiteral("2"));

    NotificationsPanel& panel = open();
    EXPECT_EQ(panel.objectName(), QStringLiteral("notification-dropdown-panel"));
    EXPECT_EQ(cardIds(panel), (QStringList {QStringLiteral("c1"), QStringLiteral("a1"), QStringLiteral("old")}));
    button->click(); // a second press keeps the one panel
    EXPECT_EQ(button->panel(), &panel);

    for (const Json& e : inbox->notifications()) {
        inbox->markRead(e);
    }
    // Lets the work started by markRead() finish before the badge is read. With nothing unread the
    // badge text is empty rather than "0".
    drain();
    EXPECT_EQ(button->badgeText(), QString());
}

TEST_F(NotificationsView, APushedAnnouncementAppearsInTheOpenPanel)
{
    served = Json::array({announcement("a1")});
    showWindow(1000);
    start();
    // A frame sent before the socket is connected would reach no client, so the push has to wait
    // for the channel.
    ASSERT_TRUE(processEventsUntil([&] { return inbox->channel() && inbox->channel()->isConnected(); }));
    NotificationsPanel& panel = open();
    ASSERT_EQ(cardIds(panel), QStringList {QStringLiteral("a1")});
    const int heightBefore = panel.height();

    // The new reply is put in place before the push, and it holds only a2. That a1 is still listed
    // afterwards shows that new events are merged with those already held.
    served = Json::array({announcement("a2", "Second", "Pushed")});
    // The frame carries an event name and no notification, so the texts of the new card can only
    // come from a request that the push sets off.
    server.sendToWebSockets(QStringLiteral(R"(42["notifications:available"])"));
    ASSERT_TRUE(processEventsUntil([&] { return cardIds(panel).size() == 2; }));
    EXPECT_EQ(button->panel(), &panel);
    EXPECT_EQ(cardIds(panel), (QStringList {QStringLiteral("a2"), QStringLiteral("a1")}));
    EXPECT_EQ(labelIn(panel.cards()[0], "notificationTitle"), QStringLiteral("Second"));
    EXPECT_GT(panel.height(), heightBefore);
}

TEST_F(NotificationsView, CardsShowServerTextsAsPlainTextAndChartNoticesTheirProvider)
{
    Json read = chartUpdated("c2", "icloud");
    read["readAt"] = "2026-01-01T00:00:00.000Z";
    served = Json::array({announcement("a1", "<i>Title</i>", "<b>x</b>"), chartUpdated("c1"), read});
    showWindow(1000);
    start();
    NotificationsPanel& panel = open();
    const auto cards = panel.cards();
    ASSERT_EQ(cards.size(), 3);

    // The last event served is the first card: c2, then c1, then a1.
    QWidget* icloud = cards[0];
    EXPECT_EQ(labelIn(icloud, "notificationProvider"), QStringLiteral("iCloud Drive"));
    EXPECT_EQ(icloud->findChild<QLabel*>(QStringLiteral("unreadDot")), nullptr);
    QWidget* google = cards[1];
    EXPECT_EQ(labelIn(google, "notificationTitle"), QStringLiteral("Cloud chart updated"));
    EXPECT_EQ(labelIn(google, "notificationProvider"), QStringLiteral("Google Drive"));
    EXPECT_EQ(google->findChild<QLabel*>(QStringLiteral("notificationIcon"))->property("icon"),
        QStringLiteral("cloud_download"));
    EXPECT_NE(google->findChild<QLabel*>(QStringLiteral("unreadDot")), nullptr);
    EXPECT_NE(buttonIn(google, "uiDownload"), nullptr);
    EXPECT_EQ(buttonIn(google, "uiDismiss")->text(), QStringLiteral("Dismiss"));

    QWidget* news = cards[2];
    auto* text = news->findChild<QLabel*>(QStringLiteral("notificationText"));
    EXPECT_EQ(text->text(), QStringLiteral("<b>x</b>"));
    // text() returns the string as it was set whatever the format, so the comparison above would
    // pass for rich text too. The format check is what proves that the tags are not rendered.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(labelIn(news, "notificationTitle"), QStringLiteral("<i>Title</i>"));
    EXPECT_EQ(news->findChild<QLabel*>(QStringLiteral("notificationTitle"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(
        news->findChild<QLabel*>(QStringLiteral("notificationIcon"))->property("icon"), QStringLiteral("campaign"));
    EXPECT_EQ(buttonIn(news, "uiDownload"), nullptr);
    EXPECT_EQ(labelIn(news, "notificationProvider"), QStringLiteral("<none>"));
}

TEST_F(NotificationsView, ADismissedNotificationLeavesThePanelAndTheBadgeButStaysStored)
{
    served = Json::array({announcement("a1"), announcement("a2")});
    showWindow(1000);
    start();
    NotificationsPanel& panel = open();
    EXPECT_EQ(button->badgeText(), QStringLiteral("2"));
    // a2 was served last and is card 0, which puts a1 at index 1.
    buttonIn(panel.cards()[1], "uiDismiss")->click(); // a1
    drain();
    EXPECT_EQ(cardIds(panel), QStringList {QStringLiteral("a2")});
    EXPECT_EQ(button->badgeText(), QStringLiteral("1"));
    // The store keeps the order served, so a1 is entry 0 here although it was card 1 in the panel.
    const Json stored = storedInbox(QStringLiteral("public")).at("events");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].at("dismissed"), true);

    buttonIn(panel.cards()[0], "uiDismiss")->click();
    drain();
    EXPECT_TRUE(panel.cards().isEmpty());
    // The empty text takes the place of the cards once the last one is dismissed, in the panel
    // that is already open.
    ASSERT_NE(panel.emptyText(), nullptr);
    EXPECT_EQ(panel.emptyText()->text(), QStringLiteral("No notifications"));
}

TEST_F(NotificationsView, ADownloadOfAnotherAccountsOrAMovedRevisionFailsWithoutWritingAFile)
{
    struct Case {
        const char* name;
        std::function<void(FakeSync&)> setUp;
        const char* shown;
    };
    // Two kinds of error are told apart: a known text key such as syncAccountChanged is shown as
    // its own message, while a raw text such as "HTTP 503" is replaced by the general syncFailed.
    const Case cases[] = {
        {"another google account", [](FakeSync& s) { s.hash = QStringLiteral("h-other"); }, "syncCloudReconnect"},
        {"not connected", [](FakeSync& s) { s.connected = false; }, "syncCloudReconnect"},
        {"revision moved on",
            [](FakeSync& s) {
                s.index = {{QStringLiteral("g1"), QStringLiteral("r3")}};
            },
            "uiCloudRevisionChanged"},
        {"chart gone from the index", [](FakeSync& s) { s.index.clear(); }, "uiCloudRevisionChanged"},
        {"pass failed", [](FakeSync& s) { s.error = QStringLiteral("syncAccountChanged"); }, "syncAccountChanged"},
        {"pass failed otherwise", [](FakeSync& s) { s.error = QStringLiteral("HTTP 503"); }, "syncFailed"},
    };
    served = Json::array({chartUpdated("c1")});
    showWindow(1000);
    start();
    NotificationsPanel& panel = open();
    // One card serves all six cases, so a failed download must leave its notice and button in
    // place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning to the object keeps its address, which the panel's parts point to, while
        // resetting the fields and the recorded paths left by the previous case.
        sync = FakeSync();
        c.setUp(sync);
        buttonIn(panel.cards()[0], "uiDownload")->click();
        EXPECT_FALSE(panel.busy());
        EXPECT_EQ(panel.message(), englishText(QString::fromLatin1(c.shown)));
        EXPECT_TRUE(sync.downloadedTo.isEmpty());
        // The chooser was not asked, so the refusal comes before any dialog is shown.
        EXPECT_TRUE(chooser.requests.isEmpty());
    }
}

TEST_F(NotificationsView, ADownloadedRevisionIsSavedAsAChartFileAndMarkedRead)
{
    served = Json::array({chartUpdated("c1")});
    showWindow(1000);
    start();
    NotificationsPanel& panel = open();
    // A name without the suffix gets it, "saved" becoming "saved.kvra", and a name that has it is
    // not given a second one.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"saved", "saved.kvra"}, {"kept.kvra", "kept.kvra"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        chooser.answers.push_back(home.filePath(QString::fromLatin1(c.chosen)));
        // Taken before the click, so each round can require that saving raises the revision by
        // exactly one.
        const int revision = documents->documentsRevision().value();
        buttonIn(panel.cards()[0], "uiDownload")->click();
        ASSERT_TRUE(processEventsUntil([&] { return !panel.busy(); }));
        EXPECT_EQ(panel.message(), QStringLiteral("The chart was saved."));
        EXPECT_EQ(sync.downloadedTo.back(), home.filePath(QString::fromLatin1(c.written)));
        EXPECT_EQ(recent->entries().front().path, home.filePath(QString::fromLatin1(c.written)));
        EXPECT_EQ(documents->documentsRevision().value(), revision + 1);
    }
    EXPECT_EQ(chooser.requests.back().initialDirectory, home.path());
    // The suggested name is the one that FakeSync passes to choose.
    EXPECT_EQ(chooser.requests.back().suggestedName, QStringLiteral("Delhi"));
    EXPECT_EQ(chooser.requests.back().filters.front().extensions, QStringList {QStringLiteral("kvra")});
    // Read, not dismissed: it stays in the panel without its dot.
    ASSERT_EQ(panel.cards().size(), 1);
    EXPECT_EQ(panel.cards()[0]->findChild<QLabel*>(QStringLiteral("unreadDot")), nullptr);

    chooser.answers.clear(); // a cancelled dialog writes nothing
    // The list still holds the two earlier paths, so a cancelled download is seen by an unchanged
    // size, not by an empty list.
    const int written = int(sync.downloadedTo.size());
    buttonIn(panel.cards()[0], "uiDownload")->click();
    EXPECT_FALSE(panel.busy());
    EXPECT_EQ(sync.downloadedTo.size(), written);
}

TEST_F(NotificationsView, ThePanelHangsRightAlignedUnderTheBellAndANarrowWindowShrinksIt)
{
    served = Json::array({announcement("a1")});
    struct Case {
        int windowWidth;
        int width;
        int left;
    };
    // At width 1000 the panel ends at the bell's right edge, 976, so 640 pixels start at 336. At
    // width 300 a margin of 12 on both sides leaves 300 - 24 = 276 pixels starting at 12, and the
    // panel ends at 288, past the bell's edge at 276.
    for (const Case c : {Case {1000, 640, 1000 - 24 - 640}, Case {300, 276, 12}}) {
        SCOPED_TRACE(c.windowWidth);
        showWindow(c.windowWidth);
        start();
        NotificationsPanel& panel = open();
        EXPECT_EQ(panel.width(), c.width);
        EXPECT_EQ(panel.x(), c.left);
        // The bell's top, its height and a gap of 8 give 54.
        EXPECT_EQ(panel.y(), 10 + 36 + 8);
        // QRect::right() is left + width - 1, so one is added to get the real edge.
        EXPECT_LE(panel.geometry().right() + 1, c.windowWidth - 12);
        EXPECT_EQ(panel.maxHeight(), 650);
        // The panel is closed and the inbox stopped so that the next width starts again with a new
        // window and a new start().
        panel.closePanel();
        inbox->stopNotificationInbox();
        drain();
    }
}

TEST_F(NotificationsView, AClickOutsideOrTheCloseButtonClosesThePanel)
{
    showWindow(1000);
    start();
    NotificationsPanel* panel = &open();
    // QPointer turns null when its object is deleted, so the waits below require the panel to be
    // destroyed and not merely hidden.
    QPointer<NotificationsPanel> watch(panel);
    EXPECT_EQ(panel->barrier()->geometry(), window->rect());
    // The panel starts at x 336 in this window, so x 20 hits the barrier beside it.
    QTest::mouseClick(panel->barrier(), Qt::LeftButton, {}, QPoint(20, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 3000));

    panel = &open();
    watch = panel;
    panel->closeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 3000));
    EXPECT_EQ(button->panel(), nullptr);
}

TEST_F(NotificationsView, TheMenuBarCarriesTheBellOnlyWhenGivenAnInbox)
{
    MenuBarParts parts;
    parts.state = [] { return MenuState {}; };
    {
        // The bar keeps its place for the bell even without an inbox; just the button is absent.
        // The scope ends this bar before the second one is built.
        MenuBar bar(parts);
        EXPECT_EQ(bar.notificationsPlace()->findChild<NotificationsButton*>(), nullptr);
    }
    parts.notifications.inbox = inbox.get();
    MenuBar bar(parts);
    auto* bell = bar.notificationsPlace()->findChild<NotificationsButton*>();
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->toolTip(), QStringLiteral("Notifications"));
}

TEST_F(NotificationsView, TheHostRunsTheFeedOnlyWhileTheApplicationIsActive)
{
    {
        // Creating the host is enough to activate the inbox and its account listening, and
        // destroying it at the end of the scope undoes both. In between, an inactive application
        // has neither poll timer nor channel.
        InboxHost host(*inbox);
        EXPECT_TRUE(inbox->active());
        EXPECT_TRUE(inbox->listeningToAccount());
        host.applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_FALSE(inbox->active());
        EXPECT_FALSE(inbox->pollTimerRunning());
        EXPECT_EQ(inbox->channel(), nullptr);
        host.applicationStateChanged(Qt::ApplicationActive);
        EXPECT_TRUE(inbox->active());
        EXPECT_NE(inbox->channel(), nullptr);
    }
    EXPECT_FALSE(inbox->active());
    EXPECT_FALSE(inbox->listeningToAccount());
}

TEST_F(NotificationsView, TheOpenPanelWithAnAnnouncementAndAChartNoticeLooksReviewed)
{
    Json read = announcement("a0", "Welcome to Kelvora", "Charts, dasas and the panchang in one window.");
    read["readAt"] = "local";
    served = Json::array({read,
        announcement("a1", "Version 4.2 is out", "Faster chart pages and a new <b>KP</b> view."), chartUpdated("c1")});
    showWindow(760, 620);
    start();
    NotificationsPanel& panel = open();
    // A fixed pixel format keeps the comparison independent of the format that the platform's
    // pixmap uses.
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    expectMatchesReviewedImage(image, QStringLiteral("golden/notifications_panel.png"), 400);
    (void)panel;
}

} // namespace
} // namespace kelvora::test
