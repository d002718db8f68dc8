#pragma once

#include <chrono>

#include <QString>

#include "charts/chart_record.h"
#include "common/moment.h"

namespace kelvora {

// Reads "+HH:MM" or "-HH:MM" (the sign applies to the minutes too: "-03:30" is -210 minutes).
// Hours and minutes are two digits each and not range-checked. Anything else fails with
// ArgumentError "Invalid offset format, expected "+HH:MM" or "-HH:MM": " and the text.
std::chrono::minutes parseUtcOffset(const QString& text);

// A chart's "dd/MM/yyyy" date (Julian before 15 October 1582, Gregorian from then) and "HH:mm:ss"
// time read as a clock reading, held as a moment. A date or time that does not read exactly so
// fails with ArgumentError "Invalid chart date or time: " and the two texts.
Moment chartClockReading(const ChartRecord& chart);

// The universal moment of a chart: its clock reading less its zone offset and less its
// daylight-saving offset, read in that order.
Moment chartUniversalMoment(const ChartRecord& chart);

} // namespace kelvora
