#pragma once

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "documents/notification_inbox.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

namespace kelvora::test {

// An account service whose scope the test sets, at the loopback server.
class ScriptedAccount : public InboxAccount {
public:
    QString currentScope = QString::fromLatin1(kPublicInboxScope);
    QString identity;
    QUrl root;

    QString scope() const override { return currentScope; }
    QString connectionIdentity() const override { return identity; }
    QUrl apiRoot() const override { return root; }
    void identifyUser(QNetworkRequest& request) const override
    {
        request.setRawHeader("Authorization", "Bearer " + currentScope.toUtf8());
    }
    Json channelAuth() const override { return Json {{"token", currentScope.toStdString()}}; }

    void setScope(const QString& scope, const QString& connection = {})
    {
        currentScope = scope;
        identity = connection;
        Q_EMIT scopeChanged();
    }
};

// An event as the server sends it.
inline Json announcement(const std::string& id, const std::string& title = "Hello", const std::string& message = "News")
{
    return {{"id", id}, {"type", "announcement"}, {"payload", {{"title", title}, {"message", message}}}};
}

inline Json chartUpdated(const std::string& id, const std::string& provider = "google", const std::string& hash = "h1",
    const std::string& guid = "g1", const std::string& revision = "r2")
{
    return {{"id", id}, {"type", "chart_updated"},
        {"payload",
            {{"provider", provider}, {"storageAccountHash", hash}, {"chartGuid", guid}, {"revision", revision}}}};
}

inline QByteArray page(const Json& events, const std::string& cursor, bool hasMore = false)
{
    return QByteArray::fromStdString(jsonCompact(Json {{"events", events}, {"cursor", cursor}, {"hasMore", hasMore}}));
}

// The inbox at a loopback server that also speaks the server side of Socket.IO: the open packet on
// every new socket and the acceptance of the namespace connect, whose payloads it keeps.
class InboxFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kelvora::test::ensureCoreApplication(); }

    MemoryPreferences preferences;
    LoopbackHttpServer server;
    ScriptedAccount account;
    std::unique_ptr<NotificationInbox> inbox;
    QStringList namespaceConnects; // the payload text after "40" of each connect

    void SetUp() override
    {
        account.root = server.origin();
        account.root.setPath(QString::fromLatin1(kAccountApiPath));
        QObject::connect(&server, &LoopbackHttpServer::webSocketOpened, &server, [](QWebSocket* socket) {
            socket->sendTextMessage(
                QStringLiteral(R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000})"));
        });
        QObject::connect(
            &server, &LoopbackHttpServer::webSocketText, &server, [this](QWebSocket* socket, const QString& text) {
                if (text.startsWith(QLatin1String("40"))) {
                    namespaceConnects << text.mid(2);
                    socket->sendTextMessage(QStringLiteral(R"(40{"sid":"n1"})"));
                }
            });
        inbox = std::make_unique<NotificationInbox>(preferences, account);
    }
    void TearDown() override { inbox.reset(); }

    // Waits until every inbox task queued so far has ended.
    void drain()
    {
        bool ended = false;
        inbox->enqueueInboxRefresh([](NotificationInbox::Done done) { done(true); }, [&](bool) { ended = true; });
        ASSERT_TRUE(processEventsUntil([&] { return ended; }));
    }
    // One refresh, waited for; true when it ran through.
    bool refresh()
    {
        std::optional<bool> result;
        inbox->refreshInbox([&](bool ok) { result = ok; });
        EXPECT_TRUE(processEventsUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }
    // Switches the feed on as the inbox host does, and waits for the channel and the refreshes
    // that its opening and connection ask for.
    void start()
    {
        inbox->startNotificationInbox();
        if (inbox->channel()) {
            ASSERT_TRUE(processEventsUntil([&] { return inbox->channel()->isConnected(); }));
        }
        drain();
    }

    void storeInbox(const QString& scope, const Json& stored)
    {
        preferences.setValue(NotificationInbox::inboxKey(scope), QString::fromStdString(jsonCompact(stored)));
    }
    Json storedInbox(const QString& scope) const
    {
        const auto text = preferences.string(NotificationInbox::inboxKey(scope));
        return text ? parseJson(text->toUtf8()) : Json();
    }
    Json storedUploads(const QString& scope) const
    {
        const auto text = preferences.string(NotificationInbox::uploadsKey(scope));
        return text ? parseJson(text->toUtf8()) : Json();
    }
    QList<LoopbackRequest> requestsTo(const QByteArray& method, const QString& pathEnd) const
    {
        QList<LoopbackRequest> found;
        for (const auto& r : server.requests()) {
            if (r.method == method && r.path().endsWith(pathEnd)) {
                found << r;
            }
        }
        return found;
    }
    QStringList ids() const
    {
        QStringList list;
        for (const Json& e : inbox->notifications()) {
            list << toQString(e.at("id"));
        }
        return list;
    }
};

} // namespace kelvora::test
