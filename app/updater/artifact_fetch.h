#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QUrl>

#include "common/errors.h"
#include "updater/resumable_download.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kelvora {

struct ReleaseArtifact;

// The HTTP client's own failures (connection, socket, time-out); these are worth another attempt.
class TransportError : public IoError {
public:
    using IoError::IoError;
};

// A pause between two attempts; tests answer at once and note the length.
using RetryWait = std::function<QFuture<void>(std::chrono::milliseconds)>;

// A pause on the calling thread's event loop.
QFuture<void> waitOnEventLoop(std::chrono::milliseconds delay);

inline constexpr int kArtifactAttempts = 3;
inline constexpr std::chrono::milliseconds kFirstRetryDelay {500};
inline constexpr std::chrono::milliseconds kLongestRetryDelay {5000};

// The HTTP transport of update artifacts: retries, and resumption of a ".part" file.
class ArtifactFetcher {
public:
    explicit ArtifactFetcher(RetryWait wait = waitOnEventLoop, DownloadTimeouts timeouts = {});
    ~ArtifactFetcher();
    ArtifactFetcher(const ArtifactFetcher&) = delete;
    ArtifactFetcher& operator=(const ArtifactFetcher&) = delete;

    // Fetches `url` into `target` with up to three attempts; the part file never outlives the call.
    QFuture<void> downloadArtifactHttp(const QUrl& url, const QString& target, const DownloadProgress& progress);
    // One attempt, resuming `partFile` when it has bytes.
    QFuture<void> fetchArtifactRange(const QUrl& url, const QString& partFile, const DownloadProgress& progress);

private:
    RetryWait m_wait;
    DownloadTimeouts m_timeouts;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = 0;
};

// The reply's "content-range", checked against the first byte asked for and the body's length;
// HttpError "Invalid Content-Range…" otherwise.
ContentRange parseContentRange(const QNetworkReply& reply, qint64 expectedFirst, const QUrl& url);

// Copies a "file" URL's file into `target` through a part file.
void copyArtifactFromFile(const QUrl& url, const QString& target, const DownloadProgress& progress);

// Chooses the transport by the URL's scheme.
QFuture<void> fetchToFile(
    ArtifactFetcher& fetcher, const QUrl& url, const QString& target, const DownloadProgress& progress);

// Length first, then the streamed SHA-256, against what the signed descriptor names.
void verifyArtifactDigest(const ReleaseArtifact& artifact, const QString& file);

inline constexpr char kStagePrefix[] = "kelvora_update_stage_";

// Deletes the "kelvora_update_stage_" folders in `folder` last changed more than 7 days before
// `now`. A link is never followed, neither to a folder of that name nor inside one.
void removeStaleStagingFolders(const QString& folder, const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace kelvora
