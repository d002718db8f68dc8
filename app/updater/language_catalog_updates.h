#pragma once

#include <QString>
#include <QUrl>

#include "settings/translation_service.h"
#include "updater/resumable_download.h"

namespace kelvora {

class FileWriteSteps;

// The largest catalog file taken from the server.
inline constexpr qint64 kCatalogDownloadLimit = 2 * 1024 * 1024;
// Name of the file in the catalog folder recording what was installed from the server.
inline constexpr char kCatalogReleasesFileName[] = ".releases";

// The catalog updates of the account server: asks "<api>/updates/languages" for the current
// versions and replaces each outdated catalog that still holds what was installed or shipped,
// never one the user edited. Every failure only skips its entry (or, before the first, the pass).
class ServerLanguageCatalogUpdater : public LanguageCatalogUpdater {
public:
    struct Options {
        DownloadTimeouts timeouts {
            std::chrono::milliseconds(5000), std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)};
        QString assetFolder = QStringLiteral(":/assets"); // holding "languages/<code>.json"
        FileWriteSteps* steps = nullptr; // none: plain file writes
    };

    // `apiBase`: the account server's API root ("https://…/api/v2"); an empty one sends nothing.
    explicit ServerLanguageCatalogUpdater(QUrl apiBase);
    ServerLanguageCatalogUpdater(QUrl apiBase, Options options);

    QFuture<int> updateLanguageCatalogs(
        const QString& directory, const std::function<void(const QString& name)>& progress) override;

private:
    QUrl m_apiBase;
    Options m_options;
};

} // namespace kelvora
