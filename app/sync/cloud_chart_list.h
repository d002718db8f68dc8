#pragma once

#include <optional>
#include <utility>

#include <QDate>
#include <QList>
#include <QString>

#include "sync/revision_record.h"

namespace kelvora {

// A range of whole local days, both ends included.
struct DayRange {
    QDate start;
    QDate end;
};

// The filters of the cloud charts list; a filter left none lets every entry through.
struct CloudChartFilters {
    std::optional<QString> gender; // "male", "female" or "other"
    std::optional<QString> uploadDevice; // a device id
    std::optional<QString> modifiedDevice;
    std::optional<DayRange> uploadRange;
    std::optional<DayRange> modifiedRange;

    bool active() const { return gender || uploadDevice || modifiedDevice || uploadRange || modifiedRange; }
};

enum class CloudChartSort { newest = 0, byName = 1, latestModified = 2 };

// The "name" of the entry's chart data; "" without one.
QString cloudChartName(const RevisionRecord& entry);
// A text member of the entry's chart data; "" when absent or not a text.
QString cloudChartMember(const RevisionRecord& entry, const char* member);
// "modifiedAt", or "createdAt" when that is empty.
QString cloudChartLastChange(const RevisionRecord& entry);

// Whether the entry passes the search (trimmed, case-insensitive, over the name and then the
// "matching" name) and every filter. Times are taken in local time; one that does not parse fails
// any range.
bool passesCloudChartFilter(const RevisionRecord& entry, const QString& query, const CloudChartFilters& filters);

// The entries that pass, in the order of `sort` (ordinal comparison of the texts, newest first for
// the two times, ascending lower-cased names).
QList<RevisionRecord> visibleCloudCharts(
    const QList<RevisionRecord>& entries, const QString& query, const CloudChartFilters& filters, CloudChartSort sort);

// The devices the filter offers, (id, name) in the order first seen; an id seen again keeps its
// place and takes the later name. Empty ids are left out.
QList<std::pair<QString, QString>> cloudUploadDevices(const QList<RevisionRecord>& entries);
QList<std::pair<QString, QString>> cloudModifiedDevices(const QList<RevisionRecord>& entries);

} // namespace kelvora
