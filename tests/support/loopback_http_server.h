#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace kelvora::test {

// One HTTP/1.1 request as it came in.
struct LoopbackRequest {
    QByteArray method;
    QByteArray target; // the request target as sent: path and query, still percent-encoded
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray rawPath() const; // the target before "?"
    QByteArray rawQuery() const; // after "?", empty when none
    QString path() const; // decoded
    // The decoded value of a query item; none when absent.
    std::optional<QString> query(const QString& name) const;
};

// What the script answers; `drop` closes the connection without any answer.
struct LoopbackReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    bool drop = false;
    int delayMs = 0; // answer after this long (requests then overlap when the client allows it)

    static LoopbackReply json(const QByteArray& body, int status = 200) { return {status, body}; }
    static LoopbackReply dropped()
    {
        LoopbackReply r;
        r.drop = true;
        return r;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of clients of our servers: every request goes to a
// script and is logged. WebSocket upgrades on the same port are handed to a WebSocket endpoint.
// Requests are bounded (headers 64 KiB, bodies 1 MiB) and a connection serves one request at a time.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Script = std::function<LoopbackReply(const LoopbackRequest&)>;
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 1024 * 1024;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:<port>".
    QUrl origin() const;
    quint16 port() const;
    void setScript(Script script) { m_script = std::move(script); }

    const QList<LoopbackRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Requests taken in but not yet answered, now and at most.
    int inFlight() const { return m_inFlight; }
    int maxInFlight() const { return m_maxInFlight; }

    // The open WebSocket connections, oldest first, and how many were ever opened.
    QList<QWebSocket*> webSockets() const;
    int webSocketsOpened() const { return m_socketsOpened; }
    void sendToWebSockets(const QString& text);
    // Drops every WebSocket connection at once, without a closing handshake.
    void abortWebSockets();

Q_SIGNALS:
    void requestArrived(const LoopbackRequest& request);
    void webSocketOpened(QWebSocket* socket);
    void webSocketText(QWebSocket* socket, const QString& text);

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const LoopbackReply& reply);

    QTcpServer m_server;
    QWebSocketServer* m_webSockets;
    QList<QPointer<QWebSocket>> m_sockets;
    Script m_script;
    QList<LoopbackRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_socketsOpened = 0;
};

} // namespace kelvora::test
