/*
 * Puts the font files and the places database into the support folder and replaces a places
 * database that fails its check. checkDownloadableAssets finds what is lacking and asks a
 * DataAssetDownloader for it: BundledAssetArchives unpacks archives from the program's resources,
 * ServerAssetDownloads fetches pinned ones from a server. Bundled archives go through
 * extractArchiveFiles, which reads each wanted member into memory and writes it atomically under
 * its final name. A repair uses the same downloader but aims it at a staging folder first.
 */
#include "startup/data_assets.h"

#include <atomic>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zip.h>

#include "charts/tz_database_manager.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "updater/future_steps.h"

namespace kelvora {

namespace {

// Counted so that a test can see every handle closed on every path.
std::atomic<int> openHandles {0};

// zip_discard closes without writing anything back. A unique_ptr does not call its deleter for
// null, so the count drops only for a handle that was really opened.
struct ArchiveCloser {
    void operator()(zip_t* archive) const
    {
        zip_discard(archive);
        --openHandles;
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The zip source reads `bytes` in place, and the 0 tells libzip not to free them, so the buffer
// must outlive the returned archive. An opened archive owns its source; when opening fails the
// source still belongs to this function and is freed here.
Archive openArchive(const QByteArray& bytes, const QString& archiveName)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // The text is copied before zip_error_fini releases the error it comes from.
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        if (source) {
            zip_source_free(source);
        }
        zip_error_fini(&error);
        throw IoError(QStringLiteral("Could not open archive %1: %2").arg(archiveName, reason));
    }
    zip_error_fini(&error);
    ++openHandles;
    return Archive(archive);
}

struct MemberCloser {
    void operator()(zip_file_t* file) const
    {
        zip_fclose(file);
        --openHandles;
    }
};
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

// A member is read in chunks up to its real end, whatever size the archive declares for it: no
// more than the limit is ever held, and the bytes read must be the size declared. Reading to the
// end is also what makes libzip compare the member's CRC-32, which fails the last read.
QByteArray readMember(zip_t* archive, zip_int64_t index, const QString& archiveName, const QString& name)
{
    const auto refused = [&](const QString& reason) {
        return IoError(QStringLiteral("Could not read %1 in archive %2: %3").arg(name, archiveName, reason));
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The declared size is needed twice: for the limit before anything is unpacked, and for the
    // comparison after the last read.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        throw refused(QStringLiteral("no size"));
    }
    if (stat.size > static_cast<zip_uint64_t>(kArchiveMemberLimit)) {
        throw refused(QStringLiteral("larger than %1 MiB").arg(kArchiveMemberLimit / (1024 * 1024)));
    }
    zip_file_t* opened = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!opened) {
        throw refused(QString::fromUtf8(zip_strerror(archive)));
    }
    // Counted just before the Member takes the handle over; its deleter takes the count back on
    // every way out, the throws in the loop included.
    ++openHandles;
    const Member file(opened);
    QByteArray bytes;
    // The declared size has passed the limit by now, so a huge declaration cannot cause a huge
    // allocation.
    bytes.reserve(static_cast<qsizetype>(stat.size));
    char chunk[65536];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
        if (read < 0) { // a damaged stream, or a CRC-32 or size that does not match
            throw refused(QString::fromUtf8(zip_file_strerror(file.get())));
        }
        if (read == 0) {
            break;
        }
        // Tested before the append, so `bytes` never grows past the limit; a member of exactly the
        // limit is accepted.
        if (bytes.size() + read > kArchiveMemberLimit) {
            throw refused(QStringLiteral("larger than %1 MiB").arg(kArchiveMemberLimit / (1024 * 1024)));
        }
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    if (static_cast<zip_uint64_t>(bytes.size()) != stat.size) {
        throw refused(QStringLiteral("%1 bytes where the archive declares %2").arg(bytes.size()).arg(stat.size));
    }
    return bytes;
}

// A file of `folder` that holds at least one byte.
bool presentAndNotEmpty(const QDir& folder, const QString& name)
{
    const QFileInfo info(folder.filePath(name));
    // A file of zero bytes counts as missing, so it is unpacked again instead of being kept.
    return info.isFile() && info.size() > 0;
}

// mkpath also succeeds when the folder already exists, so callers need not look first.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(path));
    }
}

} // namespace

// Zero while no archive or member is open; an extraction brings it back to its earlier value even
// when it throws.
int openArchiveHandles()
{
    return openHandles.load();
}

// Checks all names before opening the archive, so a refused name leaves nothing written. A later
// failure stops at that member, and the files placed before it stay. An empty list writes no file
// but still opens the archive, so an unreadable one throws all the same.
void extractArchiveFiles(const QByteArray& archive, const QString& archiveName, const QStringList& fileNames,
    const QString& targetFolder, FileWriteSteps& steps, const std::function<void(int placed)>& placedOne)
{
    for (const QString& name : fileNames) {
        // The name is also used as the file name under the target folder, so it must not lead
        // elsewhere: "../a.ttf" is refused for its slash, while "a..b.ttf" passes.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == u".."
            || name == u".") {
            throw IoError(QStringLiteral("Refusing archive member name %1 of %2").arg(name, archiveName));
        }
    }
    const Archive zip = openArchive(archive, archiveName);
    makeFolder(targetFolder);
    const QDir target(targetFolder);
    int placed = 0;
    for (const QString& name : fileNames) {
        const QByteArray utf8 = name.toUtf8();
        // With flags 0 the whole stored path must match, so a file at the top wins over one of the
        // same name in a folder.
        zip_int64_t index = zip_name_locate(zip.get(), utf8.constData(), 0);
        if (index < 0) {
            // Archives made with a top folder keep their files one level down.
            index = zip_name_locate(zip.get(), utf8.constData(), ZIP_FL_NODIR);
        }
        if (index < 0) {
            throw IoError(QStringLiteral("Archive %1 lacks %2").arg(archiveName, name));
        }
        writeFileAtomically(
            target.filePath(name), readMember(zip.get(), index, archiveName, name), steps, NewFileAccess::everyone);
        // Reported after the write, so the callback gets 1 once the first file is in place.
        if (placedOne) {
            placedOne(++placed);
        }
    }
}

BundledAssetArchives::BundledAssetArchives()
    : BundledAssetArchives(QHash<QString, QString> {
        {QLatin1String(kFontsAssetName), QStringLiteral(":/assets/fonts/googlefonts.zip")},
        {QLatin1String(kPlacesAssetName), QStringLiteral(":/assets/places/tzdata.zip")},
    })
{
}

// `steps` is not owned and must outlive the calls that use it; null means that each call uses
// plain steps of its own.
BundledAssetArchives::BundledAssetArchives(QHash<QString, QString> archives, FileWriteSteps* steps)
    : m_archives(std::move(archives))
    , m_steps(steps)
{
}

QFuture<void> BundledAssetArchives::downloadDataAsset(const QString&, const QString& assetName,
    const QStringList& requiredFiles, const QString& targetFolder, const AssetProgress& progress)
{
    return futureOf([&] {
        const QString archiveName = assetName + QStringLiteral(".zip");
        const auto path = m_archives.constFind(assetName);
        if (path == m_archives.constEnd()) {
            throw IoError(QStringLiteral("No archive ships for %1").arg(archiveName));
        }
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw IoError(QStringLiteral("Could not read %1: %2").arg(archiveName, file.errorString()));
        }
        const QByteArray bytes = file.readAll();
        const QString text = QStringLiteral("Preparing ") + assetName;
        if (progress) {
            progress(text, std::nullopt);
        }
        // As a downloaded archive is placed: a file in place and not empty is kept.
        QStringList missing;
        for (const QString& name : requiredFiles) {
            if (!presentAndNotEmpty(QDir(targetFolder), name)) {
                missing << name;
            }
        }
        FileWriteSteps plainSteps;
        const auto total = static_cast<double>(requiredFiles.size());
        // Files kept count as done: with 5 required and 2 kept, the first one placed reports (2 +
        // 1) / 5 = 0.6 and the last 1.0. When nothing is missing no fraction is reported. `total`
        // is a double so that the division keeps its fraction.
        const auto kept = static_cast<int>(requiredFiles.size() - missing.size());
        extractArchiveFiles(
            bytes, archiveName, missing, targetFolder, m_steps ? *m_steps : plainSteps, [&](int placed) {
                if (progress) {
                    progress(text, (kept + placed) / total);
                }
            });
        return QtFuture::makeReadyFuture();
    });
}

// Gives a base only for a valid https address with a host; an unset preference becomes an empty
// text and so gives none.
std::optional<QUrl> downloadServerOf(const Preferences& preferences)
{
    const QUrl server(preferences.value(QLatin1String(kDownloadServerKey)).value_or(QVariant()).toString().trimmed());
    if (!server.isValid() || server.scheme() != u"https" || server.host().isEmpty()) {
        return std::nullopt;
    }
    QUrl base = server.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path = base.path();
    // Trailing slashes go so that equivalent settings give the same base: "/files//" becomes
    // "/files", and "/" becomes empty.
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    base.setPath(path);
    return base;
}

ServerAssetDownloads::ServerAssetDownloads(
    QUrl server, std::optional<QHash<QString, AssetArchivePin>> pins, DownloadTimeouts timeouts)
    : m_server(std::move(server))
    , m_pins(std::move(pins))
    , m_timeouts(timeouts)
{
}

QFuture<void> ServerAssetDownloads::downloadDataAsset(const QString& supportFolder, const QString& assetName,
    const QStringList& requiredFiles, const QString& targetFolder, const AssetProgress& progress)
{
    AssetDownloadOptions options;
    options.downloadServer = m_server;
    options.timeouts = m_timeouts;
    // Pins given to the constructor replace the shipped ones entirely: an asset absent from them
    // has no pin, even if the build has one for it.
    if (m_pins) {
        if (const auto pin = m_pins->constFind(assetName); pin != m_pins->constEnd()) {
            options.pin = *pin;
        }
    } else {
        options.pin = shippedAssetArchivePin(assetName);
    }
    // Without a pin no download begins. The error comes back as a failed future, so the caller can
    // handle it like a download that failed.
    if (!options.pin) {
        return failedFuture(
            std::make_exception_ptr(IoError(QStringLiteral("No published archive is known for %1").arg(assetName))));
    }
    return downloadAssetArchive(supportFolder, assetName, requiredFiles, targetFolder, progress, options);
}

// The downloader is held by reference in the later step, so it must live until the returned future
// has finished. The folder and the progress callback are copied for that step.
QFuture<void> checkDownloadableAssets(DataAssetDownloader& downloader, const QString& supportFolder,
    const QStringList& fontFileNames, const AssetProgress& progress)
{
    return futureOf([&]() -> QFuture<void> {
        makeFolder(supportFolder);
        const QDir support(supportFolder);
        const QString fontFolder = support.filePath(QLatin1String(kFontFolderName));
        const QDir fonts(fontFolder);
        QFuture<void> fontsReady = QtFuture::makeReadyFuture();
        for (const QString& name : fontFileNames) {
            if (!presentAndNotEmpty(fonts, name)) {
                // The first gap requests the whole font list and ends the loop, so one request
                // covers all gaps.
                fontsReady = downloader.downloadDataAsset(
                    supportFolder, QLatin1String(kFontsAssetName), fontFileNames, fontFolder, progress);
                break;
            }
        }
        // The places archive follows the fonts, never beside them.
        return afterSuccess(fontsReady, [&downloader, supportFolder, progress]() -> QFuture<void> {
            const QString places = QDir(supportFolder).filePath(QLatin1String(kPlacesDatabaseFileName));
            // Only existence counts here, unlike with the fonts: an empty file goes to the
            // database check below, not to the first download.
            if (!QFileInfo::exists(places)) {
                return downloader.downloadDataAsset(supportFolder, QLatin1String(kPlacesAssetName),
                    {QLatin1String(kPlacesDatabaseFileName)}, supportFolder, progress);
            }
            if (const QString problem = placesDatabaseProblem(places); !problem.isEmpty()) {
                qWarning("The places database is replaced: %s", qPrintable(problem));
                return repairPlacesDatabase(downloader, supportFolder, progress);
            }
            return QtFuture::makeReadyFuture();
        });
    });
}

// Fetches a copy into the staging folder, checks it, carries the added cities over and then swaps
// it in. A failed download or check ends the repair before the old database is touched. The
// downloader must outlive the returned future, as in checkDownloadableAssets.
QFuture<void> repairPlacesDatabase(
    DataAssetDownloader& downloader, const QString& supportFolder, const AssetProgress& progress)
{
    const QDir support(supportFolder);
    const QString places = support.filePath(QLatin1String(kPlacesDatabaseFileName));
    // The fresh copy is made beside the downloads and only moved into place once it is whole.
    const QString staging
        = QDir(support.filePath(QLatin1String(kAssetDownloadsFolderName))).filePath(QStringLiteral("places-repair"));
    return futureOf([&] {
        // Leftovers of an interrupted repair must go first: BundledAssetArchives keeps a file that
        // is present and not empty, so a stale copy would pass for the fresh one.
        QDir(staging).removeRecursively();
        makeFolder(staging);
        // The guard is shared with the continuation, so the staging folder lasts until the last
        // holder lets go, whether the repair succeeded or threw.
        auto cleanUp = std::make_shared<QScopeGuard<std::function<void()>>>(
            std::function<void()>([staging] { QDir(staging).removeRecursively(); }));
        return afterSuccess(downloader.downloadDataAsset(supportFolder, QLatin1String(kPlacesAssetName),
                                {QLatin1String(kPlacesDatabaseFileName)}, staging, progress),
            [places, staging, cleanUp]() -> QFuture<void> {
                const QString fresh = QDir(staging).filePath(QLatin1String(kPlacesDatabaseFileName));
                if (const QString problem = placesDatabaseProblem(fresh); !problem.isEmpty()) {
                    throw IoError(QStringLiteral("The places database could not be repaired: ") + problem);
                }
                // The cities the user added come after the shipped ones; those still readable are kept.
                addCitiesWithTheirIds(fresh, citiesAddedAfter(places, lastCityIdOf(fresh)));
                // A journal of the damaged file must not be played into the new one.
                for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                    QFile::remove(places + QLatin1String(suffix));
                }
                FileWriteSteps steps;
                // replace reports a failure as text, with empty meaning success, so it has to be
                // turned into an exception here.
                if (const QString error = steps.replace(fresh, places); !error.isEmpty()) {
                    throw IoError(QStringLiteral("Could not write %1: %2").arg(places, error));
                }
                return QtFuture::makeReadyFuture();
            });
    });
}

// Removes the finished archive, the partial one and its two side files for both assets, and leaves
// anything else in the folder alone. Absent files are skipped, so a second call does nothing; the
// first file that cannot be removed ends the work with IoError, and those after it stay.
void discardAssetArchiveDownloads(const QString& supportFolder)
{
    const QDir downloads(QDir(supportFolder).filePath(QLatin1String(kAssetDownloadsFolderName)));
    for (const char* asset : {kFontsAssetName, kPlacesAssetName}) {
        const QString zip = QLatin1String(asset) + QStringLiteral(".zip");
        for (const QString& name : {zip, zip + QStringLiteral(".part"), zip + QStringLiteral(".part.http.json"),
                 zip + QStringLiteral(".part.http.json.pending")}) {
            const QString path = downloads.filePath(name);
            QFile file(path);
            if (QFileInfo(path).isFile() && !file.remove()) {
                throw IoError(QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
            }
        }
    }
}

} // namespace kelvora
