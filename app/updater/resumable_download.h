#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include "common/json.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kelvora {

class FileWriteSteps;

// Byte progress of a download: received bytes and the total when known.
using DownloadProgress = std::function<void(qint64 received, std::optional<qint64> total)>;

// The limits of one exchange; tests shorten them.
struct DownloadTimeouts {
    std::chrono::milliseconds connect {20000};
    std::chrono::milliseconds response {30000}; // opening the request and its response head
    std::chrono::milliseconds idle {30000}; // between two pieces of the body
};

struct ResumableDownloadOptions {
    // Segmented mode is tried only for URLs on this server's host.
    QUrl downloadServer;
    DownloadTimeouts timeouts;
    FileWriteSteps* steps = nullptr; // none: plain file writes of the state
};

// The smallest file fetched in four parallel ranges, and the block sizes of the two modes.
inline constexpr qint64 kSegmentedMinimum = 8 * 1024 * 1024;
inline constexpr int kSegmentCount = 4;
inline constexpr qint64 kSingleBlockBytes = 256 * 1024;
inline constexpr qint64 kSegmentBlockBytes = 1024 * 1024;

// Fetches `url` into `dataFile` so that a transfer cut off, also by a killed program, goes on from
// the bytes on disk at the next call. Its state is kept in "<dataFile>.http.json"; both files stay
// after a failure and after a success (the caller renames the one and deletes the other). Runs on
// the calling thread's event loop; the future fails with the download's error.
QFuture<void> downloadFileResumable(const QUrl& url, const QString& dataFile, const DownloadProgress& progress,
    const ResumableDownloadOptions& options = {});

// The parts of the download that callers and tests use on their own.
QString downloadStateFile(const QString& dataFile);
// The state object, or none when the file is missing, not JSON or not an object.
std::optional<Json> readDownloadState(const QString& stateFile);
// Writes the state compactly through "<stateFile>.pending" and a rename.
void writeDownloadState(const QString& stateFile, const Json& state, FileWriteSteps* steps = nullptr);
// Turns a segmented state into the single form, cutting the data file to the prefix that is whole
// from byte 0.
void collapseSegmentedState(const QString& dataFile, FileWriteSteps* steps = nullptr);
// Aborts `reply` when one of the limits passes; its error text then says which.
void watchReplyTimeouts(QNetworkReply* reply, const DownloadTimeouts& limits);
// The reply's error text, a time-out of `watchReplyTimeouts` included.
QString replyErrorText(const QNetworkReply& reply);

// The validator of a response head: a strong ETag, else Last-Modified; none when neither.
std::optional<QByteArray> responseValidator(const QNetworkReply& reply);

// Turns byte progress into "Downloading <name>" or, when the data file already held bytes and the
// first report is above 0, "Resuming <name>", with the fraction done when the total is known.
DownloadProgress downloadProgressMessage(const QString& name,
    std::function<void(const QString& text, std::optional<double> fraction)> report, qint64 lengthBefore);

} // namespace kelvora
