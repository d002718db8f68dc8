#include "updater/resumable_download.h"

#include <array>
#include <exception>
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "common/atomic_file.h"
#include "common/errors.h"
#include "updater/future_steps.h"
#include "updater/update_errors.h"

namespace kelvora {

namespace {

constexpr qint64 kProgressIntervalMs = 200;

struct Segment {
    qint64 start = 0;
    qint64 end = 0; // inclusive
    qint64 committed = 0;
    qint64 length() const { return end - start + 1; }
};
using Plan = std::array<Segment, kSegmentCount>;

Plan segmentPlan(qint64 total)
{
    Plan plan;
    for (int i = 0; i < kSegmentCount; ++i) {
        plan[i].start = i * total / kSegmentCount;
        plan[i].end = (i + 1) * total / kSegmentCount - 1;
    }
    return plan;
}

std::optional<qint64> integerOf(const Json& state, const char* key)
{
    const auto it = state.find(key);
    if (it == state.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

std::optional<QString> textOf(const Json& state, const char* key)
{
    const auto it = state.find(key);
    if (it == state.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQString(*it);
}

bool isSegmented(const std::optional<Json>& state)
{
    if (!state) {
        return false;
    }
    const auto mode = state->find("mode");
    return mode != state->end() && *mode == "segmented";
}

bool chunksValid(const Json& state, const Plan& plan)
{
    const auto chunks = state.find("chunks");
    if (chunks == state.end() || !chunks->is_array() || chunks->size() != plan.size()) {
        return false;
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Json& chunk = (*chunks)[i];
        if (!chunk.is_object()) {
            return false;
        }
        const auto start = integerOf(chunk, "start");
        const auto end = integerOf(chunk, "end");
        const auto committed = integerOf(chunk, "committed");
        if (start != plan[i].start || end != plan[i].end || !committed || *committed < 0
            || *committed > plan[i].length()) {
            return false;
        }
    }
    return true;
}

void seedCommitted(const Json& state, Plan& plan)
{
    for (std::size_t i = 0; i < plan.size(); ++i) {
        plan[i].committed = state["chunks"][i]["committed"].get<qint64>();
    }
}

Json segmentedState(const QString& url, const QByteArray& validator, qint64 total, const Plan& plan)
{
    Json chunks = Json::array();
    for (const Segment& segment : plan) {
        chunks.push_back({{"start", segment.start}, {"end", segment.end}, {"committed", segment.committed}});
    }
    return {{"schemaVersion", 2}, {"mode", "segmented"}, {"url", url.toStdString()},
        {"validator", validator.toStdString()}, {"total", total}, {"chunks", std::move(chunks)}};
}

Json singleState(const Json& url, const Json& validator, const Json& total)
{
    return {{"url", url}, {"validator", validator}, {"total", total}};
}

std::optional<qint64> contentLength(const QNetworkReply& reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) {
        return std::nullopt;
    }
    return length.toLongLong();
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Accepted when the answer is exactly bytes a..d of a resource of e bytes with validator `v`.
bool rangeAccepted(const QNetworkReply& reply, qint64 a, qint64 d, qint64 e, const QByteArray& v)
{
    if (statusOf(reply) != 206) {
        return false;
    }
    const QByteArray expected
        = "bytes " + QByteArray::number(a) + '-' + QByteArray::number(d) + '/' + QByteArray::number(e);
    if (reply.rawHeader("content-range") != expected) {
        return false;
    }
    const auto length = contentLength(reply);
    return (!length || *length == d - a + 1) && responseValidator(reply) == v;
}

QString syncToDisk(QFile& file)
{
    if (!file.flush()) {
        return file.errorString();
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        return QStringLiteral("Could not flush %1 to disk").arg(file.fileName());
    }
#endif
    return {};
}

void emptyFileIfPresent(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw IoError(QStringLiteral("Could not empty %1: %2").arg(path, file.errorString()));
    }
}

void removeFile(const QString& path)
{
    QFile::remove(path);
}

const char* kTimeoutProperty = "kelvoraTimeout";

QNetworkReply* sendDownloadRequest(QNetworkAccessManager& client, const QUrl& url, bool head,
    const std::optional<QByteArray>& range, const std::optional<QByteArray>& ifRange, const DownloadTimeouts& limits)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (range) {
        request.setRawHeader("Range", *range);
    }
    if (ifRange) {
        request.setRawHeader("If-Range", *ifRange);
    }
    QNetworkReply* reply = head ? client.head(request) : client.get(request);
    watchReplyTimeouts(reply, limits);
    return reply;
}

class Download : public QObject {
public:
    Download(QUrl url, QString dataFile, DownloadProgress progress, ResumableDownloadOptions options)
        : m_url(std::move(url))
        , m_urlText(m_url.toString())
        , m_dataFile(std::move(dataFile))
        , m_stateFile(downloadStateFile(m_dataFile))
        , m_progress(std::move(progress))
        , m_options(std::move(options))
    {
        m_promise.start();
    }

    QFuture<void> future() { return m_promise.future(); }

    void start()
    {
        guarded([this] {
            const QUrl server = m_options.downloadServer;
            if (!server.host().isEmpty() && m_url.host().compare(server.host(), Qt::CaseInsensitive) == 0) {
                downloadSegmented();
            } else {
                single();
            }
        });
    }

private:
    struct Worker {
        QNetworkReply* reply = nullptr;
        QFile file;
        QByteArray buffer;
        qint64 position = 0;
        bool ended = false;
    };

    void report(qint64 received, std::optional<qint64> total)
    {
        if (m_progress) {
            m_progress(received, total);
        }
    }

    void guarded(const std::function<void()>& work)
    {
        runTransferStep(m_over, work, [this](std::exception_ptr error) { finish(error); });
    }

    void finish(std::exception_ptr error = nullptr)
    {
        if (m_over) {
            return;
        }
        m_over = true;
        // Closes every connection; later signals of its replies find the download over.
        if (m_client) {
            m_client->deleteLater();
            m_client = nullptr;
        }
        if (error) {
            m_promise.setException(error);
        }
        m_promise.finish();
        deleteLater();
    }

    QNetworkAccessManager& newClient()
    {
        if (m_client) {
            m_client->deleteLater();
        }
        m_client = new QNetworkAccessManager(this);
        return *m_client;
    }

    QNetworkReply* send(bool head, const std::optional<QByteArray>& range = std::nullopt,
        const std::optional<QByteArray>& ifRange = std::nullopt)
    {
        return sendDownloadRequest(*m_client, m_url, head, range, ifRange, m_options.timeouts);
    }

    // Calls `head` once the response head is there (also when the reply ends at once), `data` for
    // the pieces of the body and `end` when the reply is over; each under `guarded`. A reply ended
    // without any head calls `end` alone.
    void follow(QNetworkReply* reply, std::function<void()> head, std::function<void()> data, std::function<void()> end)
    {
        auto seen = std::make_shared<bool>(false);
        const auto ensureHead = [this, reply, seen, head] {
            if (!*seen && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                *seen = true;
                guarded(head);
            }
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, ensureHead);
        connect(reply, &QNetworkReply::readyRead, this, [this, ensureHead, seen, data] {
            ensureHead();
            if (*seen) {
                guarded(data);
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, ensureHead, seen, data, end] {
            ensureHead();
            if (*seen && reply->bytesAvailable() > 0) {
                guarded(data);
            }
            guarded(end);
            reply->deleteLater();
        });
    }

    // Segmented mode: HEAD, the one-byte probe, then four ranges at once; falls back to single
    // mode through `notSegmented`.
    void downloadSegmented()
    {
        newClient();
        QNetworkReply* reply = send(true);
        follow(
            reply, [] {}, [] {},
            [this, reply] {
                if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                    throw IoError(replyErrorText(*reply));
                }
                const int status = statusOf(*reply);
                const auto total = contentLength(*reply);
                const auto validator = responseValidator(*reply);
                if (status == 200 && validator && total) {
                    const auto state = readDownloadState(m_stateFile);
                    if (isSegmented(state)
                        && (textOf(*state, "validator") != QString::fromUtf8(*validator)
                            || integerOf(*state, "total") != total)) {
                        emptyFileIfPresent(m_dataFile);
                        removeFile(m_stateFile);
                    }
                }
                if (status != 200 || !total || *total < kSegmentedMinimum || !validator || validator->isEmpty()) {
                    notSegmented(validator, total);
                    return;
                }
                probe(*validator, *total);
            });
    }

    void probe(const QByteArray& validator, qint64 total)
    {
        QNetworkReply* reply = send(false, QByteArrayLiteral("bytes=0-0"), validator);
        auto accepted = std::make_shared<bool>(false);
        follow(
            reply,
            [this, reply, validator, total, accepted] {
                *accepted = rangeAccepted(*reply, 0, 0, total, validator);
                if (!*accepted) {
                    disconnect(reply, nullptr, this, nullptr);
                    reply->abort();
                    reply->deleteLater();
                    notSegmented(validator, total);
                }
            },
            [reply] { reply->readAll(); },
            [this, reply, validator, total, accepted] {
                if (!*accepted) { // ended without a head
                    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                        throw IoError(replyErrorText(*reply));
                    }
                    return;
                }
                startSegments(validator, total);
            });
    }

    void startSegments(const QByteArray& validator, qint64 total)
    {
        m_validator = validator;
        m_total = total;
        m_plan = segmentPlan(total);
        const auto state = readDownloadState(m_stateFile);
        const QFileInfo info(m_dataFile);
        const qint64 length = info.exists() ? info.size() : 0;
        bool resume = false;
        if (state && textOf(*state, "url") == m_urlText && textOf(*state, "validator") == QString::fromUtf8(validator)
            && integerOf(*state, "total") == total) {
            if (isSegmented(state)) {
                if (length == total && chunksValid(*state, m_plan)) {
                    seedCommitted(*state, m_plan);
                    resume = true;
                }
            } else if (length <= total) {
                // What an earlier single-mode transfer fetched is kept.
                for (Segment& segment : m_plan) {
                    segment.committed = std::min(std::max<qint64>(length - segment.start, 0), segment.length());
                }
                resume = true;
            }
        }
        QFile file(m_dataFile);
        if (!file.open(resume ? QIODevice::ReadWrite : (QIODevice::WriteOnly | QIODevice::Truncate))
            || !file.resize(total)) {
            throw IoError(QStringLiteral("Could not prepare %1: %2").arg(m_dataFile, file.errorString()));
        }
        if (const QString error = syncToDisk(file); !error.isEmpty()) {
            throw IoError(error);
        }
        file.close();
        writeSegmentedState();
        report(committedSum(), total);
        m_watch.start();
        for (int i = 0; i < kSegmentCount; ++i) {
            startWorker(i);
        }
    }

    qint64 committedSum() const
    {
        qint64 sum = 0;
        for (const Segment& segment : m_plan) {
            sum += segment.committed;
        }
        return sum;
    }

    void writeSegmentedState()
    {
        writeDownloadState(m_stateFile, segmentedState(m_urlText, m_validator, m_total, m_plan), m_options.steps);
    }

    void startWorker(int i)
    {
        Worker& worker = m_workers[i];
        const Segment& segment = m_plan[i];
        const qint64 from = segment.start + segment.committed;
        if (from > segment.end) {
            worker.ended = true;
            workerEnded();
            return;
        }
        worker.reply
            = send(false, "bytes=" + QByteArray::number(from) + '-' + QByteArray::number(segment.end), m_validator);
        worker.position = from;
        QNetworkReply* reply = worker.reply;
        follow(
            reply,
            [this, i, reply, from] {
                const Segment& s = m_plan[i];
                if (!rangeAccepted(*reply, from, s.end, m_total, m_validator)) {
                    workerFailed(
                        i, QStringLiteral("Server rejected a segment or the asset changed. Retry to recheck."));
                    return;
                }
                Worker& w = m_workers[i];
                w.file.setFileName(m_dataFile);
                if (!w.file.open(QIODevice::ReadWrite)) {
                    workerFailed(i, QStringLiteral("Could not write %1: %2").arg(m_dataFile, w.file.errorString()));
                }
            },
            [this, i, reply] {
                Worker& w = m_workers[i];
                if (w.ended) {
                    return;
                }
                const QByteArray piece = reply->readAll();
                if (w.position + w.buffer.size() + piece.size() > m_plan[i].end + 1) {
                    w.buffer.clear();
                    workerFailed(i, QStringLiteral("Segment response exceeded its range."));
                    return;
                }
                w.buffer += piece;
                if (w.buffer.size() >= kSegmentBlockBytes) {
                    if (const QString error = flushWorker(i); !error.isEmpty()) {
                        workerFailed(i, error);
                    }
                }
            },
            [this, i, reply] {
                Worker& w = m_workers[i];
                if (w.ended) {
                    return;
                }
                if (reply->error() != QNetworkReply::NoError) {
                    workerFailed(i, replyErrorText(*reply));
                    return;
                }
                if (const QString error = flushWorker(i); !error.isEmpty()) {
                    workerFailed(i, error);
                    return;
                }
                if (w.position != m_plan[i].end + 1) {
                    workerFailed(i, QStringLiteral("Segment interrupted; retry to resume."));
                    return;
                }
                w.file.close();
                w.ended = true;
                workerEnded();
            });
    }

    // Writes the buffered block at its place and on the disk, then records it in the state.
    QString flushWorker(int i)
    {
        Worker& w = m_workers[i];
        if (w.buffer.isEmpty()) {
            return {};
        }
        if (!w.file.isOpen() || !w.file.seek(w.position) || w.file.write(w.buffer) != w.buffer.size()) {
            return QStringLiteral("Could not write %1: %2").arg(m_dataFile, w.file.errorString());
        }
        if (const QString error = syncToDisk(w.file); !error.isEmpty()) {
            return error;
        }
        const qint64 count = w.buffer.size();
        w.buffer.clear();
        w.position += count;
        // Only after the block is on the disk, so that "committed" never runs ahead of the file.
        m_plan[i].committed += count;
        writeSegmentedState();
        if (m_watch.elapsed() >= kProgressIntervalMs) {
            report(committedSum(), m_total);
            m_watch.restart();
        }
        return {};
    }

    void workerFailed(int i, const QString& error)
    {
        Worker& w = m_workers[i];
        if (w.ended) {
            return;
        }
        QString failure = error;
        if (const QString flushError = flushWorker(i); !flushError.isEmpty()) {
            failure = flushError;
        }
        w.file.close();
        w.ended = true;
        if (!m_firstFailure) {
            m_firstFailure = failure;
        }
        if (w.reply) {
            disconnect(w.reply, nullptr, this, nullptr);
            w.reply->abort();
            w.reply->deleteLater();
            w.reply = nullptr;
        }
        workerEnded();
    }

    void workerEnded()
    {
        for (const Worker& w : m_workers) {
            if (!w.ended) {
                return;
            }
        }
        if (m_firstFailure) {
            throw IoError(*m_firstFailure);
        }
        if (committedSum() != m_total) {
            throw IoError(QStringLiteral("Segments are incomplete."));
        }
        report(m_total, m_total);
        finish();
    }

    // Segmented mode does not apply: a segmented state of the same resource becomes a prefix
    // that single mode resumes; one of another resource goes.
    void notSegmented(const std::optional<QByteArray>& validator, const std::optional<qint64>& total)
    {
        const auto state = readDownloadState(m_stateFile);
        if (isSegmented(state)
            && !(validator && textOf(*state, "validator") == QString::fromUtf8(*validator)
                && integerOf(*state, "total") == total)) {
            emptyFileIfPresent(m_dataFile);
            removeFile(m_stateFile);
        }
        collapseSegmentedState(m_dataFile, m_options.steps);
        // The HEAD's client is done with; single mode has its own.
        QTimer::singleShot(0, this, [this] { guarded([this] { single(); }); });
    }

    // Single mode: one stream, resumed from the end of the data file.
    void single()
    {
        newClient();
        const auto state = readDownloadState(m_stateFile);
        const QFileInfo info(m_dataFile);
        m_offset = info.exists() ? info.size() : 0;
        std::optional<QString> storedValidator = state ? textOf(*state, "validator") : std::nullopt;
        if (!state || textOf(*state, "url") != m_urlText || !storedValidator || storedValidator->isEmpty()) {
            m_offset = 0;
        }
        m_storedTotal = state ? integerOf(*state, "total") : std::nullopt;
        if (m_offset > 0 && m_storedTotal == m_offset) {
            report(m_offset, m_offset);
            finish();
            return;
        }
        const bool resuming = m_offset > 0;
        QNetworkReply* reply = resuming
            ? send(false, "bytes=" + QByteArray::number(m_offset) + '-', storedValidator->toUtf8())
            : send(false);
        follow(
            reply, [this, reply, resuming] { singleHead(*reply, resuming); },
            [this, reply] {
                m_buffer += reply->readAll();
                if (m_buffer.size() >= kSingleBlockBytes) {
                    appendBuffer();
                    if (m_watch.elapsed() >= kProgressIntervalMs) {
                        report(m_offset, m_singleTotal);
                        m_watch.restart();
                    }
                }
            },
            [this, reply] { singleEnd(*reply); });
    }

    void singleHead(QNetworkReply& reply, bool resuming)
    {
        const int status = statusOf(reply);
        if (resuming && status == 206) {
            static const QRegularExpression pattern(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
            const auto match = pattern.match(QString::fromLatin1(reply.rawHeader("content-range")));
            const qint64 first = match.hasMatch() ? match.captured(1).toLongLong() : -1;
            const qint64 last = match.hasMatch() ? match.captured(2).toLongLong() : -1;
            const qint64 size = match.hasMatch() ? match.captured(3).toLongLong() : -1;
            if (!match.hasMatch() || first != m_offset || size != last + 1
                || (m_storedTotal && *m_storedTotal != size)) {
                removeFile(m_stateFile);
                throw IoError(QStringLiteral("Invalid asset download resume response. Retry to restart."));
            }
            m_singleTotal = size;
        } else if (status != 200) {
            if (status == 416) {
                removeFile(m_stateFile);
            }
            throw HttpError(QStringLiteral("Asset download returned HTTP %1").arg(status), m_url);
        } else {
            m_singleTotal = contentLength(reply);
            m_offset = 0;
        }
        const auto validator = responseValidator(reply);
        if (m_offset == 0) {
            QFile file(m_dataFile);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                throw IoError(QStringLiteral("Could not write %1: %2").arg(m_dataFile, file.errorString()));
            }
        }
        FileWriteSteps plain;
        FileWriteSteps& steps = m_options.steps ? *m_options.steps : plain;
        const Json state
            = singleState(m_urlText.toStdString(), validator ? Json(validator->toStdString()) : Json(nullptr),
                m_singleTotal ? Json(*m_singleTotal) : Json(nullptr));
        if (const QString error = steps.writeAndFlush(m_stateFile, QByteArray::fromStdString(jsonCompact(state)));
            !error.isEmpty()) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_stateFile, error));
        }
        m_file.setFileName(m_dataFile);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_dataFile, m_file.errorString()));
        }
        m_watch.start();
        report(m_offset, m_singleTotal);
    }

    void appendBuffer()
    {
        if (m_buffer.isEmpty()) {
            return;
        }
        if (m_file.write(m_buffer) != m_buffer.size()) {
            throw IoError(QStringLiteral("Could not write %1: %2").arg(m_dataFile, m_file.errorString()));
        }
        m_offset += m_buffer.size();
        m_buffer.clear();
    }

    void singleEnd(QNetworkReply& reply)
    {
        const bool opened = m_file.isOpen();
        try {
            if (reply.error() != QNetworkReply::NoError) {
                throw IoError(replyErrorText(reply));
            }
            appendBuffer();
            if (const QString error = syncToDisk(m_file); !error.isEmpty()) {
                throw IoError(error);
            }
            report(m_offset, m_singleTotal);
            if (m_singleTotal && m_offset != *m_singleTotal) {
                throw IoError(QStringLiteral("Asset download incomplete; retry to resume."));
            }
            m_file.close();
            finish();
        } catch (...) {
            std::exception_ptr failure = std::current_exception();
            if (opened) {
                try {
                    appendBuffer(); // what arrived is kept for the next attempt
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            m_file.close();
            std::rethrow_exception(failure);
        }
    }

    const QUrl m_url;
    const QString m_urlText;
    const QString m_dataFile;
    const QString m_stateFile;
    DownloadProgress m_progress;
    ResumableDownloadOptions m_options;
    QPromise<void> m_promise;
    QNetworkAccessManager* m_client = nullptr;
    QElapsedTimer m_watch;
    bool m_over = false;

    // Segmented mode.
    QByteArray m_validator;
    qint64 m_total = 0;
    Plan m_plan {};
    std::array<Worker, kSegmentCount> m_workers;
    std::optional<QString> m_firstFailure;

    // Single mode.
    qint64 m_offset = 0;
    std::optional<qint64> m_storedTotal;
    std::optional<qint64> m_singleTotal;
    QByteArray m_buffer;
    QFile m_file;
};

} // namespace

void watchReplyTimeouts(QNetworkReply* reply, const DownloadTimeouts& limits)
{
    // Three watches: the connection, the response head and the gaps in the body.
    const auto watch = [reply](std::chrono::milliseconds limit, const QString& what) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setInterval(limit);
        QObject::connect(timer, &QTimer::timeout, reply, [reply, what] {
            reply->setProperty(kTimeoutProperty, what);
            reply->abort();
        });
        return timer;
    };
    QTimer* connecting = watch(limits.connect, QStringLiteral("Connection to %1 timed out").arg(reply->url().host()));
    QTimer* answering = watch(limits.response, QStringLiteral("%1 did not answer in time").arg(reply->url().host()));
    QTimer* idle = watch(limits.idle, QStringLiteral("Download from %1 stalled").arg(reply->url().host()));
    answering->start();
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, connecting, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::requestSent, connecting, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [connecting, answering, idle] {
        connecting->stop();
        answering->stop();
        idle->start();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::finished, reply, [connecting, answering, idle] {
        connecting->stop();
        answering->stop();
        idle->stop();
    });
}

QString replyErrorText(const QNetworkReply& reply)
{
    const QVariant timeout = reply.property(kTimeoutProperty);
    return timeout.isValid() ? timeout.toString() : reply.errorString();
}

QString downloadStateFile(const QString& dataFile)
{
    return dataFile + QStringLiteral(".http.json");
}

std::optional<Json> readDownloadState(const QString& stateFile)
{
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Json state = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        return std::nullopt;
    }
    return state;
}

void writeDownloadState(const QString& stateFile, const Json& state, FileWriteSteps* steps)
{
    FileWriteSteps plain;
    writeFileAtomically(stateFile, QByteArray::fromStdString(jsonCompact(state)), QStringLiteral(".pending"),
        steps ? *steps : plain, NewFileAccess::owner);
}

void collapseSegmentedState(const QString& dataFile, FileWriteSteps* steps)
{
    const QString stateFile = downloadStateFile(dataFile);
    const auto state = readDownloadState(stateFile);
    if (!isSegmented(state)) {
        return;
    }
    qint64 kept = 0;
    const QFileInfo info(dataFile);
    const auto total = integerOf(*state, "total");
    if (total && *total >= kSegmentCount && info.exists() && info.size() == *total) {
        const Plan plan = segmentPlan(*total);
        if (chunksValid(*state, plan)) {
            Plan stored = plan;
            seedCommitted(*state, stored);
            for (const Segment& segment : stored) {
                kept += segment.committed;
                if (segment.committed < segment.length()) {
                    break;
                }
            }
        }
    }
    if (info.exists()) {
        QFile file(dataFile);
        if (!file.open(QIODevice::ReadWrite) || !file.resize(kept)) {
            throw IoError(QStringLiteral("Could not cut %1: %2").arg(dataFile, file.errorString()));
        }
        if (const QString error = syncToDisk(file); !error.isEmpty()) {
            throw IoError(error);
        }
    }
    const auto value = [&state](const char* key) {
        const auto it = state->find(key);
        return it == state->end() ? Json(nullptr) : *it;
    };
    writeDownloadState(stateFile, singleState(value("url"), value("validator"), value("total")), steps);
}

std::optional<QByteArray> responseValidator(const QNetworkReply& reply)
{
    const QByteArray etag = reply.rawHeader("etag");
    if (!etag.isEmpty() && !etag.startsWith("W/")) {
        return etag;
    }
    const QByteArray lastModified = reply.rawHeader("last-modified");
    if (!lastModified.isEmpty()) {
        return lastModified;
    }
    return std::nullopt;
}

QFuture<void> downloadFileResumable(
    const QUrl& url, const QString& dataFile, const DownloadProgress& progress, const ResumableDownloadOptions& options)
{
    auto* download = new Download(url, dataFile, progress, options);
    QFuture<void> future = download->future();
    download->start();
    return future;
}

DownloadProgress downloadProgressMessage(const QString& name,
    std::function<void(const QString& text, std::optional<double> fraction)> report, qint64 lengthBefore)
{
    auto resuming = std::make_shared<std::optional<bool>>();
    return [name, report = std::move(report), lengthBefore, resuming](qint64 received, std::optional<qint64> total) {
        if (!*resuming) {
            *resuming = lengthBefore >= 1 && received >= 1;
        }
        if (!report) {
            return;
        }
        const QString text = (**resuming ? QStringLiteral("Resuming ") : QStringLiteral("Downloading ")) + name;
        std::optional<double> fraction;
        if (total && *total > 0) {
            fraction = double(received) / double(*total);
        }
        report(text, fraction);
    };
}

} // namespace kelvora
