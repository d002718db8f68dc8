/*
 * Downloads a release artifact into a fresh private folder, checks its digest and unpacks it there
 * with the release manifest beside it. stageUpdateArtifact() does the checks and folder work at
 * once, and a continuation verifies and unpacks when the fetch ends. Its errors arrive through the
 * returned future, and a failed attempt removes the folder it made. On success the folder stays on
 * disk and its path is the result. extractUpdateZip() writes all entries first and sets
 * permissions last.
 */
#include "updater/update_staging.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include "common/errors.h"
#include "updater/artifact_fetch.h"
#include "updater/release_descriptor.h"
#include "updater/update_errors.h"

namespace kelvora {

namespace {

namespace fs = std::filesystem;

struct ZipCloser {
    // The archive is only read, so it is dropped without the write-back that zip_close() would
    // attempt.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

[[noreturn]] void invalidZip()
{
    throw IoError(QStringLiteral("Invalid or truncated zip"));
}

fs::path nativePath(const QString& path)
{
    // encodeName() gives the bytes the file system uses, so names with non-ASCII letters reach the
    // same file as through QFile.
    return fs::path(QFile::encodeName(path).toStdString());
}

QByteArray entryBytes(zip_t* archive, zip_uint64_t index)
{
    const std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        invalidZip();
    }
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
        // libzip also reports a checksum mismatch as a read error, so damaged data ends here
        // instead of passing as a complete entry.
        if (read < 0) {
            invalidZip();
        }
        if (read == 0) {
            return bytes;
        }
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // The flush is part of the test because write() may only fill a buffer, and a full disk can
    // show up later. Truncating means that a repeated ZIP entry replaces the earlier file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        throw IoError(QStringLiteral("Could not write %1: %2").arg(path, out.errorString()));
    }
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(path));
    }
}

void applyPermissions(const QString& path, unsigned bits)
{
#ifndef Q_OS_WIN
    // The error_code form keeps a failure from surfacing as a filesystem exception, so callers see
    // IoError. The bits replace the old mode entirely. On Windows the function does nothing.
    std::error_code error;
    fs::permissions(nativePath(path), static_cast<fs::perms>(bits), fs::perm_options::replace, error);
    if (error) {
        throw IoError(QStringLiteral("Could not set permissions of %1").arg(path));
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(bits);
#endif
}

void writeReleaseManifest(const QString& stage, const ReleaseDescriptor& descriptor)
{
    writeFile(QDir(stage).filePath(QLatin1String(kReleaseManifestName)),
        QByteArray::fromStdString(releaseDescriptorToJson(descriptor).dump(2)));
}

// The staged path of a verified artifact in `stage`.
QString unpackStage(const QString& stage, const QString& artifactFile, const ReleaseDescriptor& descriptor)
{
    // A kind not named below is handled as a ZIP, just as stagedArtifactName() calls it
    // artifact.zip; the two must be changed together.
    const QString& kind = descriptor.artifact.kind;
    if (kind == QLatin1String("setupInstaller")) {
        if (descriptor.platform != QLatin1String("windows")) {
            throw UnsupportedOperationError(QStringLiteral("Setup installer updates are only supported on Windows."));
        }
        // Moves artifact.exe to installer.exe within the stage. QFile::rename() does not
        // overwrite, which suits a new folder where the target does not exist yet.
        if (!QFile::rename(artifactFile, QDir(stage).filePath(QStringLiteral("installer.exe")))) {
            throw IoError(QStringLiteral("Could not move %1").arg(artifactFile));
        }
        writeReleaseManifest(stage, descriptor);
        return stage;
    }
    if (kind == QLatin1String("dmg")) {
        throw UnsupportedOperationError(QStringLiteral("DMG updates are only supported on macOS."));
    }
    if (kind == QLatin1String("pkgInstaller")) {
        throw UnsupportedOperationError(QStringLiteral("PKG installer updates are only supported on macOS."));
    }
    // The verified ZIP stays: the apply step checks it again against the manifest.
    extractUpdateZip(artifactFile, stage, descriptor.platform);
    // Written after extraction, so a ZIP entry with the manifest's name is overwritten by the
    // descriptor in hand.
    writeReleaseManifest(stage, descriptor);
    return stage;
}

} // namespace

QString defaultStagingRoot()
{
    // The generic cache location is shared between applications, hence the subfolder.
    // stageUpdateArtifact() does not fall back to this path; its caller has to pass a root.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("kelvora/updates"));
}

// Used once to name the download and again to find it for the digest check, so the result must
// depend on the kind alone.
QString stagedArtifactName(const QString& kind)
{
    if (kind == QLatin1String("dmg")) {
        return QStringLiteral("artifact.dmg");
    }
    if (kind == QLatin1String("pkgInstaller")) {
        return QStringLiteral("artifact.pkg");
    }
    if (kind == QLatin1String("setupInstaller")) {
        return QStringLiteral("artifact.exe");
    }
    return QStringLiteral("artifact.zip");
}

QFuture<QString> stageUpdateArtifact(ArtifactFetcher& fetcher, const ReleaseDescriptor& descriptor,
    const QString& stagingRoot, const DownloadProgress& progress)
{
    QString stage;
    QFuture<void> fetched;
    try {
        // These checks come before any disk work, so a refused release creates no folder and
        // starts no download.
        validateReleaseDescriptor(descriptor);
        checkArtifactUrl(descriptor.artifact.url);
        requireMinimumUpdaterVersion(descriptor);
        makeFolder(stagingRoot);
        applyPermissions(stagingRoot, 0700);
        // Runs before this call creates its own folder, which therefore cannot be among those
        // removed.
        removeStaleStagingFolders(stagingRoot);
        QTemporaryDir created(QDir(stagingRoot).filePath(QLatin1String(kStagePrefix) + QStringLiteral("XXXXXX")));
        if (!created.isValid()) {
            throw IoError(QStringLiteral("Could not create a staging folder in %1").arg(stagingRoot));
        }
        // `created` goes out of scope while the download may still be running, and automatic
        // removal would take the folder with it. From here on the catch blocks do the removal.
        created.setAutoRemove(false);
        stage = created.path();
        fetched = fetchToFile(fetcher, descriptor.artifact.url,
            QDir(stage).filePath(stagedArtifactName(descriptor.artifact.kind)), progress);
    } catch (...) {
        // `stage` is still empty if the failure came before the folder existed, and then there is
        // nothing to remove.
        if (!stage.isEmpty()) {
            QDir(stage).removeRecursively();
        }
        // Turns the exception into an already finished future, so callers have one place to look
        // for errors.
        QPromise<QString> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
    // Taking the future itself, not its result, lets this run after a failed download too. Stage
    // and descriptor are captured by value because the caller's references may be gone by then.
    return fetched.then(QtFuture::Launch::Sync, [stage, descriptor](QFuture<void> done) {
        try {
            // Rethrows the download's exception, which sends a failed fetch through the cleanup
            // below.
            done.waitForFinished();
            const QString artifactFile = QDir(stage).filePath(stagedArtifactName(descriptor.artifact.kind));
            // The digest is checked before unpacking, so libzip never opens a file that does not
            // match the descriptor.
            verifyArtifactDigest(descriptor.artifact, artifactFile);
            return unpackStage(stage, artifactFile, descriptor);
        } catch (...) {
            QDir(stage).removeRecursively();
            throw;
        }
    });
}

void extractUpdateZip(const QString& zipFile, const QString& stagingFolder, const QString& platform)
{
    if (platform == QLatin1String("macos")) {
        throw UnsupportedOperationError(QStringLiteral("macOS app zips must be extracted with /usr/bin/ditto."));
    }
    makeFolder(stagingFolder);
    // The folder must exist by now, as canonicalFilePath() returns an empty string for a missing
    // one. Links in the path are resolved, so targets are built on the real location.
    const QString root = QFileInfo(stagingFolder).canonicalFilePath();
    int openError = 0;
    const std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        invalidZip();
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        invalidZip();
    }
    // Permissions are collected and applied after the last entry; a read-only mode set earlier
    // could block later writes to the same file or folder.
    std::map<unsigned, QStringList> fileBits;
    std::vector<std::pair<QString, unsigned>> folderBits;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // With this flag libzip converts older name encodings, so the name can be read as UTF-8.
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (!rawName || zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) != 0) {
            invalidZip();
        }
        const QString name = QString::fromUtf8(rawName);
        const QString relative = normaliseUpdatePath(name);
        if (relative.isEmpty()) {
            continue;
        }
        // The upper 16 bits carry the Unix mode: 0x81ED0000 gives 0100755, a regular file with
        // permissions 0755. A link has the type bits 0120000.
        const unsigned mode = attributes >> 16;
        if (system == ZIP_OPSYS_UNIX && (mode & 0170000) == 0120000) {
            throw UnsupportedOperationError(QStringLiteral("Zip entry is a symbolic link: %1").arg(name));
        }
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + relative);
        // The slash matters: with root "/a/stage", a relative path "../stage2/x" cleans to
        // "/a/stage2/x", which begins with the root's text but lies outside it.
        if (target != root && !target.startsWith(root + QLatin1Char('/'))) {
            throw UnsupportedOperationError(QStringLiteral("Zip entry escapes staging root: %1").arg(name));
        }
        const unsigned bits = mode & 0777;
        if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) {
            makeFolder(target);
            // A folder mode without any execute bit, such as 0644, is ignored because such a
            // folder could not be entered; 0755 is kept.
            if (bits != 0 && (bits & 0111) != 0) {
                folderBits.emplace_back(target, bits);
            }
            continue;
        }
        // An archive may list a file without an entry for its folder.
        makeFolder(QFileInfo(target).absolutePath());
        // A link already at the target (from nowhere in a fresh stage) is replaced, not followed.
        if (QFileInfo(target).isSymLink()) {
            QFile::remove(target);
        }
        writeFile(target, entryBytes(archive.get(), index));
        if (bits != 0) {
            fileBits[bits].append(target);
        }
    }
    // Files come before folders, since changing a file's mode needs search permission on its
    // folders, which a folder's mode may take away.
    for (const auto& [bits, paths] : fileBits) {
        for (const QString& path : paths) {
            applyPermissions(path, bits);
        }
    }
    // Deepest first, so that a folder made read-only does not stop its children.
    std::stable_sort(folderBits.begin(), folderBits.end(),
        [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // A child's path is longer than its parent's, so "/s/a/b" comes before "/s/a". The stable sort
    // keeps archive order for repeated folders, and the last entry's mode wins.
    for (const auto& [path, bits] : folderBits) {
        applyPermissions(path, bits);
    }
}

} // namespace kelvora
