#pragma once

#include <chrono>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "common/json.h"

namespace kelvora {

// A Socket.IO client of the default namespace over the WebSocket transport only (Engine.IO 4):
// the open packet, the namespace connect with an optional identification, events, and the
// server's pings answered with pongs. A lost connection is tried again after a pause that grows
// from one second to half a minute; `close` ends it for good.
class SocketIoChannel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRetry {1000};
    static constexpr std::chrono::milliseconds kLastRetry {30000};

    // `origin`: scheme ("http" or "https"), host and port of the server; `auth`: the payload of
    // the namespace connect, null for none.
    SocketIoChannel(const QUrl& origin, Json auth, QObject* parent = nullptr);
    ~SocketIoChannel() override;

    // The address the socket opens: "ws(s)://host:port/socket.io/?EIO=4&transport=websocket".
    static QUrl socketUrl(const QUrl& origin);

    void connectToServer();
    void close();
    // The namespace accepted the connection and it has not been lost since.
    bool isConnected() const { return m_connected; }

Q_SIGNALS:
    // The namespace connect was accepted ("connect").
    void connected();
    // An event with its name and the arguments after it (an array, maybe empty).
    void eventReceived(const QString& name, const Json& arguments);
    void disconnected();

private:
    void handleText(const QString& text);
    void handleSocketIo(const QString& packet);
    void lost();

    QUrl m_url;
    Json m_auth;
    QWebSocket m_socket;
    QTimer m_retry;
    QTimer m_pingWatch; // the server's pings stopped: the connection is dead
    std::chrono::milliseconds m_retryDelay = kFirstRetry;
    bool m_wanted = false;
    bool m_connected = false;
};

} // namespace kelvora
