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

// The universal moment of a chart: its "dd/MM/yyyy" date (Julian before 15 October 1582,
// Gregorian from then) and "HH:mm:ss" time read as a clock reading, less its zone offset and less
// its daylight-saving offset. A date or time that does not
// read exactly so fails with ArgumentError.
Moment chartUniversalMoment(const ChartRecord& chart);

} // namespace kelvora
