/*
 * Takes an update from check to install: it loads the release index, verifies its signature, picks
 * the item for the running version, fetches and verifies that item's descriptor, then stages the
 * artifact and hands it to the platform updater. The calls build on each other, since a download
 * or an install needs the release that the last check selected. m_busy, m_lastCheckError and
 * m_selected together decide whether that release may be used. Asynchronous steps end in
 * continuations that test whether the controller still lives before they touch it, and changes of
 * status reach the listeners through notify(), which keeps quiet during a check.
 */
#include "updater/update_controller.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "common/errors.h"
#include "common/platform/updater_service.h"
#include "updater/future_steps.h"
#include "updater/release_selection.h"
#include "updater/update_errors.h"
#include "updater/update_signatures.h"
#include "updater/update_staging.h"

namespace kelvora {

namespace {

// Lets an error found before any asynchronous work reach the caller through the future, so callers
// handle failures in one place and need no try block around the call.
template <typename T> QFuture<T> failedWith(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

template <typename T> QFuture<T> readyWith(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

QFuture<void> ready()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

[[noreturn]] void tooLarge()
{
    throw StateError(QStringLiteral("Update index too large."));
}

Json verifiedIndexJson(const QByteArray& bytes, const TrustedKeyTable& keys)
{
    // Stateless makes a UTF-8 sequence cut off at the end of the bytes an error at once; a
    // stateful decoder would hold it back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    Json document;
    try {
        if (utf8.hasError()) {
            throw ArgumentError(QStringLiteral("Invalid update index."));
        }
        document = parseJson(text.toUtf8());
    } catch (const std::exception&) {
        // Bad UTF-8 and bad JSON both become null here, so they end in the same "Invalid update
        // index." as a document that parses but is an array or a number.
        document = nullptr;
    }
    if (!document.is_object()) {
        throw ArgumentError(QStringLiteral("Invalid update index."));
    }
    // Verification comes before the document is returned, so a caller never reads a field of an
    // index whose signature was refused.
    verifyIndexSignature(document, keys);
    return document;
}

// One GET of the index with its cap.
class IndexDownload : public QObject {
public:
    // The object has no parent and frees itself with deleteLater() in both of its endings, so the
    // caller takes the future right after construction and keeps no pointer.
    IndexDownload(const QUrl& url, const DownloadTimeouts& limits)
    {
        m_promise.start();
        QNetworkRequest request(url);
        // Redirects are followed but may not go from https down to http, which keeps the HTTPS
        // rule of downloadUpdateIndex() true for the final address too.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = m_client.get(request);
        watchReplyTimeouts(m_reply, limits);
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { guarded([this] { take(); }); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { guarded([this] { end(); }); });
    }
    QFuture<QByteArray> future() { return m_promise.future(); }

private:
    void guarded(const std::function<void()>& work)
    {
        runTransferStep(m_over, work, [this](std::exception_ptr error) {
            // Set before abort(), because abort() emits finished and so enters guarded() again
            // while this failure is still being handled; the promise must be finished only once.
            m_over = true;
            if (m_reply->isRunning()) {
                m_reply->abort();
            }
            m_promise.setException(error);
            m_promise.finish();
            deleteLater();
        });
    }
    void checkStatus()
    {
        // The attribute is invalid when no HTTP response arrived, for example after a refused
        // connection; end() then reports the transport error instead. Any status other than 200 is
        // refused, 204 and 206 included.
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            throw HttpError(QStringLiteral("Update index HTTP %1").arg(status.toInt()), m_reply->url());
        }
    }
    void take()
    {
        checkStatus();
        m_body += m_reply->readAll();
        // Tested after each piece, so an oversized index is dropped while it is still arriving and
        // not only once it is complete.
        if (m_body.size() > kUpdateIndexLimit) {
            tooLarge();
        }
    }
    void end()
    {
        // The status is checked before the reply's error because a 404 sets both, and the HTTP
        // code tells more than the general error text.
        checkStatus();
        if (m_reply->error() != QNetworkReply::NoError) {
            throw TransportError(replyErrorText(*m_reply));
        }
        // Bytes may still be unread when finished arrives; this last take() collects them and
        // applies the cap to them as well.
        take();
        m_over = true;
        m_promise.addResult(m_body);
        m_promise.finish();
        deleteLater();
    }

    QNetworkAccessManager m_client;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    QPromise<QByteArray> m_promise;
    bool m_over = false;
};

} // namespace

std::optional<double> downloadFraction(qint64 received, qint64 total)
{
    // A total of 0 or less gives no fraction, which also avoids a division by zero. More bytes
    // than announced are clamped: 300 of 200 gives 1.0.
    if (total < 1) {
        return std::nullopt;
    }
    return std::clamp(double(received) / double(total), 0.0, 1.0);
}

QString downloadPercentText(double fraction)
{
    return QString::number(std::clamp(fraction, 0.0, 1.0) * 100.0, 'f', 0);
}

QUrl updateIndexUrl(const QUrl& downloadServer)
{
    if (downloadServer.isEmpty()) {
        return {};
    }
    QString base = downloadServer.toString();
    // Strips every trailing slash so that the join has exactly one: a path ending in "/updates//"
    // becomes "/updates/app-archive.json".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return QUrl(base + QStringLiteral("/app-archive.json"));
}

// Accepts a local file or an https address, and both ways pass through verifiedIndexJson(), so a
// local index needs a valid signature too. Errors from the file way and from the scheme test come
// back as a failed future, not as an exception.
QFuture<Json> downloadUpdateIndex(const QUrl& url, const TrustedKeyTable& keys, const DownloadTimeouts& limits)
{
    const QString scheme = url.scheme().toLower();
    try {
        if (scheme == QLatin1String("file")) {
            QFile file(url.toLocalFile());
            if (file.size() > kUpdateIndexLimit) {
                tooLarge();
            }
            if (!file.open(QIODevice::ReadOnly)) {
                throw IoError(QStringLiteral("Could not read %1: %2").arg(file.fileName(), file.errorString()));
            }
            // Asks for one byte more than the limit, so a file that grew after the size test above
            // is still caught: a result of limit + 1 bytes means too large, exactly the limit is
            // accepted.
            const QByteArray bytes = file.read(kUpdateIndexLimit + 1);
            if (bytes.size() > kUpdateIndexLimit) {
                tooLarge();
            }
            return readyWith(verifiedIndexJson(bytes, keys));
        }
        if (scheme != QLatin1String("https")) {
            throw StateError(QStringLiteral("Update index requires HTTPS."));
        }
    } catch (...) {
        return failedWith<Json>(std::current_exception());
    }
    return (new IndexDownload(url, limits))->future().then(QtFuture::Launch::Sync, [keys](const QByteArray& bytes) {
        return verifiedIndexJson(bytes, keys);
    });
}

// The initialisers read m_setup, not the moved-from parameter, so m_setup has to be declared
// before m_log and m_fetcher in the class.
UpdateController::UpdateController(UpdateControllerSetup setup)
    : m_setup(std::move(setup))
    , m_log(m_setup.clock)
    , m_fetcher(std::make_unique<ArtifactFetcher>(m_setup.wait))
    , m_alive(std::make_shared<bool>(true))
{
    if (m_setup.stagingRoot.isEmpty()) {
        m_setup.stagingRoot = defaultStagingRoot();
    }
}

// Continuations hold a weak_ptr to m_alive and return once it has expired, so a transfer that ends
// after the controller is gone does not touch it.
UpdateController::~UpdateController()
{
    *m_alive = false;
}

UpdateStatus UpdateController::currentUpdateStatus() const
{
    if (m_busy) {
        UpdateStatus checking;
        checking.kind = UpdateStatus::Kind::checking;
        return checking;
    }
    // An error of the last check outranks an older status. If a release was available and the next
    // check fails before it sets the checking status, m_status still says available, but callers
    // see the failure. A status that is already failed is kept because it may carry a problem
    // report.
    if (m_lastCheckError && m_status.kind != UpdateStatus::Kind::failed) {
        UpdateStatus failed;
        failed.kind = UpdateStatus::Kind::failed;
        failed.error = m_lastCheckError;
        return failed;
    }
    return m_status;
}

std::optional<ReleaseDescriptor> UpdateController::verifiedReleaseDescriptor() const
{
    // m_selected can survive a failed check, so it is given out only when no check runs and the
    // last one had no error.
    return m_busy || m_lastCheckError ? std::nullopt : m_selected;
}

int UpdateController::addListener(std::function<void()> listener)
{
    m_listeners.emplace(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void UpdateController::removeListener(int id)
{
    m_listeners.erase(id);
}

void UpdateController::notify()
{
    // During a check the status changes several times; listeners hear nothing of it until
    // checkForVerifiedUpdate() clears m_busy and calls this once more.
    if (m_busy) {
        return;
    }
    // Works on a copy, so a listener may add or remove listeners without breaking the loop. One
    // that is removed during the round can still be called in that round.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

void UpdateController::setStatus(UpdateStatus status)
{
    m_status = std::move(status);
    notify();
}

void UpdateController::fail(UpdateStage stage, const QString& message, std::exception_ptr error)
{
    const QString text = exceptionText(error);
    // Logged before the snapshot below is taken, so that the report can include this very failure.
    m_log.logUpdateEvent(UpdateLogLevel::error, stage, message, text);
    UpdateStatus failed;
    failed.kind = UpdateStatus::Kind::failed;
    failed.error = text;
    failed.report = UpdateProblemReport(
        m_log.snapshotUpdateLog(
            text, m_runningText, m_selected ? std::optional<QString>(m_selected->version) : std::nullopt, m_stagedPath))
                        .text();
    setStatus(failed);
}

PendingInstallRecovery UpdateController::recoverPendingInstall()
{
    // The qualified name is needed: inside the class, the plain name finds this method and not the
    // free function that does the work.
    PendingInstallRecovery recovery = kelvora::recoverPendingInstall(m_setup.markerPath, m_log,
        [this] { return m_setup.updater ? readCurrentAppVersion(*m_setup.updater) : std::nullopt; });
    if (recovery.outcome == PendingInstallRecovery::Outcome::failed) {
        UpdateStatus failed;
        failed.kind = UpdateStatus::Kind::failed;
        failed.error = recovery.failure;
        failed.report = recovery.report ? std::optional<QString>(recovery.report->text()) : std::nullopt;
        setStatus(failed);
    } else if (recovery.outcome == PendingInstallRecovery::Outcome::completed) {
        setStatus({});
    }
    // Listeners are told even when the outcome left the status as it was, so they also learn that
    // recovery is done.
    notify();
    return recovery;
}

// Runs inside a check, with an index whose signature has been verified. Exceptions thrown here or
// in the continuation travel through the returned future to checkForVerifiedUpdate(), which turns
// them into the check's error.
QFuture<void> UpdateController::selectFrom(const Json& signedIndex, const UpdateVersion& running)
{
    const ReleaseIndex index = readReleaseIndex(signedIndex);
    const std::optional<ReleaseIndexItem> item = selectReleaseItem(index, running, m_setup.rolloutIdentity);
    // Clears what an earlier check selected or staged; otherwise a release that is no longer
    // offered could still be downloaded or installed.
    const auto noUpdate = [this] {
        m_selected.reset();
        m_freshInstall.reset();
        m_stagedPath.reset();
        m_skipped = false;
        m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::check, QStringLiteral("No update is available."));
        setStatus({});
    };
    if (!item) {
        noUpdate();
        return ready();
    }
    // QTemporaryDir deletes its folder when destroyed. The continuation captures this shared
    // pointer, so the folder outlives the fetch and is removed once the descriptor has been read
    // and the continuation is released.
    auto folder = std::make_shared<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kelvora_update_index_XXXXXX")));
    if (!folder->isValid()) {
        throw IoError(QStringLiteral("Could not create a temporary folder"));
    }
    const QString file = folder->filePath(QStringLiteral("release.json"));
    const std::weak_ptr<bool> alive = m_alive;
    return fetchToFile(*m_fetcher, item->release, file, {})
        .then(QtFuture::Launch::Sync, [this, alive, folder, file, index, item = *item, running, noUpdate] {
            if (alive.expired()) {
                return;
            }
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)) {
                throw IoError(QStringLiteral("Could not read %1").arg(file));
            }
            const ReleaseDescriptor descriptor = readReleaseDescriptor(parseJson(in.readAll()));
            validateReleaseDescriptor(descriptor);
            checkArtifactUrl(descriptor.artifact.url);
            // A release for another platform or channel counts as no update, not as an error, and
            // so does one that needs a newer updater further down.
            if (descriptor.platform != kUpdatePlatform || descriptor.channel != kUpdateChannel) {
                noUpdate();
                return;
            }
            matchDescriptorToItem(descriptor, item);
            if (!meetsMinimumUpdaterVersion(descriptor)) {
                noUpdate();
                return;
            }
            // The descriptor is the signed one of the signed item; nothing unverified is kept.
            verifyDescriptorSignature(descriptor, m_setup.keys);
            std::optional<SupportPolicy> policy;
            // The policy is kept only when the running version is below its minimum. It goes into
            // the status even while it is not yet enforced, so the status can be available and
            // still carry a policy.
            if (index.supportPolicy && isBelowMinimumSupported(*index.supportPolicy, running)) {
                policy = index.supportPolicy;
            }
            const bool enforced = policy && isSupportPolicyEnforced(*policy, running, m_setup.clock());
            // Only an optional release can be skipped: a mandatory item or an enforced policy
            // ignores the stored choice. If reading that choice throws, skipped stays empty,
            // equals no version, and the update is offered.
            if (!item.mandatory && !enforced) {
                std::optional<QString> skipped;
                try {
                    skipped = m_setup.skippedVersion ? m_setup.skippedVersion() : std::nullopt;
                } catch (...) {
                }
                if (skipped == descriptor.version) {
                    m_selected.reset();
                    m_freshInstall.reset();
                    m_stagedPath.reset();
                    m_skipped = true;
                    m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::policy,
                        QStringLiteral("Update %1 is skipped.").arg(descriptor.version));
                    setStatus({});
                    return;
                }
            }
            // Reached only after the signature check and the skip test, so the later steps work on
            // a verified release. The staged path is dropped even when the same version is
            // selected again, so it has to be downloaded anew.
            m_selected = descriptor;
            m_freshInstall = item.freshInstall;
            m_stagedPath.reset();
            m_skipped = false;
            m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::descriptor,
                QStringLiteral("Update selected: %1 (%2/%3).")
                    .arg(descriptor.version, descriptor.platform, descriptor.channel));
            UpdateStatus status;
            status.descriptor = descriptor;
            status.policy = policy;
            // A fresh install wins over the other kinds. Otherwise enforcement decides: a
            // mandatory item without an enforced policy is available with the flag true, while the
            // same item under an enforced policy becomes requiredByPolicy with the flag left at
            // its default.
            if (item.freshInstall) {
                status.kind = UpdateStatus::Kind::freshInstallRequired;
                status.freshInstall = item.freshInstall;
                status.flag = item.mandatory || enforced;
            } else if (!enforced) {
                status.kind = UpdateStatus::Kind::available;
                status.flag = item.mandatory;
            } else {
                status.kind = UpdateStatus::Kind::requiredByPolicy;
            }
            setStatus(status);
        });
}

QFuture<void> UpdateController::checkForVerifiedUpdate()
{
    // A second call fails at once and leaves the running check, its status and its error
    // untouched.
    if (m_busy) {
        return failedWith<void>(std::make_exception_ptr(StateError(QStringLiteral("An update check is in progress."))));
    }
    m_lastCheckError.reset();
    m_busy = true;
    const std::weak_ptr<bool> alive = m_alive;
    // Takes the future itself, not its value, so that it runs after a failure too; otherwise
    // m_busy would stay set and block every later check. waitForFinished() does not block here, it
    // only rethrows the stored error.
    const auto finish = [this, alive](QFuture<void> done) {
        if (alive.expired()) {
            return;
        }
        try {
            done.waitForFinished();
            m_busy = false;
            notify();
        } catch (...) {
            const auto error = std::current_exception();
            m_lastCheckError = exceptionText(error);
            // m_busy is still true at this point, so the notification inside fail() is suppressed
            // and listeners get a single one below. If the check failed before the checking status
            // was set, the older m_status stays and currentUpdateStatus() reports the error from
            // m_lastCheckError.
            if (m_status.kind == UpdateStatus::Kind::checking) {
                fail(UpdateStage::check, QStringLiteral("Update check failed."), error);
            }
            m_busy = false;
            notify();
            std::rethrow_exception(error);
        }
    };
    QFuture<void> checked;
    try {
        if (m_setup.indexUrl.isEmpty()) {
            throw StateError(QStringLiteral("App archive URL is not set."));
        }
        m_log.clearUpdateLog();
        m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::check,
            QStringLiteral("Checking for updates from %1").arg(m_setup.indexUrl.toString()));
        UpdateStatus checking;
        checking.kind = UpdateStatus::Kind::checking;
        setStatus(checking);
        const std::optional<UpdateVersion> running
            = m_setup.updater ? readCurrentAppVersion(*m_setup.updater) : std::nullopt;
        if (!running) {
            throw StateError(QStringLiteral("Current app version is unavailable."));
        }
        m_runningText = versionDisplayText(*running);
        // selectFrom() itself returns a future; unwrap() flattens the two, so finish runs after
        // the descriptor has been handled and not merely after the index has arrived.
        checked = downloadUpdateIndex(m_setup.indexUrl, m_setup.keys, m_setup.indexTimeouts)
                      .then(QtFuture::Launch::Sync,
                          [this, alive, running = *running](
                              const Json& index) { return alive.expired() ? ready() : selectFrom(index, running); })
                      .unwrap();
    } catch (...) {
        // Early errors take the same way through finish as late ones, so m_busy is cleared in one
        // place.
        checked = failedWith<void>(std::current_exception());
    }
    return checked.then(QtFuture::Launch::Sync, finish);
}

// Reports a failed check as a result with an outcome and a text, not as a failed future. The
// continuation runs after finish has cleared m_busy, so currentUpdateStatus() no longer answers
// checking.
QFuture<UpdateCheckResult> UpdateController::runUpdateCheck()
{
    const std::weak_ptr<bool> alive = m_alive;
    return checkForVerifiedUpdate().then(QtFuture::Launch::Sync, [this, alive](QFuture<void> done) {
        UpdateCheckResult result;
        try {
            done.waitForFinished();
        } catch (...) {
            result.outcome = UpdateCheckOutcome::failed;
            result.error = exceptionText(std::current_exception());
            return result;
        }
        if (alive.expired()) {
            return result;
        }
        const UpdateStatus status = currentUpdateStatus();
        result.descriptor = status.descriptor;
        switch (status.kind) {
        case UpdateStatus::Kind::failed:
            result.outcome = UpdateCheckOutcome::failed;
            result.error = status.error;
            break;
        case UpdateStatus::Kind::requiredByPolicy:
            result.outcome = UpdateCheckOutcome::requiredByPolicy;
            break;
        case UpdateStatus::Kind::freshInstallRequired:
            result.outcome = UpdateCheckOutcome::freshInstallRequired;
            break;
        case UpdateStatus::Kind::available:
            result.outcome = UpdateCheckOutcome::available;
            break;
        // Also covers a release that the user skipped, since skipping resets the status to its
        // default.
        default:
            result.outcome = UpdateCheckOutcome::noUpdate;
        }
        return result;
    });
}

// Verifies the kept descriptor again right before it is used. With nothing selected it passes, so
// callers must test m_selected or m_freshInstall themselves.
void UpdateController::requireVerified(const char* message) const
{
    if (m_busy || m_lastCheckError) {
        throw StateError(QString::fromLatin1(message));
    }
    if (m_selected) {
        verifyDescriptorSignature(*m_selected, m_setup.keys);
    }
}

QFuture<void> UpdateController::downloadVerifiedUpdate()
{
    QFuture<QString> staged;
    try {
        requireVerified("The update has not passed signature verification.");
        if (!m_selected) {
            throw StateError(QStringLiteral("No zip-first update is available."));
        }
        if (m_status.kind == UpdateStatus::Kind::freshInstallRequired) {
            throw StateError(QStringLiteral("This update must be installed from a fresh download."));
        }
        // Dropped before the transfer starts, so a failed download cannot leave the path of an
        // earlier one behind.
        m_stagedPath.reset();
        m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::download,
            QStringLiteral("Downloading update artifact from %1").arg(m_selected->artifact.url.toString()));
        const qint64 length = m_selected->artifact.length;
        // Where the transfer does not know its total, the length from the signed descriptor stands
        // in. m_busy stays false during a download, as notify() would otherwise hold this progress
        // back.
        const auto downloading = [this, length](qint64 received, std::optional<qint64> total) {
            UpdateStatus status;
            status.kind = UpdateStatus::Kind::downloading;
            status.descriptor = m_selected;
            status.received = received;
            status.total = total.value_or(length);
            setStatus(status);
        };
        downloading(0, length);
        const std::weak_ptr<bool> alive = m_alive;
        staged = stageUpdateArtifact(*m_fetcher, *m_selected, m_setup.stagingRoot,
            [alive, downloading](qint64 received, std::optional<qint64> total) {
                if (!alive.expired()) {
                    downloading(received, total);
                }
            });
    } catch (...) {
        return failedWith<void>(std::current_exception());
    }
    const std::weak_ptr<bool> alive = m_alive;
    return staged.then(QtFuture::Launch::Sync, [this, alive](QFuture<QString> done) {
        if (alive.expired()) {
            return;
        }
        try {
            m_stagedPath = done.result();
        } catch (...) {
            // The failure goes both ways: into the status for listeners and, by the rethrow, into
            // the future for the caller. m_selected is kept, so the download can be tried again
            // without a new check.
            fail(UpdateStage::download, QStringLiteral("Download failed."), std::current_exception());
            throw;
        }
        m_log.logUpdateEvent(UpdateLogLevel::info, UpdateStage::verify, QStringLiteral("Update artifact verified."));
        m_log.logUpdateEvent(
            UpdateLogLevel::info, UpdateStage::stage, QStringLiteral("Update staged at %1").arg(*m_stagedPath));
        UpdateStatus status;
        status.kind = UpdateStatus::Kind::staged;
        status.descriptor = m_selected;
        setStatus(status);
    });
}

// The status is installing with its flag unset while the updater is called, and is sent again with
// the flag set once that call has returned without an exception.
void UpdateController::installVerifiedUpdate()
{
    requireVerified("The update has not passed signature verification.");
    if (!m_setup.updater || !m_selected) {
        throw StateError(QStringLiteral("No downloaded update is ready to install."));
    }
    UpdateStatus installing;
    installing.kind = UpdateStatus::Kind::installing;
    installing.descriptor = m_selected;
    setStatus(installing);
    try {
        installDownloadedUpdate(
            *m_setup.updater, m_stagedPath.value_or(QString()), *m_selected, m_setup.markerPath, m_log, m_runningText);
    } catch (...) {
        const auto error = std::current_exception();
        // Builds the failed status without fail(), so no extra event is logged here;
        // installDownloadedUpdate() is given m_log for its own.
        UpdateStatus failed;
        failed.kind = UpdateStatus::Kind::failed;
        failed.error = exceptionText(error);
        failed.report = UpdateProblemReport(
            m_log.snapshotUpdateLog(failed.error, m_runningText, m_selected->version, m_stagedPath))
                            .text();
        setStatus(failed);
        throw;
    }
    installing.flag = true;
    setStatus(installing);
}

void UpdateController::openFreshInstallVerified()
{
    requireVerified("The update policy has not passed signature verification.");
    if (!m_freshInstall) {
        throw StateError(QStringLiteral("No fresh-install download URL is available."));
    }
    const QUrl& url = m_freshInstall->downloadUrl;
    const QString scheme = url.scheme().toLower();
    // The address goes to the system's opener, so other schemes, such as file, are refused before
    // they could start something other than a web page.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        throw ArgumentError(QStringLiteral("Only http(s) URLs can be opened."));
    }
    // A missing opener counts as a failure, just like one that returns false.
    if (!m_setup.openUrl || !m_setup.openUrl(url)) {
        throw StateError(QStringLiteral("Could not open %1").arg(url.toString()));
    }
}

void UpdateController::loadReleaseNotes() const
{
    if (!verifiedReleaseDescriptor()) {
        throw StateError(QStringLiteral("No active update descriptor is available."));
    }
    throw StateError(QStringLiteral("No release notes loader is configured."));
}

} // namespace kelvora
