#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "documents/open_document.h"

namespace kelvora {

// A chart of the cloud index: its cloud guid and its current revision.
struct CloudChartEntry {
    QString chartId;
    QString revision;
};

// What the notifications panel asks of cloud chart sync. This base is sync before any storage
// account is connected: it reports not connected and downloads nothing.
class CloudChartDownloads {
public:
    using PathChooser = std::function<std::optional<QString>(const QString& suggestedName)>;

    virtual ~CloudChartDownloads() = default;
    virtual bool isConnected() const { return false; }
    // "google" or "icloud"; "" when none is chosen.
    virtual QString provider() const { return {}; }
    // The hash of the signed-in storage account; "" when unknown.
    virtual QString storageAccountHash() const { return {}; }
    // The error of the last pass or transfer; "" when none.
    virtual QString lastError() const { return {}; }
    virtual QList<CloudChartEntry> entries() const { return {}; }
    // One sync pass after every earlier operation of the service; `done` when it has ended.
    virtual void runSyncPass(std::function<void()> done) { done(); }
    // Writes `entry` into the file `choosePath` gives (asked at most once, with the chart's default
    // file name): `done` with the document opened from it, or none when no path was chosen;
    // `failed` with the failure's text.
    virtual void downloadEntry(const CloudChartEntry&, const PathChooser&,
        std::function<void(std::shared_ptr<OpenDocument>)>, std::function<void(const QString&)> failed)
    {
        failed(QStringLiteral("syncReconnect"));
    }
};

} // namespace kelvora
