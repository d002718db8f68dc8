#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "astro/chart_point.h"
#include "charts/chart_record.h"
#include "design/design_enums.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// The twelve sign lists of a chart diagram laid out by house (North Indian and the other styles
// that are not South Indian): the same entries as the zodiac-ordered chart, turned so that the
// sign of the first house comes first.

// The identity of a drawn entry; the same members as the body kind of the placements.
using ChartPointId = BodyKind;

// Placements of a chart kind, rotated so that the first element is house 1.
// - Bodies: those with `isGraha`, or all when `includeAllBodies` is set, in list order; each in
//   its place for the kind (rasi or varga sign, or chalit house for the chalit kinds).
// - `useBodyLabels`: entries carry the bodies' own `label` with identity `unknown` and no
//   ascendant is added; otherwise `bodyLabel` / `bodyKindOfIndex`, then "asc" at the first
//   cusp's longitude in the ascendant's place for the kind.
// - Rotation: the marker kinds (ashtakavarga, reductions, padas, upagrahas) start at the sign of
//   the first cusp; every other kind at the first sign holding an "asc" entry, or at Aries when
//   none does.
// Throws ArgumentError "Invalid field: <key>" for an unknown key, or for a marker kind without
// `useBodyLabels`; ArgumentError when the first cusp is needed and `cusps` is empty.
std::vector<ChartCell> chartKindPlacements(bool includeAllBodies, const QString& key,
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> cusps, bool useBodyLabels,
    const ChartKindContext& context = {});

// The twelve sign lists of a source of the open chart, with all bodies and body-index labels:
// zodiac-ordered for the South Indian style, rotated by house for the others. Natal draws the
// natal bodies on the natal houses, progression the progressed ones, rotated the natal bodies on
// the rotated houses, transit the transit bodies on the transit houses, movement the transit
// bodies on the natal houses. `sunrise` serves the special-lagna kinds. Throws StateError when the
// analysis lacks a list it needs, ArgumentError when the house list is empty.
// The layers of the analysis a source reads: its bodies and its houses (the table above).
struct SourceLayers {
    ChartLayer bodies = ChartLayer::natal;
    ChartLayer houses = ChartLayer::natal;
};
SourceLayers sourceLayersOf(KPChartSource source);

std::vector<ChartCell> sourceChartPlacements(const QString& key, KPChartSource source, const ChartAnalysis& analysis,
    const std::optional<SunriseReckoning>& sunrise, ChartStyle chartStyle, LagnaInTransit lagnaInTransit);

// The lists of a layer the analysis holds; empty when it lacks them.
std::span<const ChartPoint> presentPoints(const PointList& points);
std::span<const HouseCusp> presentCusps(const CuspList& cusps);

// The kind of a chart for titles: "jamakol", "horary" for the three KP horary types, else "natal".
QString chartSourceKind(const ChartRecord& record);

} // namespace kelvora
