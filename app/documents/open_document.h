#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "charts/chart_record.h"
#include "common/json.h"

namespace kelvora {

// One open chart tab. The document owns its chart; while it is active the same record is the
// value of `OpenDocuments::activeChart`.
struct OpenDocument {
    QString id; // the chart's id when the document was made
    std::shared_ptr<ChartRecord> chart;
    std::optional<QString> path; // the file it was read from or last saved to
    QString originalJson; // the stored form with cloud fields at the last open or save
    QString savedSignature; // `stripCloudFields` of `originalJson`
    bool markedChanged = false; // set when cloud sync replaced the content; cleared by a save
};

// The stored form written to chart files and session entries, cloud fields included.
Json chartRecordToCloudJson(const ChartRecord& record);

// The compact JSON text of a copy of `map` without "cloudGuid", "cloudRevision", "cloudScope" and
// "cloudMatch".
QString stripCloudFields(const Json& map);

// A document of `chart` whose saved state is the chart as it is now; not marked changed.
std::shared_ptr<OpenDocument> newOpenDocument(
    std::shared_ptr<ChartRecord> chart, const QString& id, std::optional<QString> path = std::nullopt);

// True when cloud sync marked it changed, or its chart without cloud fields differs from the last
// saved one. Cloud fields alone never make a document dirty.
bool isDocumentDirty(const OpenDocument& document);

// Whether a tab shows the unsaved marker: dirty, or never saved to a file.
bool showsUnsavedMarker(const OpenDocument& document);

// True when the document has a path that is not blank.
bool hasDocumentPath(const OpenDocument& document);

} // namespace kelvora
