#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "common/json.h"
#include "documents/socket_io_channel.h"

class QNetworkAccessManager;
class QNetworkRequest;

namespace kelvora {

class Preferences;

inline constexpr char kPublicInboxScope[] = "public";
// The path of the account server's API root.
inline constexpr char kAccountApiPath[] = "/api/v2";

// What the inbox needs of the account service: the scope, its changes, the server's address and
// the user's identification on requests and on the channel.
class InboxAccount : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // "public" while the service knows no user, else the user's scope (opaque here).
    virtual QString scope() const = 0;
    // The connection identity of a user scope; "" in the public scope.
    virtual QString connectionIdentity() const { return {}; }
    // The account server's API root; empty while no address is set, and then nothing is sent.
    virtual QUrl apiRoot() const = 0;
    // Identifies the user on a request made on the user's behalf.
    virtual void identifyUser(QNetworkRequest&) const { }
    // The channel handshake's identification of the user; null sends none.
    virtual Json channelAuth() const { return nullptr; }

Q_SIGNALS:
    void scopeChanged();
};

// The account service while no account exists: the public scope, at the server whose origin is
// given (none on a fresh install).
class PublicInboxAccount : public InboxAccount {
    Q_OBJECT
public:
    explicit PublicInboxAccount(QUrl serverOrigin = {}, QObject* parent = nullptr);
    QString scope() const override { return QString::fromLatin1(kPublicInboxScope); }
    QUrl apiRoot() const override { return m_root; }

private:
    QUrl m_root;
};

// The application's one client of the account server's inbox: a copy of the inbox per scope in the
// preferences, new events fetched by cursor, read marks sent back, this installation's chart-updated
// notices sent, and a Socket.IO channel telling of new events. Every task runs through one serial
// queue; after each awaited step a task stops when the scope changed or the feed was switched off.
// Failures are silent and leave what was stored.
class NotificationInbox : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPollInterval {60};
    static constexpr int kPageLimit = 50;
    static constexpr std::chrono::milliseconds kRequestTimeout {30000};

    // A task's end: true when it ran through, false when it failed or was cut short.
    using Done = std::function<void(bool)>;
    using Task = std::function<void(Done)>;

    // `network` is for tests; none: the inbox's own.
    NotificationInbox(Preferences& preferences, InboxAccount& account, QNetworkAccessManager* network = nullptr,
        QObject* parent = nullptr);
    ~NotificationInbox() override;

    // The events of `loadedScope`, newest first.
    const std::vector<Json>& notifications() const { return m_notifications; }
    const QString& loadedScope() const { return m_loadedScope; }
    const QString& channelKey() const { return m_channelKey; }
    bool active() const { return m_active; }
    bool listeningToAccount() const { return m_listeningToAccount; }
    bool pollTimerRunning() const { return m_pollTimer.isActive(); }
    SocketIoChannel* channel() const { return m_channel; }
    QString currentScope() const;

    void startNotificationInbox();
    void stopNotificationInbox();
    // On: the channel, a refresh at once and one every 60 seconds. Off: no timer, no channel.
    void setNotificationsActive(bool on);
    void handleAccountChange();

    // Runs `task` after every task queued before it has ended; `done` gets its end. A failed task
    // does not stop the queue.
    void enqueueInboxRefresh(Task task, Done done = {});
    void refreshInbox(Done done = {});
    // Marks `event` read (and dismissed) in the stored inbox of the loaded scope.
    void markRead(const Json& event, bool dismiss = false, Done done = {});
    // Keeps a chart-updated notice body for the next refresh when the scope is a user's and still
    // the one the revision was stored in; otherwise drops it.
    void queueChartUpdated(const Json& body, const QString& scopeAtSync);

    // Preference keys.
    static QString inboxKey(const QString& scope);
    static QString uploadsKey(const QString& scope);
    static QString publicReadKey(const QString& id);
    // "readAt" of a read mark made now: ISO 8601 UTC with milliseconds and "Z".
    static QString readAtNow();

Q_SIGNALS:
    void changed();

private:
    struct Poll;
    using Answer = std::function<void(std::optional<Json>)>;

    void connectSocket();
    void closeChannel();
    void runNext();
    void pollInbox(Done done);
    void sendAcks(std::shared_ptr<Poll> poll);
    void fetchPage(std::shared_ptr<Poll> poll);
    void takePage(std::shared_ptr<Poll> poll, const Json& answer);
    void flushChartUpdatedNotices(std::shared_ptr<Poll> poll);
    void sendNextNotice(std::shared_ptr<Poll> poll);
    void markReadNow(const Json& event, bool dismiss);
    bool stillCurrent(const QString& scope) const;
    void publish(const Json& events);
    Json readJson(const QString& key, const char* fallback) const;
    void storeJson(const QString& key, const Json& value);
    void storeText(const QString& key, const QString& text); // a failed write is logged
    // Builds the URL under the API root; none while no address is set.
    std::optional<QUrl> apiUrl(const QString& path, const QList<std::pair<QString, QString>>& query = {}) const;
    void send(const QByteArray& verb, const std::optional<QUrl>& url, bool asUser, const Json* body, bool wantAnswer,
        Answer answer);

    Preferences& m_preferences;
    InboxAccount& m_account;
    QNetworkAccessManager* m_network;
    std::vector<Json> m_notifications;
    QString m_loadedScope;
    QString m_channelKey;
    bool m_active = false;
    bool m_listeningToAccount = false;
    bool m_running = false;
    std::deque<std::pair<Task, Done>> m_queue;
    QTimer m_pollTimer;
    QPointer<SocketIoChannel> m_channel;
};

} // namespace kelvora
