#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "updater/asset_archive.h"

namespace kelvora {

class FileWriteSteps;
class Preferences;

// Progress of an asset download: a message and, while bytes arrive, the fraction done.
using AssetProgress = std::function<void(const QString& text, std::optional<double> fraction)>;

// Names and files of the two data sets that arrive as archives instead of shipping loose.
inline constexpr char kFontsAssetName[] = "googlefonts";
inline constexpr char kPlacesAssetName[] = "tzdata";
inline constexpr char kPlacesDatabaseFileName[] = "tzdata.db";
inline constexpr char kFontFolderName[] = "google_fonts";

// Brings a data asset archive into the support folder and places its required files.
class DataAssetDownloader {
public:
    virtual ~DataAssetDownloader() = default;
    // Makes sure every name of `requiredFiles` is a file of `targetFolder`, taken from the archive
    // "<assetName>.zip"; reports what it does through `progress`. The future fails with the
    // failure's error; it answers on the calling thread, whose event loop must run meanwhile.
    virtual QFuture<void> downloadDataAsset(const QString& supportFolder, const QString& assetName,
        const QStringList& requiredFiles, const QString& targetFolder, const AssetProgress& progress)
        = 0;
};

// The SHA-256 and length of the archive this build ships under the name, pinned when it is
// built; none for another name.
std::optional<AssetArchivePin> shippedAssetArchivePin(const QString& assetName);

// The downloader of a configured download server: each archive is fetched resumably from
// "<server>/assets/<name>.zip", refused unless it is the archive pinned for its name, checked and
// unpacked on a worker.
class ServerAssetDownloads : public DataAssetDownloader {
public:
    // `pins` by asset name; none: the pins of this build.
    explicit ServerAssetDownloads(QUrl server, std::optional<QHash<QString, AssetArchivePin>> pins = std::nullopt,
        DownloadTimeouts timeouts = {});

    QFuture<void> downloadDataAsset(const QString& supportFolder, const QString& assetName,
        const QStringList& requiredFiles, const QString& targetFolder, const AssetProgress& progress) override;

private:
    QUrl m_server;
    std::optional<QHash<QString, AssetArchivePin>> m_pins;
    DownloadTimeouts m_timeouts;
};

// The download server of the preferences ("downloadServer"): an https address, else none (and the
// archives that ship with the program are used).
inline constexpr char kDownloadServerKey[] = "downloadServer";
std::optional<QUrl> downloadServerOf(const Preferences& preferences);

// The downloader until downloads exist: every archive is the one compiled into the program
// (":/assets/fonts/googlefonts.zip", ":/assets/places/tzdata.zip"), unpacked without a network.
class BundledAssetArchives : public DataAssetDownloader {
public:
    BundledAssetArchives();
    // Archive paths by asset name (tests give their own); `steps` (not owned) replaces the writes.
    explicit BundledAssetArchives(QHash<QString, QString> archives, FileWriteSteps* steps = nullptr);

    // Reports "Preparing <asset>", then the fraction of the required files placed; a file already
    // in place and not empty is kept. Answers at once; fails with IoError when the asset has no
    // archive, the archive does not open, or it lacks one of the files.
    QFuture<void> downloadDataAsset(const QString& supportFolder, const QString& assetName,
        const QStringList& requiredFiles, const QString& targetFolder, const AssetProgress& progress) override;

private:
    QHash<QString, QString> m_archives;
    FileWriteSteps* m_steps = nullptr;
};

// The most bytes one archive member may hold (the places database is about 13 MB).
inline constexpr qint64 kArchiveMemberLimit = qint64(64) * 1024 * 1024;

// The archive and member handles of the reader that are open now: none once a read has ended,
// however it ended.
int openArchiveHandles();

// Writes the named members of a ZIP archive (`archive`: the bytes) into `targetFolder` under their
// file names, each through an atomic write. A name with a folder part is refused before anything is
// written, so that no member lands outside the folder. Each member is read to its real end; one
// over `kArchiveMemberLimit`, or whose bytes disagree with its declared size or checksum, is
// refused. IoError names what failed.
void extractArchiveFiles(const QByteArray& archive, const QString& archiveName, const QStringList& fileNames,
    const QString& targetFolder, FileWriteSteps& steps, const std::function<void(int placed)>& placedOne = {});

// Makes sure the data sets are in the support folder: every font file of `fontFileNames`
// present and not empty in "<support>/google_fonts" (else the whole "googlefonts" archive is
// asked for, once), and "<support>/tzdata.db" present (else "tzdata") and sound (else repaired).
// Runs at every start-up attempt, so a retry after a failed repair repairs again. The future fails
// with the downloader's error, or the repair's.
QFuture<void> checkDownloadableAssets(DataAssetDownloader& downloader, const QString& supportFolder,
    const QStringList& fontFileNames, const AssetProgress& progress);

// Replaces a damaged "<support>/tzdata.db" (see `placesDatabaseProblem`) with the "tzdata" archive's,
// unpacked into "<support>/.asset-downloads/places-repair" first, keeping the cities the user
// added (ids above the archive's last) that can still be read. IoError "The places database could
// not be repaired: <reason>" when the archive's copy fails the check too; the damaged file then
// stays as it was.
QFuture<void> repairPlacesDatabase(
    DataAssetDownloader& downloader, const QString& supportFolder, const AssetProgress& progress);

// Deletes the partial and complete downloads of both archives in "<support>/.asset-downloads":
// "<name>.zip", ".zip.part", ".zip.part.http.json" and ".zip.part.http.json.pending". IoError when
// a present file cannot be removed.
void discardAssetArchiveDownloads(const QString& supportFolder);

} // namespace kelvora
