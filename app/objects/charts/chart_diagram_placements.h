#pragma once

#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "common/key_translator.h"
#include "objects/vedic_object_settings.h"
#include "settings/settings_enums.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// The twelve sign cells of a chart kind of the vedic object, in the chart style: zodiac order
// (Aries first) for South Indian, turned to the first house's sign for North Indian. Families,
// first match on the kind key: sarvashtakavarga, binashtakavarga, upagrahas, trikona and
// ekadhipatiya reductions, bhava padas, upapada, karakamsha / swamsha, then every other chart of
// bodies (transit kinds on the transit lists, placed by `lagnaInTransit`). Marker labels go
// through `translate`. Throws ArgumentError "Invalid field: <key>" for a key no placement knows,
// StateError when the analysis lacks a list the family reads.
std::vector<ChartCell> chartDiagramPlacements(const QString& kindKey, const ChartAnalysis& analysis,
    LagnaInTransit lagnaInTransit, ChartStyle chartStyle, const KeyTranslator& translate = {});

// The labelled markers or bodies that a kind places, before the chart style lays them out.
struct ChartDiagramPoints {
    std::vector<ChartPoint> points; // markers carry their label and the graha flag
    std::vector<HouseCusp> reference; // entry 0 gives the ascendant (or the first house)
    bool markers = false;
};
// Bhava pada labels are the house number and the translated "padaStr" ("P" without a translator).
ChartDiagramPoints chartDiagramPoints(
    const QString& kindKey, const ChartAnalysis& analysis, const KeyTranslator& translate = {});

// The pada sign (0..11) of a house cusp: with C the cusp's sign and D the distance from C to the
// sign S of the cusp's lord, C + 9 when D is 0 or 6, C when D is 3, else S + D. `upapada` counts
// S + D always. `bodies` is the body list of the cusp's chart (entry i body i).
int bhavaPadaSign(double cuspLongitude, const std::vector<ChartPoint>& bodies, bool upapada);

} // namespace kelvora
