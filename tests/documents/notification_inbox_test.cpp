/*
 * Drives a NotificationInbox against a loopback server and checks what it requests, stores and
 * shows. A test sets the server's script, and often the stored inbox or the scope, before start(),
 * because starting already refreshes: once for the start itself and once more when the channel
 * connects. Inbox work runs as queued tasks, so a test calls drain() or refresh() before it looks
 * at the preferences, the shown ids or the server's request log. Stored events are in arrival
 * order while the shown list is newest first, so the same event has different positions in the
 * two.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebSocket>

#include "documents/notification_inbox_fixture.h"
#include "documents/socket_io_channel.h"

namespace kelvora::test {
namespace {

using Inbox = InboxFixture;

// A scope that is not "public": requests for it go to paths under /me/ and carry the header that
// identifyUser() sets.
const QString kUser = QStringLiteral("user-7f3");

TEST_F(Inbox, PagesFollowTheCursorFromZeroAndEndWhenTheServerRepeatsIt)
{
    server.setScript([](const LoopbackRequest& r) {
        if (r.query(QStringLiteral("after")) == QStringLiteral("0")) {
            // Only "a1" of this page is kept. An event whose id is not text or whose payload is
            // not an object is skipped, and the page's cursor is stored all the same.
            Json events = Json::array({announcement("a1"),
                Json {{"id", 5}, {"type", "announcement"}, {"payload", Json::object()}}, // id not text
                Json {{"id", "bad"}, {"type", "announcement"}, {"payload", "x"}}}); // payload not an object
            return LoopbackReply::json(page(events, "c5", true));
        }
        // "hasMore" with the cursor that was asked for: the loop ends after storing.
        return LoopbackReply::json(page(Json::array({announcement("a2")}), "c5", true));
    });
    start();

    // The refresh of the start asks twice and stops; the one of the channel's connect asks once.
    const auto gets = requestsTo("GET", QStringLiteral("/api/v2/notifications"));
    ASSERT_EQ(gets.size(), 3);
    EXPECT_EQ(gets[2].query(QStringLiteral("after")), QStringLiteral("c5"));
    EXPECT_EQ(gets[0].query(QStringLiteral("after")), QStringLiteral("0"));
    EXPECT_EQ(gets[0].query(QStringLiteral("limit")), QStringLiteral("50"));
    EXPECT_FALSE(gets[0].headers.contains("authorization")); // the public scope is anonymous
    EXPECT_EQ(gets[1].query(QStringLiteral("after")), QStringLiteral("c5"));
    const Json stored = storedInbox(QStringLiteral("public"));
    EXPECT_EQ(stored.at("cursor"), "c5");
    // The third request brings "a2" again and it is still stored once: events are merged by id.
    EXPECT_EQ(stored.at("events"), Json::array({announcement("a1"), announcement("a2")}));
    EXPECT_EQ(ids(), (QStringList {QStringLiteral("a2"), QStringLiteral("a1")}));
    EXPECT_EQ(inbox->loadedScope(), QStringLiteral("public"));
}

// A page is taken whole or not at all. The events and the cursor must change together, since a
// cursor moved past events that were not stored would never ask for them again.
TEST_F(Inbox, AFailedRefreshLeavesWhatIsShownAndStoredAndTheNextAsksFromTheStoredCursor)
{
    struct Fault {
        const char* name;
        LoopbackReply reply;
    };
    // The third body mixes a valid event with the number 3 and the whole page is refused, unlike
    // an object with a bad id, which is only skipped.
    const Fault faults[] = {
        {"500", LoopbackReply::json(page(Json::array({announcement("x")}), "9"), 500)},
        {"malformed body", LoopbackReply::json(R"({"events":[)")},
        {"element not an object", LoopbackReply::json(page(Json::array({announcement("x"), 3}), "9"))},
        {"events not a list", LoopbackReply::json(R"({"events":{"x":1},"cursor":"9"})")},
        {"no cursor", LoopbackReply::json(R"({"events":[]})")},
        {"dropped connection", LoopbackReply::dropped()},
    };
    const Json before = {{"cursor", "c7"}, {"events", Json::array({announcement("a1")})}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        storeInbox(QStringLiteral("public"), before);
        server.clearRequests();
        server.setScript([&](const LoopbackRequest&) { return fault.reply; });
        inbox->setNotificationsActive(true);
        drain();
        EXPECT_EQ(storedInbox(QStringLiteral("public")), before);
        EXPECT_EQ(ids(), QStringList {QStringLiteral("a1")});

        server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array(), "c7")); });
        EXPECT_TRUE(refresh());
        const auto gets = requestsTo("GET", QStringLiteral("/notifications"));
        ASSERT_FALSE(gets.isEmpty());
        EXPECT_EQ(gets.back().query(QStringLiteral("after")), QStringLiteral("c7"));
        inbox->setNotificationsActive(false);
    }
}

TEST_F(Inbox, AStoredEventKeepsItsMarksAgainstTheServersCopy)
{
    Json mine = announcement("a1");
    mine["readAt"] = "2026-03-01T10:00:00.000Z";
    mine["dismissed"] = true;
    // In the public scope nothing is acknowledged, so this mark is still there after the refresh
    // and the comparison below can be exact.
    mine["ackPending"] = true;
    storeInbox(QStringLiteral("public"), {{"cursor", "c1"}, {"events", Json::array({mine})}});
    server.setScript([](const LoopbackRequest&) {
        return LoopbackReply::json(page(Json::array({announcement("a1", "Changed"), announcement("a2")}), "c2"));
    });
    start();
    const Json events = storedInbox(QStringLiteral("public")).at("events");
    ASSERT_EQ(events.size(), 2u);
    // The whole stored event wins: the title stays "Hello" although the server now sends
    // "Changed".
    EXPECT_EQ(events[0], mine);
    EXPECT_FALSE(events[1].contains("readAt"));
}

TEST_F(Inbox, AnAnnouncementReadInOneScopeArrivesReadInTheOther)
{
    server.setScript([](const LoopbackRequest& r) {
        const bool user = r.path().contains(QStringLiteral("/me/"));
        return LoopbackReply::json(
            page(Json::array({announcement(user ? "u-news" : "p-news"), announcement("both")}), "c1"));
    });
    start();
    inbox->markRead(inbox->notifications().front()); // "both", read in the public scope
    drain();
    // The read mark of an announcement has a key of its own beside the inbox, which is how a
    // refresh in another scope finds it. That refresh writes "local" as readAt instead of a time.
    EXPECT_EQ(preferences.string(NotificationInbox::publicReadKey(QStringLiteral("both"))), QStringLiteral("true"));

    account.setScope(kUser, QStringLiteral("conn-1"));
    drain();
    ASSERT_EQ(ids(), (QStringList {QStringLiteral("both"), QStringLiteral("u-news")}));
    EXPECT_EQ(inbox->notifications()[0].value("readAt", ""), "local");
    EXPECT_FALSE(inbox->notifications()[1].contains("readAt"));

    // And back: read in the user scope, it arrives read in the public scope.
    inbox->markRead(inbox->notifications()[1]);
    drain();
    // With the stored public inbox gone, the read state can come only from the separate key.
    preferences.remove(NotificationInbox::inboxKey(QStringLiteral("public")));
    server.setScript(
        [](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array({announcement("u-news")}), "c1")); });
    account.setScope(QStringLiteral("public"));
    drain();
    ASSERT_EQ(ids(), QStringList {QStringLiteral("u-news")});
    EXPECT_EQ(inbox->notifications()[0].value("readAt", ""), "local");
}

TEST_F(Inbox, DismissingInThePublicScopeMarksLocallyAndSendsNothing)
{
    server.setScript([](const LoopbackRequest&) {
        return LoopbackReply::json(page(Json::array({chartUpdated("c1"), announcement("a1")}), "c1"));
    });
    start();
    server.clearRequests();
    // The page lists the chart notice first, so it is last in the newest-first list. The second
    // argument dismisses the notice as well as marking it read.
    inbox->markRead(inbox->notifications().back(), true); // the chart notice
    drain();
    const Json stored = storedInbox(QStringLiteral("public")).at("events")[0];
    EXPECT_EQ(stored.at("dismissed"), true);
    EXPECT_FALSE(stored.contains("ackPending"));
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
    EXPECT_TRUE(iso.match(toQString(stored.at("readAt"))).hasMatch()) << stored.at("readAt");
    // A chart notice gets no read key to share between scopes, unlike an announcement.
    EXPECT_FALSE(preferences.contains(NotificationInbox::publicReadKey(QStringLiteral("c1"))));
    EXPECT_TRUE(refresh());
    EXPECT_TRUE(requestsTo("POST", QStringLiteral("/read")).isEmpty());
    EXPECT_EQ(storedInbox(QStringLiteral("public")).at("events")[0], stored);
}

TEST_F(Inbox, AReadMarkInAUserScopeIsAcknowledgedByTheNextRefreshAndKeptUntilItIs)
{
    // Set directly, without scopeChanged: the inbox is not started yet and takes the scope when it
    // is.
    account.currentScope = kUser;
    bool ackFails = true;
    server.setScript([&](const LoopbackRequest& r) {
        if (r.method == "POST") {
            return ackFails ? LoopbackReply::json({}, 503) : LoopbackReply::json({});
        }
        return LoopbackReply::json(page(Json::array({announcement("n/1")}), "c1"));
    });
    start();
    inbox->markRead(inbox->notifications().front(), true);
    drain();
    // Marking only records what is owed. No POST goes out until a refresh, as the count of two
    // below shows.
    EXPECT_EQ(storedInbox(kUser).at("events")[0].at("ackPending"), true);

    EXPECT_FALSE(refresh()); // the acknowledgement fails: still pending
    EXPECT_EQ(storedInbox(kUser).at("events")[0].at("ackPending"), true);
    ackFails = false;
    EXPECT_TRUE(refresh());
    const auto acks = requestsTo("POST", QStringLiteral("/read"));
    ASSERT_EQ(acks.size(), 2);
    // The slash in "n/1" must be encoded, or the id would split into two path segments.
    EXPECT_EQ(acks.back().rawPath(), QByteArray("/api/v2/me/notifications/n%2F1/read"));
    EXPECT_EQ(acks.back().body, QByteArray("{}"));
    EXPECT_EQ(acks.back().headers.value("authorization"), "Bearer " + kUser.toUtf8());
    const Json stored = storedInbox(kUser).at("events")[0];
    EXPECT_FALSE(stored.contains("ackPending"));
    EXPECT_EQ(stored.at("dismissed"), true);
}

TEST_F(Inbox, ChartUpdatedNoticesAreSentInOrderAndAFailedOneStaysQueuedWithThoseAfterIt)
{
    const auto body = [](const std::string& id) {
        return Json {{"eventId", id}, {"chartGuid", "g"}, {"revision", "r"}, {"provider", "google"},
            {"storageAccountHash", "h"}};
    };
    account.currentScope = kUser;
    inbox->queueChartUpdated(body("e1"), kUser);
    inbox->queueChartUpdated(body("e2"), kUser);
    inbox->queueChartUpdated(body("other"), QStringLiteral("user-old")); // stored under another scope
    // The queue is an object keyed by event id and held per scope, so the notice for "user-old"
    // does not appear in the current user's queue.
    EXPECT_EQ(storedUploads(kUser), (Json {{"e1", body("e1")}, {"e2", body("e2")}}));

    int failFrom = 0; // notices from this one on fail
    int sent = 0;
    server.setScript([&](const LoopbackRequest& r) {
        if (r.method == "POST") {
            // sent counts across refreshes until it is reset. With sent = 0 and failFrom = 1, e1
            // has 0 >= 1 and succeeds, while e2 has 1 >= 1 and gets 500.
            return sent++ >= failFrom ? LoopbackReply::json({}, 500) : LoopbackReply::json({});
        }
        return LoopbackReply::json(page(Json::array(), "c1"));
    });
    start();
    EXPECT_EQ(storedUploads(kUser), (Json {{"e1", body("e1")}, {"e2", body("e2")}}));
    sent = 0;
    failFrom = 1;
    EXPECT_FALSE(refresh());
    EXPECT_EQ(storedUploads(kUser), (Json {{"e2", body("e2")}}));
    failFrom = 100;
    EXPECT_TRUE(refresh());
    EXPECT_EQ(storedUploads(kUser), Json::object());
    QStringList order;
    for (const auto& r : requestsTo("POST", QStringLiteral("/me/notifications/chart-updated"))) {
        order << toQString(parseJson(r.body).at("eventId"));
    }
    // The refreshes of the start each tried the first notice and stopped there.
    ASSERT_GE(order.size(), 4);
    // The last three are e1 and e2 of the partly failed refresh, then e2 of the one that
    // succeeded. e1 left the queue once it was accepted, so it is not sent again.
    EXPECT_EQ(
        order.mid(order.size() - 3), (QStringList {QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e2")}));
    EXPECT_EQ(order.mid(0, order.size() - 3).count(QStringLiteral("e1")), order.size() - 3);

    account.currentScope = QStringLiteral("public");
    // The public scope keeps no queue: the notice is dropped and the key is not even created.
    inbox->queueChartUpdated(body("p"), QStringLiteral("public"));
    EXPECT_FALSE(preferences.contains(NotificationInbox::uploadsKey(QStringLiteral("public"))));
}

TEST_F(Inbox, QuickRefreshesReachTheServerOneAfterTheOther)
{
    server.setScript([](const LoopbackRequest&) {
        auto reply = LoopbackReply::json(page(Json::array(), "c1"));
        // The delay keeps a reply open long enough for a second request to overlap it if refreshes
        // were not queued.
        reply.delayMs = 80;
        return reply;
    });
    start();
    server.clearRequests();
    inbox->refreshInbox();
    inbox->refreshInbox();
    inbox->refreshInbox();
    drain();
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/notifications")).size(), 3);
    EXPECT_EQ(server.maxInFlight(), 1);
}

TEST_F(Inbox, AScopeChangeInTheMiddleOfARefreshWritesNothingIntoTheNewScope)
{
    storeInbox(kUser, {{"cursor", "u0"}, {"events", Json::array({announcement("mine")})}});
    bool switched = false;
    server.setScript([&](const LoopbackRequest& r) {
        if (!r.path().contains(QStringLiteral("/me/"))) {
            if (!switched) {
                switched = true;
                // The user signs in while the public page is on its way.
                QTimer::singleShot(0, &account, [&] { account.setScope(kUser, QStringLiteral("conn")); });
                // The timer fires once the script has returned to the event loop, while this reply
                // is held for 100 ms, so the page arrives for a scope that is no longer current.
                auto reply = LoopbackReply::json(page(Json::array({announcement("public-1")}), "p1"));
                reply.delayMs = 100;
                return reply;
            }
        }
        return LoopbackReply::json(page(Json::array(), "u0"));
    });
    start();
    drain();
    // The late page must have arrived before the checks, or they would pass without having seen
    // it.
    processEventsUntil([&] { return server.inFlight() == 0; });
    drain();
    EXPECT_EQ(inbox->loadedScope(), kUser);
    EXPECT_EQ(ids(), QStringList {QStringLiteral("mine")});
    EXPECT_EQ(storedInbox(kUser).at("events"), Json::array({announcement("mine")}));
    EXPECT_TRUE(storedInbox(QStringLiteral("public")).is_null()); // the cut-off page was not stored
}

TEST_F(Inbox, ServerIdsAndCursorsArePercentEncodedInPathsAndQueries)
{
    Json odd = announcement("a/?&#");
    // ackPending in the stored event makes the first refresh post an acknowledgement, which puts
    // the odd id into a path.
    odd["ackPending"] = true;
    account.currentScope = kUser;
    storeInbox(kUser, {{"cursor", "x&after=9#y"}, {"events", Json::array({odd})}});
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array(), "x&after=9#y")); });
    start();
    const auto acks = requestsTo("POST", QStringLiteral("/read"));
    ASSERT_EQ(acks.size(), 1);
    EXPECT_EQ(acks[0].rawPath(), QByteArray("/api/v2/me/notifications/a%2F%3F%26%23/read"));
    EXPECT_TRUE(acks[0].rawQuery().isEmpty());
    const auto gets = requestsTo("GET", QStringLiteral("/me/notifications"));
    ASSERT_FALSE(gets.isEmpty());
    EXPECT_EQ(gets[0].rawPath(), QByteArray("/api/v2/me/notifications"));
    EXPECT_EQ(gets[0].query(QStringLiteral("after")), QStringLiteral("x&after=9#y"));
    EXPECT_EQ(gets[0].query(QStringLiteral("limit")), QStringLiteral("50"));
    // The one separator stands between after and limit. Unencoded, the cursor's own "&" would add
    // a second one and another after value, and its "#" would start a fragment.
    EXPECT_EQ(gets[0].rawQuery().count('&'), 1);
}

TEST_F(Inbox, APushedEventRefreshesAndTheBackgroundClosesTheChannelUntilResumed)
{
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array(), "c1")); });
    start();
    // The key is the scope, a slash and the connection identity, which is empty here.
    EXPECT_EQ(inbox->channelKey(), QStringLiteral("public/"));
    EXPECT_EQ(namespaceConnects, QStringList {QString()}); // the public handshake carries nothing
    drain();
    const auto getsNow = [&] { return requestsTo("GET", QStringLiteral("/notifications")).size(); };
    const auto before = getsNow();
    server.setScript(
        [](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array({announcement("pushed")}), "c2")); });
    server.sendToWebSockets(QStringLiteral(R"(42["notifications:available",{"count":1}])"));
    ASSERT_TRUE(processEventsUntil([&] { return ids() == QStringList {QStringLiteral("pushed")}; }));
    EXPECT_EQ(getsNow(), before + 1);
    // Neither an unknown event nor a ping may refresh; the count taken after switching off still
    // has to be before + 1.
    server.sendToWebSockets(QStringLiteral(R"(42["something:else"])"));
    server.sendToWebSockets(QStringLiteral("2")); // a ping, answered and nothing else
    drain();

    inbox->setNotificationsActive(false);
    EXPECT_EQ(inbox->channel(), nullptr);
    EXPECT_EQ(inbox->channelKey(), QString());
    EXPECT_FALSE(inbox->pollTimerRunning());
    // The inbox drops its channel at once, but the server sees the socket close only when events
    // are processed.
    ASSERT_TRUE(processEventsUntil([&] { return server.webSockets().isEmpty(); }));
    const auto backgroundGets = getsNow();
    EXPECT_EQ(backgroundGets, before + 1);

    const int opened = server.webSocketsOpened();
    inbox->setNotificationsActive(true);
    EXPECT_TRUE(inbox->pollTimerRunning());
    ASSERT_TRUE(processEventsUntil([&] { return getsNow() > backgroundGets; }));
    ASSERT_TRUE(processEventsUntil([&] { return server.webSocketsOpened() == opened + 1; }));
}

TEST_F(Inbox, ALostChannelConnectsAgainAndRefreshes)
{
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array(), "c1")); });
    start();
    const int opened = server.webSocketsOpened();
    const auto gets = requestsTo("GET", QStringLiteral("/notifications")).size();
    server.abortWebSockets();
    // Waiting for the loss first matters: isConnected() may still be true right after the abort,
    // and the second wait would then end before any reconnection.
    ASSERT_TRUE(processEventsUntil([&] { return !inbox->channel()->isConnected(); }));
    ASSERT_TRUE(processEventsUntil([&] { return inbox->channel()->isConnected(); }));
    EXPECT_EQ(server.webSocketsOpened(), opened + 1);
    drain();
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/notifications")).size(), gets + 1);
}

TEST_F(Inbox, AUserScopeGetsItsOwnChannelWithItsIdentificationAndAnUnchangedKeyKeepsIt)
{
    server.setScript([](const LoopbackRequest&) { return LoopbackReply::json(page(Json::array(), "c1")); });
    start();
    ASSERT_TRUE(processEventsUntil([&] { return namespaceConnects.size() == 1; }));
    account.setScope(kUser, QStringLiteral("conn-9"));
    EXPECT_EQ(inbox->channelKey(), kUser + QStringLiteral("/conn-9"));
    // A new identity means a new socket, whose namespace connect carries channelAuth() as JSON
    // after the "40".
    ASSERT_TRUE(processEventsUntil([&] { return namespaceConnects.size() == 2; }));
    EXPECT_EQ(parseJson(namespaceConnects[1].toUtf8()), (Json {{"token", kUser.toStdString()}}));
    const int opened = server.webSocketsOpened();
    // scopeChanged is emitted again with the same scope and identity; the key stays equal, so the
    // open socket is kept.
    account.setScope(kUser, QStringLiteral("conn-9"));
    drain();
    EXPECT_EQ(server.webSocketsOpened(), opened);
}

// Counts every request the inbox hands to the network.
class CountingNetwork : public QNetworkAccessManager {
public:
    int created = 0;

protected:
    // get(), post() and the other calls of QNetworkAccessManager end here, so requests to any host
    // are counted, also those the loopback server would not see. WebSockets do not pass through
    // it, hence the separate check of channel() below.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        ++created;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

TEST_F(Inbox, WithNoServerAddressNothingIsSent)
{
    PublicInboxAccount fresh;
    CountingNetwork network;
    // Declared after the account and the network it is given, so it is destroyed before them.
    NotificationInbox idle(preferences, fresh, &network);
    idle.startNotificationInbox();
    bool ended = false;
    idle.refreshInbox([&](bool) { ended = true; });
    ASSERT_TRUE(processEventsUntil([&] { return ended; }));
    idle.markRead(announcement("a1"));
    idle.refreshInbox([&](bool) { ended = true; });
    EXPECT_EQ(network.created, 0);
    EXPECT_EQ(idle.channel(), nullptr);
    EXPECT_EQ(server.requests().size(), 0);

    // With an address, the root is the server's origin and "/api/v2".
    const PublicInboxAccount set(QUrl(QStringLiteral("https://accounts.example:8443/ignored?q=1")));
    // The path and query of the given address are dropped and the port is kept. The socket address
    // then has /socket.io/ in place of /api/v2 and wss in place of https.
    EXPECT_EQ(set.apiRoot(), QUrl(QStringLiteral("https://accounts.example:8443/api/v2")));
    EXPECT_EQ(SocketIoChannel::socketUrl(set.apiRoot()),
        QUrl(QStringLiteral("wss://accounts.example:8443/socket.io/?EIO=4&transport=websocket")));
}

} // namespace
} // namespace kelvora::test
