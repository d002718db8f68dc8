#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "charts/chart_record.h"

// Which chart and which of its lists a cusp or point belongs to. The tag is the record's origin,
// stamped by `ChartLists` when a list is stored, so that a table can find the rest of the chart
// from one element.

namespace kelvora {

using ChartListKind = PositionSetKind;
using ChartListTag = ChartPointOrigin;

// The stored names: "annual", "natal", "progression", "rotated", "transit".
QString chartListKindName(ChartListKind kind);
// The member of a stored name; none for any other text.
std::optional<ChartListKind> chartListKindFromName(const QString& name);

// Store a list in the chart under a kind, tagging every element with the chart and the kind. An
// absent list stores nothing and leaves the chart's list as it was.
void bindChartList(ChartLists& analysis, ChartListKind kind, std::optional<std::vector<HouseCusp>> cusps);
void bindChartList(ChartLists& analysis, ChartListKind kind, std::optional<std::vector<ChartPoint>> points);

void bindRotatedCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps);
void bindProgressionCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps);
void bindProgressionPoints(ChartLists& analysis, std::optional<std::vector<ChartPoint>> points);
void bindTransitCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps);
void bindTransitPoints(ChartLists& analysis, std::optional<std::vector<ChartPoint>> points);

// The Vedic and KP house cusps cast for a UT Julian day at a latitude (degrees north) so that the
// ascendant stands at a sidereal longitude (degrees).
using HouseCuspsForAscendant
    = std::function<std::vector<HouseCusp>(double julianDayUt, double latitude, double ascendantLongitude)>;

// The cusps of `chart` turned so that its ascendant is `longitude`, at the chart record's latitude.
// A latitude text that is not a finite decimal number raises ArgumentError "Invalid latitude: "
// and the text.
std::vector<HouseCusp> rotatedChartCusps(const ChartRecord& chart, double longitude, double julianDayUt,
    const HouseCuspsForAscendant& houseCuspsForAscendant);

} // namespace kelvora
