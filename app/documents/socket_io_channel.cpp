#include "documents/socket_io_channel.h"

#include <algorithm>

#include <QUrlQuery>

namespace kelvora {

SocketIoChannel::SocketIoChannel(const QUrl& origin, Json auth, QObject* parent)
    : QObject(parent)
    , m_url(socketUrl(origin))
    , m_auth(std::move(auth))
{
    m_retry.setSingleShot(true);
    m_pingWatch.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SocketIoChannel::connectToServer);
    connect(&m_pingWatch, &QTimer::timeout, this, [this] { m_socket.abort(); });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &SocketIoChannel::handleText);
    connect(&m_socket, &QWebSocket::disconnected, this, &SocketIoChannel::lost);
}

SocketIoChannel::~SocketIoChannel()
{
    m_wanted = false;
    m_socket.disconnect(this);
    m_socket.abort();
}

QUrl SocketIoChannel::socketUrl(const QUrl& origin)
{
    QUrl url;
    url.setScheme(origin.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(origin.host());
    url.setPort(origin.port());
    url.setPath(QStringLiteral("/socket.io/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

void SocketIoChannel::connectToServer()
{
    m_wanted = true;
    m_retry.stop();
    if (m_socket.state() == QAbstractSocket::UnconnectedState) {
        m_socket.open(m_url);
    }
}

void SocketIoChannel::close()
{
    m_wanted = false;
    m_retry.stop();
    m_pingWatch.stop();
    m_socket.close();
}

void SocketIoChannel::handleText(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    const QChar kind = text.front();
    if (kind == QLatin1Char('0')) { // open: the server's timing, then the namespace connect
        try {
            const Json open = parseJson(text.mid(1).toUtf8());
            const auto interval = open.value("pingInterval", 25000LL);
            const auto timeout = open.value("pingTimeout", 20000LL);
            m_pingWatch.setInterval(int(std::clamp(interval + timeout, 1000LL, 600000LL)));
        } catch (const std::exception&) {
            m_pingWatch.setInterval(45000);
        }
        m_pingWatch.start();
        m_socket.sendTextMessage(
            QStringLiteral("40") + (m_auth.is_null() ? QString() : QString::fromStdString(jsonCompact(m_auth))));
    } else if (kind == QLatin1Char('2')) { // ping
        m_pingWatch.start();
        m_socket.sendTextMessage(QStringLiteral("3"));
    } else if (kind == QLatin1Char('1')) { // the server closes the transport
        m_socket.close();
    } else if (kind == QLatin1Char('4')) {
        handleSocketIo(text.mid(1));
    }
}

void SocketIoChannel::handleSocketIo(const QString& packet)
{
    if (packet.isEmpty()) {
        return;
    }
    const QChar kind = packet.front();
    QString rest = packet.mid(1);
    // Packets of another namespace start with "/name,"; this channel uses the default one only.
    if (rest.startsWith(QLatin1Char('/'))) {
        return;
    }
    if (kind == QLatin1Char('0')) {
        m_connected = true;
        m_retryDelay = kFirstRetry;
        Q_EMIT connected();
    } else if (kind == QLatin1Char('1') || kind == QLatin1Char('4')) { // disconnect, refused connect
        m_socket.close();
    } else if (kind == QLatin1Char('2')) {
        qsizetype start = 0;
        while (start < rest.size() && rest.at(start).isDigit()) { // an acknowledgement id, not used
            ++start;
        }
        try {
            Json arguments = parseJson(rest.mid(start).toUtf8());
            if (!arguments.is_array() || arguments.empty() || !arguments.front().is_string()) {
                return;
            }
            const QString name = toQString(arguments.front());
            arguments.erase(arguments.begin());
            Q_EMIT eventReceived(name, arguments);
        } catch (const std::exception&) {
            return; // a malformed event is dropped
        }
    }
}

void SocketIoChannel::lost()
{
    m_pingWatch.stop();
    const bool was = m_connected;
    m_connected = false;
    if (was) {
        Q_EMIT disconnected();
    }
    if (m_wanted) {
        m_retry.start(m_retryDelay);
        m_retryDelay = std::min(m_retryDelay * 2, kLastRetry);
    }
}

} // namespace kelvora
