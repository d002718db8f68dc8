/*
 * Runs scripted HTTP and WebSocket traffic over loopback, driven by socket signals and timers. The
 * listener hands out plain or TLS sockets, and bytes gather in a buffer per socket until a request
 * is complete; it is then logged, passed to the script and answered, at once or from a timer. A
 * WebSocket upgrade leaves this path before its bytes are consumed. A byte resource can stand
 * behind the script: it turns a request into a reply whose fault fields the sending code then acts
 * out on the connection.
 */
#include "support/loopback_http_server.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace kelvora::test {

QByteArray LoopbackRequest::rawPath() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray LoopbackRequest::rawQuery() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QString LoopbackRequest::path() const
{
    // Decoded only after the cut at "?", so an encoded "%3F" stays part of the path.
    return QUrl::fromPercentEncoding(rawPath());
}

std::optional<QString> LoopbackRequest::query(const QString& name) const
{
    // Splitting comes before decoding, so "%26" inside a value does not end it. The first match
    // wins, and an item without "=" counts as present: for "a=1&b", "b" gives an empty string, not
    // none.
    for (const QByteArray& item : rawQuery().split('&')) {
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        if (QUrl::fromPercentEncoding(key) == name) {
            return QUrl::fromPercentEncoding(eq < 0 ? QByteArray() : item.mid(eq + 1));
        }
    }
    return std::nullopt;
}

QByteArray LoopbackByteResource::validator() const
{
    if (!etag.isEmpty() && !etag.startsWith("W/")) {
        return etag;
    }
    return lastModified;
}

LoopbackReply LoopbackByteResource::reply(const LoopbackRequest& request)
{
    LoopbackReply reply;
    reply.contentType = contentType;
    // Counted down by any request, HEAD included, and tested before `notFound`.
    if (unavailable > 0) {
        --unavailable;
        reply.status = 503;
        reply.body = "unavailable";
        return reply;
    }
    if (notFound) {
        reply.status = 404;
        reply.body = "not found";
        return reply;
    }
    if (!etag.isEmpty()) {
        reply.header("ETag", etag);
    }
    if (!lastModified.isEmpty()) {
        reply.header("Last-Modified", lastModified);
    }
    const bool head = request.method == "HEAD";
    const qint64 total = data.size();
    // Takes one range with a start. "bytes=-500" or a list of ranges does not match and gets the
    // whole body with 200.
    static const QRegularExpression rangePattern(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const auto range = rangePattern.match(QString::fromLatin1(request.header("range")));
    bool ranged = !head && !ignoreRanges && range.hasMatch();
    if (const QByteArray ifRange = request.header("if-range"); ranged && !ifRange.isEmpty()) {
        // A weak tag never matches; a date matches Last-Modified exactly.
        const bool strongTag = !etag.isEmpty() && !etag.startsWith("W/") && ifRange == etag;
        ranged = strongTag || (!lastModified.isEmpty() && ifRange == lastModified);
    }
    if (ranged) {
        const qint64 first = range.captured(1).toLongLong();
        // Offsets count from 0, so with 1000 bytes a start of 1000 is already past the end, and
        // empty data has no valid start.
        if (rangeNotSatisfiable || first >= total) {
            reply.status = 416;
            reply.header("Content-Range", "bytes */" + QByteArray::number(total));
            return reply;
        }
        // The end is inclusive and is cut to the data: "bytes=900-2000" of 1000 bytes gives 900 to
        // 999, 100 bytes.
        const qint64 last
            = range.captured(2).isEmpty() ? total - 1 : std::min(range.captured(2).toLongLong(), total - 1);
        reply.status = 206;
        reply.body = data.mid(first, last - first + 1);
        // The shift changes only the header, not the bytes sent: with a shift of 1 the example
        // above claims to start at 901 but still carries byte 900.
        reply.header("Content-Range",
            "bytes " + QByteArray::number(first + contentRangeShift) + '-' + QByteArray::number(last) + '/'
                + QByteArray::number(total));
    } else {
        reply.status = 200;
        reply.body = data;
    }
    // The body stays set so that Content-Length tells the full size; returning here also keeps
    // HEAD from using up `cutBodies`.
    if (head) {
        reply.headOnly = true;
        return reply;
    }
    if (!extraBytes.isEmpty()) {
        reply.body += extraBytes;
        reply.noContentLength = true;
    }
    if (cutBodies > 0) {
        --cutBodies;
        // Counts from the start of this reply's body, not of the file: a range from 500 cut after
        // 100 bytes ends with byte 599.
        reply.dropAfterBytes = cutAfterBytes;
    }
    reply.chunkBytes = chunkBytes;
    reply.chunkDelayMs = chunkDelayMs;
    return reply;
}

// Hands out plain sockets, or, with a TLS configuration, sockets whose server handshake has begun:
// what they give to read is already decrypted.
class LoopbackHttpServer::Listener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    std::optional<QSslConfiguration> tls;

protected:
    void incomingConnection(qintptr handle) override
    {
        if (!tls) {
            QTcpServer::incomingConnection(handle);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(*tls);
        // Queued by hand, since the base class, which would do it, is bypassed for TLS.
        addPendingConnection(socket);
        socket->startServerEncryption();
    }
};

// The WebSocket server never listens itself; it gets its connections from `readFrom`. It can stay
// in non-secure mode under HTTPS because the listener's socket does the decryption.
LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new Listener(this))
    , m_webSockets(new QWebSocketServer(QStringLiteral("loopback"), QWebSocketServer::NonSecureMode, this))
{
    m_script = [](const LoopbackRequest&) { return LoopbackReply {404, {}}; };
    // Port 0 lets the system pick a free port, which `port` reports.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Bytes may have arrived before `readyRead` was connected, and no further signal need
            // come for them.
            readFrom(socket);
        }
    });
    connect(m_webSockets, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = m_webSockets->nextPendingConnection()) {
            socket->setParent(this);
            m_sockets.append(socket);
            ++m_socketsOpened;
            connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { Q_EMIT webSocketText(socket, text); });
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            Q_EMIT webSocketOpened(socket);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The members are destroyed before QObject deletes the child sockets, so the connections are
    // dropped while the list still exists.
    abortWebSockets();
}

QUrl LoopbackHttpServer::origin() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(m_server->tls ? "https" : "http")).arg(port()));
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

void LoopbackHttpServer::serveHttps(const TestCertificateAuthority& authority)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(authority.serverCertificate());
    tls.setPrivateKey(authority.serverKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    m_server->tls = tls;
}

QList<QWebSocket*> LoopbackHttpServer::webSockets() const
{
    QList<QWebSocket*> open;
    // Closed sockets stay in the list, as null pointers once deleted, so both the pointer and the
    // state are checked.
    for (const auto& socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            open.append(socket);
        }
    }
    return open;
}

void LoopbackHttpServer::sendToWebSockets(const QString& text)
{
    for (QWebSocket* socket : webSockets()) {
        socket->sendTextMessage(text);
    }
}

void LoopbackHttpServer::abortWebSockets()
{
    // An aborted socket is deleted through `deleteLater`, not inside this loop.
    for (const auto& socket : m_sockets) {
        if (socket) {
            socket->abort();
        }
    }
    m_sockets.clear();
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    // An empty buffer means no request is half read, the only point where an upgrade can begin.
    // Peeking leaves the handshake in the socket for its new owner.
    if (buffer.isEmpty()) {
        // A WebSocket upgrade is handed over unread: the WebSocket server reads the handshake.
        const QByteArray head = socket->peek(kMaxHeaderBytes);
        const qsizetype end = head.indexOf("\r\n\r\n");
        // The headers are incomplete, so nothing is consumed and the next `readyRead` looks again.
        // Once the peek is full without an end, the code goes on, and the size check below drops
        // the connection if more than the limit came in.
        if (end < 0 && head.size() < kMaxHeaderBytes) {
            return;
        }
        if (end >= 0 && head.left(end).toLower().contains("\nupgrade: websocket")) {
            // Cuts the handlers tied to this server, which would otherwise read WebSocket frames
            // as HTTP and delete the socket on disconnect. The buffer entry must then be removed
            // here, as that handler no longer does it.
            socket->disconnect(this);
            m_buffers.remove(socket);
            m_webSockets->handleConnection(socket);
            return;
        }
    }
    buffer += socket->readAll();
    // Every complete request in the buffer, one after the other.
    for (int taken = 0; taken < 64; ++taken) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (buffer.size() > kMaxHeaderBytes) {
                socket->abort();
            }
            return;
        }
        LoopbackRequest request;
        // Splitting at the line feed leaves a carriage return on each line, which `trimmed` takes
        // off.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() != 3) {
            socket->abort();
            return;
        }
        request.method = first[0];
        request.target = first[1];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                // Inserting replaces an earlier value, so the last of several headers of the same
                // name is kept.
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
        }
        bool ok = true;
        // A missing Content-Length counts as 0; one that is not a number clears `ok` and ends the
        // connection.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong(&ok);
        if (!ok || length < 0 || length > m_maxBodyBytes) {
            socket->abort();
            return;
        }
        // Nothing has been removed yet, so the headers are simply parsed again when more arrives.
        // With `headerEnd` at 100 and a body of 20, 124 bytes are needed, 4 of them the blank
        // line's.
        if (buffer.size() < headerEnd + 4 + length) {
            return;
        }
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        // Raised before the signal and the script run, so both see this request counted.
        ++m_inFlight;
        m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
        Q_EMIT requestArrived(request);
        const LoopbackReply reply = m_script(request);
        if (reply.delayMs > 0) {
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
                // Lowered even if the client has gone meanwhile, or the count would stay too high.
                --m_inFlight;
                if (guard) {
                    answer(guard, reply);
                }
            });
            // This reply will end the connection, so later requests in the buffer are not taken.
            if (reply.drop || reply.noContentLength || reply.dropAfterBytes) {
                return;
            }
        } else {
            --m_inFlight;
            if (!answer(socket, reply)) {
                return;
            }
        }
    }
}

bool LoopbackHttpServer::answer(QTcpSocket* socket, const LoopbackReply& reply)
{
    if (reply.drop) {
        socket->abort();
        return false;
    }
    // Without a length only the close marks the end of the body, and a cut body needs the close to
    // be cut.
    const bool closes = reply.noContentLength || reply.dropAfterBytes.has_value();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    if (!reply.contentType.isEmpty()) {
        out += "Content-Type: " + reply.contentType + "\r\n";
    }
    if (!reply.noContentLength) {
        // Taken from the whole body before it is emptied for HEAD or cut below, so a client can
        // tell that a cut transfer fell short.
        out += "Content-Length: " + QByteArray::number(reply.contentLength.value_or(reply.body.size())) + "\r\n";
    }
    for (const auto& [name, value] : reply.headers) {
        out += name + ": " + value + "\r\n";
    }
    out += closes ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    QByteArray body = reply.headOnly ? QByteArray() : reply.body;
    if (reply.dropAfterBytes) {
        body.truncate(static_cast<qsizetype>(std::max<qint64>(0, *reply.dropAfterBytes)));
    }
    socket->write(out);
    sendBody(socket, std::move(body), reply.chunkBytes, reply.chunkDelayMs, closes);
    return !closes;
}

void LoopbackHttpServer::sendBody(
    QPointer<QTcpSocket> socket, QByteArray body, qint64 chunk, int delayMs, bool closeAtEnd)
{
    // The client may have left between two pieces.
    if (!socket) {
        return;
    }
    if (chunk <= 0 || body.size() <= chunk) {
        socket->write(body);
        if (closeAtEnd) {
            socket->disconnectFromHost(); // after what is written has gone out
        }
        return;
    }
    // Sends one piece and leaves the rest to a timer: 10 bytes in pieces of 4 go out as 4, 4 and
    // 2, and only the last call may close.
    socket->write(body.left(static_cast<qsizetype>(chunk)));
    QTimer::singleShot(
        delayMs, this, [this, socket, rest = body.mid(static_cast<qsizetype>(chunk)), chunk, delayMs, closeAtEnd] {
            sendBody(socket, rest, chunk, delayMs, closeAtEnd);
        });
}

} // namespace kelvora::test
