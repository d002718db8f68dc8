#include "documents/notification_inbox.h"

#include <algorithm>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "common/errors.h"
#include "common/platform/preferences.h"
#include "documents/socket_io_channel.h"

namespace kelvora {

namespace {

constexpr char kEmptyInbox[] = R"({"cursor":"0","events":[]})";
constexpr char kEmptyUploads[] = "{}";

QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

struct NotificationInbox::Poll {
    QString scope;
    bool user = false;
    QString cursor;
    Json events = Json::object(); // id -> event, oldest first
    std::vector<std::string> uploadKeys; // chart-updated notices still to send, in order
    Done done;
};

PublicInboxAccount::PublicInboxAccount(QUrl serverOrigin, QObject* parent)
    : InboxAccount(parent)
{
    if (serverOrigin.isValid() && !serverOrigin.host().isEmpty()) {
        m_root = serverOrigin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        m_root.setPath(QString::fromLatin1(kAccountApiPath));
    }
}

NotificationInbox::NotificationInbox(
    Preferences& preferences, InboxAccount& account, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_account(account)
    , m_network(network ? network : new QNetworkAccessManager(this))
{
    m_pollTimer.setInterval(kPollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { refreshInbox(); });
}

NotificationInbox::~NotificationInbox()
{
    m_active = false;
    closeChannel();
}

QString NotificationInbox::currentScope() const
{
    return m_account.scope();
}

QString NotificationInbox::inboxKey(const QString& scope)
{
    return QStringLiteral("engagement_inbox_") + scope;
}

QString NotificationInbox::uploadsKey(const QString& scope)
{
    return QStringLiteral("engagement_uploads_") + scope;
}

QString NotificationInbox::publicReadKey(const QString& id)
{
    return QStringLiteral("engagement_public_read_") + id;
}

QString NotificationInbox::readAtNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

void NotificationInbox::startNotificationInbox()
{
    if (!m_listeningToAccount) {
        connect(&m_account, &InboxAccount::scopeChanged, this, &NotificationInbox::handleAccountChange);
        m_listeningToAccount = true;
    }
    setNotificationsActive(true);
}

void NotificationInbox::stopNotificationInbox()
{
    setNotificationsActive(false);
    if (m_listeningToAccount) {
        disconnect(&m_account, &InboxAccount::scopeChanged, this, &NotificationInbox::handleAccountChange);
    }
    m_listeningToAccount = false;
}

void NotificationInbox::setNotificationsActive(bool on)
{
    m_active = on;
    m_pollTimer.stop();
    if (on) {
        connectSocket();
        refreshInbox();
        m_pollTimer.start();
    } else {
        closeChannel();
        m_channelKey.clear();
    }
}

void NotificationInbox::handleAccountChange()
{
    if (m_loadedScope != currentScope()) {
        m_notifications.clear();
        Q_EMIT changed();
    }
    if (m_active) {
        connectSocket();
        refreshInbox();
    }
}

void NotificationInbox::connectSocket()
{
    const QString scope = currentScope();
    const QString key = scope + QLatin1Char('/')
        + (scope == QLatin1String(kPublicInboxScope) ? QString() : m_account.connectionIdentity());
    if (key == m_channelKey) {
        return;
    }
    closeChannel();
    m_channelKey = key;
    const QUrl root = m_account.apiRoot();
    if (root.isEmpty()) {
        return; // no server to listen to
    }
    const Json auth = scope == QLatin1String(kPublicInboxScope) ? Json(nullptr) : m_account.channelAuth();
    m_channel = new SocketIoChannel(root, auth, this);
    connect(m_channel, &SocketIoChannel::connected, this, [this] { refreshInbox(); });
    connect(m_channel, &SocketIoChannel::eventReceived, this, [this](const QString& name, const Json&) {
        if (name == QLatin1String("notifications:available")) {
            refreshInbox();
        }
    });
    m_channel->connectToServer();
}

void NotificationInbox::closeChannel()
{
    if (m_channel) {
        m_channel->disconnect(this);
        m_channel->close();
        m_channel->deleteLater();
    }
    m_channel = nullptr;
}

void NotificationInbox::enqueueInboxRefresh(Task task, Done done)
{
    m_queue.emplace_back(std::move(task), std::move(done));
    // Tasks start from the event loop, never inside the caller, so that a caller going over the
    // list is not changed under its feet.
    if (!m_running) {
        m_running = true;
        QMetaObject::invokeMethod(this, &NotificationInbox::runNext, Qt::QueuedConnection);
    }
}

void NotificationInbox::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    auto [task, done] = std::move(m_queue.front());
    m_queue.pop_front();
    // The end of a task may come within the call or later; either way the next one starts from
    // the event loop.
    auto ended = std::make_shared<bool>(false);
    auto finish = [this, ended, done = std::move(done)](bool ok) {
        if (*ended) {
            return;
        }
        *ended = true;
        if (done) {
            done(ok);
        }
        QMetaObject::invokeMethod(this, &NotificationInbox::runNext, Qt::QueuedConnection);
    };
    try {
        task(finish);
    } catch (const std::exception&) {
        finish(false);
    }
}

void NotificationInbox::refreshInbox(Done done)
{
    enqueueInboxRefresh([this](Done end) { pollInbox(std::move(end)); }, std::move(done));
}

bool NotificationInbox::stillCurrent(const QString& scope) const
{
    return m_active && currentScope() == scope;
}

void NotificationInbox::publish(const Json& events)
{
    std::vector<Json> list;
    list.reserve(events.size());
    for (const auto& [id, event] : events.items()) {
        list.push_back(event);
    }
    std::reverse(list.begin(), list.end());
    m_notifications = std::move(list);
    Q_EMIT changed();
}

Json NotificationInbox::readJson(const QString& key, const char* fallback) const
{
    const auto text = m_preferences.string(key);
    return parseJson(text ? text->toUtf8() : QByteArray(fallback));
}

void NotificationInbox::storeJson(const QString& key, const Json& value)
{
    storeText(key, QString::fromStdString(jsonCompact(value)));
}

void NotificationInbox::storeText(const QString& key, const QString& text)
{
    // Everything here is read back from the store: a write it did not take loses nothing the
    // next poll does not fetch again.
    try {
        m_preferences.setValue(key, text);
    } catch (const KelvoraError& error) {
        qWarning("Could not store %s: %s", qUtf8Printable(key), qUtf8Printable(error.message()));
    }
}

void NotificationInbox::pollInbox(Done done)
{
    if (!m_active) {
        done(true);
        return;
    }
    auto poll = std::make_shared<Poll>();
    poll->scope = currentScope();
    poll->user = poll->scope != QLatin1String(kPublicInboxScope);
    poll->done = std::move(done);
    try {
        const Json stored = readJson(inboxKey(poll->scope), kEmptyInbox);
        poll->cursor = requireString(stored, "cursor");
        if (stored.contains("events")) {
            for (const Json& event : stored.at("events")) {
                if (event.is_object() && event.contains("id") && event.at("id").is_string()) {
                    poll->events[event.at("id").get<std::string>()] = event;
                }
            }
        }
    } catch (const std::exception&) {
        poll->done(false);
        return;
    }
    m_loadedScope = poll->scope;
    publish(poll->events);
    if (poll->user) {
        sendAcks(poll);
    } else {
        fetchPage(poll);
    }
}

void NotificationInbox::sendAcks(std::shared_ptr<Poll> poll)
{
    for (auto& [id, event] : poll->events.items()) {
        if (event.value("ackPending", false) != true) {
            continue;
        }
        const Json body = Json::object();
        const auto url = apiUrl(
            QStringLiteral("/me/notifications/") + segment(QString::fromStdString(id)) + QStringLiteral("/read"));
        send("POST", url, true, &body, false, [this, poll, id](std::optional<Json> answer) {
            if (!answer || !stillCurrent(poll->scope)) {
                poll->done(false);
                return;
            }
            poll->events[id].erase("ackPending");
            sendAcks(poll);
        });
        return;
    }
    fetchPage(poll);
}

void NotificationInbox::fetchPage(std::shared_ptr<Poll> poll)
{
    if (!stillCurrent(poll->scope)) {
        poll->done(false);
        return;
    }
    const QString path = poll->user ? QStringLiteral("/me/notifications") : QStringLiteral("/notifications");
    const auto url = apiUrl(
        path, {{QStringLiteral("after"), poll->cursor}, {QStringLiteral("limit"), QString::number(kPageLimit)}});
    send("GET", url, poll->user, nullptr, true, [this, poll](std::optional<Json> answer) {
        if (!answer || !stillCurrent(poll->scope)) {
            poll->done(false);
            return;
        }
        try {
            takePage(poll, *answer);
        } catch (const std::exception&) {
            poll->done(false);
        }
    });
}

void NotificationInbox::takePage(std::shared_ptr<Poll> poll, const Json& answer)
{
    // The whole page is checked before any of it is taken, so a bad page stores nothing.
    const Json& events = requireKey(answer, "events");
    const QString next = requireString(answer, "cursor");
    if (!events.is_array()) {
        throw TypeError(QStringLiteral("Invalid type for events"));
    }
    for (const Json& event : events) {
        if (!event.is_object()) {
            throw TypeError(QStringLiteral("Invalid type for events"));
        }
    }
    for (Json event : events) {
        if (!event.contains("id") || !event.at("id").is_string() || !event.contains("payload")
            || !event.at("payload").is_object()) {
            continue;
        }
        const std::string id = event.at("id").get<std::string>();
        if (poll->events.contains(id)) {
            continue; // a stored event keeps its own copy and marks
        }
        if (event.value("type", Json()) == "announcement"
            && m_preferences.string(publicReadKey(QString::fromStdString(id))) == QStringLiteral("true")) {
            event["readAt"] = "local";
        }
        poll->events[id] = std::move(event);
    }
    Json stored = Json::object();
    stored["cursor"] = next;
    stored["events"] = Json::array();
    for (const auto& [id, event] : poll->events.items()) {
        stored["events"].push_back(event);
    }
    storeJson(inboxKey(poll->scope), stored);
    publish(poll->events);

    const bool more = answer.value("hasMore", Json(false)) == true;
    if (!more || next == poll->cursor) {
        flushChartUpdatedNotices(poll);
        return;
    }
    poll->cursor = next;
    fetchPage(poll);
}

void NotificationInbox::flushChartUpdatedNotices(std::shared_ptr<Poll> poll)
{
    if (!poll->user || !stillCurrent(poll->scope)) {
        poll->done(!poll->user);
        return;
    }
    try {
        const Json uploads = readJson(uploadsKey(poll->scope), kEmptyUploads);
        for (const auto& [key, body] : uploads.items()) {
            poll->uploadKeys.push_back(key);
        }
    } catch (const std::exception&) {
        poll->done(false);
        return;
    }
    sendNextNotice(poll);
}

void NotificationInbox::sendNextNotice(std::shared_ptr<Poll> poll)
{
    if (poll->uploadKeys.empty()) {
        poll->done(true);
        return;
    }
    if (!stillCurrent(poll->scope)) {
        poll->done(false);
        return;
    }
    const std::string key = poll->uploadKeys.front();
    poll->uploadKeys.erase(poll->uploadKeys.begin());
    Json body;
    try {
        const Json uploads = readJson(uploadsKey(poll->scope), kEmptyUploads);
        if (!uploads.contains(key)) {
            sendNextNotice(poll);
            return;
        }
        body = uploads.at(key);
    } catch (const std::exception&) {
        poll->done(false);
        return;
    }
    send("POST", apiUrl(QStringLiteral("/me/notifications/chart-updated")), true, &body, false,
        [this, poll, key](std::optional<Json> answer) {
            if (!answer || !stillCurrent(poll->scope)) {
                poll->done(false);
                return;
            }
            try {
                Json uploads = readJson(uploadsKey(poll->scope), kEmptyUploads);
                uploads.erase(key);
                storeJson(uploadsKey(poll->scope), uploads);
            } catch (const std::exception&) {
                poll->done(false);
                return;
            }
            sendNextNotice(poll);
        });
}

void NotificationInbox::markRead(const Json& event, bool dismiss, Done done)
{
    enqueueInboxRefresh(
        [this, event, dismiss](Done end) {
            markReadNow(event, dismiss);
            end(true);
        },
        std::move(done));
}

void NotificationInbox::markReadNow(const Json& event, bool dismiss)
{
    const QString scope = currentScope();
    if (scope != m_loadedScope) {
        return;
    }
    const Json& id = requireKey(event, "id");
    Json stored = readJson(inboxKey(scope), kEmptyInbox);
    if (stored.contains("events") && stored.at("events").is_array()) {
        for (Json& e : stored["events"]) {
            if (!e.is_object() || e.value("id", Json()) != id) {
                continue;
            }
            e["readAt"] = readAtNow();
            if (dismiss) {
                e["dismissed"] = true;
            }
            if (scope != QLatin1String(kPublicInboxScope)) {
                e["ackPending"] = true;
            }
        }
    }
    if (event.value("type", Json()) == "announcement" && id.is_string()) {
        storeText(publicReadKey(toQString(id)), QStringLiteral("true"));
    }
    storeJson(inboxKey(scope), stored);
    Json events = Json::object();
    if (stored.contains("events") && stored.at("events").is_array()) {
        for (const Json& e : stored.at("events")) {
            if (e.is_object() && e.contains("id") && e.at("id").is_string()) {
                events[e.at("id").get<std::string>()] = e;
            }
        }
    }
    publish(events);
}

void NotificationInbox::queueChartUpdated(const Json& body, const QString& scopeAtSync)
{
    const QString scope = currentScope();
    if (scope == QLatin1String(kPublicInboxScope) || scope != scopeAtSync) {
        return;
    }
    Json uploads = readJson(uploadsKey(scope), kEmptyUploads);
    uploads[requireKey(body, "eventId").get<std::string>()] = body;
    storeJson(uploadsKey(scope), uploads);
}

std::optional<QUrl> NotificationInbox::apiUrl(
    const QString& path, const QList<std::pair<QString, QString>>& query) const
{
    QUrl url = m_account.apiRoot();
    if (url.isEmpty()) {
        return std::nullopt;
    }
    // Server-supplied ids and cursors are percent-encoded, so none can reach another resource.
    url.setPath(url.path(QUrl::FullyEncoded) + path, QUrl::StrictMode);
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (const auto& [name, value] : query) {
            q.addQueryItem(name, segment(value));
        }
        url.setQuery(q);
    }
    return url;
}

void NotificationInbox::send(const QByteArray& verb, const std::optional<QUrl>& url, bool asUser, const Json* body,
    bool wantAnswer, Answer answer)
{
    if (!url) {
        answer(std::nullopt);
        return;
    }
    QNetworkRequest request(*url);
    request.setTransferTimeout(int(kRequestTimeout.count()));
    request.setRawHeader("Accept", "application/json");
    if (asUser) {
        m_account.identifyUser(request);
    }
    QByteArray bytes;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        bytes = QByteArray::fromStdString(jsonCompact(*body));
    }
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, bytes);
    connect(reply, &QNetworkReply::finished, this, [reply, wantAnswer, answer = std::move(answer)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            answer(std::nullopt);
            return;
        }
        if (!wantAnswer) {
            answer(Json::object());
            return;
        }
        try {
            Json parsed = parseJson(reply->readAll());
            if (!parsed.is_object()) {
                answer(std::nullopt);
                return;
            }
            answer(std::move(parsed));
        } catch (const std::exception&) {
            answer(std::nullopt);
        }
    });
}

} // namespace kelvora
