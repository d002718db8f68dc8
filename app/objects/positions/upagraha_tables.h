#pragma once

#include <span>
#include <vector>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The upagraha tables. "dhoomaadiGroup": the five shadow points of the Sun, each with the star lord,
// sign, degrees within the sign and nakshatra with pada of its longitude; columns "upagrahas",
// "lord", "Sign", "Degree", "nakshatra" with weights 1.7, 1, 1.5, 1.5, 3. "gulikaadiGroup": the
// parts of the birth day or night of Sun … Saturn, with their clock times and the ascendant at
// their start and end; nine columns with weights 2.3, 1, 3, 2, 1.5, 3.3, 2, 1.5, 3.3. Both in the
// compact row pattern; the lord cells in the theme's own text colour, not the objects'.

// Name keys: "dhooma" … "upaketu" by list position, "kaalavela" … "gulika" by lord 0..6; "" outside.
QString dhoomaadiKey(int position);
QString gulikaadiKey(int lord);

// The texts of a longitude: full sign key of the sign its degree text belongs to (`shownSign`),
// that degree text, and the translated nakshatra with its pada.
struct UpagrahaLongitudeTexts {
    QString signKey;
    QString degree;
    QString nakshatra;
};
UpagrahaLongitudeTexts upagrahaLongitudeTexts(double longitude, const VedicRenderContext& context);

// The short key of the star lord of a longitude ("Ve" for Purva Phalguni).
QString starLordKey(double longitude);

// The wall-clock times of a part, "HH:mm:ss - HH:mm:ss" (seconds truncated).
QString segmentTimeRange(const PlanetDayPart& part);

// Body rows: keys translated here, the other texts as given.
std::vector<LayoutNode> dhoomaadiRow(int row, const QString& nameKey, const QString& lordKey,
    const UpagrahaLongitudeTexts& point, const VedicObjectSettings& settings, const VedicRenderContext& context);
std::vector<LayoutNode> gulikaadiRow(int row, const QString& nameKey, const QString& lordKey, const QString& timeRange,
    const UpagrahaLongitudeTexts& start, const UpagrahaLongitudeTexts& end, const VedicObjectSettings& settings,
    const VedicRenderContext& context);

// The framed tables: one row per shadow point in list order; one row per part in lord order.
LayoutNode dhoomaadiTable(
    const VedicObjectSettings& settings, std::span<const double> points, const VedicRenderContext& context);
LayoutNode gulikaadiTable(
    const VedicObjectSettings& settings, std::span<const PlanetDayPart> parts, const VedicRenderContext& context);

// The same from the natal values of an analysis. StateError without them.
LayoutNode vedicObjectDhoomaadi(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);
LayoutNode vedicObjectGulikaadi(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
