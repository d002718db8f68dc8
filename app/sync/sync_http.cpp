/*
 * Turns Qt's asynchronous requests into blocking calls that return status, body and headers, and
 * encodes form fields. While send() waits in a nested event loop, other events of the thread still
 * run, though user input is held back. A timer limits the connecting phase and Qt's transfer
 * time-out covers stalled data; redirects are not followed but come back as answers.
 */
#include "sync/sync_http.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace kelvora {

QList<QByteArray> HttpAnswer::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            values.append(value);
        }
    }
    return values;
}

SyncHttp::SyncHttp()
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SyncHttp::~SyncHttp() = default;

HttpAnswer SyncHttp::send(const QByteArray& verb, QNetworkRequest request, const QByteArray& body)
{
    request.setTransferTimeout(int(std::chrono::milliseconds(kReceiveTimeout).count()));
    QNetworkReply* reply = m_network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool connectTimedOut = false;
    // Aborting makes the reply finish, which ends the loop below; the flag lets the error name the
    // time-out instead of a cancelled request.
    QObject::connect(&connectTimer, &QTimer::timeout, reply, [reply, &connectTimedOut] {
        connectTimedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(kConnectTimeout);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would wait forever.
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (connectTimedOut || !status.isValid()) {
        throw CloudHttpError(connectTimedOut ? QStringLiteral("Connection timed out") : reply->errorString(), 0);
    }
    HttpAnswer answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    return answer;
}

QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // The separator precedes each field but the first: a = "1" and b = "x y" give
        // "a=1&b=x%20y".
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace kelvora
