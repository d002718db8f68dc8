/*
 * Keeps local charts and a cloud store in step. A saved chart is first written as a pending file,
 * and a sync pass later uploads the pending files, oldest first, after comparing them with the
 * store's index, which is mirrored in memory and in a state file. Work runs through three queues:
 * one records saves, one runs the sync operations, one writes chart files. State belongs to a
 * scope made of the account hash, the provider and a digest of the cloud account, and operations
 * compare a remembered guard after client calls to notice a change of scope. `start` loads the
 * configuration before it refreshes or uploads.
 */
#include "sync/chart_sync_service.h"

#include <algorithm>
#include <utility>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>

#include "analysis/application_default_place.h"
#include "common/application_lifecycle.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "documents/notification_inbox.h"
#include "documents/open_documents.h"

namespace kelvora {

namespace {

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The closed list of keys that may reach the status; `syncStatusKeyOf` turns everything else into
// "syncFailed", so a new key must be added here to be shown.
const QSet<QString>& statusKeys()
{
    static const QSet<QString> keys {QStringLiteral("syncReconnect"), QStringLiteral("syncGoogleSetup"),
        QStringLiteral("syncGooglePermissionRequired"), QStringLiteral("syncAppleOnly"),
        QStringLiteral("syncInvalidData"), QStringLiteral("syncCancelled"), QStringLiteral("syncAccountChanged"),
        QStringLiteral("syncICloudUnavailable"), QStringLiteral("syncICloudDownloading"),
        QStringLiteral("syncOpenDirty"), QStringLiteral("syncDeletePending"), QStringLiteral("syncConflict"),
        QStringLiteral("syncIndexChanged"), QStringLiteral("syncFailed")};
    return keys;
}

// The key contains the account hash, so several accounts can each keep a connection in the same
// preferences.
QString configurationKey(const QString& accountHash)
{
    return QStringLiteral("chartSync.") + accountHash;
}

QString buildPlatform()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

// The local time of "lastSync", without a zone designator.
QString localIsoText(Moment moment)
{
    return toQDateTime(moment).toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<Moment> parseLocalIsoText(const Json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    // Text without a zone is read as local time, which matches how `localIsoText` writes it.
    QDateTime time = QDateTime::fromString(toQString(value), Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return fromQDateTime(time);
}

// These texts are compared as strings to order revisions. That gives the order in time as long as
// they share one format.
QString timeText(const RevisionRecord& record)
{
    return record.modifiedAt.isEmpty() ? record.createdAt : record.modifiedAt;
}

// Failures that concern a single chart. A sync pass leaves that chart pending and goes on with the
// next one.
bool isPassOnKey(const QString& key)
{
    return key == QLatin1String("syncConflict") || key == QLatin1String("syncIndexChanged");
}

// The key of a sync, state or data-format failure; empty for anything else.
QString keyOfMessage(std::exception_ptr failure)
{
    // Rethrows the failure to sort it by type. `IoError` is caught ahead of `KelvoraError`, so the
    // message of a file failure is not mistaken for a status key.
    try {
        std::rethrow_exception(failure);
    } catch (const IoError&) {
        return {};
    } catch (const PlatformError& error) {
        return error.code();
    } catch (const KelvoraError& error) {
        return error.message();
    } catch (...) {
        return {};
    }
}

FileWriteSteps& realFileSteps()
{
    // One instance for the whole process, used by services that were given no steps of their own.
    static FileWriteSteps steps;
    return steps;
}

} // namespace

// Trimming and lower-casing come before hashing, so the same address typed with other capitals or
// stray spaces leads to the same account and the same stored state.
QString syncAccountHash(const QString& email)
{
    return sha256Hex(email.trimmed().toLower().toUtf8());
}

QString uploadNoticeEventId(
    const QString& provider, const QString& accountDigest, const QString& chartGuid, const QString& revision)
{
    // A version 5 UUID is computed from its name, so the same provider, account, chart and
    // revision give the same id again. A notice repeated after an interrupted pass therefore
    // carries the id of the first one. Changing the namespace or the order of the parts would
    // change the ids.
    static const QUuid urlNamespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    const QString name
        = provider + QLatin1Char('/') + accountDigest + QLatin1Char('/') + chartGuid + QLatin1Char('/') + revision;
    return QUuid::createUuidV5(urlNamespace, name.toUtf8()).toString(QUuid::WithoutBraces);
}

QString syncStatusKeyOf(std::exception_ptr failure)
{
    const QString key = keyOfMessage(failure);
    // An unlisted or empty key ends as "syncFailed".
    return statusKeys().contains(key) ? key : QStringLiteral("syncFailed");
}

InboxSyncNotices::InboxSyncNotices(NotificationInbox& inbox)
    : m_inbox(inbox)
{
}

QString InboxSyncNotices::audience() const
{
    return m_inbox.currentScope();
}

void InboxSyncNotices::post(const Json& notice, const QString& audience)
{
    // The job captures the inbox and copies of the arguments, not this object, so it can still run
    // after this object is gone; the inbox itself has to outlive it.
    NotificationInbox* inbox = &m_inbox;
    inbox->enqueueInboxRefresh([inbox, notice, audience](NotificationInbox::Done done) {
        inbox->queueChartUpdated(notice, audience);
        done(true);
    });
}

// Fills the parts left empty, so the rest of the class can use the identity, the file steps, the
// timers and the deferral without testing for them. Tests can pass their own.
ChartSyncService::ChartSyncService(ChartSyncParts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    if (!m_parts.identity) {
        m_ownIdentity = std::make_unique<NoSyncIdentity>();
        m_parts.identity = m_ownIdentity.get();
    }
    if (!m_parts.fileSteps) {
        m_parts.fileSteps = &realFileSteps();
    }
    if (!m_parts.periodic) {
        m_parts.periodic = [](std::chrono::seconds interval, QObject* context, std::function<void()> fire) {
            auto* timer = new QTimer(context);
            timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
            QObject::connect(timer, &QTimer::timeout, context, std::move(fire));
            timer->start();
        };
    }
    if (!m_parts.later) {
        // A zero timer runs the work from the event loop, after the current call has returned, and
        // drops it if the context is destroyed first.
        m_parts.later
            = [](QObject* context, std::function<void()> work) { QTimer::singleShot(0, context, std::move(work)); };
    }
    if (m_parts.hostName.isEmpty()) {
        m_parts.hostName = QSysInfo::machineHostName();
    }
}

ChartSyncService::~ChartSyncService() = default;

void ChartSyncService::setOpenDocuments(OpenDocuments* documents)
{
    m_documents = documents;
}

QString ChartSyncService::accountHash() const
{
    return syncAccountHash(m_parts.identity->email());
}

bool ChartSyncService::configured() const
{
    // The scope must belong to the account signed in now. After a change of account this turns
    // false at once, even before the old configuration is cleared. The slash makes the whole first
    // part of the scope count.
    return m_scope && m_scope->startsWith(accountHash() + QLatin1Char('/')) && m_provider;
}

QString ChartSyncService::stateFolder() const
{
    return m_stateFile ? QFileInfo(*m_stateFile).absolutePath() : QString();
}

QString ChartSyncService::deviceName() const
{
    return buildPlatform() + QStringLiteral(" - ") + m_parts.hostName;
}

// Digest of the account at the cloud store, not of the program's own account, which `accountHash`
// covers. Empty while nothing is connected.
QString ChartSyncService::accountDigest() const
{
    return m_accountText ? sha256Hex(m_accountText->toUtf8()) : QString();
}

// Leaves out records without chart data.
QList<RevisionRecord> ChartSyncService::cloudChartEntries() const
{
    QList<RevisionRecord> entries;
    for (const RevisionRecord& record : m_mirror.values()) {
        if (record.data) {
            entries.append(record);
        }
    }
    return entries;
}

void ChartSyncService::notify()
{
    Q_EMIT changed();
}

void ChartSyncService::setStatusFrom(std::exception_ptr failure)
{
    m_statusKey = syncStatusKeyOf(failure);
}

// Common frame of the sync operations: one at a time, with the busy flag set, the old status
// cleared and a failure turned into a status key. Exceptions of `body` do not leave it, and `done`
// runs after success, failure and stop alike.
void ChartSyncService::queued(std::function<void()> body, Done done)
{
    m_syncQueue.enqueue([this, body = std::move(body), done = std::move(done)] {
        m_busy = true;
        m_statusKey.reset();
        notify();
        try {
            body();
        } catch (const Stopped&) {
            // The account or the scope changed meanwhile: the operation changes nothing further.
        } catch (...) {
            setStatusFrom(std::current_exception());
        }
        // Cleared before `done` runs, because callbacks such as the one in `start` call
        // `resumeHook`, which does nothing while the service is busy.
        m_busy = false;
        notify();
        if (done) {
            done();
        }
    });
}

ChartSyncService::Guard ChartSyncService::remember() const
{
    return Guard {accountHash(), m_scope};
}

// The comparison covers the scope too, so a disconnect, which leaves no scope, stops the operation
// just as another account does.
void ChartSyncService::checkGuard(const Guard& guard) const
{
    if (accountHash() != guard.accountHash || m_scope != guard.scope) {
        throw Stopped();
    }
}

// Adds to the guard that the account reported by the client is the configured one. The guard comes
// first: a changed scope ends the operation quietly, while a different cloud account is reported
// to the user.
void ChartSyncService::checkPassGuard(const Guard& guard, const QString& reported) const
{
    checkGuard(guard);
    if (!m_accountText || reported != *m_accountText) {
        throw SyncError(QStringLiteral("syncAccountChanged"));
    }
}

void ChartSyncService::requireAccount(CloudStoreClient& client, const Guard& guard) const
{
    checkPassGuard(guard, client.account(false));
}

// --- configuration and state ---------------------------------------------------------------------

void ChartSyncService::clearConfiguration()
{
    m_mirror = {};
    m_pending.clear();
    m_pendingPaths.clear();
    m_latestPending.clear();
    m_provider.reset();
    m_accountText.reset();
    m_client.reset();
    m_scope.reset();
    m_stateFile.reset();
    m_pendingFolder.reset();
    m_lastSync.reset();
    m_lastIndexRefresh.reset();
}

// Brings the stored connection of the current account into memory: preferences, then state file,
// then pending folder. It returns without a change when nothing is stored or the scope is loaded
// already.
void ChartSyncService::loadConfigurationBody()
{
    const QString hash = accountHash();
    // State of another account is dropped before the lookup, so it also goes when the new account
    // has no connection stored.
    if (m_scope && !m_scope->startsWith(hash + QLatin1Char('/'))) {
        clearConfiguration();
        notify();
    }
    const std::optional<QString> stored = m_parts.preferences->string(configurationKey(hash));
    if (!stored) {
        return;
    }
    const Json configuration = parseJson(stored->toUtf8());
    const QString provider = requireString(configuration, "provider");
    const QString account = requireString(configuration, "account");
    if (provider == QLatin1String("icloud")) {
        return; // only Google Drive connects on this platform
    }
    // Has the form hash/provider/digest and also serves as the folder path below "chart_sync",
    // which keeps the files of different accounts apart.
    const QString scope = hash + QLatin1Char('/') + provider + QLatin1Char('/') + sha256Hex(account.toUtf8());
    // Loading again would throw away the current mirror. `connectProvider` clears the scope
    // beforehand when it does want a full load.
    if (scope == m_scope) {
        return;
    }
    const QString stateFile
        = QDir(m_parts.supportFolder).filePath(QStringLiteral("chart_sync/") + scope) + QStringLiteral("/state.json");
    Json state = Json::object();
    if (QFileInfo::exists(stateFile)) {
        // Read and parsed before the members are replaced, so an unreadable state file leaves the
        // previous ones as they were.
        state = parseJson(readWholeFile(stateFile, StoredFileKind::chart));
    }
    if (accountHash() != hash) {
        return;
    }
    m_mirror = {};
    m_pending.clear();
    m_latestPending.clear();
    m_lastIndexRefresh.reset();
    if (state.is_object()) {
        if (const auto events = state.find("events"); events != state.end() && events->is_array()) {
            for (const Json& event : *events) {
                m_mirror.set(chartRevisionFromJson(event));
            }
        }
    }
    m_provider = provider;
    m_accountText = account;
    m_scope = scope;
    m_stateFile = stateFile;
    m_pendingFolder = QFileInfo(stateFile).absolutePath() + QStringLiteral("/pending");
    QDir().mkpath(*m_pendingFolder);
    m_client = m_parts.makeClient(provider, hash);
    m_lastSync.reset();
    if (state.is_object()) {
        if (const auto last = state.find("lastSync"); last != state.end()) {
            m_lastSync = parseLocalIsoText(*last);
        }
    }
    // Comes last because it ends by writing the state file: with the mirror or the last sync time
    // not yet restored, it would overwrite the stored values with empty ones.
    loadPendingFolder();
    notify();
}

// Rebuilds the pending uploads from their files, which decide what is pending; the "pending" list
// in the state file is not read back. A malformed file throws and ends the load there, with the
// files before it in name order already taken in.
void ChartSyncService::loadPendingFolder()
{
    m_pending.clear();
    m_pendingPaths.clear();
    if (!m_pendingFolder) {
        return;
    }
    const QFileInfoList entries = QDir(*m_pendingFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Exactly ".kvra": a left ".tmp" file or another case is not a pending upload.
        if (!entry.fileName().endsWith(QLatin1String(".kvra"), Qt::CaseSensitive) || entry.isSymLink()) {
            continue;
        }
        Json map = parseJson(readWholeFile(entry.absoluteFilePath(), StoredFileKind::chart));
        if (!map.is_object()) {
            throw TypeError(QStringLiteral("Expected a map"));
        }
        const auto meta = map.find("_kelvoraSync");
        if (meta == map.end() || !meta->is_object()) {
            throw TypeError(QStringLiteral("Invalid type for _kelvoraSync"));
        }
        // Undoes `writePendingFile`: the two extra fields are taken out, so what is left is the
        // plain chart, which then becomes the "data" of the revision record.
        Json record = *meta;
        map.erase("_kelvoraSync");
        std::optional<QString> localPath;
        if (const auto path = map.find("_localPath"); path != map.end()) {
            if (path->is_string()) {
                // The path is optional: absent or null means that no local file belongs to the
                // upload, while another type is an error.
                localPath = toQString(*path);
            } else if (!path->is_null()) {
                throw TypeError(QStringLiteral("Invalid type for _localPath"));
            }
            map.erase("_localPath");
        }
        record["data"] = chartRecordToCloudJson(chartRecordFromJson(map));
        const RevisionRecord revision = chartRevisionFromJson(record);
        // The file name without ".kvra" is the key. It is the revision at the time of the save,
        // but `resolveBody` can later store a newer revision under the same key.
        const QString key = entry.completeBaseName();
        m_pending.insert(key, revision);
        if (localPath) {
            m_pendingPaths.insert(key, *localPath);
        }
        const auto latest = m_latestPending.constFind(revision.id);
        // Keeps the newest revision for a chart with several pending saves. On equal times the
        // later file name wins.
        if (latest == m_latestPending.cend() || timeText(revision) >= latest->second) {
            m_latestPending.insert(revision.id, {revision.revision, timeText(revision)});
        }
    }
    writeState();
}

// Saves the mirror, the pending keys and the time of the last sync as one file, replaced
// atomically. Without a connection there is no file to write.
void ChartSyncService::writeState()
{
    if (!m_stateFile) {
        return;
    }
    Json state = Json::object();
    Json events = Json::array();
    for (const RevisionRecord& record : m_mirror.values()) {
        events.push_back(revisionSummaryJson(record));
    }
    state["events"] = std::move(events);
    Json keys = Json::array();
    for (const QString& key : m_pending.keys()) {
        keys.push_back(key.toStdString());
    }
    state["pending"] = std::move(keys);
    // Null stands for no sync so far; the load reads it back as no time.
    state["lastSync"] = m_lastSync ? Json(localIsoText(*m_lastSync).toStdString()) : Json(nullptr);
    QDir().mkpath(QFileInfo(*m_stateFile).absolutePath());
    writeFileAtomically(*m_stateFile, QByteArray::fromStdString(jsonCompact(state)), *m_parts.fileSteps);
}

// Puts chart, local path and sync metadata into one file, so a pending upload can be restored
// after a restart from that file alone. Without a connection it throws rather than lose the save
// silently.
void ChartSyncService::writePendingFile(
    const QString& key, const RevisionRecord& record, const std::optional<QString>& localPath)
{
    if (!m_pendingFolder) {
        throw SyncError(QStringLiteral("syncReconnect"));
    }
    Json file = record.data ? *record.data : Json::object();
    file["_localPath"] = localPath ? Json(localPath->toStdString()) : Json(nullptr);
    if (!localPath) {
        file.erase("_localPath");
    }
    Json meta = revisionRecordToJson(record);
    // The chart's fields already stand at the top level of the file; keeping them here would store
    // them twice.
    meta.erase("data");
    file["_kelvoraSync"] = std::move(meta);
    QDir().mkpath(*m_pendingFolder);
    writeFileAtomically(QDir(*m_pendingFolder).filePath(key + QStringLiteral(".kvra")),
        QByteArray::fromStdString(jsonCompact(file)), *m_parts.fileSteps);
}

void ChartSyncService::removePendingFile(const QString& key)
{
    if (m_pendingFolder) {
        // The result is not looked at, so a file already gone is no failure.
        QFile::remove(QDir(*m_pendingFolder).filePath(key + QStringLiteral(".kvra")));
    }
}

void ChartSyncService::replaceMirror(const SyncIndexSnapshot& snapshot)
{
    // The check and the copying come before the assignment, so an index that throws here leaves
    // the old mirror in place.
    checkRevisionEntries(snapshot.entries.values());
    RevisionEntries mirror;
    for (const RevisionRecord& record : snapshot.entries.values()) {
        mirror.set(revisionSummary(record));
    }
    m_mirror = std::move(mirror);
}

// Created at the first need and then kept in the preferences under one key for all accounts.
QString ChartSyncService::ensureDeviceId()
{
    if (const auto stored = m_parts.preferences->string(kDeviceKey); stored && !stored->isEmpty()) {
        return *stored;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_parts.preferences->setValue(kDeviceKey, id);
    return id;
}

QString ChartSyncService::placeName(qint64 cityId) const
{
    try {
        const PlaceLookup lookup = m_parts.placeLookup ? m_parts.placeLookup : applicationPlaceLookup();
        if (lookup) {
            if (const auto place = lookup(cityId)) {
                return place->city.name;
            }
        }
    } catch (...) {
        // Any failure of the lookup leaves the place empty.
    }
    return {};
}

// Looks by id first and by fingerprint second, so a chart that another computer added under a
// different id is still found. The pointer leads into `entries` and must not be used after that
// collection changes.
const RevisionRecord* ChartSyncService::matchingEntry(
    const RevisionEntries& entries, const RevisionRecord& record) const
{
    if (const RevisionRecord* byId = entries.find(record.id)) {
        return byId;
    }
    const QString key = record.matchingFingerprint();
    for (const RevisionRecord& entry : entries.values()) {
        if (entry.matchingFingerprint() == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Does not go through `queued`, so a load neither sets the busy flag nor clears the status.
void ChartSyncService::loadConfiguration(Done done)
{
    m_syncQueue.enqueue([this, done = std::move(done)] {
        try {
            loadConfigurationBody();
        } catch (...) {
            // Left as far as it got; the next wrapped operation reports what still fails.
        }
        if (done) {
            done();
        }
    });
}

// --- index refresh --------------------------------------------------------------------------------

void ChartSyncService::refreshBody()
{
    if (!m_client) {
        throw SyncError(QStringLiteral("syncReconnect"));
    }
    const Guard guard = remember();
    // An own reference keeps the client alive if the configuration is cleared while a call is
    // under way.
    const std::shared_ptr<CloudStoreClient> client = m_client;
    requireAccount(*client, guard);
    const SyncIndexSnapshot snapshot = client->readIndex(guard.accountHash);
    // Checked again after the read, so an index fetched for an earlier account or scope does not
    // end up in the current mirror.
    checkGuard(guard);
    replaceMirror(snapshot);
    writeState();
    // Set last: a refresh that failed stays due.
    m_lastIndexRefresh = presentInstant();
}

// Requests made while a refresh is under way join it instead of queuing another, even with
// `force`. When nothing is connected, or the index is recent enough and `force` is not set, `done`
// runs at once.
void ChartSyncService::refreshIndex(bool force, Done done)
{
    if (m_refreshInFlight) {
        if (done) {
            m_refreshWaiters.append(std::move(done));
        }
        return;
    }
    const bool due = !m_lastIndexRefresh || presentInstant() - *m_lastIndexRefresh >= kRefreshAge;
    if (!configured() || !(force || due)) {
        if (done) {
            done();
        }
        return;
    }
    m_refreshInFlight = true;
    if (done) {
        m_refreshWaiters.append(std::move(done));
    }
    queued([this] { refreshBody(); },
        [this] {
            m_refreshInFlight = false;
            // The flag is cleared and the list emptied before the callbacks run, so a callback may
            // ask for a new refresh without its waiter landing in the list being walked.
            const QList<Done> waiters = std::exchange(m_refreshWaiters, {});
            for (const Done& waiter : waiters) {
                waiter();
            }
        });
}

// Picks the cheaper step: an index refresh, if due, when nothing is pending, or a full sync pass
// when uploads wait. While an operation or an import runs it does nothing.
void ChartSyncService::resumeHook()
{
    if (!configured() || m_busy || m_importing) {
        return;
    }
    if (m_pending.isEmpty()) {
        refreshIndex(false);
    } else {
        syncNow();
    }
}

// --- connect, disconnect --------------------------------------------------------------------------

void ChartSyncService::connectProvider(const QString& provider, Done done)
{
    queued(
        [this, provider] {
            if (provider != QLatin1String("google") && provider != QLatin1String("icloud")) {
                throw SyncError(QStringLiteral("syncInvalidData"));
            }
            // A known provider that cannot be used here, so it gets its own message rather than
            // "syncInvalidData".
            if (provider == QLatin1String("icloud")) {
                throw SyncError(QStringLiteral("syncAppleOnly"));
            }
            const QString hash = accountHash();
            std::shared_ptr<CloudStoreClient> client = m_parts.makeClient(provider, hash);
            const QString account = client->account(true);
            // The account may have changed during the sign-in; nothing has been stored at this
            // point, so stopping leaves the preferences untouched.
            if (accountHash() != hash) {
                throw Stopped();
            }
            Json configuration = Json::object();
            configuration["provider"] = provider.toStdString();
            configuration["account"] = account.toStdString();
            // Must be stored before the load below, which reads the connection from the
            // preferences.
            m_parts.preferences->setValue(configurationKey(hash), QString::fromStdString(jsonCompact(configuration)));
            // Without this, connecting the same account again would stop at the load's test for an
            // unchanged scope and keep the old state.
            m_scope.reset();
            loadConfigurationBody();
            // Replaces the client made during the load with the one that has just signed in.
            m_client = std::move(client);
            refreshBody();
        },
        std::move(done));
}

void ChartSyncService::disconnect(Done done)
{
    queued(
        [this] {
            if (m_client) {
                // Has to happen before `clearConfiguration`, which lets go of the client.
                m_client->forgetCredentials();
            }
            m_parts.preferences->remove(configurationKey(accountHash()));
            // The state folder stays: the same account connected again gets its pending uploads back.
            clearConfiguration();
        },
        std::move(done));
}

// --- recording saved charts -----------------------------------------------------------------------

void ChartSyncService::assignIdentity(ChartRecord& chart) const
{
    CloudIdentitySource source;
    source.configured = configured();
    source.scope = m_scope.value_or(QString());
    source.mirror = m_mirror.values();
    assignCloudIdentity(source, chart);
}

// Writes on the local-file queue but reports to the caller as a direct call would: a failure is
// caught inside the job and thrown again here. The job refers to local variables, so it has to run
// before this method returns, which `ran` checks.
void ChartSyncService::writeChartFile(const QString& path, const QByteArray& bytes)
{
    std::exception_ptr failure;
    bool ran = false;
    m_localFileQueue.enqueue([&] {
        ran = true;
        try {
            writeFileAtomically(path, bytes, *m_parts.fileSteps);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Local writes never wait, so the queue is idle whenever a write is asked for.
    if (!ran) {
        throw StateError(QStringLiteral("syncFailed"));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The chart is taken by value, since the job gives its copy a cloud identity and leaves the
// caller's chart as it is. The pending file is written here; the upload follows in a later sync
// pass.
void ChartSyncService::registerSyncDevice(ChartRecord chart, const std::optional<QString>& localPath)
{
    m_uploadQueue.enqueue([this, chart = std::move(chart), localPath]() mutable {
        try {
            if (!configured()) {
                // The load reads only local state: nothing can interleave with it.
                loadConfigurationBody();
                // Still no connection after the load: the save is simply not recorded for upload.
                if (!configured()) {
                    return;
                }
            }
            assignIdentity(chart);
            const Guard guard = remember();
            const QString cloudId = chart.cloudGuid.value_or(QString());
            const QString now = isoUtcText(presentInstant());
            const QString deviceId = ensureDeviceId();
            const RevisionRecord* existing = m_mirror.find(cloudId);

            RevisionRecord record;
            record.id = cloudId;
            record.chartId = chart.id;
            record.data = chartRecordToCloudJson(chart);
            // Origin and creation time stay those of the entry known to the cloud, while the
            // modified fields below name this device and this moment.
            record.deviceId = existing ? existing->deviceId : deviceId;
            record.deviceName = existing ? existing->deviceName : deviceName();
            record.createdAt = existing ? existing->createdAt : now;
            record.originalFileName
                = localPath ? QFileInfo(*localPath).fileName() : chart.name + QStringLiteral(".kvra");
            record.modifiedAt = now;
            record.modifiedDeviceId = deviceId;
            record.modifiedDeviceName = deviceName();
            record.revision = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Links successive saves into a chain. If the cloud has r0 and the chart is saved
            // twice before an upload, the first save r1 is based on r0 and the second save r2 on
            // r1, not on r0 again, so `pushUpload` can send both without a conflict.
            if (const auto latest = m_latestPending.constFind(cloudId); latest != m_latestPending.cend()) {
                record.baseRevision = latest->first;
            } else {
                record.baseRevision = chart.cloudRevision.value_or(QString());
            }
            record.storagePath = cloudId + QStringLiteral(".kvra");
            record.matching = chart.cloudMatch.value_or(Json::object());
            record.place = placeName(chart.cityId);
            // The trip through JSON applies the reader's checks now. A record it rejects throws
            // before the pending file is written.
            const RevisionRecord checked = chartRevisionFromJson(revisionRecordToJson(record));

            const QString key = checked.revision;
            // The file comes first: from here on the save survives a restart, even if the queued
            // step below does not get to run.
            writePendingFile(key, checked, localPath);
            // Updated at once and not on the sync queue, so the next save finds its base revision
            // even while a sync pass is running.
            m_latestPending.insert(cloudId, {checked.revision, now});
            // `m_pending` is changed on the sync queue, so a running operation does not see it
            // change halfway. If the account or scope is another by then, the entry is skipped
            // here, but its file stays in the folder of the old scope.
            m_syncQueue.enqueue([this, guard, key, checked, localPath] {
                try {
                    if (accountHash() != guard.accountHash || m_scope != guard.scope) {
                        return;
                    }
                    m_pending.insert(key, checked);
                    if (localPath) {
                        m_pendingPaths.insert(key, *localPath);
                    }
                    writeState();
                } catch (...) {
                    setStatusFrom(std::current_exception());
                }
                notify();
            });
            // The upload runs after the save has returned.
            m_parts.later(this, [this] { resumeHook(); });
        } catch (...) {
            setStatusFrom(std::current_exception());
            notify();
        }
    });
}

// --- the sync pass --------------------------------------------------------------------------------

void ChartSyncService::syncNow(Done done)
{
    queued([this] { syncPassBody(); }, std::move(done));
}

// One full pass: load the configuration, read the index, then push the pending uploads. Unlike a
// refresh, a pass without a connection ends without an error.
void ChartSyncService::syncPassBody()
{
    loadConfigurationBody();
    if (!m_client) {
        return;
    }
    const Guard guard = remember();
    const std::shared_ptr<CloudStoreClient> client = m_client;
    // Taken at the start, so the notices of this pass go to the audience that was current when it
    // began.
    const QString audience = m_parts.notices ? m_parts.notices->audience() : QString();
    const QString reported = client->account(false);
    const auto guardG = [&] { checkPassGuard(guard, reported); };
    guardG();
    // Reads the folder again, so the pass works from the files on disk.
    loadPendingFolder();
    const SyncIndexSnapshot snapshot = client->readIndex(guard.accountHash);
    guardG();
    replaceMirror(snapshot);

    // A copy, because `pushUpload` removes entries from `m_pending` while the loop runs.
    QList<std::pair<QString, RevisionRecord>> order;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        order.append({it.key(), it.value()});
    }
    // Oldest first, so the saves of one chart go up in the order of their chain: r1 has to reach
    // the index before r2, which is based on it.
    std::stable_sort(order.begin(), order.end(),
        [](const auto& a, const auto& b) { return timeText(a.second) < timeText(b.second); });

    QHash<QString, QString> pushed;
    QString passOnKey;
    for (const auto& [key, record] : std::as_const(order)) {
        try {
            pushUpload(key, record, guard, reported, audience, pushed);
        } catch (const Stopped&) {
            throw;
        } catch (const KelvoraError& error) {
            // A conflict or a changed index leaves this upload pending and the pass goes on. Other
            // failures, such as a lost connection or a file error, would meet the next upload too
            // and end the pass.
            if (dynamic_cast<const IoError*>(&error) || !isPassOnKey(error.message())) {
                throw;
            }
            passOnKey = error.message();
        }
    }
    // Also reached when some charts were left in conflict.
    m_lastSync = presentInstant();
    m_lastIndexRefresh = m_lastSync;
    writeState();
    // Thrown after the state is written, so the finished uploads are kept and the status still
    // names the last conflict.
    if (!passOnKey.isEmpty()) {
        throw SyncError(passOnKey);
    }
}

// Takes one pending upload through to the end: settle id and base revision, upload, post the
// notice, update the mirror, write the cloud fields back to the local chart, and then drop the
// pending entry. As the entry goes last, a failure on the way leaves it for the next pass.
void ChartSyncService::pushUpload(const QString& key, const RevisionRecord& record, const Guard& guard,
    const QString& reported, const QString& audience, QHash<QString, QString>& pushed)
{
    const auto guardG = [&] { checkPassGuard(guard, reported); };
    guardG();
    // The id the local chart carries now. It can differ from the uploaded id when the chart was
    // matched by fingerprint, and `writeBack` needs it to find the chart.
    QString oldCloudId = record.id;
    if (record.data && record.data->is_object()) {
        if (const auto guid = record.data->find("cloudGuid"); guid != record.data->end() && guid->is_string()) {
            oldCloudId = toQString(*guid);
        }
    }
    const RevisionRecord* entry = matchingEntry(m_mirror, record);
    RevisionRecord upload;
    bool alreadyUploaded = false;
    if (!entry) {
        RevisionChanges changes;
        // The cloud does not know the chart, so there is no revision to build on.
        changes.baseRevision = QString();
        upload = revisionCopyWith(record, changes);
    } else {
        const QString cloudId = entry->id;
        QString base;
        // The base is the revision sent earlier in this pass, if there is one; else the record's
        // own base when the ids agree; else, for a chart matched by fingerprint, the revision the
        // mirror shows.
        if (pushed.contains(cloudId)) {
            base = pushed.value(cloudId);
        } else if (cloudId == record.id) {
            base = record.baseRevision;
        } else {
            base = entry->revision;
        }
        // With r5 in the mirror, an upload based on r5 goes on, while one based on r4 is a
        // conflict, because someone else has replaced r4 meanwhile. An empty base is no conflict
        // and takes the mirror's revision below.
        if (entry->revision != record.revision && !base.isEmpty() && base != entry->revision) {
            throw SyncError(QStringLiteral("syncConflict"));
        }
        RevisionChanges changes;
        changes.id = cloudId;
        changes.deviceId = entry->deviceId;
        changes.deviceName = entry->deviceName;
        changes.createdAt = entry->createdAt;
        changes.storagePath = cloudId + QStringLiteral(".kvra");
        changes.matching = entry->matching;
        changes.baseRevision = base.isEmpty() ? entry->revision : base;
        upload = revisionCopyWith(record, changes);
        // True when an earlier pass got the upload through but stopped before its entry was
        // dropped. The upload is then skipped, while the remaining steps run again.
        alreadyUploaded = entry->revision == upload.revision;
    }
    Json data = upload.data ? *upload.data : Json::object();
    // The uploaded copy itself carries its final id, revision and matching data.
    data["cloudGuid"] = upload.id.toStdString();
    data["cloudRevision"] = upload.revision.toStdString();
    data["cloudMatch"] = upload.matching;
    RevisionChanges withData;
    withData.data = std::optional<Json>(std::move(data));
    upload = revisionCopyWith(upload, withData);

    if (!alreadyUploaded) {
        uploadWithIndexEntry(*m_client, upload, guard);
        guardG();
    }
    if (m_parts.notices) {
        Json notice = Json::object();
        const QString provider = m_provider.value_or(QString());
        notice["eventId"] = uploadNoticeEventId(provider, accountDigest(), upload.id, upload.revision).toStdString();
        notice["chartGuid"] = upload.id.toStdString();
        notice["revision"] = upload.revision.toStdString();
        notice["provider"] = provider.toStdString();
        notice["storageAccountHash"] = accountDigest().toStdString();
        m_parts.notices->post(notice, audience);
        guardG();
    }
    // The next save of the same chart in this pass is compared with this entry, so it must show
    // the new revision.
    m_mirror.set(revisionSummary(upload));
    pushed.insert(upload.id, upload.revision);

    const std::optional<QString> localPath
        = m_pendingPaths.contains(key) ? std::optional<QString>(m_pendingPaths.value(key)) : std::nullopt;
    std::exception_ptr writeFailure;
    // On the same queue as `writeChartFile`, so a write-back does not mix with a save of the same
    // file.
    m_localFileQueue.enqueue([&] {
        try {
            writeBack(localPath, oldCloudId, upload);
        } catch (...) {
            writeFailure = std::current_exception();
        }
    });
    // Thrown before the pending entry is removed: the next pass finds the revision already in the
    // index and repeats the write-back without uploading again.
    if (writeFailure) {
        std::rethrow_exception(writeFailure);
    }

    m_pending.remove(key);
    for (const QString& id : {record.id, upload.id}) {
        // Removed just when it still names the revision now uploaded. A newer save may have taken
        // its place and must stay as the base of the next one.
        if (const auto latest = m_latestPending.constFind(id);
            latest != m_latestPending.cend() && latest->first == upload.revision) {
            m_latestPending.remove(id);
        }
    }
    m_pendingPaths.remove(key);
    writeState();
    // The file goes after the state is written; if the program ends between the two, the upload is
    // found again and recognised as already done.
    removePendingFile(key);
    notify();
}

// Compares the upload with a freshly read index instead of the mirror, and passes the same check
// on to `setIndexEntry` together with the snapshot.
void ChartSyncService::uploadWithIndexEntry(CloudStoreClient& client, const RevisionRecord& upload, const Guard& guard)
{
    const QString fingerprint = upload.matchingFingerprint();
    const IndexCheck check = [&upload, &fingerprint](const SyncIndexSnapshot& snapshot) {
        if (const RevisionRecord* present = snapshot.entries.find(upload.id)) {
            // The index may hold the revision this upload builds on or the upload itself. With
            // base r5 and upload r6, both r5 and r6 pass, but r7 is a conflict.
            if (present->revision != upload.baseRevision && present->revision != upload.revision) {
                throw SyncError(QStringLiteral("syncConflict"));
            }
            return;
        }
        for (const RevisionRecord& entry : snapshot.entries.values()) {
            if (entry.matchingFingerprint() == fingerprint) {
                // Another computer created the same chart meanwhile.
                throw SyncError(QStringLiteral("syncIndexChanged"));
            }
        }
    };
    SyncIndexSnapshot snapshot = client.readIndex(guard.accountHash);
    check(snapshot);
    // The chart goes up before its index entry, so a failed upload leaves the index without a
    // reference to it.
    client.uploadChart(guard.accountHash, upload);
    setIndexEntry(client, guard.accountHash, std::move(snapshot), upload, check);
}

// Brings the cloud fields of an upload into the open documents and into the chart file, without
// touching other content. Both parts can be repeated with the same result.
void ChartSyncService::writeBack(
    const std::optional<QString>& localPath, const QString& oldCloudId, const RevisionRecord& upload)
{
    const QString scope = m_scope.value_or(QString());
    if (m_documents) {
        bool touched = false;
        for (const std::shared_ptr<OpenDocument>& document : m_documents->openDocuments()) {
            // Several open documents may hold the chart, so the loop does not stop at the first
            // match.
            if (!document->chart || document->chart->cloudGuid != oldCloudId) {
                continue;
            }
            document->chart->cloudScope = scope;
            document->chart->cloudGuid = upload.id;
            document->chart->cloudRevision = upload.revision;
            document->chart->cloudMatch = upload.matching;
            // Starts from the text last saved, not from the chart as edited, so changes not yet
            // saved do not slip into the saved state. The current chart serves when there is no
            // such text.
            Json saved = document->originalJson.isEmpty() ? chartRecordToCloudJson(*document->chart)
                                                          : parseJson(document->originalJson.toUtf8());
            patchCloudFields(saved, upload, scope);
            document->originalJson = QString::fromStdString(jsonCompact(saved));
            document->savedSignature = stripCloudFields(saved);
            touched = true;
        }
        if (touched) {
            // Raised once after the loop, so observers hear of the change a single time however
            // many documents were patched.
            Observable<int>& revision = m_documents->documentsRevision();
            revision.setValue(revision.value() + 1);
        }
    }
    // A file that was deleted or moved since the save is no failure.
    if (!localPath || !QFileInfo(*localPath).isFile()) {
        return;
    }
    Json file = parseJson(readWholeFile(*localPath, StoredFileKind::chart));
    if (!file.is_object()) {
        return;
    }
    QString guid;
    if (const auto it = file.find("cloudGuid"); it != file.end() && it->is_string()) {
        guid = toQString(*it);
    }
    // The old id is the normal case, and the new id appears when an earlier pass already patched
    // the file.
    if (guid != oldCloudId && guid != upload.id) {
        return; // the file now holds another chart
    }
    patchCloudFields(file, upload, scope);
    // Through the atomic writer: a crash or a full disk mid-write leaves the previous chart file.
    writeFileAtomically(*localPath, QByteArray::fromStdString(jsonCompact(file)), *m_parts.fileSteps);
}

// --- resolve pending ------------------------------------------------------------------------------

void ChartSyncService::resolvePending(const QString& pendingKey, bool useLocal, Done done)
{
    queued([this, pendingKey, useLocal] { resolveBody(pendingKey, useLocal); }, std::move(done));
}

// Settles a pending upload in conflict. The local choice is rebased on the current index, the
// other choice discards the pending copy, and a sync pass follows in both cases. The user's own
// chart file is not changed by discarding.
void ChartSyncService::resolveBody(const QString& key, bool useLocal)
{
    if (!configured() || !m_client) {
        throw SyncError(QStringLiteral("syncReconnect"));
    }
    // The upload may have gone through or been settled before this job got its turn.
    if (!m_pending.contains(key)) {
        return;
    }
    const RevisionRecord record = m_pending.value(key);
    const Guard guard = remember();
    const std::shared_ptr<CloudStoreClient> client = m_client;
    requireAccount(*client, guard);
    const SyncIndexSnapshot snapshot = client->readIndex(guard.accountHash);
    checkGuard(guard);
    // Searches the index just read, since an older mirror could give a base that leads to the same
    // conflict again.
    const RevisionRecord* entry = matchingEntry(snapshot.entries, record);
    if (useLocal) {
        RevisionChanges changes;
        // Example: the index has r7 and the pending save r6 was based on r5. It becomes a new
        // revision r8 based on r7, which then passes the comparison in `pushUpload`.
        changes.revision = QUuid::createUuid().toString(QUuid::WithoutBraces);
        changes.baseRevision = entry ? entry->revision : QString();
        changes.id = entry ? entry->id : record.id;
        const RevisionRecord rebased = revisionCopyWith(record, changes);
        const std::optional<QString> localPath
            = m_pendingPaths.contains(key) ? std::optional<QString>(m_pendingPaths.value(key)) : std::nullopt;
        // The key is kept although the revision is new, so the old pending file is overwritten
        // rather than left beside the new one.
        writePendingFile(key, rebased, localPath);
        m_pending.insert(key, rebased);
        // If this save was the newest one, the next save has to build on the new revision. When a
        // later save exists, its entry is left alone.
        if (const auto latest = m_latestPending.constFind(record.id);
            latest != m_latestPending.cend() && latest->first == record.revision) {
            m_latestPending.remove(record.id);
            m_latestPending.insert(rebased.id, {rebased.revision, timeText(rebased)});
        }
    } else {
        removePendingFile(key);
        m_pending.remove(key);
        if (const auto latest = m_latestPending.constFind(record.id);
            latest != m_latestPending.cend() && latest->first == record.revision) {
            m_latestPending.remove(record.id);
        }
        m_pendingPaths.remove(key);
    }
    writeState();
    notify();
    // Called directly, as this already runs as a queued operation; it reads the pending folder
    // again, so the files above had to be written or removed first.
    syncPassBody();
}

// --- start ----------------------------------------------------------------------------------------

void ChartSyncService::start(Done done)
{
    if (m_started) {
        if (done) {
            done();
        }
        return;
    }
    m_started = true;
    connect(&applicationLifecycle(), &ApplicationLifecycle::resumed, this, &ChartSyncService::resumeHook);
    connect(m_parts.identity, &SyncIdentity::emailChanged, this, [this] {
        // `configured()` depends on the email, so the views have to hear of the change before the
        // load for the new account has finished.
        notify();
        loadConfiguration([this] { resumeHook(); });
    });
    // Two timers with separate tasks: this one retries waiting uploads, the next one keeps the
    // index fresh.
    m_parts.periodic(kResumeInterval, this, [this] {
        if (!m_pending.isEmpty()) {
            resumeHook();
        }
    });
    m_parts.periodic(kRefreshInterval, this, [this] {
        if (configured() && !m_busy && !m_importing) {
            refreshIndex(false);
        }
    });
    // The order matters: before the load, `configured()` is false, and both the refresh and
    // `resumeHook` would do nothing. `done` is passed along through callbacks that also run after
    // a failure, so the caller hears back without a connection too.
    loadConfiguration([this, done = std::move(done)] {
        refreshIndex(false, [this, done] {
            resumeHook();
            if (done) {
                done();
            }
        });
    });
}

} // namespace kelvora
