#pragma once

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>

#include "drawing/view/layout_painter.h"

namespace kelvora {

// Pictures of image objects.
//  - "asset": the program's own picture at that path ("assets/images/sample1.png").
//  - "url": the shipped placeholder for an empty source or the placeholder's own name; any
//    other source must be an http or https URL the user typed. It is fetched once, with a
//    timeout and a size cap, and shown when it has arrived (`changed`); the placeholder shows
//    meanwhile and when the fetch fails.
//  - any other mode: a local file, read only when it is a regular file no larger than the cap
//    that decodes as an image.
class ObjectImageProvider : public QObject, public ImageProvider {
    Q_OBJECT
public:
    explicit ObjectImageProvider(QObject* parent = nullptr);
    QImage image(const QString& mode, const QString& source) override;
    void setNetworkAccessManager(QNetworkAccessManager* manager) { m_network = manager; }
    // Whether a fetch of the address ended without a picture.
    bool fetchFailed(const QUrl& url) const { return m_failed.contains(url); }

    static QImage placeholder();

Q_SIGNALS:
    void changed();

private:
    QImage fetched(const QUrl& url);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkAccessManager m_ownNetwork;
    QHash<QString, QImage> m_assets;
    QHash<QUrl, QImage> m_downloads;
    QSet<QUrl> m_pending;
    QSet<QUrl> m_failed;
};

// Reads a local picture: a regular file (not a folder, device or pipe) within the size cap that
// decodes as an image; a null image otherwise.
QImage readLocalImageFile(const QString& path);

} // namespace kelvora
