#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "sync/revision_record.h"

namespace kelvora {

class CloudStoreClient;

// Revision records keyed by their cloud id ("id"), in insertion order: replacing an entry keeps its
// place, a new one goes to the end, a removal keeps the order of the rest.
class RevisionEntries {
public:
    const QList<RevisionRecord>& values() const { return m_values; }
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const RevisionRecord* find(const QString& id) const;
    void set(const RevisionRecord& record);
    bool remove(const QString& id);

    friend bool operator==(const RevisionEntries& a, const RevisionEntries& b);

private:
    QList<RevisionRecord> m_values;
};

// What reading an index gives: its entries (summaries) and the token that writes it back
// conditionally. Never changed once made.
struct SyncIndexSnapshot {
    RevisionEntries entries;
    QString token;
};

// The index file of an owner in Google Drive.
QString indexFileName(const QString& owner);
// The content of an index without charts.
QByteArray emptyIndexFile();

// Reads an index file's records; "version" other than 2 fails with SyncError "syncInvalidData",
// the record reader's failures pass on.
QList<RevisionRecord> readIndexFile(const QByteArray& text);
// The index file content: the summaries of the entries in their order.
QByteArray writeIndexFile(const RevisionEntries& entries);

// The chart file in the cloud: the chart data with "_kelvoraSync" holding the record without its
// data. The record must have data (else ArgumentError "syncInvalidData").
QByteArray buildCloudChartFile(const RevisionRecord& record);
// The record with its data from a chart file; decoding and type errors pass on.
RevisionRecord readCloudChartFile(const QByteArray& text);

// Adds records of one more index file: a record replaces the entry of the same id only when its
// time stamp ("modifiedAt", else "createdAt") is later by text comparison.
void foldIndexEntries(RevisionEntries& entries, const QList<RevisionRecord>& records);

// The entry update: runs `check` on the snapshot, writes the entries `change` makes from a copy of
// its entries (none: nothing to write), and reads the index again after each "syncIndexChanged",
// five attempts at most.
using IndexCheck = std::function<void(const SyncIndexSnapshot&)>;
using IndexChange = std::function<std::optional<RevisionEntries>(RevisionEntries)>;
void updateIndexEntry(CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot,
    const IndexCheck& check, const IndexChange& change);

// Removes the entry of a deleted chart: "syncConflict" when the index holds another revision of it,
// nothing written when it is already gone.
void removeIndexEntry(
    CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot, const RevisionRecord& deleted);
// Sets the entry of a stored chart to its summary, after `check`.
void setIndexEntry(CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot,
    const RevisionRecord& record, const IndexCheck& check);

// The chart id rule of cloud files: [a-zA-Z0-9-]{1,80}.
bool isValidCloudChartId(const QString& id);

} // namespace kelvora
