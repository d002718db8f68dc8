#pragma once

#include <QString>

#include "charts/chart_record.h"

namespace kelvora {

// The largest magnitudes of a chart's coordinates, in degrees.
inline constexpr double kLongitudeLimit = 180.0;
inline constexpr double kLatitudeLimit = 90.0;

// True when the text (blanks around it allowed) reads as a number from -limit to limit degrees;
// NaN and the infinities lie outside.
bool coordinateTextWithin(const QString& text, double limit);

// "<name> must lie between -<limit> and <limit> degrees." for a text that reads as a number beyond
// the limit, else an empty text: one that reads as no number is kept for the calculation to refuse.
QString coordinateProblem(const QString& name, const QString& text, double limit);

// Why the record's coordinates would make a file `chartRecordFromJson` refuses, or an empty text:
// "Longitude must lie between -180 and 180 degrees." (or the latitude's, with 90) for a text that
// reads as a number beyond its limit. A text that reads as no number passes, as the reader keeps
// it for the calculation to refuse.
QString storedCoordinateProblem(const ChartRecord& record);

} // namespace kelvora
