#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include "common/errors.h"

namespace kelvora {

// A request that got no usable answer (status 0: time-out or transport failure) or an answer
// whose status the operation does not accept; the message names the status or the failure.
class CloudHttpError : public KelvoraError {
public:
    CloudHttpError(const QString& message, int status)
        : KelvoraError(message)
        , m_status(status)
    {
    }
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // as received, names as sent

    bool ok() const { return status >= 200 && status < 300; }
    // Every value of a header (names compared without case).
    QList<QByteArray> headerValues(const QByteArray& name) const;
};

// The HTTP client of the cloud store: requests are sent one at a time and awaited in a local event
// loop on the thread that made it. A connection must be made within 20 seconds and data must keep
// coming at least every 60 seconds.
class SyncHttp {
public:
    static constexpr std::chrono::seconds kConnectTimeout {20};
    static constexpr std::chrono::seconds kReceiveTimeout {60};

    SyncHttp();
    ~SyncHttp();

    // Any HTTP status is an answer; no answer at all throws CloudHttpError with status 0.
    HttpAnswer send(const QByteArray& verb, QNetworkRequest request, const QByteArray& body = {});

private:
    QNetworkAccessManager m_network;
};

// The fields percent-encoded in their order: a form body ("application/x-www-form-urlencoded") or a
// URL query.
QByteArray formBody(const QList<QPair<QString, QString>>& fields);

} // namespace kelvora
