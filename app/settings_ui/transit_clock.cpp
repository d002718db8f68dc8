/*
 * Converts between a chart's transit moment and its clock reading by adding the zone and daylight
 * offsets one way and subtracting them the other: with 3600 s each, 10:00 universal reads 12:00.
 */
#include "settings_ui/transit_clock.h"

#include <chrono>

namespace kelvora {

namespace {

std::chrono::seconds transitOffset(const ChartViewState& view)
{
    return std::chrono::seconds(view.timeZoneTransitSeconds.value_or(0) + view.dstOffsetTransitSeconds.value_or(0));
}

} // namespace

LocalDateTime transitClockReading(const ChartViewState& view, Moment moment)
{
    return localDateTime(moment + transitOffset(view), 0);
}

Moment transitMomentOfClock(const ChartViewState& view, const LocalDateTime& reading)
{
    return momentOfLocal(reading, 0) - transitOffset(view);
}

Moment transitMomentAfterEntry(const ChartViewState& view, const LocalDateTime& reading)
{
    if (view.transitDate) {
        LocalDateTime shown = transitClockReading(view, *view.transitDate);
        // An entry has whole seconds, so a stored 12:00:00.25 must match 12:00:00 to keep its
        // fraction.
        shown.microsecond = 0;
        if (shown == reading) {
            return *view.transitDate;
        }
    }
    return transitMomentOfClock(view, reading);
}

} // namespace kelvora
