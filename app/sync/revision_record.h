#pragma once

#include <optional>
#include <span>

#include <QList>
#include <QString>

#include "charts/chart_record.h"
#include "common/errors.h"

namespace kelvora {

// A revision of a cloud chart: an entry of the cloud index and of the local mirror, a pending
// upload, and the metadata inside every chart file in the cloud. Read with `chartRevisionFromJson`.
using RevisionRecord = ChartRevision;

// A failure of the cloud sync named by its status key ("syncConflict", "syncIndexChanged", …).
class SyncError : public KelvoraError {
public:
    using KelvoraError::KelvoraError;
};

// The JSON form: sixteen members in their stored order, "version" 2, no "parents".
Json revisionRecordToJson(const RevisionRecord& record);

// The record whose data is cut down to "id" (the chart id), "name", "sex", "date", "time",
// "cityId", "longitude" and "latitude", each null where the full data lacks it.
RevisionRecord revisionSummary(const RevisionRecord& record);
Json revisionSummaryJson(const RevisionRecord& record);

// The members a copy may set; those left none keep the record's value.
struct RevisionChanges {
    std::optional<QString> id;
    std::optional<std::optional<Json>> data;
    std::optional<QString> deviceId;
    std::optional<QString> deviceName;
    std::optional<QString> createdAt;
    std::optional<QString> revision;
    std::optional<QString> baseRevision;
    std::optional<QString> storagePath;
    std::optional<Json> matching;
};
RevisionRecord revisionCopyWith(const RevisionRecord& record, const RevisionChanges& changes);

// Fails with SyncError "syncInvalidData" unless every id occurs once and every record with data
// has a data "id" equal to its chart id.
void checkRevisionEntries(std::span<const RevisionRecord> records);

// What `assignCloudIdentity` reads of the sync service: whether it is configured, its scope and
// its mirror of the cloud index.
struct CloudIdentitySource {
    bool configured = false;
    QString scope;
    std::span<const RevisionRecord> mirror;
};

// Gives a chart its cloud fields before it is saved or uploaded: a chart saved for the first time
// on a second computer joins the cloud chart that already holds the same birth data.
void assignCloudIdentity(const CloudIdentitySource& source, ChartRecord& chart);

// Sets "cloudGuid", "cloudRevision", "cloudMatch" and "cloudScope" of a chart's stored form from a
// record; members that exist keep their place, new ones are appended in that order.
void patchCloudFields(Json& chart, const RevisionRecord& record, const QString& scope);

// A name from the cloud ("storagePath", "originalFileName") reduced to a base name that is safe as
// a local file name: its last path segment without control characters, never "." or "..". Empty
// when nothing usable is left.
QString safeCloudFileName(const QString& name);

// The path of `name` (reduced by `safeCloudFileName`) inside `folder`; `fallback` (already safe)
// when nothing of the name is usable. Never a path outside `folder`.
QString cloudFileInFolder(const QString& folder, const QString& name, const QString& fallback);

} // namespace kelvora
