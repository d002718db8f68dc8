/*
 * Turns an image object's mode and source into a picture without waiting for the network. `image`
 * answers at once, from a cache, from disk or with the placeholder, while `fetched` starts at most
 * one download per URL. When a download ends, its handler files the URL under the downloads or the
 * failures and emits `changed`; asking `image` again then gives the final answer.
 */
#include "objects/view/object_image_provider.h"

#include <QFileInfo>
#include <QImageReader>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "objects/image_object.h"
#include "objects/object_kinds.h"

namespace kelvora {

ObjectImageProvider::ObjectImageProvider(QObject* parent)
    : QObject(parent)
{
}

QImage ObjectImageProvider::placeholder()
{
    static const QImage image(QStringLiteral(":/") + kImagePlaceholderSource);
    return image;
}

QImage ObjectImageProvider::image(const QString& mode, const QString& source)
{
    if (mode == QLatin1String("asset")) {
        auto it = m_assets.find(source);
        if (it == m_assets.end()) {
            // A path outside "assets/" or with ".." in it is cached as a null image, so a repeated
            // request ends at the lookup above.
            const bool inside = source.startsWith(QLatin1String("assets/")) && !source.contains(QLatin1String(".."));
            it = m_assets.insert(source, inside ? QImage(QStringLiteral(":/") + source) : QImage());
        }
        return *it;
    }
    if (mode == QLatin1String("url")) {
        if (source.isEmpty() || source == kImagePlaceholderSource) {
            return placeholder();
        }
        const QUrl url(source);
        if (!isFetchableImageUrl(url)) {
            return placeholder();
        }
        const QImage picture = fetched(url);
        return picture.isNull() ? placeholder() : picture;
    }
    return readLocalImageFile(source);
}

QImage ObjectImageProvider::fetched(const QUrl& url)
{
    if (const auto it = m_downloads.constFind(url); it != m_downloads.constEnd()) {
        return *it;
    }
    // A URL that failed stays failed for the life of the provider, so repainting a page does not
    // start the request again.
    if (m_pending.contains(url) || m_failed.contains(url)) {
        return {};
    }
    m_pending.insert(url);
    QNetworkRequest request(url);
    request.setTransferTimeout(kImageFetchTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = (m_network ? m_network : &m_ownNetwork)->get(request);
    // `total` is -1 when the server gives no length, so the bytes received are checked as well.
    // Aborting still emits `finished`, which does the clean-up below.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kImageMaxBytes || total > kImageMaxBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        m_pending.remove(url);
        QImage picture;
        if (reply->error() == QNetworkReply::NoError) {
            // Reading one byte past the cap tells a reply of exactly the cap, which is kept, from
            // a longer one, which is dropped.
            const QByteArray data = reply->read(kImageMaxBytes + 1);
            if (data.size() <= kImageMaxBytes) {
                picture.loadFromData(data);
            }
        }
        if (picture.isNull()) {
            m_failed.insert(url);
        } else {
            m_downloads.insert(url, picture);
        }
        Q_EMIT changed();
    });
    return {};
}

QImage readLocalImageFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.size() > kImageMaxBytes) {
        return {};
    }
    // QFileInfo::isFile follows links; refuse what is not a plain file underneath (a FIFO, a device).
    const QFileInfo target(info.canonicalFilePath());
    if (!target.isFile() || target.isSymLink()) {
        return {};
    }
    QImageReader reader(target.absoluteFilePath());
    // The content decides the format, so a PNG named "photo.jpg" still loads.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return {};
    }
    return reader.read();
}

} // namespace kelvora
