#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QUuid>

#include "support/chart_fixtures.h"
#include "sync/chart_sync_service.h"
#include "sync/cloud_store_client.h"
#include "sync/revision_record.h"

namespace kelvora::test {

// A cloud store held in memory for the sync screens: a fixed account, an index of `charts`,
// uploads that fail so that saved charts stay pending, and hooks that run while the service waits.
struct CloudScript {
    QString account = QStringLiteral("123|ravi@example.org");
    std::optional<QString> accountFailure;
    QList<RevisionRecord> charts;
    std::function<void()> whileReadingIndex;
    std::function<void()> whileDownloading;
    int accountCalls = 0;
    QStringList deleted;
};

class ScriptedClient : public CloudStoreClient {
public:
    explicit ScriptedClient(CloudScript& script)
        : m_script(script)
    {
    }
    QString account(bool) override
    {
        ++m_script.accountCalls;
        if (m_script.accountFailure) {
            throw SyncError(*m_script.accountFailure);
        }
        return m_script.account;
    }
    SyncIndexSnapshot readIndex(const QString&) override
    {
        if (m_script.whileReadingIndex) {
            std::exchange(m_script.whileReadingIndex, {})();
        }
        RevisionEntries entries;
        for (const RevisionRecord& chart : m_script.charts) {
            entries.set(chart);
        }
        return {entries, QStringLiteral("token")};
    }
    void uploadChart(const QString&, const RevisionRecord&) override { throw SyncError(QStringLiteral("syncFailed")); }
    void replaceIndex(const QString&, const SyncIndexSnapshot&, const RevisionEntries&) override { }
    void deleteChart(const QString&, const RevisionRecord& record) override { m_script.deleted << record.id; }
    RevisionRecord downloadChart(const QString&, const QString& chartId) override
    {
        if (m_script.whileDownloading) {
            std::exchange(m_script.whileDownloading, {})();
        }
        for (const RevisionRecord& chart : m_script.charts) {
            if (chart.id == chartId) {
                return chart;
            }
        }
        throw SyncError(QStringLiteral("syncFailed"));
    }
    void forgetCredentials() override { }

private:
    CloudScript& m_script;
};

// The Delhi chart under `name`, with a new id and a cloud id of its own.
inline ChartRecord cloudChartNamed(const QString& name)
{
    ChartRecord chart = delhiChart();
    chart.id = newChartId();
    chart.name = name;
    chart.cloudGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return chart;
}

// The cloud entry of `chart`, whose cloud id it must carry, with its full data.
inline RevisionRecord cloudRecordOf(const ChartRecord& chart, const QString& revision = QStringLiteral("rev-1"))
{
    RevisionRecord record;
    record.id = chart.cloudGuid.value_or(QString());
    record.chartId = chart.id;
    record.data = chartRecordToCloudJson(chart);
    record.revision = revision;
    return record;
}

// The parts of a service over `script`: no timers, passes only when a test runs them, no places.
inline ChartSyncParts scriptedSyncParts(Preferences& preferences, const QString& supportFolder, CloudScript& script)
{
    ChartSyncParts parts;
    parts.preferences = &preferences;
    parts.supportFolder = supportFolder;
    parts.hostName = QStringLiteral("desk");
    parts.placeLookup = [](qint64) { return std::optional<Place>(); };
    parts.periodic = [](std::chrono::seconds, QObject*, std::function<void()>) {};
    parts.later = [](QObject*, std::function<void()>) {};
    parts.makeClient = [&script](const QString&, const QString&) { return std::make_unique<ScriptedClient>(script); };
    return parts;
}

} // namespace kelvora::test
