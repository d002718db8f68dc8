/*
 * Adapts the sync service to the interfaces through which charts are saved and cloud charts are
 * listed and downloaded. Both classes share ownership of the service and keep no state of their
 * own, so what they answer is the service's current state.
 */
#include "sync/chart_sync_seams.h"

#include <utility>

#include "documents/chart_files.h"
#include "sync/chart_sync_service.h"

namespace kelvora {

SyncChartSaving::SyncChartSaving(std::shared_ptr<ChartSyncService> service)
    : m_service(std::move(service))
{
}

void SyncChartSaving::prepareChartForSave(ChartRecord& chart)
{
    m_service->assignIdentity(chart);
}

void SyncChartSaving::writeChartText(const QString& path, const QByteArray& bytes)
{
    m_service->writeChartFile(path, bytes);
}

void SyncChartSaving::uploadSavedChart(const ChartRecord& chart, const QString& path)
{
    m_service->registerSyncDevice(chart, path);
}

SyncCloudChartDownloads::SyncCloudChartDownloads(std::shared_ptr<ChartSyncService> service)
    : m_service(std::move(service))
{
}

bool SyncCloudChartDownloads::isConnected() const
{
    return m_service->configured();
}

QString SyncCloudChartDownloads::provider() const
{
    return m_service->provider().value_or(QString());
}

QString SyncCloudChartDownloads::storageAccountHash() const
{
    return m_service->accountDigest();
}

QString SyncCloudChartDownloads::lastError() const
{
    // No status reads as an empty text, which callers can take as no error.
    return m_service->statusKey().value_or(QString());
}

QList<CloudChartEntry> SyncCloudChartDownloads::entries() const
{
    QList<CloudChartEntry> entries;
    for (const RevisionRecord& record : m_service->mirror().values()) {
        entries.append(CloudChartEntry {record.id, record.revision});
    }
    return entries;
}

void SyncCloudChartDownloads::runSyncPass(std::function<void()> done)
{
    m_service->syncNow(std::move(done));
}

// Starts from the mirror's record when the chart is known there, then puts the entry's id and
// revision over it, so the revision asked for is the one listed, even if the mirror has moved on.
// An unknown chart is requested with these two fields alone.
void SyncCloudChartDownloads::downloadEntry(const CloudChartEntry& entry, const PathChooser& choosePath,
    std::function<void(std::shared_ptr<OpenDocument>)> done, std::function<void(const QString&)> failed)
{
    RevisionRecord record;
    if (const RevisionRecord* known = m_service->mirror().find(entry.chartId)) {
        record = *known;
    }
    record.id = entry.chartId;
    record.revision = entry.revision;
    const auto chooser = [choosePath](const ChartRecord& chart) -> std::optional<QString> {
        // Without a chooser no file is chosen.
        return choosePath ? choosePath(defaultFileName(chart)) : std::nullopt;
    };
    m_service->openCloudChart(
        record, chooser, std::move(done), [failed = std::move(failed)](std::exception_ptr failure) {
            if (failed) {
                // The caller gets a status key, not the exception.
                failed(syncStatusKeyOf(failure));
            }
        });
}

} // namespace kelvora
