#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "analysis/chart_analysis.h"
#include "common/json.h"
#include "common/moment.h"
#include "documents/open_document.h"
#include "sync/cloud_store_client.h"
#include "sync/serial_queue.h"

namespace kelvora {

class FileWriteSteps;
class NotificationInbox;
class OpenDocuments;
class Preferences;

// Who uses the program on this computer: everything the sync stores is kept apart per e-mail
// address. Empty while none is known.
class SyncIdentity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString email() const = 0;

Q_SIGNALS:
    void emailChanged();
};

// The program has no user account: one identity, the empty address, that never changes.
class NoSyncIdentity : public SyncIdentity {
    Q_OBJECT
public:
    using SyncIdentity::SyncIdentity;
    QString email() const override { return {}; }
};

// Where the notices of uploaded revisions go, with the audience current when a pass began.
class SyncNotices {
public:
    virtual ~SyncNotices() = default;
    virtual QString audience() const = 0;
    virtual void post(const Json& notice, const QString& audience) = 0;
};

// The notices queued in the notifications inbox for its next refresh.
class InboxSyncNotices : public SyncNotices {
public:
    explicit InboxSyncNotices(NotificationInbox& inbox);
    QString audience() const override;
    void post(const Json& notice, const QString& audience) override;

private:
    NotificationInbox& m_inbox;
};

// Calls `fire` every `interval` for as long as `context` lives.
using SyncPeriodicTimer
    = std::function<void(std::chrono::seconds interval, QObject* context, std::function<void()> fire)>;
using CloudStoreClientFactory
    = std::function<std::unique_ptr<CloudStoreClient>(const QString& provider, const QString& accountHash)>;

struct ChartSyncParts {
    Preferences* preferences = nullptr; // required
    QString supportFolder; // required
    CloudStoreClientFactory makeClient; // required
    SyncIdentity* identity = nullptr; // none: the empty address
    SyncNotices* notices = nullptr; // none: notices are dropped
    FileWriteSteps* fileSteps = nullptr; // none: the real file system
    SyncPeriodicTimer periodic; // none: QTimer
    // Runs work after the current event, such as the upload after a save; none: a zero timer.
    std::function<void(QObject* context, std::function<void()> work)> later;
    PlaceLookup placeLookup; // none: the program's places database
    QString hostName; // none: this computer's
};

// The upload of local charts: how many were queued, skipped and failed.
struct UploadCounts {
    int uploaded = 0;
    int skipped = 0;
    int failed = 0;
};

// SHA-256 of the chart's cloud form without its id, its cloud fields and members beginning with
// "_", the rest sorted by name: equal for copies that differ only in their sync bookkeeping.
QString contentDigest(const Json& cloudForm);

// The lowercase hex SHA-256 of the trimmed, lower-cased address.
QString syncAccountHash(const QString& email);

// The version-5 UUID (URL namespace) that names the upload notice of a revision.
QString uploadNoticeEventId(
    const QString& provider, const QString& accountDigest, const QString& chartGuid, const QString& revision);

// The status key a failure shows as: the message of a sync, state or data-format error, or the
// code of a platform error, when it is one of the keys; "syncFailed" for anything else.
QString syncStatusKeyOf(std::exception_ptr failure);

// Keeps a copy of the user's charts in their cloud store: the configuration per account, the
// mirror of the cloud index and the queue of pending uploads on disk (every write whole or not at
// all), the status, three serial queues and the triggers that start work. All on the UI thread;
// cloud calls block in a nested event loop, so operations interleave only there, and each checks
// after every wait that the account and the scope are still the ones it began with.
class ChartSyncService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kResumeInterval {120};
    static constexpr std::chrono::seconds kRefreshInterval {900};
    static constexpr std::chrono::seconds kRefreshAge {60};
    static inline const QString kDeviceKey = QStringLiteral("chartSync.device");

    using Done = std::function<void()>;
    using PathChooser = std::function<std::optional<QString>(const ChartRecord&)>;
    using ReplaceQuestion = std::function<bool(const QString& path, const ChartRecord& chart)>;

    explicit ChartSyncService(ChartSyncParts parts, QObject* parent = nullptr);
    ~ChartSyncService() override;

    // The open documents that write-backs and cloud opens look at; none: no open documents.
    void setOpenDocuments(OpenDocuments* documents);

    QString accountHash() const;
    const std::optional<QString>& provider() const { return m_provider; }
    const std::optional<QString>& accountText() const { return m_accountText; }
    const std::optional<QString>& scope() const { return m_scope; }
    const std::optional<QString>& statusKey() const { return m_statusKey; }
    bool busy() const { return m_busy; }
    bool importing() const { return m_importing; }
    bool configured() const;
    const QMap<QString, RevisionRecord>& pending() const { return m_pending; }
    const RevisionEntries& mirror() const { return m_mirror; }
    const std::optional<Moment>& lastSync() const { return m_lastSync; }
    const std::optional<Moment>& lastIndexRefresh() const { return m_lastIndexRefresh; }
    QString stateFolder() const;
    QString deviceName() const;
    // The lowercase hex SHA-256 of the account text; "" when unconfigured.
    QString accountDigest() const;
    // The entries of the mirror that have data: what the cloud charts list shows.
    QList<RevisionRecord> cloudChartEntries() const;

    // Each completes when done: at once when its queue is idle, else after what runs before it.
    void loadConfiguration(Done done = {});
    void refreshIndex(bool force = false, Done done = {});
    void syncNow(Done done = {});
    void connectProvider(const QString& provider, Done done = {});
    void disconnect(Done done = {});
    void resolvePending(const QString& pendingKey, bool useLocal, Done done = {});
    void deleteCloudChart(const RevisionRecord& entry, Done done = {});
    // Failures reach `failed`, not the status.
    void openCloudChart(const RevisionRecord& entry, const PathChooser& chooser,
        std::function<void(std::shared_ptr<OpenDocument>)> done, std::function<void(std::exception_ptr)> failed);
    // Runs directly; failures of the whole run throw.
    UploadCounts uploadLocalCharts(const QStringList& paths, const ReplaceQuestion& replace);

    // Records a revision of a chart that was just saved and queues it for upload; never throws.
    void registerSyncDevice(ChartRecord chart, const std::optional<QString>& localPath);
    // Writes a local chart file whole or not at all, after every earlier write of the service.
    void writeChartFile(const QString& path, const QByteArray& bytes);
    // The identity a chart gets before it is saved or uploaded.
    void assignIdentity(ChartRecord& chart) const;

    // Once per run: the lifecycle and identity listeners, the timers, the configuration, a refresh
    // and the resume hook; `done` when that has run.
    void start(Done done = {});
    bool started() const { return m_started; }
    void resumeHook();

Q_SIGNALS:
    void changed();

private:
    struct Guard {
        QString accountHash;
        std::optional<QString> scope;
    };
    // The staleness guard stopped an operation.
    class Stopped : public std::exception { };

    void notify();
    // The status wrapper on the sync queue.
    void queued(std::function<void()> body, Done done);
    void setStatusFrom(std::exception_ptr failure);
    Guard remember() const;
    void checkGuard(const Guard& guard) const;
    // The guard and the account the client reported at the start of the operation.
    void checkPassGuard(const Guard& guard, const QString& reported) const;
    void requireAccount(CloudStoreClient& client, const Guard& guard) const;

    void loadConfigurationBody();
    void clearConfiguration();
    void loadPendingFolder();
    void writeState();
    void writePendingFile(const QString& key, const RevisionRecord& record, const std::optional<QString>& localPath);
    void removePendingFile(const QString& key);
    void refreshBody();
    void replaceMirror(const SyncIndexSnapshot& snapshot);
    QString ensureDeviceId();
    QString placeName(qint64 cityId) const;
    const RevisionRecord* matchingEntry(const RevisionEntries& entries, const RevisionRecord& record) const;

    void syncPassBody();
    void pushUpload(const QString& key, const RevisionRecord& record, const Guard& guard, const QString& reported,
        const QString& audience, QHash<QString, QString>& pushed);
    void uploadWithIndexEntry(CloudStoreClient& client, const RevisionRecord& upload, const Guard& guard);
    void writeBack(const std::optional<QString>& localPath, const QString& oldCloudId, const RevisionRecord& upload);
    void resolveBody(const QString& key, bool useLocal);
    void deleteBody(const RevisionRecord& entry, const std::optional<QString>& scope0,
        const std::shared_ptr<CloudStoreClient>& client0);
    std::shared_ptr<OpenDocument> openBody(const RevisionRecord& entry, const PathChooser& chooser);
    QList<QString> collectUploadFiles(const QStringList& paths, int& failed) const;
    void uploadOneFile(const QString& path, const QString& scope, const ReplaceQuestion& replace,
        QList<RevisionRecord>& known, UploadCounts& counts);

    ChartSyncParts m_parts;
    std::unique_ptr<SyncIdentity> m_ownIdentity;
    QPointer<OpenDocuments> m_documents;

    std::optional<QString> m_provider;
    std::optional<QString> m_accountText;
    std::optional<QString> m_scope;
    std::shared_ptr<CloudStoreClient> m_client;
    std::optional<QString> m_stateFile;
    std::optional<QString> m_pendingFolder;
    RevisionEntries m_mirror;
    QMap<QString, RevisionRecord> m_pending;
    QHash<QString, QString> m_pendingPaths;
    QHash<QString, std::pair<QString, QString>> m_latestPending; // cloud id → (revision, time)
    std::optional<QString> m_statusKey;
    bool m_busy = false;
    bool m_importing = false;
    std::optional<Moment> m_lastSync;
    std::optional<Moment> m_lastIndexRefresh;
    bool m_refreshInFlight = false;
    QList<Done> m_refreshWaiters;
    bool m_started = false;

    SerialQueue m_syncQueue;
    SerialQueue m_localFileQueue;
    SerialQueue m_uploadQueue;
};

} // namespace kelvora
