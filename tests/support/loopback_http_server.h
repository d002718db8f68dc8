#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include "support/test_certificate_authority.h"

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
    // A header's value, by its name in any case; empty when absent.
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The decoded value of a query item; none when absent.
    std::optional<QString> query(const QString& name) const;
};

// What the script answers; `drop` closes the connection without any answer.
struct LoopbackReply {
    LoopbackReply(int status = 200, QByteArray body = {})
        : status(status)
        , body(std::move(body))
    {
    }

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // none when empty
    bool drop = false;
    int delayMs = 0; // answer after this long (requests then overlap when the client allows it)
    // Further headers, sent as given after the content type (ETag, Last-Modified, Content-Range…).
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The Content-Length sent in place of the body's size; `noContentLength` sends none, and the
    // body then ends when the server closes the connection.
    std::optional<qint64> contentLength;
    bool noContentLength = false;
    bool headOnly = false; // the head without the body (the answer to HEAD)
    // The connection is closed after this many bytes of the body (a transfer cut off mid-body).
    std::optional<qint64> dropAfterBytes;
    // A slow body: pieces of `chunkBytes` with `chunkDelayMs` between them.
    qint64 chunkBytes = 0;
    int chunkDelayMs = 0;

    static LoopbackReply json(const QByteArray& body, int status = 200) { return {status, body}; }
    static LoopbackReply dropped()
    {
        LoopbackReply r;
        r.drop = true;
        return r;
    }
    LoopbackReply& header(const QByteArray& name, const QByteArray& value)
    {
        headers.append({name, value});
        return *this;
    }
};

// A file served with HTTP's byte ranges: HEAD, GET, "Range: bytes=a-b" and "bytes=a-", and
// "If-Range" against its validators, with switches for the faults a download must survive. Use it
// from a script: `server.setScript([&](const LoopbackRequest& r) { return resource.reply(r); })`.
struct LoopbackByteResource {
    QByteArray data;
    QByteArray etag; // sent as ETag when not empty; a "W/" prefix makes it weak
    QByteArray lastModified; // sent as Last-Modified when not empty
    QByteArray contentType = "application/octet-stream";

    // Fault switches.
    int unavailable = 0; // the next this many requests get 503
    bool notFound = false; // every request gets 404
    bool rangeNotSatisfiable = false; // every ranged GET gets 416
    bool ignoreRanges = false; // every GET gets 200 and the whole body, as a server without ranges
    int cutBodies = 0; // the next this many GET bodies stop after `cutAfterBytes` bytes
    qint64 cutAfterBytes = 0;
    qint64 contentRangeShift = 0; // added to the start that Content-Range names
    QByteArray extraBytes; // sent after each GET body, which then goes without Content-Length
    qint64 chunkBytes = 0; // a slow body: pieces of this size…
    int chunkDelayMs = 0; // …this far apart

    // The validator that If-Range must name for a range to be served: the ETag when strong, else
    // Last-Modified.
    QByteArray validator() const;
    LoopbackReply reply(const LoopbackRequest& request);
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of clients of our servers: every request goes to a
// script and is logged. WebSocket upgrades on the same port are handed to a WebSocket endpoint.
// Requests are bounded (headers 64 KiB, bodies 1 MiB) and a connection serves one request at a time.
// `serveHttps` makes it speak TLS with a certificate of a test's own authority.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Script = std::function<LoopbackReply(const LoopbackRequest&)>;
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 1024 * 1024;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:<port>", or "https://…" once it serves HTTPS.
    QUrl origin() const;
    // From the next connection on, every connection is TLS with the authority's server
    // certificate; clients verify it once they trust the authority (`trustInThisProcess`).
    void serveHttps(const TestCertificateAuthority& authority);
    quint16 port() const;
    void setScript(Script script) { m_script = std::move(script); }
    // The largest request body taken in (uploads may need more than the default).
    void setMaxBodyBytes(qsizetype bytes) { m_maxBodyBytes = bytes; }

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
    // Sends the reply; false when the connection ends with it.
    bool answer(QTcpSocket* socket, const LoopbackReply& reply);
    void sendBody(QPointer<QTcpSocket> socket, QByteArray body, qint64 chunk, int delayMs, bool closeAtEnd);

    class Listener;
    Listener* m_server;
    QWebSocketServer* m_webSockets;
    QList<QPointer<QWebSocket>> m_sockets;
    Script m_script;
    QList<LoopbackRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_socketsOpened = 0;
    qsizetype m_maxBodyBytes = kMaxBodyBytes;
};

} // namespace kelvora::test
