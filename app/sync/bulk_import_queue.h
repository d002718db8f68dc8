#pragma once

#include <QString>
#include <QStringList>

#include "sync/chart_sync_service.h"

namespace kelvora {

// The chart files and folders a bulk import sends to the cloud: an ordered set of paths, in the
// order they were added. A folder is searched for charts only when the upload runs.
class BulkImportQueue {
public:
    // Adds `path` unless it is queued already; tells whether it was added.
    bool add(const QString& path);
    void remove(const QString& path);
    void clear() { m_paths.clear(); }
    const QStringList& paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

private:
    QStringList m_paths;
};

// What one upload of a queue gave: the text to show, and whether the run as a whole succeeded
// (then the queue is done with; after a failure it is kept for another try).
struct BulkImportOutcome {
    bool succeeded = false;
    QString statusText;
};

// Uploads `paths` through the service's upload of local charts: "syncImportResult" with the
// uploaded, skipped and failed counts, or "syncFailed" when the whole run failed (an upload already
// running, no connection, a failed sync before it, a changed account). Never throws.
BulkImportOutcome runBulkImport(
    ChartSyncService& service, const QStringList& paths, const ChartSyncService::ReplaceQuestion& replace);

} // namespace kelvora
