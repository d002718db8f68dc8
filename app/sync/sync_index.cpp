/*
 * Reads and writes the JSON texts of the cloud index and chart files, and updates the index by
 * conditional writes. Entries sit in a list searched by id, which keeps their order from parsing
 * to writing. Setting and removing an entry each supply a change to one shared loop, which passes
 * the snapshot with its token to the client's replaceIndex and starts again from a fresh read when
 * the index has changed in between. Chart files embed the record's metadata in the chart data, and
 * reading takes the two apart again.
 */
#include "sync/sync_index.h"

#include <QRegularExpression>

#include "sync/cloud_store_client.h"

namespace kelvora {

namespace {

constexpr int kIndexUpdateAttempts = 5;

QString timeStamp(const RevisionRecord& record)
{
    return record.modifiedAt.isEmpty() ? record.createdAt : record.modifiedAt;
}

QByteArray compact(const Json& value)
{
    return QByteArray::fromStdString(jsonCompact(value));
}

} // namespace

// The pointer leads into the list, so it must not be kept across a later set() or remove(), which
// can move the records.
const RevisionRecord* RevisionEntries::find(const QString& id) const
{
    for (const RevisionRecord& record : m_values) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

void RevisionEntries::set(const RevisionRecord& record)
{
    for (RevisionRecord& present : m_values) {
        if (present.id == record.id) {
            present = record;
            return;
        }
    }
    m_values.append(record);
}

bool RevisionEntries::remove(const QString& id)
{
    return m_values.removeIf([&id](const RevisionRecord& r) { return r.id == id; }) > 0;
}

// Order counts: the same records in another order are unequal. Members that the JSON form leaves
// out are not compared.
bool operator==(const RevisionEntries& a, const RevisionEntries& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (revisionRecordToJson(a.m_values[i]) != revisionRecordToJson(b.m_values[i])) {
            return false;
        }
    }
    return true;
}

QString indexFileName(const QString& owner)
{
    return QStringLiteral("kv-") + owner + QStringLiteral("-index.json");
}

QByteArray emptyIndexFile()
{
    return writeIndexFile({});
}

QList<RevisionRecord> readIndexFile(const QByteArray& text)
{
    const Json index = parseJson(text);
    if (!index.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    const auto version = index.find("version");
    // The type is tested before the value, so a version stored as the text "2" is refused as well.
    if (version == index.end() || !version->is_number_integer() || *version != 2) {
        throw SyncError(QStringLiteral("syncInvalidData"));
    }
    QList<RevisionRecord> records;
    const auto charts = index.find("charts");
    // A missing or null "charts" reads as an index without entries, while another type that is not
    // an array fails.
    if (charts == index.end() || charts->is_null()) {
        return records;
    }
    if (!charts->is_array()) {
        throw TypeError(QStringLiteral("Invalid type for charts"));
    }
    for (const Json& entry : *charts) {
        if (!entry.is_object()) {
            throw TypeError(QStringLiteral("Invalid type for charts"));
        }
        records.append(chartRevisionFromJson(entry));
    }
    return records;
}

QByteArray writeIndexFile(const RevisionEntries& entries)
{
    Json index = Json::object();
    index["version"] = 2;
    Json charts = Json::array();
    for (const RevisionRecord& record : entries.values()) {
        charts.push_back(revisionSummaryJson(record));
    }
    index["charts"] = std::move(charts);
    return compact(index);
}

QByteArray buildCloudChartFile(const RevisionRecord& record)
{
    if (!record.data || !record.data->is_object()) {
        throw ArgumentError(QStringLiteral("syncInvalidData"));
    }
    Json meta = revisionRecordToJson(record);
    // The data forms the top level of the file, so it is taken out of the metadata here;
    // readCloudChartFile puts it back.
    meta.erase("data");
    Json file = *record.data;
    file["_kelvoraSync"] = std::move(meta);
    return compact(file);
}

RevisionRecord readCloudChartFile(const QByteArray& text)
{
    Json file = parseJson(text);
    if (!file.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    const auto meta = file.find("_kelvoraSync");
    if (meta == file.end() || !meta->is_object()) {
        throw TypeError(QStringLiteral("Invalid type for _kelvoraSync"));
    }
    // The copy has to come before the erase, which invalidates the iterator `meta`. What remains
    // of the file afterwards is the chart data alone.
    Json record = *meta;
    file.erase("_kelvoraSync");
    record["data"] = std::move(file);
    return chartRevisionFromJson(record);
}

void foldIndexEntries(RevisionEntries& entries, const QList<RevisionRecord>& records)
{
    for (const RevisionRecord& record : records) {
        const RevisionRecord* present = entries.find(record.id);
        // On equal time stamps the present entry stays, so the file folded first wins. Text order
        // equals time order only for stamps written in one format.
        if (!present || timeStamp(record) > timeStamp(*present)) {
            entries.set(record);
        }
    }
}

void updateIndexEntry(CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot,
    const IndexCheck& check, const IndexChange& change)
{
    // If the index changes before every write, attempts 1 to 4 each end in a fresh read and
    // attempt 5 passes the error on: five writes, four reads.
    for (int attempt = 1;; ++attempt) {
        // The check is repeated for each fresh snapshot, because a newer index may hold a revision
        // that rules out the change.
        check(snapshot);
        const std::optional<RevisionEntries> next = change(snapshot.entries);
        if (!next) {
            return;
        }
        try {
            client.replaceIndex(owner, snapshot, *next);
            return;
        } catch (const SyncError& error) {
            // Any other SyncError, "syncConflict" among them, ends the update at once, since
            // reading again would not settle it.
            if (error.message() != QLatin1String("syncIndexChanged") || attempt == kIndexUpdateAttempts) {
                throw;
            }
        }
        // Entries and token are replaced together, so the next attempt applies the change to the
        // other writer's entries instead of overwriting them.
        snapshot = client.readIndex(owner);
    }
}

void removeIndexEntry(
    CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot, const RevisionRecord& deleted)
{
    const auto check = [&deleted](const SyncIndexSnapshot& s) {
        const RevisionRecord* present = s.entries.find(deleted.id);
        if (present && present->revision != deleted.revision) {
            throw SyncError(QStringLiteral("syncConflict"));
        }
    };
    const auto change = [&deleted](RevisionEntries entries) -> std::optional<RevisionEntries> {
        // An id that is not there yields no entries to write, which updateIndexEntry treats as
        // success.
        if (!entries.remove(deleted.id)) {
            return std::nullopt;
        }
        return entries;
    };
    updateIndexEntry(client, owner, std::move(snapshot), check, change);
}

void setIndexEntry(CloudStoreClient& client, const QString& owner, SyncIndexSnapshot snapshot,
    const RevisionRecord& record, const IndexCheck& check)
{
    // The summary is made once and serves all attempts. The lambda refers to this local, which
    // works because updateIndexEntry calls it only before returning.
    const RevisionRecord summary = revisionSummary(record);
    const auto change = [&summary](RevisionEntries entries) -> std::optional<RevisionEntries> {
        entries.set(summary);
        return entries;
    };
    updateIndexEntry(client, owner, std::move(snapshot), check, change);
}

bool isValidCloudChartId(const QString& id)
{
    // Anchoring makes the pattern cover the whole text: "ab/c" fails instead of matching on "ab",
    // and so do an empty id and one of 81 characters.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9-]{1,80}")));
    return pattern.match(id).hasMatch();
}

} // namespace kelvora
