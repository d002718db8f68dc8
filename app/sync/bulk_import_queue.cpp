/*
 * Keeps the paths of a bulk import free of duplicates and turns one upload run into a result with
 * a text to show.
 */
#include "sync/bulk_import_queue.h"

#include "settings/translation_service.h"

namespace kelvora {

bool BulkImportQueue::add(const QString& path)
{
    // Paths are compared as plain text, so two spellings of one file count as two entries.
    if (path.isEmpty() || m_paths.contains(path)) {
        return false;
    }
    m_paths.append(path);
    return true;
}

void BulkImportQueue::remove(const QString& path)
{
    m_paths.removeAll(path);
}

BulkImportOutcome runBulkImport(
    ChartSyncService& service, const QStringList& paths, const ChartSyncService::ReplaceQuestion& replace)
{
    // Exceptions end here and reach the caller as a failed outcome.
    try {
        const UploadCounts counts = service.uploadLocalCharts(paths, replace);
        return {true,
            translateWithArgs(QStringLiteral("syncImportResult"),
                {QString::number(counts.uploaded), QString::number(counts.skipped), QString::number(counts.failed)})};
    } catch (...) {
        return {false, translate(QStringLiteral("syncFailed"))};
    }
}

} // namespace kelvora
