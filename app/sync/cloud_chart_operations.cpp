// The cloud chart operations of the sync service: open, delete and the upload of local files.

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "documents/chart_files.h"
#include "documents/open_documents.h"
#include "sync/chart_sync_service.h"

namespace kelvora {

// Hashes the content of a chart without its sync bookkeeping, so that a local file and its cloud
// copy can be compared. Only top-level members are dropped: {"id":"7","cloudGuid":"g","name":"A"}
// and {"name":"A"} give the same digest. Input that is not an object hashes like an empty object.
QString contentDigest(const Json& cloudForm)
{
    std::vector<std::pair<std::string, const Json*>> kept;
    if (cloudForm.is_object()) {
        for (auto it = cloudForm.begin(); it != cloudForm.end(); ++it) {
            const std::string& name = it.key();
            if (name == "id" || name.starts_with("cloud") || name.starts_with('_')) {
                continue;
            }
            // Holds pointers into `cloudForm`, which stays unchanged until the values are copied
            // below.
            kept.emplace_back(name, &it.value());
        }
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json sorted = Json::object();
    for (const auto& [name, value] : kept) {
        sorted[name] = *value;
    }
    const QByteArray text = QByteArray::fromStdString(jsonCompact(sorted));
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// --- open -----------------------------------------------------------------------------------------

void ChartSyncService::openCloudChart(const RevisionRecord& entry, const PathChooser& chooser,
    std::function<void(std::shared_ptr<OpenDocument>)> done, std::function<void(std::exception_ptr)> failed)
{
    // Entry and callbacks are captured by value because the task must not depend on the caller's
    // variables still existing when it runs.
    m_syncQueue.enqueue([this, entry, chooser, done = std::move(done), failed = std::move(failed)] {
        std::shared_ptr<OpenDocument> document;
        try {
            // A stop ends like a stale list or a cancelled path choice: `done` gets a null
            // document. Any other exception goes to `failed` alone. `done` is called outside the
            // try block, so an exception it throws is not reported as a failed open.
            document = openBody(entry, chooser);
        } catch (const Stopped&) {
            document = nullptr;
        } catch (...) {
            if (failed) {
                failed(std::current_exception());
            }
            return;
        }
        if (done) {
            done(std::move(document));
        }
    });
}

// Downloads one chart, checks it against the listed entry and returns it as a document, either
// unsaved or written to a chosen path. The account guard is checked again after the download and
// after the path choice, since both can take long enough for the account to change. A null result
// means a stale list or no path chosen; real failures are thrown.
std::shared_ptr<OpenDocument> ChartSyncService::openBody(const RevisionRecord& entry, const PathChooser& chooser)
{
    const RevisionRecord* current = m_mirror.find(entry.id);
    if (!configured() || !current || current->revision != entry.revision || !m_client) {
        return nullptr; // the list was stale
    }
    const Guard guard = remember();
    // The local copy keeps the client alive through the download even if m_client is replaced
    // meanwhile.
    const std::shared_ptr<CloudStoreClient> client = m_client;
    requireAccount(*client, guard);
    const RevisionRecord downloaded = client->downloadChart(guard.accountHash, entry.id);
    checkGuard(guard);
    // The mirror matched above, but the store itself may have moved on since it was read, so the
    // downloaded revision is compared as well.
    if (downloaded.revision != entry.revision) {
        throw SyncError(QStringLiteral("syncConflict"));
    }
    if (downloaded.id != entry.id || downloaded.chartId != entry.chartId || !downloaded.data) {
        throw SyncError(QStringLiteral("syncInvalidData"));
    }
    auto chart = std::make_shared<ChartRecord>(chartRecordFromJson(*downloaded.data));
    // The cloud link is taken from the downloaded record and the guarded scope, overriding
    // whatever the chart data says about itself.
    chart->cloudScope = guard.scope.value_or(QString());
    chart->cloudGuid = downloaded.id;
    chart->cloudRevision = downloaded.revision;
    chart->cloudMatch = downloaded.matching;
    if (chart->id != downloaded.chartId) {
        throw SyncError(QStringLiteral("syncInvalidData"));
    }
    // Finds the open document linked to this cloud id whether or not it has unsaved changes; both
    // callers test for that themselves.
    const auto dirtyByGuid = [this, &downloaded]() -> std::shared_ptr<OpenDocument> {
        if (m_documents) {
            for (const auto& document : m_documents->openDocuments()) {
                if (document->chart && document->chart->cloudGuid == downloaded.id) {
                    return document;
                }
            }
        }
        return nullptr;
    };
    std::shared_ptr<OpenDocument> open = dirtyByGuid();
    // A document that does not carry the cloud id can still be the same chart, so the chart id is
    // tried second.
    if (!open && m_documents) {
        for (const auto& document : m_documents->openDocuments()) {
            if (document->id == chart->id) {
                open = document;
                break;
            }
        }
    }
    if (open && isDocumentDirty(*open)) {
        throw SyncError(QStringLiteral("syncOpenDirty"));
    }
    // An already open document lends its id: if it is open as "a" and the download says "b", the
    // result is "a" in both the chart and the document.
    const QString id = open ? open->id : chart->id;
    if (open) {
        chart->id = id;
    }
    // Without a chooser nothing is written to disk, so the document is marked changed to show that
    // it still has to be saved.
    if (!chooser) {
        auto document = newOpenDocument(chart, id);
        document->markedChanged = true;
        return document;
    }
    const std::optional<QString> path = chooser(*chart);
    if (!path || path->isEmpty()) {
        return nullptr;
    }
    // The chooser may have kept the user busy, so the account and unsaved edits are checked again
    // before the folder or file is touched.
    checkGuard(guard);
    if (const auto again = dirtyByGuid(); again && isDocumentDirty(*again)) {
        throw SyncError(QStringLiteral("syncOpenDirty"));
    }
    const QFileInfo info(*path);
    if (!QDir().mkpath(info.absolutePath())) {
        throw IoError(
            QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    // Through the atomic writer: a crash mid-write never leaves half a chart at the chosen path.
    writeChartFile(info.absoluteFilePath(), QByteArray::fromStdString(jsonCompact(chartRecordToCloudJson(*chart))));
    return newOpenDocument(chart, id, info.absoluteFilePath());
}

// --- delete ---------------------------------------------------------------------------------------

void ChartSyncService::deleteCloudChart(const RevisionRecord& entry, Done done)
{
    // Scope and client are noted when the delete is requested, not when the queue reaches it.
    // deleteBody compares them with the current ones, so a request made under one account is not
    // carried out under another.
    const std::optional<QString> scope0 = m_scope;
    const std::shared_ptr<CloudStoreClient> client0 = m_client;
    queued([this, entry, scope0, client0] { deleteBody(entry, scope0, client0); }, std::move(done));
}

void ChartSyncService::deleteBody(
    const RevisionRecord& entry, const std::optional<QString>& scope0, const std::shared_ptr<CloudStoreClient>& client0)
{
    if (m_scope != scope0 || m_client != client0) {
        throw SyncError(QStringLiteral("syncAccountChanged"));
    }
    if (!configured() || !m_client) {
        throw SyncError(QStringLiteral("syncReconnect"));
    }
    // A chart with an upload still pending cannot be deleted; the caller gets syncDeletePending
    // instead.
    for (const RevisionRecord& pending : std::as_const(m_pending)) {
        if (pending.id == entry.id) {
            throw SyncError(QStringLiteral("syncDeletePending"));
        }
    }
    const RevisionRecord* current = m_mirror.find(entry.id);
    if (!current || current->revision != entry.revision) {
        throw SyncError(QStringLiteral("syncConflict"));
    }
    const Guard guard = remember();
    // Run after each client call, because the call blocks and the account may differ once it
    // returns.
    const auto changedAccount = [&] {
        if (accountHash() != guard.accountHash || m_scope != guard.scope) {
            throw SyncError(QStringLiteral("syncAccountChanged"));
        }
    };
    // Asks without user interaction; the answer must equal the remembered account text before
    // anything is deleted.
    const QString reported = m_client->account(false);
    changedAccount();
    if (!m_accountText || reported != *m_accountText) {
        throw SyncError(QStringLiteral("syncAccountChanged"));
    }
    // The store comes first: if its delete throws, the mirror still lists the chart. If the
    // account changed during the call, the mirror is left alone too, as it may now belong to
    // someone else.
    m_client->deleteChart(guard.accountHash, entry);
    changedAccount();
    m_mirror.remove(entry.id);
    writeState();
    m_lastIndexRefresh.reset();
}

// --- upload of local charts -----------------------------------------------------------------------

QList<QString> ChartSyncService::collectUploadFiles(const QStringList& paths, int& failed) const
{
    QList<QString> files;
    // Keys are cleaned absolute paths, so "x/../b.kvra" and "b.kvra" count once, at the place of
    // the first. Cleaning works on the text only and does not resolve links.
    QSet<QString> seen;
    const auto add = [&](const QString& file) {
        const QString clean = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        if (!seen.contains(clean)) {
            seen.insert(clean);
            files.append(clean);
        }
    };
    for (const QString& given : paths) {
        try {
            const QFileInfo info(QDir::cleanPath(QFileInfo(given).absoluteFilePath()));
            // Folders are searched with all their subfolders for the kvra suffix in any letter
            // case, whereas a file named directly is taken whatever its suffix. A path that is
            // neither adds nothing and is not counted as failed.
            if (info.isDir()) {
                QStringList found;
                QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString file = it.next();
                    if (QFileInfo(file).suffix().toLower() == QLatin1String("kvra")) {
                        found.append(file);
                    }
                }
                // Sorting makes the order independent of the file system, which matters because
                // each uploaded file affects how later ones are judged.
                found.sort();
                for (const QString& file : std::as_const(found)) {
                    add(file);
                }
            } else if (info.isFile()) {
                add(info.absoluteFilePath());
            }
        } catch (...) {
            ++failed;
        }
    }
    return files;
}

UploadCounts ChartSyncService::uploadLocalCharts(const QStringList& paths, const ReplaceQuestion& replace)
{
    // Refuses a second run while one is in progress, for instance one started from the replace
    // question or a notification.
    if (m_importing) {
        throw SyncError(QStringLiteral("syncFailed"));
    }
    if (!configured()) {
        throw SyncError(QStringLiteral("syncReconnect"));
    }
    // Syncs first so that the mirror and pending records used to spot duplicates are current; a
    // status key left by the sync ends the upload before any file is read.
    syncNow();
    if (m_statusKey) {
        throw SyncError(*m_statusKey);
    }
    m_importing = true;
    notify();
    const QString scope = m_scope.value_or(QString());
    UploadCounts counts;
    try {
        const QList<QString> files = collectUploadFiles(paths, counts.failed);
        // Pending records are included so that a chart still waiting to be sent counts as known.
        // uploadOneFile keeps this working list up to date during the run.
        QList<RevisionRecord> known = m_mirror.values();
        for (const RevisionRecord& record : std::as_const(m_pending)) {
            known.append(record);
        }
        for (const QString& file : files) {
            if (!configured() || m_scope != scope) {
                throw SyncError(QStringLiteral("syncAccountChanged"));
            }
            // A StateError or a changed account ends the whole run, since later files would meet
            // the same condition. Other standard exceptions cost only their own file: with three
            // new charts of which the second is unreadable, the result is two uploaded and one
            // failed.
            try {
                uploadOneFile(file, scope, replace, known, counts);
            } catch (const StateError&) {
                throw;
            } catch (const SyncError& error) {
                if (error.message() == QLatin1String("syncAccountChanged")) {
                    throw;
                }
                ++counts.failed;
            } catch (const std::exception&) {
                ++counts.failed;
            }
        }
    } catch (...) {
        // Mirrors the normal exit below; without it the flag would stay set and every later upload
        // would be refused.
        m_importing = false;
        notify();
        resumeHook();
        throw;
    }
    m_importing = false;
    notify();
    resumeHook();
    return counts;
}

// Handles one file: decides whether it is new, unchanged or a replacement, writes the cloud
// identity into the file, then registers the chart for sync. Each normal return raises exactly one
// counter; on an exception the caller does the counting.
void ChartSyncService::uploadOneFile(const QString& path, const QString& scope, const ReplaceQuestion& replace,
    QList<RevisionRecord>& known, UploadCounts& counts)
{
    // The raw bytes are kept as the reference for both later checks that the file has not changed.
    const QByteArray text = readWholeFile(path, StoredFileKind::chart);
    ChartRecord chart = chartRecordFromJson(parseJson(text));
    const QString matchKey = birthDataFingerprint(chart.cloudMatch.value_or(Json::object()));
    const auto found = std::find_if(known.cbegin(), known.cend(),
        [&chart](const RevisionRecord& r) { return chart.cloudGuid && r.id == *chart.cloudGuid; });
    // The cloud id decides first. A chart whose id is absent or unknown is then compared by birth
    // data, and a match is skipped without asking the user.
    if (found == known.cend()) {
        const bool inCloud = std::any_of(known.cbegin(), known.cend(),
            [&matchKey](const RevisionRecord& r) { return r.matchingFingerprint() == matchKey; });
        if (inCloud) {
            ++counts.skipped;
            return;
        }
    } else {
        const RevisionRecord known0 = *found;
        Json cloudData = known0.data ? *known0.data : Json();
        // A known record may hold no data or only part of it. Without chartType there is no full
        // chart to compare, so it is downloaded first.
        if (!cloudData.is_object() || !cloudData.contains("chartType")) {
            if (!m_client) {
                throw SyncError(QStringLiteral("syncReconnect"));
            }
            const RevisionRecord full = m_client->downloadChart(accountHash(), known0.id);
            cloudData = full.data ? *full.data : Json::object();
        }
        if (contentDigest(chartRecordToCloudJson(chart)) == contentDigest(cloudData)) {
            ++counts.skipped;
            return;
        }
        // A missing callback counts as a refusal, so nothing is replaced without consent.
        if (!replace || !replace(path, chart)) {
            ++counts.skipped;
            return;
        }
        // Carries over the revision that was just compared, so the replacement refers to it rather
        // than to an older one stored in the file.
        chart.cloudRevision = known0.revision;
    }
    // The download or the question may have taken a while; a file edited meanwhile no longer
    // matches what was compared, so it is given up as failed.
    if (readWholeFile(path, StoredFileKind::chart) != text) {
        ++counts.failed;
        return;
    }
    if (!configured() || m_scope != scope) {
        throw SyncError(QStringLiteral("syncAccountChanged"));
    }
    // Must precede the conversion, so that the cloud form contains the assigned identity.
    assignIdentity(chart);
    const Json cloudForm = chartRecordToCloudJson(chart);
    std::exception_ptr writeFailure;
    // The task captures locals by reference and writeFailure is read right after, so this relies
    // on enqueue having run the task before it returns. The exception is carried out by pointer
    // and rethrown in the caller's context.
    m_localFileQueue.enqueue([&] {
        try {
            // Checked once more inside the file queue, right before writing, to keep the gap in
            // which an edit could be overwritten small.
            if (readWholeFile(path, StoredFileKind::chart) != text) {
                throw ArgumentError(QStringLiteral("syncSourceChanged"));
            }
            // Starts from the file's own JSON and sets just the four cloud members, so members the
            // chart record does not model survive. One missing from the cloud form is written as
            // null, which clears an old value.
            Json file = parseJson(text);
            for (const char* member : {"cloudGuid", "cloudRevision", "cloudScope", "cloudMatch"}) {
                const auto it = cloudForm.find(member);
                file[member] = it != cloudForm.end() ? *it : Json(nullptr);
            }
            // Through the atomic writer: the user's file is replaced whole or not at all.
            writeFileAtomically(path, QByteArray::fromStdString(jsonCompact(file)), *m_parts.fileSteps);
        } catch (...) {
            writeFailure = std::current_exception();
        }
    });
    if (writeFailure) {
        std::rethrow_exception(writeFailure);
    }
    // Comes after the write, so a chart whose file could not be updated is not registered.
    registerSyncDevice(chart, path);
    const QString cloudId = chart.cloudGuid.value_or(QString());
    // Replaces the older record of this id, so a later file in the same run is compared with what
    // was just uploaded, not with the earlier state.
    known.erase(
        std::remove_if(known.begin(), known.end(), [&cloudId](const RevisionRecord& r) { return r.id == cloudId; }),
        known.end());
    RevisionRecord record;
    record.id = cloudId;
    record.chartId = chart.id;
    record.data = cloudForm;
    // Prefers the revision of the newest pending change for this id; otherwise the chart's own
    // revision stands, or an empty one for a chart without any.
    const auto latest = m_latestPending.constFind(cloudId);
    record.revision = latest != m_latestPending.cend() ? latest->first : chart.cloudRevision.value_or(QString());
    record.matching = chart.cloudMatch.value_or(Json::object());
    known.append(record);
    ++counts.uploaded;
}

} // namespace kelvora
