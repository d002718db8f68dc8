/*
 * Turns charts into JSON text to tell whether a tab has unsaved changes. A new document records
 * its chart's signature without cloud fields; the dirty check serializes the chart again and
 * compares the texts, so an edit that is taken back leaves an unmarked document clean.
 */
#include "documents/open_document.h"

namespace kelvora {

Json chartRecordToCloudJson(const ChartRecord& record)
{
    return chartRecordToJson(record);
}

QString stripCloudFields(const Json& map)
{
    Json copy = map;
    for (const char* key : {"cloudGuid", "cloudRevision", "cloudScope", "cloudMatch"}) {
        copy.erase(key);
    }
    return QString::fromStdString(jsonCompact(copy));
}

std::shared_ptr<OpenDocument> newOpenDocument(
    std::shared_ptr<ChartRecord> chart, const QString& id, std::optional<QString> path)
{
    auto document = std::make_shared<OpenDocument>();
    // Serialized while `chart` is still held here, since the pointer is moved away below.
    const Json stored = chartRecordToCloudJson(*chart);
    document->id = id;
    document->chart = std::move(chart);
    document->path = std::move(path);
    document->originalJson = QString::fromStdString(jsonCompact(stored));
    document->savedSignature = stripCloudFields(stored);
    return document;
}

bool isDocumentDirty(const OpenDocument& document)
{
    return document.markedChanged
        || stripCloudFields(chartRecordToCloudJson(*document.chart)) != document.savedSignature;
}

bool hasDocumentPath(const OpenDocument& document)
{
    return document.path && !document.path->trimmed().isEmpty();
}

bool showsUnsavedMarker(const OpenDocument& document)
{
    return isDocumentDirty(document) || !hasDocumentPath(document);
}

} // namespace kelvora
