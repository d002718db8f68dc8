/*
 * Gets Google access tokens in two ways that meet in one form POST to the token endpoint: trading
 * in a refresh token, or a browser sign-in that yields a code. The sign-in first opens a loopback
 * listener, since its port is part of the redirect address, then launches the browser and blocks
 * in a nested event loop until the matching redirect or the timeout. A random state ties the
 * redirect to this sign-in, and the PKCE verifier ties the code exchange to it. The grant goes
 * back to the caller; nothing is stored here.
 */
#include "sync/drive_token_provider.h"

#include <optional>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "common/platform/url_launcher.h"
#include "sync/revision_record.h"
#include "sync/sync_http.h"

namespace kelvora {

namespace {

constexpr qsizetype kMaxRedirectBytes = 16 * 1024;

// The alphabet without '+', '/' and '=' that PKCE asks for: a 32-byte SHA-256 digest becomes 43
// characters.
QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomToken(int bytes)
{
    // The bytes may start uninitialised because the operating system's generator overwrites the
    // whole range.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return base64Url(raw);
}

void requireClient(const GoogleDriveSettings& settings)
{
    if (!settings.hasClient()) {
        throw SyncError(QStringLiteral("syncGoogleSetup"));
    }
}

// `text` goes into the page unescaped; the callers in this file pass fixed literals.
void answerBrowser(QTcpSocket* socket, int status, const QByteArray& text)
{
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    const QByteArray page = "<!DOCTYPE html><html><body><p>" + text + "</p></body></html>";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\n\r\n" + page);
    // Closes only after the pending bytes are written, so the browser still gets the whole page.
    socket->disconnectFromHost();
}

// The query of the redirect that came back to the listener: the first request for "/" whose
// "state" is ours. Other requests (a browser's icon) are answered and the wait goes on.
class RedirectListener {
public:
    RedirectListener()
    {
        // Port 0 lets the system choose a free port; the loopback address keeps the listener out
        // of reach of other machines.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    bool listening() const { return m_server.isListening(); }
    QString redirectUri() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    // Blocks the caller but keeps events running, which the sockets need. Returns nothing when the
    // timer ends the loop before a redirect was accepted.
    std::optional<QUrlQuery> wait(const QByteArray& state, std::chrono::seconds timeout)
    {
        m_state = state;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        timer.start(timeout);
        if (!m_result) {
            m_loop.exec();
        }
        m_server.close();
        return m_result;
    }

private:
    void accept()
    {
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket)
    {
        // A request may arrive in several pieces; each socket collects its own until the blank
        // line that ends the headers.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Limits only a request whose headers are still incomplete: 16384 bytes may wait for
            // more, 16385 drop the connection.
            if (buffer.size() > kMaxRedirectBytes) {
                m_buffers.remove(socket);
                socket->abort();
            }
            return;
        }
        // A usable first line has three parts, as in "GET /?state=s&code=c HTTP/1.1".
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // The parts are copies, so the buffer can go; the reference `buffer` must not be used
        // after this.
        m_buffers.remove(socket);
        if (m_result || requestLine.size() != 3 || requestLine[0] != "GET") {
            answerBrowser(socket, 400, "Kelvora did not expect this request.");
            return;
        }
        const QUrl target = QUrl(QString::fromLatin1(requestLine[1]));
        // Kept encoded so that a "%26" inside a value does not split it; values are decoded one by
        // one when read.
        const QUrlQuery query(target.query(QUrl::FullyEncoded));
        if (target.path() != QLatin1String("/")) {
            answerBrowser(socket, 404, "Not found.");
            return;
        }
        // A wrong state does not end the wait, so a stray request cannot cancel the sign-in. A
        // refusal that carries the right state passes here and is recognised later by its missing
        // code.
        if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != QString::fromLatin1(m_state)) {
            answerBrowser(socket, 400, "This sign-in answer is not the one Kelvora asked for.");
            return;
        }
        answerBrowser(socket, 200, "Kelvora has your answer. You can close this window.");
        m_result = query;
        m_loop.quit();
    }

    QTcpServer m_server;
    QEventLoop m_loop;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QByteArray m_state;
    std::optional<QUrlQuery> m_result;
};

} // namespace

GoogleOAuthProvider::GoogleOAuthProvider(GoogleDriveSettings settings, SyncHttp& http, UrlLauncher* launcher)
    : m_settings(std::move(settings))
    , m_http(http)
    , m_launcher(launcher)
{
}

AccessGrant GoogleOAuthProvider::tokenRequest(const QList<QPair<QString, QString>>& fields)
{
    QList<QPair<QString, QString>> form = fields;
    form.append({QStringLiteral("client_id"), m_settings.clientId});
    // A client without a secret leaves the field out instead of sending it empty.
    if (!m_settings.clientSecret.isEmpty()) {
        form.append({QStringLiteral("client_secret"), m_settings.clientSecret});
    }
    QNetworkRequest request(m_settings.tokenEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const HttpAnswer answer = m_http.send("POST", request, formBody(form));
    if (!answer.ok()) {
        // The body may name the refused grant; it is not shown, it could carry a token.
        throw CloudHttpError(QStringLiteral("Token request answered %1").arg(answer.status), answer.status);
    }
    const Json body = parseJson(answer.body);
    AccessGrant grant;
    grant.accessToken = requireString(body, "access_token");
    if (grant.accessToken.isEmpty()) {
        throw TypeError(QStringLiteral("Invalid type for access_token"));
    }
    const auto expiresIn = body.find("expires_in");
    // Without a numeric lifetime the token counts as expired at once: it serves the operation that
    // asked for it, and the next one gets a new token.
    const qint64 seconds = expiresIn != body.end() && expiresIn->is_number() ? expiresIn->get<qint64>() : 0;
    grant.expiry = QDateTime::currentDateTimeUtc().addSecs(seconds);
    if (const auto it = body.find("refresh_token"); it != body.end() && it->is_string()) {
        grant.refreshToken = toQString(*it);
    }
    // A missing scope is accepted. When present, it is split at spaces so that `kScope` must match
    // a whole entry, not just part of a longer one. Throwing here keeps the grant from reaching
    // the caller, so its refresh token is not stored.
    if (const auto it = body.find("scope"); it != body.end() && it->is_string()) {
        if (!toQString(*it).split(QLatin1Char(' ')).contains(kScope)) {
            throw SyncError(QStringLiteral("syncGooglePermissionRequired"));
        }
    }
    return grant;
}

AccessGrant GoogleOAuthProvider::refresh(const QString& refreshToken)
{
    requireClient(m_settings);
    return tokenRequest({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), refreshToken}});
}

AccessGrant GoogleOAuthProvider::authorize()
{
    requireClient(m_settings);
    if (!m_launcher) {
        throw StateError(QStringLiteral("No browser can be opened for the Google sign-in"));
    }
    RedirectListener listener;
    if (!listener.listening()) {
        throw StateError(QStringLiteral("The Google sign-in cannot listen on this computer"));
    }
    // Used twice, in the browser address and in the code exchange; the server requires both to be
    // identical.
    const QString redirectUri = listener.redirectUri();
    // 48 random bytes give 64 characters, within the 43 to 128 that PKCE allows. The challenge is
    // the hash of this text, not of the raw bytes.
    const QByteArray verifier = randomToken(48);
    const QByteArray challenge = base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
    const QByteArray state = randomToken(24);
    QUrl url = m_settings.authorizationEndpoint;
    // Starts from the endpoint's own query, so parameters already in the setting survive.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), m_settings.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    query.addQueryItem(QStringLiteral("scope"), kScope);
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(state));
    // Offline access asks for a refresh token; forcing the consent page makes Google send one even
    // if the user agreed before.
    query.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent"));
    url.setQuery(query);
    if (!m_launcher->launch(url)) {
        throw StateError(QStringLiteral("No browser can be opened for the Google sign-in"));
    }
    const std::optional<QUrlQuery> redirect = listener.wait(state, m_settings.signInTimeout);
    // A timeout and a redirect without a code both end up as an empty string, and so as a
    // cancelled sign-in.
    const QString code = redirect ? redirect->queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded) : QString();
    if (code.isEmpty()) {
        throw SyncError(QStringLiteral("syncCancelled"));
    }
    // The verifier leaves the program only now, so a code caught on its way through the browser is
    // useless without it.
    return tokenRequest({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code"), code}, {QStringLiteral("code_verifier"), QString::fromLatin1(verifier)},
        {QStringLiteral("redirect_uri"), redirectUri}});
}

} // namespace kelvora
