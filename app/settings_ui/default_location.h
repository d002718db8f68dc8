#pragma once

#include <QString>

#include "charts/chart_record.h"

namespace kelvora {

// Moves a chart's transit to another zone keeping the clock time it shows: the old offsets give
// the clock reading, the zone's standard and daylight offsets at that reading the new ones, and
// the moment follows from both. Without a transit moment and both offsets, or with an empty zone
// (a city without one), nothing changes. An unknown zone fails with ArgumentError.
void keepTransitClockInZone(ChartViewState& view, const QString& zoneName);

} // namespace kelvora
