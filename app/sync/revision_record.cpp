/*
 * Converts revision records to their JSON and summary forms, copies and checks them, links local
 * charts to cloud records, and reduces names from the cloud to local file names. The functions
 * share no state and work on what they are given; only assignCloudIdentity and patchCloudFields
 * alter an argument. A cloud record is sought by id first and then by a fingerprint of the birth
 * data, so the match map kept on the chart decides which record it joins.
 */
#include "sync/revision_record.h"

#include <QDir>
#include <QSet>

namespace kelvora {

namespace {

// Returns the value whatever its JSON type, so a longitude stored as a number stays a number. Data
// that is absent or not an object gives null for the key.
Json textOrNull(const std::optional<Json>& data, const char* key)
{
    if (!data || !data->is_object()) {
        return nullptr;
    }
    const auto it = data->find(key);
    return it == data->end() ? Json(nullptr) : *it;
}

} // namespace

Json revisionRecordToJson(const RevisionRecord& record)
{
    Json map = Json::object();
    map["version"] = 2;
    map["id"] = record.id;
    map["chartId"] = record.chartId;
    map["data"] = record.data ? *record.data : Json(nullptr);
    map["deviceId"] = record.deviceId;
    map["deviceName"] = record.deviceName;
    map["createdAt"] = record.createdAt;
    map["originalFileName"] = record.originalFileName;
    map["modifiedAt"] = record.modifiedAt;
    map["modifiedDeviceId"] = record.modifiedDeviceId;
    map["modifiedDeviceName"] = record.modifiedDeviceName;
    map["revision"] = record.revision;
    map["baseRevision"] = record.baseRevision;
    map["storagePath"] = record.storagePath;
    map["matching"] = record.matching.is_object() ? record.matching : Json::object();
    map["place"] = record.place;
    return map;
}

RevisionRecord revisionSummary(const RevisionRecord& record)
{
    Json data = Json::object();
    // The id is taken from chartId and not from the data, so a summary meets the equality that
    // checkRevisionEntries demands.
    data["id"] = record.chartId;
    for (const char* key : {"name", "sex", "date", "time", "cityId", "longitude", "latitude"}) {
        data[key] = textOrNull(record.data, key);
    }
    RevisionRecord summary = record;
    summary.parents.clear();
    summary.data = std::move(data);
    return summary;
}

Json revisionSummaryJson(const RevisionRecord& record)
{
    return revisionRecordToJson(revisionSummary(record));
}

RevisionRecord revisionCopyWith(const RevisionRecord& record, const RevisionChanges& changes)
{
    RevisionRecord copy = record;
    const auto apply = [](auto& field, const auto& change) {
        // For `data` the change is optional twice over: an outer value holding an empty inner one
        // clears the data, while an empty outer one leaves it alone.
        if (change) {
            field = *change;
        }
    };
    apply(copy.id, changes.id);
    apply(copy.data, changes.data);
    apply(copy.deviceId, changes.deviceId);
    apply(copy.deviceName, changes.deviceName);
    apply(copy.createdAt, changes.createdAt);
    apply(copy.revision, changes.revision);
    apply(copy.baseRevision, changes.baseRevision);
    apply(copy.storagePath, changes.storagePath);
    apply(copy.matching, changes.matching);
    return copy;
}

void checkRevisionEntries(std::span<const RevisionRecord> records)
{
    QSet<QString> ids;
    for (const RevisionRecord& record : records) {
        if (ids.contains(record.id)) {
            throw SyncError(QStringLiteral("syncInvalidData"));
        }
        ids.insert(record.id);
        if (record.data) {
            const auto it = record.data->find("id");
            // Data with a missing or non-text "id" fails too; both tests come before the
            // conversion, which needs a text value.
            if (it == record.data->end() || !it->is_string() || toQString(*it) != record.chartId) {
                throw SyncError(QStringLiteral("syncInvalidData"));
            }
        }
    }
}

void assignCloudIdentity(const CloudIdentitySource& source, ChartRecord& chart)
{
    // A match map already present is kept, so later edits to the birth data do not alter the
    // fingerprint used for the search below.
    if (!chart.cloudMatch) {
        chart.cloudMatch = birthDataMap(chart);
    }
    // Without a configured service the chart still gets an id, but its scope and revision stay as
    // they are.
    if (!source.configured) {
        if (!chart.cloudGuid) {
            chart.cloudGuid = newChartId();
        }
        return;
    }
    const RevisionRecord* found = nullptr;
    if (chart.cloudGuid) {
        for (const RevisionRecord& record : source.mirror) {
            if (record.id == *chart.cloudGuid) {
                found = &record;
                break;
            }
        }
    }
    // This search also runs when the chart has an id that the mirror lacks. The first record with
    // an equal fingerprint is taken.
    if (!found) {
        const QString key = birthDataFingerprint(*chart.cloudMatch);
        for (const RevisionRecord& record : source.mirror) {
            if (record.matchingFingerprint() == key) {
                found = &record;
                break;
            }
        }
    }
    chart.cloudScope = source.scope;
    // The found record only fills what is still unset; an id the chart already has is never
    // replaced.
    if (!chart.cloudGuid) {
        chart.cloudGuid = found ? found->id : newChartId();
    }
    if (!chart.cloudRevision && found) {
        chart.cloudRevision = found->revision;
    }
}

void patchCloudFields(Json& chart, const RevisionRecord& record, const QString& scope)
{
    chart["cloudGuid"] = record.id;
    chart["cloudRevision"] = record.revision;
    chart["cloudMatch"] = record.matching;
    chart["cloudScope"] = scope;
}

QString safeCloudFileName(const QString& name)
{
    QString base = name;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With backslashes turned into slashes, "a\b/c.json" gives "c.json". A name that ends in a
    // slash gives an empty base and therefore an empty result.
    base = base.section(QLatin1Char('/'), -1);
    QString clean;
    for (const QChar c : std::as_const(base)) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            clean.append(c);
        }
    }
    // This must follow the loop above, because dropping a control character from between two dots
    // creates a new pair. Pairs inside a name go as well: "chart..v2" becomes "chartv2".
    while (clean.contains(QLatin1String(".."))) {
        clean.remove(QLatin1String(".."));
    }
    // Trimming before the test means that " . " is also recognised as a lone dot.
    clean = clean.trimmed();
    if (clean.isEmpty() || clean == QLatin1String(".")) {
        return {};
    }
    return clean;
}

QString cloudFileInFolder(const QString& folder, const QString& name, const QString& fallback)
{
    const QString safe = safeCloudFileName(name);
    // QDir::filePath returns an absolute name without the folder, so the reduced name is joined
    // here and not the raw one.
    return QDir(folder).filePath(safe.isEmpty() ? fallback : safe);
}

} // namespace kelvora
