/*
 * Narrows and orders a list of cloud revision records, and gathers the device choices its filters
 * offer. visibleCloudCharts copies the records that passesCloudChartFilter accepts and sorts that
 * copy, so the caller's list stays as it was. Chart texts are read through cloudChartMember, which
 * turns absent or non-text data into an empty string. A record without a modification time or
 * modifying device falls back to its creation time or upload device, and filter, sort and device
 * list share that rule so that they agree.
 */
#include "sync/cloud_chart_list.h"

#include <algorithm>

#include <QDateTime>

namespace kelvora {

namespace {

bool withinDays(const QString& time, const DayRange& range)
{
    // A text without a zone is read as local time, while one with an offset or "Z" is converted
    // below, so both are judged by the user's calendar day.
    QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return false;
    }
    parsed = parsed.toLocalTime();
    // Midnight to midnight of local days: a day of a clock change still counts whole.
    const QDateTime from = range.start.startOfDay();
    // The upper bound is exclusive: for 3 May to 5 May it is 6 May 00:00, so 5 May 23:59:59.999
    // still counts.
    const QDateTime until = range.end.addDays(1).startOfDay();
    return parsed >= from && parsed < until;
}

bool genderMatches(const QString& sex, const QString& filter)
{
    const QString stored = sex.trimmed();
    // "other" is whatever is neither male nor female, so a record with an empty or missing sex
    // passes it too.
    if (filter.compare(QLatin1String("other"), Qt::CaseInsensitive) == 0) {
        return stored.compare(QLatin1String("male"), Qt::CaseInsensitive) != 0
            && stored.compare(QLatin1String("female"), Qt::CaseInsensitive) != 0;
    }
    return stored.compare(filter, Qt::CaseInsensitive) == 0;
}

QString matchingName(const RevisionRecord& entry)
{
    if (!entry.matching.is_object() || !entry.matching.contains("name")) {
        return {};
    }
    const Json& name = entry.matching["name"];
    if (name.is_null()) {
        return {};
    }
    // A name that is not a text is searched in its JSON form, so the number 42 is found by typing
    // 42.
    return QString::fromStdString(name.is_string() ? name.get<std::string>() : name.dump());
}

using DeviceOf = std::pair<QString, QString> (*)(const RevisionRecord&);

QList<std::pair<QString, QString>> devices(const QList<RevisionRecord>& entries, DeviceOf deviceOf)
{
    QList<std::pair<QString, QString>> result;
    for (const RevisionRecord& entry : entries) {
        const auto [id, name] = deviceOf(entry);
        if (id.isEmpty()) {
            continue;
        }
        // The list is searched rather than keyed by id because the first-seen order must survive:
        // (a, Old), (b, X), (a, New) gives (a, New), (b, X).
        const auto it = std::find_if(result.begin(), result.end(), [&](const auto& d) { return d.first == id; });
        if (it == result.end()) {
            result.append({id, name});
        } else {
            it->second = name;
        }
    }
    return result;
}

} // namespace

QString cloudChartMember(const RevisionRecord& entry, const char* member)
{
    if (!entry.data || !entry.data->is_object() || !entry.data->contains(member)) {
        return {};
    }
    const Json& value = (*entry.data)[member];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString cloudChartName(const RevisionRecord& entry)
{
    return cloudChartMember(entry, "name");
}

QString cloudChartLastChange(const RevisionRecord& entry)
{
    return entry.modifiedAt.isEmpty() ? entry.createdAt : entry.modifiedAt;
}

bool passesCloudChartFilter(const RevisionRecord& entry, const QString& query, const CloudChartFilters& filters)
{
    const QString q = query.trimmed().toLower();
    if (!q.isEmpty() && !cloudChartName(entry).toLower().contains(q) && !matchingName(entry).toLower().contains(q)) {
        return false;
    }
    if (filters.gender && !genderMatches(cloudChartMember(entry, "sex"), *filters.gender)) {
        return false;
    }
    if (filters.uploadDevice && entry.deviceId != *filters.uploadDevice) {
        return false;
    }
    const QString modifiedDevice = entry.modifiedDeviceId.isEmpty() ? entry.deviceId : entry.modifiedDeviceId;
    if (filters.modifiedDevice && modifiedDevice != *filters.modifiedDevice) {
        return false;
    }
    if (filters.uploadRange && !withinDays(entry.createdAt, *filters.uploadRange)) {
        return false;
    }
    return !filters.modifiedRange || withinDays(cloudChartLastChange(entry), *filters.modifiedRange);
}

QList<RevisionRecord> visibleCloudCharts(
    const QList<RevisionRecord>& entries, const QString& query, const CloudChartFilters& filters, CloudChartSort sort)
{
    QList<RevisionRecord> visible;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(visible),
        [&](const RevisionRecord& entry) { return passesCloudChartFilter(entry, query, filters); });
    // Stable, so records with equal keys keep their order from `entries`. Times are compared as
    // texts, which matches time order as long as they share one format and zone; an empty time
    // sorts last.
    std::stable_sort(visible.begin(), visible.end(), [sort](const RevisionRecord& a, const RevisionRecord& b) {
        switch (sort) {
        case CloudChartSort::newest:
            return a.createdAt > b.createdAt;
        case CloudChartSort::byName:
            return cloudChartName(a).toLower() < cloudChartName(b).toLower();
        case CloudChartSort::latestModified:
            break;
        }
        return cloudChartLastChange(a) > cloudChartLastChange(b);
    });
    return visible;
}

QList<std::pair<QString, QString>> cloudUploadDevices(const QList<RevisionRecord>& entries)
{
    return devices(entries, [](const RevisionRecord& e) { return std::pair {e.deviceId, e.deviceName}; });
}

QList<std::pair<QString, QString>> cloudModifiedDevices(const QList<RevisionRecord>& entries)
{
    return devices(entries, [](const RevisionRecord& e) {
        // Id and name are chosen together, so a modifying device without a name is never shown
        // under the uploader's name.
        return e.modifiedDeviceId.isEmpty() ? std::pair {e.deviceId, e.deviceName}
                                            : std::pair {e.modifiedDeviceId, e.modifiedDeviceName};
    });
}

} // namespace kelvora
