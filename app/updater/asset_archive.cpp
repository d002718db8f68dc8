/*
 * Downloads a ZIP of asset files, checks it and moves the required files into a target folder,
 * reporting the outcome through a future. downloadAssetArchive creates a self-owning AssetJob,
 * which reuses or downloads the ZIP, compares it with the pin when there is one, and hands the
 * unpacking to a worker thread. There verifyAssetArchive checks the archive's structure and
 * declared sizes before it writes anything, then extracts just the required names into a temporary
 * folder. The job moves files to the target after that whole pass has succeeded. Its stages are
 * chained by future watchers, so the thread that starts it must run an event loop.
 */
#include "updater/asset_archive.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QTemporaryDir>
#include <QUnhandledException>
#include <QtConcurrent>

#include <zip.h>

#include "common/errors.h"

namespace kelvora {

namespace {

// Length of a ZIP end record without its trailing comment, hence the smallest tail that can hold
// one.
constexpr qint64 kEndRecordBytes = 22;

// Discards instead of closing: the archive is only read, so there is nothing to write back, and
// discarding cannot fail.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipEntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

struct ZipEntry {
    QString name;
    zip_uint64_t index = 0; // the first directory record of the name
    qint64 size = 0;
    bool isFile = true;
    // Non-empty exactly when the entry is treated as a link; isUnsafeEntry refuses on that alone,
    // whatever the target says.
    QString linkTarget;
};

[[noreturn]] void refuse(const char* message)
{
    throw IoError(QString::fromLatin1(message));
}

// The end record must close the file: the record and its comment reach exactly to the last byte.
bool endRecordClosesFile(const QByteArray& tail)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.constData());
    const qint64 length = tail.size();
    // Scans backwards from the last place a record could start. A tail under 22 bytes makes p
    // negative at once, so the answer is false. The two bytes at offset 20 hold the comment
    // length, low byte first: in a 100-byte tail, a signature at p = 70 counts only with a comment
    // of 8, since 70 + 22 + 8 = 100. A signature that fails this sum may be chance bytes inside a
    // comment, so the scan goes on.
    for (qint64 p = length - kEndRecordBytes; p >= 0; --p) {
        if (bytes[p] == 0x50 && bytes[p + 1] == 0x4B && bytes[p + 2] == 0x05 && bytes[p + 3] == 0x06) {
            const qint64 comment = bytes[p + 20] | (bytes[p + 21] << 8);
            if (p + kEndRecordBytes + comment == length) {
                return true;
            }
        }
    }
    return false;
}

QString readLinkTarget(zip_t* archive, zip_uint64_t index)
{
    const ZipEntryFile file(zip_fopen_index(archive, index, 0));
    if (!file) {
        refuse("Invalid or truncated zip");
    }
    QByteArray target;
    char chunk[4096];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
        if (read < 0) {
            refuse("Invalid or truncated zip");
        }
        // Bounds the memory a link entry can take: reading stops once more than 65536 bytes are
        // held, whatever size the entry has.
        if (read == 0 || target.size() > 65536) {
            break;
        }
        target.append(chunk, static_cast<qsizetype>(read));
    }
    // An empty target still has to mark the entry as a link, so a placeholder stands in for it.
    return target.isEmpty() ? QStringLiteral("?") : QString::fromUtf8(target);
}

// The directory in stored order; a name recorded twice is one entry whose later record only
// changes the mode (and so may make it a link).
std::vector<ZipEntry> readZipEntries(zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        refuse("Invalid or truncated zip");
    }
    std::vector<ZipEntry> entries;
    QHash<QString, std::size_t> byName;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !(stat.valid & ZIP_STAT_SIZE)) {
            refuse("Invalid or truncated zip");
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
            refuse("Invalid or truncated zip");
        }
        // For Unix-made entries the upper 16 bits hold the file mode. Masking with 0170000 leaves
        // the file type: mode 0120777 gives 0120000, a symbolic link, while 0100644 gives 0100000,
        // a regular file.
        const bool isLink = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000;
        const QString name = QString::fromUtf8(stat.name);
        // Index and size stay those of the first record, so the size that is checked and the data
        // that is extracted belong to the same record.
        if (const auto known = byName.constFind(name); known != byName.constEnd()) {
            if (isLink) {
                entries[*known].linkTarget = readLinkTarget(archive, index);
            }
            continue;
        }
        ZipEntry entry;
        entry.name = name;
        entry.index = index;
        // A trailing slash of either kind marks a folder. Folders count as zero bytes and are
        // skipped at extraction, though their names must still pass isUnsafeEntry.
        entry.isFile = !name.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('\\'));
        // The library's size is unsigned; clamping before the cast keeps a huge value from turning
        // negative.
        entry.size = entry.isFile ? static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX)) : 0;
        if (isLink) {
            entry.linkTarget = readLinkTarget(archive, index);
        }
        byName.insert(name, entries.size());
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool isUnsafeEntry(const ZipEntry& entry)
{
    if (!entry.linkTarget.isEmpty() || entry.name.contains(QLatin1Char('\\'))
        || entry.name.startsWith(QLatin1Char('/'))) {
        return true;
    }
    // Each segment is tested on its own, so "a/../b.ttf" is refused for its middle part, while
    // "a..b.ttf" passes. Empty segments, as in "fonts/", are accepted.
    const QStringList parts = entry.name.split(QLatin1Char('/'));
    return std::any_of(parts.cbegin(), parts.cend(), isUnsafePathSegment);
}

// The magic of the kind of file the name promises: a TrueType or CFF font, or an SQLite database.
bool passesContentTest(const QString& path, const QString& baseName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (baseName.endsWith(QLatin1String(".ttf"))) {
        const QByteArray head = file.read(4);
        return head == QByteArray("\x00\x01\x00\x00", 4) || head == "OTTO";
    }
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Streams one entry to disk and holds it to the size the directory declared. verifyAssetArchive
// has already checked that size against the limits, so enforcing it here is what makes those
// limits apply to the real data.
void extractEntry(zip_t* archive, const ZipEntry& entry, const QString& target)
{
    const ZipEntryFile source(zip_fopen_index(archive, entry.index, 0));
    if (!source) {
        throw IoError(
            QStringLiteral("Could not unpack %1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(archive))));
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
    }
    std::vector<char> buffer(static_cast<std::size_t>(kExtractBufferBytes));
    qint64 written = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
        if (read < 0) {
            out.close();
            throw IoError(QStringLiteral("Could not unpack %1: %2")
                              .arg(entry.name, QString::fromUtf8(zip_file_strerror(source.get()))));
        }
        if (read == 0) {
            break;
        }
        // More than the directory promised is not written at all.
        if (written + read > entry.size) {
            out.close();
            refuse("Asset size does not match ZIP directory.");
        }
        if (out.write(buffer.data(), read) != read) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
        }
        written += read;
    }
    // The loop has ruled out too many bytes; this catches a stream that ended early.
    if (written != entry.size) {
        out.close();
        refuse("Asset size does not match ZIP directory.");
    }
    // QFile buffers its writes, so a full disk may show up only here; close() would not report it
    // to the caller.
    if (!out.flush()) {
        throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
    }
    out.close();
}

// Reads the file in pieces through the hash instead of loading it whole. toHex gives lowercase
// digits, so the pinned value must be lowercase to match.
QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    }
    return hash.result().toHex();
}

// mkpath also succeeds when the folder already exists, so repeated calls do no harm.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(path));
    }
}

// One asset download, from the files on disk to the files in place; owns its extraction folder.
class AssetJob : public QObject {
public:
    AssetJob(QString support, QString name, QStringList required, QString target, AssetMessage progress,
        AssetDownloadOptions options)
        : m_support(std::move(support))
        , m_name(std::move(name))
        , m_required(std::move(required))
        , m_target(std::move(target))
        , m_progress(std::move(progress))
        , m_options(std::move(options))
    {
        // Started at construction, so the future handed out already counts as running before
        // start() is called.
        m_promise.start();
    }

    QFuture<void> future() { return m_promise.future(); }

    void start()
    {
        step([this] {
            const QString downloads = QDir(m_support).filePath(QLatin1String(kAssetDownloadsFolderName));
            makeFolder(downloads);
            m_zip = QDir(downloads).filePath(m_name + QStringLiteral(".zip"));
            const QString data = m_zip + QStringLiteral(".part");
            // The template's X characters are replaced to make a unique name, so jobs for the same
            // asset do not share a folder. It lasts until finish() drops it.
            m_extraction = std::make_unique<QTemporaryDir>(
                QDir(m_support).filePath(QLatin1Char('.') + m_name + QStringLiteral("-extract-XXXXXX")));
            if (!m_extraction->isValid()) {
                throw IoError(QStringLiteral("Could not create an extraction folder in %1: %2")
                                  .arg(m_support, m_extraction->errorString()));
            }
            // The ".zip" name is given only after a completed download, so its presence means that
            // step can be skipped. It is still checked against the pin and unpacked like a fresh
            // one.
            if (QFileInfo::exists(m_zip)) {
                report(QStringLiteral("Using downloaded ") + m_name, std::nullopt);
                checkAndUnpack();
                return;
            }
            const QFileInfo before(data);
            QUrl url = m_options.downloadServer;
            QString base = url.path();
            // Avoids a doubled slash: a server path of "/files/" becomes "/files" and then
            // "/files/assets/<name>.zip", and a bare "/" becomes "/assets/<name>.zip".
            while (base.endsWith(QLatin1Char('/'))) {
                base.chop(1);
            }
            url.setPath(base + QStringLiteral("/assets/") + m_name + QStringLiteral(".zip"));
            ResumableDownloadOptions download;
            download.downloadServer = m_options.downloadServer;
            download.timeouts = m_options.timeouts;
            // The size of an existing part file is passed along, so the progress messages know how
            // many bytes were there before this run.
            wait(downloadFileResumable(url, data,
                     downloadProgressMessage(m_name, m_progress, before.exists() ? before.size() : 0), download),
                [this, data] {
                    if (!QFile::rename(data, m_zip)) {
                        throw IoError(QStringLiteral("Could not rename %1 to %2").arg(data, m_zip));
                    }
                    // The resume state goes only after the rename has worked; if that fails, the
                    // part file and its state stay together.
                    QFile::remove(downloadStateFile(data));
                    checkAndUnpack();
                });
        });
    }

private:
    void report(const QString& text, std::optional<double> fraction)
    {
        if (m_progress) {
            m_progress(text, fraction);
        }
    }

    // Runs one stage and turns anything it throws into the failed end of the job. Stages called
    // from a signal must go through here, because an exception may not escape into Qt's event
    // loop.
    void step(const std::function<void()>& work)
    {
        try {
            work();
        } catch (...) {
            finish(std::current_exception());
        }
    }

    // Continues with `then` on this object's thread once `future` is done. A failed future skips
    // `then` and ends the job through step().
    template <typename Then> void wait(QFuture<void> future, Then then)
    {
        auto* watcher = new QFutureWatcher<void>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then] {
            // The watcher is still emitting its signal at this point, so it is deleted later, not
            // at once.
            watcher->deleteLater();
            step([&] {
                try {
                    watcher->future().waitForFinished(); // rethrows the failure
                } catch (const QUnhandledException& wrapped) {
                    // A worker's own error comes wrapped; its message is what the user must see.
                    if (wrapped.exception()) {
                        std::rethrow_exception(wrapped.exception());
                    }
                    throw;
                }
                then();
            });
        });
        // Set after connecting, so that a future which is already finished cannot signal before
        // anyone listens.
        watcher->setFuture(std::move(future));
    }

    void checkAndUnpack()
    {
        if (m_options.pin) {
            // An archive that is not the published one is never opened; the next start fetches it anew.
            const QFileInfo info(m_zip);
            // The cheap size comparison comes first; a file of the wrong length is never hashed.
            if (info.size() != m_options.pin->size || fileSha256(m_zip) != m_options.pin->sha256) {
                QFile::remove(m_zip);
                throw IoError(QStringLiteral("Downloaded %1 does not match the published archive; it was deleted. "
                                             "Retry to download it again.")
                                  .arg(m_name));
            }
        }
        report(QStringLiteral("Preparing ") + m_name, std::nullopt);
        const QString extracted = QDir(m_extraction->path()).filePath(QStringLiteral("extracted"));
        // Unpacking runs on a pool thread, while the continuation that moves the files runs back
        // on the job's thread.
        wait(QtConcurrent::run([job = AssetExtractionJob {m_zip, extracted, m_required}] { job.run(); }),
            [this, extracted] {
                makeFolder(m_target);
                const QDir target(m_target);
                for (const QString& name : m_required) {
                    const QFileInfo present(target.filePath(name));
                    if (present.isFile() && present.size() > 0) {
                        continue; // a file in place is kept, also when the archive's differs
                    }
                    // QFile::rename does not overwrite, so an empty leftover has to go first.
                    QFile::remove(target.filePath(name));
                    if (!QFile::rename(QDir(extracted).filePath(name), target.filePath(name))) {
                        throw IoError(QStringLiteral("Could not move %1 into %2").arg(name, m_target));
                    }
                }
                // Deleted only when every required file is in place. After a failed move the ZIP
                // remains, so the next run needs no download and keeps the files already moved.
                QFile::remove(m_zip);
                finish();
            });
    }

    // The single end of the job, for success and failure. The extraction folder is removed before
    // the future finishes, so a waiting caller no longer finds it. The exception must be set
    // before finish(), and the job must not be used once control has returned to the event loop.
    void finish(std::exception_ptr error = nullptr)
    {
        m_extraction.reset(); // removes the folder with what it holds
        if (error) {
            m_promise.setException(error);
        }
        m_promise.finish();
        deleteLater();
    }

    const QString m_support;
    const QString m_name;
    const QStringList m_required;
    const QString m_target;
    AssetMessage m_progress;
    AssetDownloadOptions m_options;
    QPromise<void> m_promise;
    QString m_zip;
    std::unique_ptr<QTemporaryDir> m_extraction;
};

} // namespace

// Body of the worker task; what it throws reaches AssetJob through the future.
void AssetExtractionJob::run() const
{
    verifyAssetArchive(zipPath, extractionFolder, requiredNames);
}

// The colon rule covers Windows drive prefixes such as "C:". An empty segment passes here;
// isInvalidAssetFileName rejects it for whole names.
bool isUnsafePathSegment(const QString& segment)
{
    return segment == u".." || segment == u"." || segment.contains(QLatin1Char(':'));
}

bool isInvalidAssetFileName(const QString& name)
{
    return name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || isUnsafePathSegment(name);
}

// Checks run from cheap to costly, and the folder is created only once all declared sizes have
// passed. Failure during extraction leaves the files written so far in place; the caller removes
// them, as AssetJob does with its temporary folder.
void verifyAssetArchive(const QString& zipPath, const QString& extractionFolder, const QStringList& requiredNames)
{
    if (std::any_of(requiredNames.cbegin(), requiredNames.cend(), isInvalidAssetFileName)) {
        refuse("Invalid expected asset filename.");
    }
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(zipPath, file.errorString()));
    }
    const qint64 length = file.size();
    if (length > kAssetZipLimit) {
        refuse("Asset ZIP exceeds 512 MiB limit.");
    }
    // A file shorter than the tail window is read from its start, as the seek offset then becomes
    // 0.
    const qint64 tailLength = std::min(length, kEndRecordTail);
    if (!file.seek(length - tailLength)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(zipPath, file.errorString()));
    }
    if (!endRecordClosesFile(file.read(tailLength))) {
        refuse("Downloaded ZIP is incomplete or damaged: its end directory is missing. Verify and re-upload the "
               "source ZIP.");
    }
    file.close();

    int error = 0;
    const ZipArchive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        refuse("Invalid or truncated zip");
    }
    const std::vector<ZipEntry> entries = readZipEntries(archive.get());
    if (entries.size() > std::size_t(kAssetEntryLimit)) {
        refuse("Too many entries in asset archive.");
    }
    // Every entry counts towards the total, including those that will not be extracted.
    qint64 expanded = 0;
    for (const ZipEntry& entry : entries) {
        const qint64 limit = entry.name.endsWith(QLatin1String(".ttf")) ? kFontEntryLimit : kOtherEntryLimit;
        expanded += entry.size;
        if (entry.size < 0 || entry.size > limit || expanded > kExpandedArchiveLimit) {
            refuse("Expanded asset archive exceeds size limit.");
        }
    }
    makeFolder(extractionFolder);
    const QSet<QString> required(requiredNames.cbegin(), requiredNames.cend());
    QSet<QString> written;
    for (const ZipEntry& entry : entries) {
        if (isUnsafeEntry(entry)) {
            refuse("Unsafe path in downloaded asset archive.");
        }
        if (!entry.isFile) {
            continue;
        }
        // Only required base names are joined to the folder, and each passed the name rules.
        const QString baseName = entry.name.section(QLatin1Char('/'), -1);
        if (!required.contains(baseName)) {
            continue;
        }
        // Folders are dropped from the name, so "x/a.ttf" and "y/a.ttf" both become "a.ttf" and
        // the second is refused instead of overwriting the first.
        if (written.contains(baseName) || entry.size == 0) {
            refuse("Duplicate or empty downloaded asset.");
        }
        written.insert(baseName);
        const QString target = QDir(extractionFolder).filePath(baseName);
        extractEntry(archive.get(), entry, target);
        if (!passesContentTest(target, baseName)) {
            throw IoError(QStringLiteral("Invalid downloaded asset: ") + baseName);
        }
    }
    QStringList missing;
    for (const QString& name : required) {
        if (!written.contains(name)) {
            missing << name;
        }
    }
    if (!missing.isEmpty()) {
        // Set order is unspecified, so sorting keeps the message stable. With 10 names missing it
        // gives the count 10, the first 8 names and then ", ...".
        missing.sort();
        const qsizetype count = missing.size();
        QString text = QStringLiteral("Downloaded archive is missing %1 required files: ").arg(count)
            + QStringList(missing.mid(0, 8)).join(QStringLiteral(", "));
        if (count > 8) {
            text += QStringLiteral(", ...");
        }
        throw IoError(text);
    }
}

QFuture<void> downloadAssetArchive(const QString& supportFolder, const QString& name, const QStringList& requiredNames,
    const QString& targetFolder, const AssetMessage& progress, const AssetDownloadOptions& options)
{
    // No owner is kept: the job schedules its own deletion in finish(), and the caller holds just
    // the future.
    auto* job = new AssetJob(supportFolder, name, requiredNames, targetFolder, progress, options);
    QFuture<void> future = job->future();
    job->start();
    return future;
}

} // namespace kelvora
