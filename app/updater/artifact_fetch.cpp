/*
 * Brings an update artifact from an HTTP or file URL to a target path and checks its length and
 * digest. The bytes go into a ".part" file beside the target, which takes the target's name only
 * once the transfer is complete. For HTTP, `HttpDownload` runs one `RangeAttempt` after another,
 * deciding from the type of the exception whether to wait and try again; results arrive through
 * futures, so the thread needs a running event loop. Fetching does not compare the digest: callers
 * have to run `verifyArtifactDigest` on the finished file. Old staging folders are cleared
 * separately.
 */
#include "updater/artifact_fetch.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#include "updater/future_steps.h"
#include "updater/release_descriptor.h"
#include "updater/update_errors.h"

namespace kelvora {

namespace {

constexpr qint64 kCopyBlockBytes = 1024 * 1024;

// A status that another attempt may cure; turned into the HTTP error after the last attempt.
class RetryableStatus : public KelvoraError {
public:
    explicit RetryableStatus(int status)
        : KelvoraError(QStringLiteral("HTTP %1").arg(status))
        , m_status(status)
    {
    }
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

bool isRetryableStatus(int status)
{
    return status == 408 || status == 429 || status == 500 || status == 502 || status == 503 || status == 504;
}

QString downloadFailure(const QUrl& url, int status)
{
    return QStringLiteral("Failed to download %1: HTTP %2").arg(url.toString()).arg(status);
}

void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        throw IoError(QStringLiteral("Could not delete %1").arg(path));
    }
}

void makeParentFolder(const QString& file)
{
    const QString parent = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(parent)) {
        throw IoError(QStringLiteral("Could not create folder %1").arg(parent));
    }
}

void replaceWith(const QString& part, const QString& target)
{
    // `QFile::rename` does not overwrite, so an existing target has to go first.
    removeIfPresent(target);
    if (!QFile::rename(part, target)) {
        throw IoError(QStringLiteral("Could not move %1 to %2").arg(part, target));
    }
}

// Calls `done` with the future's failure (null on success) once it ends; at once when it has.
void whenDone(QFuture<void> future, std::function<void(std::exception_ptr)> done)
{
    const auto settle = [done = std::move(done)](QFuture<void> ended) {
        std::exception_ptr error;
        try {
            // Rethrows the exception stored in the future, which is how the failure gets out of
            // it.
            ended.waitForFinished();
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    };
    // `done` then runs before `whenDone` returns, without the event loop.
    if (future.isFinished()) {
        settle(future);
        return;
    }
    auto* watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, settle] {
        // Deleted later because this runs inside the watcher's own signal.
        watcher->deleteLater();
        settle(watcher->future());
    });
    // Set after connecting, so a future that ends at this moment is still noticed.
    watcher->setFuture(future);
}

// One GET of an artifact into its part file.
class RangeAttempt : public QObject {
public:
    RangeAttempt(QNetworkAccessManager& client, QUrl url, QString partFile, DownloadProgress progress,
        const DownloadTimeouts& timeouts)
        : m_url(std::move(url))
        , m_file(std::move(partFile))
        , m_progress(std::move(progress))
    {
        m_promise.start();
        // The length of an existing part file is the number of bytes already fetched, and the
        // request asks for the rest.
        m_offset = m_file.exists() ? m_file.size() : 0;
        QNetworkRequest request(m_url);
        // Asks for the bytes as stored. A compressed body would be unpacked by Qt, and its length
        // and offsets would no longer match the headers.
        request.setRawHeader("Accept-Encoding", "identity");
        // Redirects may go from http to https but not back.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (m_offset >= 1) {
            // The range has an open end: a part file of 500 bytes asks for "bytes=500-".
            request.setRawHeader("range", "bytes=" + QByteArray::number(m_offset) + '-');
        }
        m_reply = client.get(request);
        m_reply->setParent(this);
        watchReplyTimeouts(m_reply, timeouts);
        // Exceptions must not escape into Qt's signal delivery, so both handlers run inside
        // `guarded`, which hands a failure to `finish`.
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { guarded([this] { take(); }); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { guarded([this] { end(); }); });
    }

    QFuture<void> future() { return m_promise.future(); }

private:
    void guarded(const std::function<void()>& work)
    {
        runTransferStep(m_over, work, [this](std::exception_ptr error) { finish(error); });
    }

    void finish(std::exception_ptr error = nullptr)
    {
        // Set before `abort`, which makes the reply emit `finished` once more while this attempt
        // is already closing.
        m_over = true;
        m_file.close();
        if (m_reply->isRunning()) {
            m_reply->abort();
        }
        if (error) {
            // An exception has to be stored before `finish`; a finished promise takes none.
            m_promise.setException(error);
        }
        m_promise.finish();
        // The attempt has no owner and ends its own life here, the reply going with it as its
        // child. It is deferred because the call comes from a signal of that reply.
        deleteLater();
    }

    // Decides from the status what the body is, once.
    void decide()
    {
        if (m_decided) {
            return;
        }
        const QVariant statusValue = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status yet means that the headers have not arrived; a later signal asks again.
        if (!statusValue.isValid()) {
            return;
        }
        m_decided = true;
        const int status = statusValue.toInt();
        if (status < 200 || status > 299) {
            // The exception type carries the decision: `HttpDownload::attempt` catches
            // `RetryableStatus` and tries again while attempts remain.
            if (isRetryableStatus(status)) {
                throw RetryableStatus(status);
            }
            throw HttpError(downloadFailure(m_url, status), m_url);
        }
        if (m_offset >= 1 && status == 206) {
            const ContentRange range = parseContentRange(*m_reply, m_offset, m_url);
            // Counting starts at the resumed bytes, so progress covers the whole file: with 500 of
            // 2000 bytes on disk, a first piece of 100 reports 600 of 2000.
            m_count = m_offset;
            m_total = range.total;
            open(QIODevice::Append);
        } else if (m_offset == 0 || status == 200) {
            if (m_offset >= 1) {
                removeIfPresent(m_file.fileName()); // the server ignored the range
            }
            m_count = 0;
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            // Without a length header the total stays empty, and progress reports the count alone.
            m_total = length.isValid() ? std::optional<qint64>(length.toLongLong()) : std::nullopt;
            open(QIODevice::Truncate);
        } else {
            throw HttpError(QStringLiteral("Failed to resume %1: HTTP %2").arg(m_url.toString()).arg(status), m_url);
        }
    }

    void open(QIODevice::OpenMode mode)
    {
        if (!m_file.open(QIODevice::WriteOnly | mode)) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        }
    }

    void take()
    {
        // The file is opened by `decide`, so nothing is read before it has settled; until then the
        // bytes stay in the reply.
        decide();
        if (!m_decided) {
            return;
        }
        const QByteArray piece = m_reply->readAll();
        if (piece.isEmpty()) {
            return;
        }
        if (m_file.write(piece) != piece.size()) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        }
        m_count += piece.size();
        if (m_progress) {
            m_progress(m_count, m_total);
        }
    }

    void end()
    {
        if (m_reply->error() != QNetworkReply::NoError && !m_decided) {
            // A status, when one came, says more than the client's error.
            decide();
        }
        // A connection lost in the middle of the body ends here too, although its status was good;
        // the transport error lets the download try again.
        if (m_reply->error() != QNetworkReply::NoError) {
            throw TransportError(
                QStringLiteral("Failed to download %1: %2").arg(m_url.toString(), replyErrorText(*m_reply)));
        }
        // Fetches what is still buffered. An answer with an empty body may have had no
        // `readyRead`, and then this call is what creates the part file.
        take();
        if (!m_decided) {
            throw TransportError(QStringLiteral("Failed to download %1: no answer").arg(m_url.toString()));
        }
        // Writes are buffered, so a full disk may show only now, and it must show before success
        // is reported.
        if (!m_file.flush()) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        }
        finish();
    }

    QUrl m_url;
    QFile m_file;
    DownloadProgress m_progress;
    QPromise<void> m_promise;
    QNetworkReply* m_reply = nullptr;
    // The size of the part file when the attempt began; 0 asks for the whole artifact.
    qint64 m_offset = 0;
    // Bytes in the part file, those of an earlier transfer included when the server resumes it.
    qint64 m_count = 0;
    // The size of the whole artifact, not of this answer; empty when the server does not tell.
    std::optional<qint64> m_total;
    bool m_decided = false;
    bool m_over = false;
};

// The attempts of one artifact download.
struct HttpDownload : std::enable_shared_from_this<HttpDownload> {
    // Not owned: the fetcher must live until the download's future has ended.
    ArtifactFetcher* fetcher = nullptr;
    RetryWait wait;
    QUrl url;
    QString target;
    QString part;
    DownloadProgress progress;
    QPromise<void> promise;

    void fail(std::exception_ptr error)
    {
        // A failed download leaves no part file, so a later one does not resume from it.
        QFile::remove(part);
        promise.setException(error);
        promise.finish();
    }

    // `n` counts from 1. The download has to be held by a shared pointer, as `shared_from_this`
    // requires.
    void attempt(int n)
    {
        // The callbacks hold the only lasting references to the download; without them it would be
        // destroyed as soon as `downloadArtifactHttp` returns.
        auto self = shared_from_this();
        whenDone(fetcher->fetchArtifactRange(url, part, progress), [self, n](std::exception_ptr error) {
            if (!error) {
                // A failed move has to end in the promise, because an exception thrown here would
                // leave the caller's future unfinished.
                try {
                    replaceWith(self->part, self->target);
                    self->promise.finish();
                } catch (...) {
                    self->fail(std::current_exception());
                }
                return;
            }
            try {
                // Rethrown only to sort it by type. The two retryable kinds fall through to the
                // wait below while attempts remain; everything else ends the download.
                std::rethrow_exception(error);
            } catch (const RetryableStatus& status) {
                if (n >= kArtifactAttempts) {
                    // `RetryableStatus` is known only inside this source, so callers get the
                    // public HTTP error instead.
                    self->fail(
                        std::make_exception_ptr(HttpError(downloadFailure(self->url, status.status()), self->url)));
                    return;
                }
            } catch (const TransportError&) {
                if (n >= kArtifactAttempts) {
                    self->fail(error);
                    return;
                }
            } catch (...) {
                self->fail(error);
                return;
            }
            // Each retry starts at byte 0.
            QFile::remove(self->part);
            // The wait doubles with each attempt, 1, 2 and then 4 times the first delay for n = 1,
            // 2 and 3, up to the longest delay.
            const auto delay = std::min(kFirstRetryDelay * (1 << (n - 1)), kLongestRetryDelay);
            whenDone(futureOf(self->wait, delay), [self, n](std::exception_ptr waitError) {
                if (waitError) {
                    self->fail(waitError);
                } else {
                    self->attempt(n + 1);
                }
            });
        });
    }

    // A wait function that throws is turned into a failed future, so the caller handles both kinds
    // of failure in one place.
    static QFuture<void> futureOf(const RetryWait& wait, std::chrono::milliseconds delay)
    {
        try {
            return wait(delay);
        } catch (...) {
            QPromise<void> failed;
            failed.start();
            failed.setException(std::current_exception());
            failed.finish();
            return failed.future();
        }
    }
};

} // namespace

// Does not block: the future ends when the timer fires on the calling thread's event loop. The
// promise is shared with the timer's callback because it must outlive this call, and one destroyed
// unfinished would cancel the future.
QFuture<void> waitOnEventLoop(std::chrono::milliseconds delay)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(delay, [promise] { promise->finish(); });
    return promise->future();
}

ArtifactFetcher::ArtifactFetcher(RetryWait wait, DownloadTimeouts timeouts)
    : m_wait(std::move(wait))
    , m_timeouts(timeouts)
    , m_client(std::make_unique<QNetworkAccessManager>())
{
}

ArtifactFetcher::~ArtifactFetcher() = default;

QFuture<void> ArtifactFetcher::fetchArtifactRange(
    const QUrl& url, const QString& partFile, const DownloadProgress& progress)
{
    // Not a leak: the attempt deletes itself when it finishes, and not before control is back in
    // the event loop, so `future()` is still valid here. It uses the fetcher's client, which must
    // exist until then.
    return (new RangeAttempt(*m_client, url, partFile, progress, m_timeouts))->future();
}

// Reports its failures through the future, a wrong scheme and an impossible folder included. A
// part file left by a run that was cut off is resumed by the first attempt, while later attempts
// start over.
QFuture<void> ArtifactFetcher::downloadArtifactHttp(
    const QUrl& url, const QString& target, const DownloadProgress& progress)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return failedFuture(std::make_exception_ptr(
            UnsupportedOperationError(QStringLiteral("HTTP transport cannot fetch %1.").arg(url.scheme()))));
    }
    auto download = std::make_shared<HttpDownload>();
    download->fetcher = this;
    download->wait = m_wait;
    download->url = url;
    download->target = target;
    download->part = target + QStringLiteral(".part");
    download->progress = progress;
    // Must precede every path that finishes the promise or stores an exception in it.
    download->promise.start();
    try {
        makeParentFolder(target);
    } catch (...) {
        download->fail(std::current_exception());
        return download->promise.future();
    }
    download->attempt(1);
    return download->promise.future();
}

// Accepts only an answer that continues exactly where the part file ends. With 500 bytes on disk,
// "bytes 500-1999/2000" passes and gives first 500, last 1999 and total 2000; a range starting at
// 0 would be appended in the wrong place and is refused. An unknown total, written as "*", does
// not match the pattern.
ContentRange parseContentRange(const QNetworkReply& reply, qint64 expectedFirst, const QUrl& url)
{
    const bool present = reply.hasRawHeader("content-range");
    const QString header = QString::fromLatin1(reply.rawHeader("content-range"));
    const QString shown = present ? header : QStringLiteral("<missing>");
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(header);
    // The conversions can fail even after a match, when a number is too large for 64 bits.
    bool ok[3] = {false, false, false};
    ContentRange range;
    if (present && match.hasMatch()) {
        range.first = match.captured(1).toLongLong(&ok[0]);
        range.last = match.captured(2).toLongLong(&ok[1]);
        range.total = match.captured(3).toLongLong(&ok[2]);
    }
    // `last` is inclusive, so it must stay below the total.
    if (!(ok[0] && ok[1] && ok[2]) || range.first != expectedFirst || range.first > range.last
        || range.last >= range.total) {
        throw HttpError(QStringLiteral("Invalid Content-Range for %1: %2").arg(url.toString(), shown), url);
    }
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    // Both ends count: 500 to 1999 are 1500 bytes. The length header may be absent, and then there
    // is nothing to compare.
    if (length.isValid() && length.toLongLong() != range.last - range.first + 1) {
        throw HttpError(QStringLiteral("Invalid Content-Range length for %1: %2").arg(url.toString(), header), url);
    }
    return range;
}

// Copies in the calling thread and returns when the target is in place; failures are thrown. An
// empty source gives an empty target without a progress call.
void copyArtifactFromFile(const QUrl& url, const QString& target, const DownloadProgress& progress)
{
    if (url.scheme().toLower() != QLatin1String("file")) {
        throw UnsupportedOperationError(QStringLiteral("File transport cannot fetch %1.").arg(url.scheme()));
    }
    const QString sourcePath = url.toLocalFile();
    QFile source(sourcePath);
    if (!source.exists()) {
        throw IoError(QStringLiteral("Update file not found: %1").arg(sourcePath));
    }
    const QString part = target + QStringLiteral(".part");
    try {
        makeParentFolder(target);
        // Unlike an HTTP part file, an old one is dropped and not resumed.
        removeIfPresent(part);
        if (!source.open(QIODevice::ReadOnly)) {
            throw IoError(QStringLiteral("Could not read %1: %2").arg(sourcePath, source.errorString()));
        }
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(part, out.errorString()));
        }
        const qint64 total = source.size();
        qint64 copied = 0;
        while (!source.atEnd()) {
            const QByteArray block = source.read(kCopyBlockBytes);
            if (block.isEmpty() && source.error() != QFileDevice::NoError) {
                throw IoError(QStringLiteral("Could not read %1: %2").arg(sourcePath, source.errorString()));
            }
            if (out.write(block) != block.size()) {
                throw IoError(QStringLiteral("Could not write %1: %2").arg(part, out.errorString()));
            }
            copied += block.size();
            if (progress) {
                progress(copied, total);
            }
        }
        // Closed before the move, so the buffered bytes are in the file when it takes the target's
        // name.
        out.close();
        replaceWith(part, target);
    } catch (...) {
        // The output file was already closed when the exception left its scope, so the part can be
        // deleted before the failure is passed on.
        QFile::remove(part);
        throw;
    }
}

// Gives one interface for both transports. A file URL is copied before the call returns, so its
// future has already ended; its exceptions are put into the future, as those of HTTP are.
QFuture<void> fetchToFile(
    ArtifactFetcher& fetcher, const QUrl& url, const QString& target, const DownloadProgress& progress)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return fetcher.downloadArtifactHttp(url, target, progress);
    }
    try {
        if (scheme != QLatin1String("file")) {
            throw UnsupportedOperationError(QStringLiteral("Unsupported update URL scheme: %1").arg(url.scheme()));
        }
        copyArtifactFromFile(url, target, progress);
    } catch (...) {
        return failedFuture(std::current_exception());
    }
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

void verifyArtifactDigest(const ReleaseArtifact& artifact, const QString& file)
{
    checkArtifactUrl(artifact.url);
    // The length is the cheap test and comes first, sparing the hashing of a truncated file. A
    // missing file counts as 0 bytes.
    const qint64 actual = QFileInfo(file).size();
    if (actual != artifact.length) {
        throw IoError(QStringLiteral("Artifact length mismatch: expected %1, got %2").arg(artifact.length).arg(actual));
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(file, in.errorString()));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file piece by piece, so a large artifact is not held in memory.
    if (!hash.addData(&in)) {
        throw IoError(QStringLiteral("Could not read %1: %2").arg(file, in.errorString()));
    }
    const QString computed = QString::fromLatin1(hash.result().toHex());
    // `toHex` writes lower-case digits and the comparison is exact, so the descriptor's digest
    // must be lower case too.
    if (computed != artifact.sha256) {
        throw IoError(QStringLiteral("Artifact SHA-256 mismatch: expected %1, got %2").arg(artifact.sha256, computed));
    }
}

// Clears as much as it can and reports nothing: the file system calls store their errors in codes,
// and a folder that cannot be removed stays.
void removeStaleStagingFolders(const QString& folder, const QDateTime& now)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root(QFile::encodeName(folder).toStdString());
    // A missing root, or one that is itself a link, ends the work here.
    if (!fs::is_directory(fs::symlink_status(root, error))) {
        return;
    }
    const auto cutOff = now.addDays(-7);
    // `increment` with an error code does not throw; a failure while listing ends the loop.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path entry = it->path();
        const QString name = QFile::decodeName(entry.filename().string().c_str());
        // symlink_status: a link named like a stage is not a stage, whatever it points at.
        std::error_code entryError;
        if (!name.startsWith(QLatin1String(kStagePrefix)) || !fs::is_directory(fs::symlink_status(entry, entryError))) {
            continue;
        }
        const QDateTime modified
            = QFileInfo(QFile::decodeName(entry.string().c_str())).fileTime(QFileDevice::FileModificationTime);
        // Exactly seven days old still counts as fresh: at noon on the 15th, a folder changed at
        // noon on the 8th stays and one changed a minute earlier goes. A folder whose time cannot
        // be read is kept.
        if (!modified.isValid() || modified >= cutOff) {
            continue;
        }
        // remove_all removes links themselves and never descends through them; a failure on
        // one folder leaves the others to go.
        fs::remove_all(entry, entryError);
    }
}

} // namespace kelvora
