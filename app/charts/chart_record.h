#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "common/json.h"
#include "common/moment.h"

namespace kelvora {

// Kinds of chart, stored by member name in this order.
enum class ChartKind { natal, horary249, horary2193, horary19689, jamakol };

QString chartKindName(ChartKind kind);
// The member with that name; an unknown name gives `natal`.
ChartKind chartKindFromName(const QString& name);

// What an open chart carries beside its birth data; never written by `chartRecordToJson` (the
// documents subsystem keeps part of it in the session file under the keys named below).
struct ChartViewState {
    int layout = 0; // "layout"
    int page = 0; // "page"
    int varshphalYear = -1; // "varshphalYear"; -1 when no annual chart is shown
    QString rotateOn = QStringLiteral("moon"); // "rotateOn": a body name, or a house "ii" to "xii"
    std::optional<Moment> transitDate; // "transitDate"
    std::optional<int> timeZoneTransitSeconds; // "timeZoneTransit"
    std::optional<int> dstOffsetTransitSeconds; // "dstOffsetTransit"
    int dasaLevel = 0; // depth of the dasa drill-down, 0 to 4

    friend bool operator==(const ChartViewState&, const ChartViewState&) = default;
};

// Birth data of one chart as the user keeps it in a ".kvra" file, with its contact fields, its
// identity and its cloud-sync bookkeeping. Make a new one with `newChartId()` and call
// `ensureCloudMatch` once its birth data are filled in.
struct ChartRecord {
    QString id; // random UUID, 36 characters
    QString name;
    QString sex; // "Male", "Female"
    ChartKind chartType = ChartKind::natal;
    std::optional<QString> number; // horary and jamakol charts only
    QString date; // "dd/MM/yyyy", whatever the display order
    QString time; // "HH:mm:ss"
    bool inGhatis = false;
    qint64 cityId = 0;
    QString longitude; // decimal degrees, east positive, kept as typed (`shortestDecimalText`)
    QString latitude; // decimal degrees, north positive
    QString timeZone; // standard offset "+HH:MM" / "-HH:MM"
    QString dstOffset; // daylight-saving part, "+00:00" when none
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> whatsapp;
    std::optional<QString> email;
    qint64 rotation = 1;
    std::optional<QString> cloudGuid;
    std::optional<QString> cloudRevision;
    std::optional<QString> cloudScope;
    std::optional<Json> cloudMatch; // birth-data snapshot at the last cloud match

    ChartViewState view;

    friend bool operator==(const ChartRecord&, const ChartRecord&) = default;
};

// True for the three horary numberings; natal and jamakol charts are not horary.
bool isHoraryChart(const ChartRecord& record);

// A new chart identifier: a version 4 UUID without braces.
QString newChartId();

// The ten birth-data keys in their canonical order.
const QStringList& birthDataKeys();

// The map of exactly the ten birth-data keys with the record's values.
Json birthDataMap(const ChartRecord& record);

// Keeps the birth data as they were before an edit: fills `cloudMatch` only while it is none.
void ensureCloudMatch(ChartRecord& record);

// The stored form, keys in their stored order; none contact fields are written as null, none
// cloud fields are not written.
Json chartRecordToJson(const ChartRecord& record);

// Reads the stored form. A missing or wrongly typed key fails with TypeError and makes no record,
// as do an integer beyond 64 bits and a longitude or latitude text that reads as a number beyond
// ±180 or ±90 degrees; an unknown "chartType" reads as `natal`; nothing is trimmed.
ChartRecord chartRecordFromJson(const Json& map);

// The shortest decimal text that reads back to the same number, whole numbers with ".0"
// (77.2090 gives "77.209", 77 gives "77.0"). The form coordinates are stored in.
QString shortestDecimalText(double value);

// Normalised text of one key of a birth-data map: trimmed, lower-cased, blanks collapsed;
// longitude and latitude that read as numbers in their shortest form.
QString normalizedBirthText(const Json& map, const QString& key);

// 64 lowercase hex digits of SHA-256 over the normalised birth data; equal for copies that differ
// only in letter case, spacing or trailing zeros of the coordinates. `cityId` takes no part.
QString birthDataFingerprint(const Json& map);

// One revision entry of the cloud sync index.
struct ChartRevision {
    QString id;
    QString chartId;
    QStringList parents;
    std::optional<Json> data; // a chart's stored form
    QString deviceId;
    QString deviceName;
    QString createdAt;
    QString originalFileName;
    QString modifiedAt;
    QString modifiedDeviceId;
    QString modifiedDeviceName;
    QString revision;
    QString baseRevision;
    QString storagePath;
    Json matching = Json::object();
    QString place;

    // Fingerprint of `matching` when it is not empty, else of `data`, else of an empty map.
    QString matchingFingerprint() const;
};

// Reads a revision entry. "version" other than 1 or 2 fails with ArgumentError "syncVersion"; an
// id outside [a-zA-Z0-9-]{1,80} or an empty chart id with ArgumentError "syncInvalidData";
// wrongly typed keys with TypeError.
ChartRevision chartRevisionFromJson(const Json& map);

} // namespace kelvora
