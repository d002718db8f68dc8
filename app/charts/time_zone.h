#pragma once

#include <chrono>

#include <QString>

#include "common/moment.h"

// The one door to the time-zone database: the system's IANA database through QTimeZone (Debian's
// `tzdata`), which the distribution keeps current as zones change their clocks.

namespace kelvora {

// The offset of a zone at one moment, split into its standard part and its daylight-saving part;
// their sum is the zone's offset from UTC then.
struct ZoneOffsets {
    std::chrono::seconds standard {0};
    std::chrono::seconds daylight {0};

    std::chrono::seconds total() const { return standard + daylight; }
    friend bool operator==(const ZoneOffsets&, const ZoneOffsets&) = default;
};

// The offsets of a zone identifier ("Asia/Kolkata") at a universal instant. An identifier the
// database does not know fails with ArgumentError "Unknown time zone: " and the identifier, and is
// named once on the diagnostic output.
ZoneOffsets zoneOffsetsAt(const QString& zoneName, Moment instant);

// The same for a clock reading in that zone (its date read by the program's calendar rule). A
// reading that the clocks skipped takes the offsets from before the change; one they showed twice
// takes the first.
ZoneOffsets zoneOffsetsAtLocal(const QString& zoneName, const LocalDateTime& wallClock);

// The standard offset that the zone keeps at the moment, and its daylight saving then (zero out of
// season). In the southern hemisphere summer time falls in January, so the standard offset is
// taken at the moment itself, never from another date of the year.
std::chrono::seconds standardOffsetOfZone(const QString& zoneName, Moment instant);
std::chrono::seconds daylightOffsetOfZone(const QString& zoneName, Moment instant);
std::chrono::seconds standardOffsetOfZone(const QString& zoneName, const LocalDateTime& wallClock);
std::chrono::seconds daylightOffsetOfZone(const QString& zoneName, const LocalDateTime& wallClock);

} // namespace kelvora
