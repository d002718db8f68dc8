#include "charts/time_zone.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QtDebug>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

namespace {

using std::chrono::seconds;

constexpr qint64 kMillisecondsPerDay = 86'400'000;

// Said once per zone and process: a places row or a stored chart may ask for it many times.
void reportUnknownZone(const QString& zoneName)
{
    static std::mutex mutex;
    static QSet<QString> reported;
    const std::lock_guard lock(mutex);
    if (!reported.contains(zoneName)) {
        reported.insert(zoneName);
        qWarning("Time zone \"%s\" is not in the system's time-zone database", qUtf8Printable(zoneName));
    }
}

// The parts of an offset as the database gives them, a winter kept as negative daylight saving
// made standard time.
ZoneOffsets partsOf(const QTimeZone::OffsetData& data)
{
    const seconds total(data.offsetFromUtc);
    const seconds daylight(data.daylightTimeOffset);
    return daylight < seconds(0) ? ZoneOffsets {total, seconds(0)} : ZoneOffsets {total - daylight, daylight};
}

// The summer beside such a winter: an hour of daylight saving on the winter's clocks.
ZoneOffsets summerBesideNegativeDaylight(ZoneOffsets parts, const QTimeZone::OffsetData& side)
{
    if (parts.daylight == seconds(0) && side.atUtc.isValid() && side.daylightTimeOffset < 0
        && side.standardTimeOffset == parts.standard.count()) {
        return {parts.standard + seconds(side.daylightTimeOffset), -seconds(side.daylightTimeOffset)};
    }
    return parts;
}

// A zone with the offsets of each period between the database's listed transitions, so that a
// moment is looked up without asking Qt, which takes a few hundred nanoseconds a question (the
// panchang asks for each of its local times); moments before the first listed transition, and
// after the last one when the zone's rule goes on changing the clocks, are asked of Qt.
struct KnownZone {
    QTimeZone zone;
    std::vector<qint64> starts; // milliseconds since the epoch, ascending
    std::vector<ZoneOffsets> offsets; // from each start to the next
    bool negativeDaylight = false;
    // Whether the last period lasts (no rule for transitions after it, as in Kolkata since 1945).
    bool lastPeriodLasts = false;
};

KnownZone knownZone(const QTimeZone& zone)
{
    KnownZone known {zone, {}, {}, false, false};
    const QTimeZone::OffsetDataList transitions
        = zone.transitions(QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2, Qt::UTC),
            QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2, Qt::UTC));
    known.negativeDaylight = std::any_of(transitions.cbegin(), transitions.cend(),
        [](const QTimeZone::OffsetData& transition) { return transition.daylightTimeOffset < 0; });
    for (qsizetype i = 0; i < transitions.size(); ++i) {
        ZoneOffsets parts = partsOf(transitions[i]);
        if (known.negativeDaylight) {
            if (i > 0) {
                parts = summerBesideNegativeDaylight(parts, transitions[i - 1]);
            }
            if (i + 1 < transitions.size()) {
                parts = summerBesideNegativeDaylight(parts, transitions[i + 1]);
            }
        }
        known.starts.push_back(transitions[i].atUtc.toMSecsSinceEpoch());
        known.offsets.push_back(parts);
    }
    if (!transitions.isEmpty()) {
        // Qt lists no transitions that the zone's rule makes after its file's own, so the last
        // period lasts when a year of months after it keeps its clocks.
        const QTimeZone::OffsetData& last = transitions.back();
        known.lastPeriodLasts = true;
        for (int month = 1; month <= 13 && known.lastPeriodLasts; ++month) {
            const QTimeZone::OffsetData later = zone.offsetData(last.atUtc.addDays(30 * month));
            known.lastPeriodLasts
                = later.offsetFromUtc == last.offsetFromUtc && later.daylightTimeOffset == last.daylightTimeOffset;
        }
    }
    return known;
}

// Building a zone reads and parses its file, so each thread keeps the ones it used (unknown
// names too, as invalid zones).
const KnownZone& zoneNamed(const QString& zoneName)
{
    thread_local QHash<QString, KnownZone> zones;
    auto found = zones.constFind(zoneName);
    if (found == zones.cend()) {
        // An empty name would give the computer's own zone.
        const QTimeZone zone = zoneName.isEmpty() ? QTimeZone() : QTimeZone(zoneName.toUtf8());
        found = zones.insert(zoneName, zone.isValid() ? knownZone(zone) : KnownZone {});
    }
    if (!found->zone.isValid()) {
        reportUnknownZone(zoneName);
        throw ArgumentError(QStringLiteral("Unknown time zone: ") + zoneName);
    }
    return *found;
}

qint64 millisecondsOf(Moment instant)
{
    return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

ZoneOffsets offsetsAt(const KnownZone& known, qint64 milliseconds)
{
    if (!known.starts.empty() && milliseconds >= known.starts.front()
        && (milliseconds < known.starts.back() || known.lastPeriodLasts)) {
        const auto next = std::upper_bound(known.starts.cbegin(), known.starts.cend(), milliseconds);
        return known.offsets[std::size_t(next - known.starts.cbegin() - 1)];
    }
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    const QTimeZone::OffsetData data = known.zone.offsetData(at);
    if (data.offsetFromUtc == std::numeric_limits<int>::min()) {
        // A zone without transitions ("UTC", "Etc/GMT-5") gives no offset data, only its offsets.
        return {seconds(known.zone.standardTimeOffset(at)), seconds(known.zone.daylightTimeOffset(at))};
    }
    ZoneOffsets parts = partsOf(data);
    if (known.negativeDaylight) {
        const QTimeZone::OffsetData start = known.zone.previousTransition(data.atUtc.addMSecs(1));
        if (start.atUtc.isValid()) {
            parts = summerBesideNegativeDaylight(parts, known.zone.previousTransition(start.atUtc));
        }
        parts = summerBesideNegativeDaylight(parts, known.zone.nextTransition(data.atUtc));
    }
    return parts;
}

qint64 totalMillisecondsAt(const KnownZone& known, qint64 milliseconds)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(offsetsAt(known, milliseconds).total()).count();
}

} // namespace

ZoneOffsets zoneOffsetsAt(const QString& zoneName, Moment instant)
{
    return offsetsAt(zoneNamed(zoneName), millisecondsOf(instant));
}

ZoneOffsets zoneOffsetsAtLocal(const QString& zoneName, const LocalDateTime& wallClock)
{
    const KnownZone& known = zoneNamed(zoneName);
    const auto& date = wallClock.date;
    const qint64 reading = millisecondsOf(momentOfCivilDate(static_cast<int>(date.year()),
        static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(static_cast<unsigned>(date.day())),
        std::chrono::hours(wallClock.hour) + std::chrono::minutes(wallClock.minute)
            + std::chrono::seconds(wallClock.second) + Microseconds(wallClock.microsecond),
        0));
    // The zone changes its clocks at most once within a day of the reading, so the offsets a day
    // before and a day after are those on either side of any change. QDateTime would move a
    // skipped reading forward, which a birth time must not be.
    const qint64 before = totalMillisecondsAt(known, reading - kMillisecondsPerDay);
    const qint64 after = totalMillisecondsAt(known, reading + kMillisecondsPerDay);
    // A reading shown twice is first shown with the offset from before the change.
    for (const qint64 offset : {before, after}) {
        if (totalMillisecondsAt(known, reading - offset) == offset) {
            return offsetsAt(known, reading - offset);
        }
    }
    // A skipped reading: read with the later offset, it falls just before the change.
    return offsetsAt(known, reading - after);
}

std::chrono::seconds standardOffsetOfZone(const QString& zoneName, Moment instant)
{
    return zoneOffsetsAt(zoneName, instant).standard;
}

std::chrono::seconds daylightOffsetOfZone(const QString& zoneName, Moment instant)
{
    return zoneOffsetsAt(zoneName, instant).daylight;
}

std::chrono::seconds standardOffsetOfZone(const QString& zoneName, const LocalDateTime& wallClock)
{
    return zoneOffsetsAtLocal(zoneName, wallClock).standard;
}

std::chrono::seconds daylightOffsetOfZone(const QString& zoneName, const LocalDateTime& wallClock)
{
    return zoneOffsetsAtLocal(zoneName, wallClock).daylight;
}

} // namespace kelvora
