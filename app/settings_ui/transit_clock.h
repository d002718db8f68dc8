#pragma once

#include "charts/chart_record.h"
#include "common/moment.h"

// The transit moment of a chart as its clock shows it: universal time plus the transit zone and
// daylight offsets (a missing offset counts as 0), the direction the transit report and the
// default-location change use too.

namespace kelvora {

// The wall-clock reading of `moment` at the chart's transit offsets.
LocalDateTime transitClockReading(const ChartViewState& view, Moment moment);
// The universal moment of a wall-clock reading at the chart's transit offsets.
Moment transitMomentOfClock(const ChartViewState& view, const LocalDateTime& reading);
// The transit moment after the clock was set to `reading` (whole seconds): the stored moment
// itself when it reads so already, so that an unchanged text never moves it.
Moment transitMomentAfterEntry(const ChartViewState& view, const LocalDateTime& reading);

} // namespace kelvora
