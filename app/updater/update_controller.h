#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QFuture>
#include <QString>
#include <QUrl>

#include "common/json.h"
#include "common/moment.h"
#include "updater/artifact_fetch.h"
#include "updater/pending_install.h"
#include "updater/release_descriptor.h"
#include "updater/release_index.h"
#include "updater/update_build_settings.h"
#include "updater/update_diagnostics.h"

namespace kelvora {

class UpdaterService;

// The largest release index taken in, over HTTPS and from a file.
inline constexpr qint64 kUpdateIndexLimit = 262144;

// "<download server>/app-archive.json"; empty without a server.
QUrl updateIndexUrl(const QUrl& downloadServer);

// The signed index as a verified JSON object: https (20-second limits) or file:, at most
// 262,144 bytes, its signature checked against `keys`. Runs on the calling thread's event loop.
QFuture<Json> downloadUpdateIndex(const QUrl& url, const TrustedKeyTable& keys,
    const DownloadTimeouts& limits = {std::chrono::seconds(20), std::chrono::seconds(20), std::chrono::seconds(20)});

// The share of a download as shown, 0 to 1, and its percentage without decimals ("100" for 999 of
// 1,000); none when the total is unknown (below 1).
std::optional<double> downloadFraction(qint64 received, qint64 total);
QString downloadPercentText(double fraction);

struct UpdateStatus {
    enum class Kind {
        idle,
        checking,
        available,
        freshInstallRequired,
        requiredByPolicy,
        downloading,
        staged,
        installing,
        failed
    };
    Kind kind = Kind::idle;
    std::optional<ReleaseDescriptor> descriptor;
    // available: mandatory; freshInstallRequired: required; installing: the hand-off was accepted.
    bool flag = false;
    std::optional<FreshInstallEntry> freshInstall;
    std::optional<SupportPolicy> policy;
    qint64 received = 0;
    qint64 total = 0;
    std::optional<QString> error;
    std::optional<QString> report; // the problem report's text
};

enum class UpdateCheckOutcome { noUpdate, available, freshInstallRequired, requiredByPolicy, failed };

struct UpdateCheckResult {
    UpdateCheckOutcome outcome = UpdateCheckOutcome::noUpdate;
    std::optional<ReleaseDescriptor> descriptor;
    std::optional<QString> error;
};

struct UpdateControllerSetup {
    QUrl indexUrl;
    UpdaterService* updater = nullptr;
    QString rolloutIdentity;
    std::function<std::optional<QString>()> skippedVersion; // the "skippedVersion" preference
    std::function<bool(const QUrl&)> openUrl; // the system's browser
    TrustedKeyTable keys = programTrustedKeys();
    RetryWait wait = waitOnEventLoop;
    DownloadTimeouts indexTimeouts {std::chrono::seconds(20), std::chrono::seconds(20), std::chrono::seconds(20)};
    QString stagingRoot; // empty: the private folder under the user's cache
    QString markerPath; // the pending-install marker
    std::function<Moment()> clock = presentInstant;
};

// One update check and the steps after it: selection from the verified index, download and
// staging, the install hand-off or the fresh-install page. Made for one check and dropped after.
class UpdateController {
public:
    explicit UpdateController(UpdateControllerSetup setup);
    ~UpdateController();
    UpdateController(const UpdateController&) = delete;
    UpdateController& operator=(const UpdateController&) = delete;

    // Checking while busy; failed with the last check's error when it had one; else the stored status.
    UpdateStatus currentUpdateStatus() const;
    std::optional<ReleaseDescriptor> verifiedReleaseDescriptor() const;
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    const UpdateDiagnosticsLog& log() const { return m_log; }

    PendingInstallRecovery recoverPendingInstall();
    // Fetches the index once, verifies those bytes and selects from what was verified.
    QFuture<void> checkForVerifiedUpdate();
    // Never fails.
    QFuture<UpdateCheckResult> runUpdateCheck();
    QFuture<void> downloadVerifiedUpdate();
    void installVerifiedUpdate();
    void openFreshInstallVerified();
    [[noreturn]] void loadReleaseNotes() const;

private:
    void setStatus(UpdateStatus status);
    void notify();
    void fail(UpdateStage stage, const QString& message, std::exception_ptr error);
    void requireVerified(const char* message) const;
    QFuture<void> selectFrom(const Json& signedIndex, const UpdateVersion& running);

    UpdateControllerSetup m_setup;
    UpdateDiagnosticsLog m_log;
    std::unique_ptr<ArtifactFetcher> m_fetcher;
    UpdateStatus m_status;
    bool m_busy = false;
    std::optional<QString> m_lastCheckError;
    std::optional<ReleaseDescriptor> m_selected;
    std::optional<FreshInstallEntry> m_freshInstall;
    std::optional<QString> m_stagedPath;
    std::optional<QString> m_runningText;
    bool m_skipped = false;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
    std::shared_ptr<bool> m_alive;
};

} // namespace kelvora
