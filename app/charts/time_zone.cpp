#include "charts/time_zone.h"

#include <memory>
#include <unordered_map>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "charts/ephemeris.h"
#include "common/errors.h"

namespace kelvora {

namespace {

// ICU zones are not safe to share between threads; each thread keeps the ones it used.
const icu::BasicTimeZone& zoneNamed(const QString& zoneName)
{
    thread_local std::unordered_map<std::u16string, std::unique_ptr<icu::TimeZone>> zones;
    const std::u16string key(
        reinterpret_cast<const char16_t*>(zoneName.utf16()), static_cast<std::size_t>(zoneName.size()));
    auto found = zones.find(key);
    if (found == zones.end()) {
        std::unique_ptr<icu::TimeZone> zone(
            icu::TimeZone::createTimeZone(icu::UnicodeString(key.data(), static_cast<int32_t>(key.size()))));
        icu::UnicodeString id;
        zone->getID(id);
        if (zoneName.isEmpty() || id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)
            || dynamic_cast<icu::BasicTimeZone*>(zone.get()) == nullptr) {
            throw ArgumentError(QStringLiteral("Unknown time zone: ") + zoneName);
        }
        found = zones.emplace(key, std::move(zone)).first;
    }
    return static_cast<const icu::BasicTimeZone&>(*found->second);
}

ZoneOffsets fromIcu(int32_t raw, int32_t dst, UErrorCode status, const QString& zoneName)
{
    if (U_FAILURE(status)) {
        throw ArgumentError(QStringLiteral("Unknown time zone: ") + zoneName);
    }
    return {std::chrono::seconds(raw / 1000), std::chrono::seconds(dst / 1000)};
}

double icuMilliseconds(Moment instant)
{
    return static_cast<double>(microsecondsSinceEpoch(instant)) / 1000.0;
}

} // namespace

ZoneOffsets zoneOffsetsAt(const QString& zoneName, Moment instant)
{
    const icu::BasicTimeZone& zone = zoneNamed(zoneName);
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(icuMilliseconds(instant), false, raw, dst, status);
    return fromIcu(raw, dst, status, zoneName);
}

ZoneOffsets zoneOffsetsAtLocal(const QString& zoneName, const LocalDateTime& wallClock)
{
    const icu::BasicTimeZone& zone = zoneNamed(zoneName);
    const auto& date = wallClock.date;
    const Moment asUtc = momentOfCivilDate(static_cast<int>(date.year()),
        static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(static_cast<unsigned>(date.day())),
        std::chrono::hours(wallClock.hour) + std::chrono::minutes(wallClock.minute)
            + std::chrono::seconds(wallClock.second) + Microseconds(wallClock.microsecond),
        0);
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffsetFromLocal(icuMilliseconds(asUtc), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
    return fromIcu(raw, dst, status, zoneName);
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
