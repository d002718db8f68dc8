#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include "updater/resumable_download.h"

namespace kelvora {

// Folder of the support folder where downloads of asset archives are kept until they are complete.
inline constexpr char kAssetDownloadsFolderName[] = ".asset-downloads";

// The bounds of a downloaded archive, all checked from its directory before a byte is inflated.
inline constexpr qint64 kAssetZipLimit = qint64(512) * 1024 * 1024;
inline constexpr qint64 kEndRecordTail = 22 + 65535;
inline constexpr int kAssetEntryLimit = 4096;
inline constexpr qint64 kFontEntryLimit = qint64(32) * 1024 * 1024;
inline constexpr qint64 kOtherEntryLimit = qint64(512) * 1024 * 1024;
inline constexpr qint64 kExpandedArchiveLimit = qint64(1024) * 1024 * 1024;
inline constexpr qint64 kExtractBufferBytes = 1024 * 1024;

// The length and SHA-256 (lower-case hexadecimal) an archive must have before it is opened.
struct AssetArchivePin {
    qint64 size = 0;
    QByteArray sha256;
};

// What one asset download needs besides its names.
struct AssetDownloadOptions {
    QUrl downloadServer; // "https://…": the archive is "<server>/assets/<name>.zip"
    std::optional<AssetArchivePin> pin; // none: any archive (tests of the check itself)
    DownloadTimeouts timeouts;
};

using AssetMessage = std::function<void(const QString& text, std::optional<double> fraction)>;

// True for "..", "." and any text with ":".
bool isUnsafePathSegment(const QString& segment);
// True for "", ".", "..", and any text with "/", "\\" or ":".
bool isInvalidAssetFileName(const QString& name);

// The work handed to a worker: texts only, so that it shares nothing with the thread that made it.
struct AssetExtractionJob {
    QString zipPath;
    QString extractionFolder;
    QStringList requiredNames;

    void run() const;
};

// Checks the ZIP and writes each required file, flat by its base name, into `extractionFolder`.
// Blocking; run it on a worker. Throws IoError with the reason.
void verifyAssetArchive(const QString& zipPath, const QString& extractionFolder, const QStringList& requiredNames);

// Makes sure every required file is in `targetFolder`, not empty: reuses a complete download of
// "<support>/.asset-downloads/<name>.zip" or fetches it (resumably), checks its pin, checks and
// unpacks it on a worker, moves the files that are missing or empty into place and deletes the ZIP.
// Runs on the calling thread's event loop; the future fails with the step's error.
QFuture<void> downloadAssetArchive(const QString& supportFolder, const QString& name, const QStringList& requiredNames,
    const QString& targetFolder, const AssetMessage& progress, const AssetDownloadOptions& options);

} // namespace kelvora
