#pragma once

#include <memory>

#include "documents/chart_saving.h"
#include "documents/cloud_chart_downloads.h"

namespace kelvora {

class ChartSyncService;

// The saves of chart files through the sync service: the cloud identity before the write, the
// write on its local-file queue (whole or not at all), and the saved chart recorded for upload.
class SyncChartSaving : public ChartSaving {
public:
    explicit SyncChartSaving(std::shared_ptr<ChartSyncService> service);
    void prepareChartForSave(ChartRecord& chart) override;
    void writeChartText(const QString& path, const QByteArray& bytes) override;
    void uploadSavedChart(const ChartRecord& chart, const QString& path) override;

private:
    std::shared_ptr<ChartSyncService> m_service;
};

// What the notifications panel asks of the sync, answered by the service: its connection, its
// status key, its mirror, a sync pass and the download of a cloud chart into a chosen file.
class SyncCloudChartDownloads : public CloudChartDownloads {
public:
    explicit SyncCloudChartDownloads(std::shared_ptr<ChartSyncService> service);
    bool isConnected() const override;
    QString provider() const override;
    QString storageAccountHash() const override;
    QString lastError() const override;
    QList<CloudChartEntry> entries() const override;
    void runSyncPass(std::function<void()> done) override;
    void downloadEntry(const CloudChartEntry& entry, const PathChooser& choosePath,
        std::function<void(std::shared_ptr<OpenDocument>)> done, std::function<void(const QString&)> failed) override;

private:
    std::shared_ptr<ChartSyncService> m_service;
};

} // namespace kelvora
