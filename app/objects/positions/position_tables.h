#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The planetary position tables: the ascendant and the nine bodies Sun to Ketu with sign, degree,
// nakshatra with pada, lord chain and, in the wide layout, dignity and three avasthas. The kind key
// ("planetaryPositions", "gocharaKundliPlanetaryPositions", "planetaryPositionsVarshphala",
// "bhavaLagnaTable", "ghatikaLagnaTable", "horaLagnaTable") picks the lists and the ascendant row's
// longitude and is the title key. Narrow (display mode on a small screen): five columns; wide: nine.

// The sign (0..11) a longitude's sign-relative degree text belongs to: the floor of L / 30, except
// that a longitude that rounds up to the next sign's 00°00'00" is shown in that sign. A longitude
// outside 0 up to 360 keeps its floor (and shows no sign key).
int shownSign(double longitude, const VedicRenderContext& context);

// The translated nakshatra key, a blank and the pada.
QString nakshatraPadaLabel(double longitude, const KeyTranslator& translate);
QString pointNakshatraPadaLabel(const ChartPoint& point, const KeyTranslator& translate);
// The translated short labels of the first three lords of the five-level chain, joined by "/".
QString lordChainLabel(double longitude, const KeyTranslator& translate);
QString pointLordChainLabel(const ChartPoint& point, const KeyTranslator& translate);

// Avastha keys by number: av3 0 "awake" … 2 "sleep"; av5 4 "bala" … 0 "mrita"; av9 0 "deepta",
// 1 "swastha", 2 "pramudita", 3 "santa", 4 "deena", 5 "khala", 6 "dukhita", 7 "vikala". "" outside.
QString av3Key(int state);
QString av5Key(int state);
QString av9Key(int state);

// The nine texts of a row: keys (label, sign, dignity, avasthas) untranslated, the degree,
// nakshatra and lordships texts as shown. The last four are empty in the ascendant row.
struct PlanetaryPositionTexts {
    QString label;
    QString sign;
    QString degree;
    QString nakshatra;
    QString lordships;
    QString dignity;
    QString av3;
    QString av5;
    QString av9;
};

// The row texts of a body point (its own longitude; dignity and avasthas read `bodies`, the body
// list of its chart).
PlanetaryPositionTexts planetaryPositionsRowOf(
    const ChartPoint& point, bool narrow, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
// The row texts of the ascendant row at `longitude`.
PlanetaryPositionTexts ascendantPositionTexts(double longitude, bool narrow, const VedicRenderContext& context);

// One body row (row 0 the ascendant): keys translated here, five or nine cells.
std::vector<LayoutNode> planetaryPositionsRow(int row, const PlanetaryPositionTexts& texts, bool narrow,
    std::optional<quint32> labelColor, const VedicObjectSettings& settings, const VedicRenderContext& context);

// The longitude of the ascendant row of a kind. StateError when the analysis lacks the list.
double positionTableAscendant(const QString& kindKey, const ChartAnalysis& analysis);

// The framed table of a kind.
LayoutNode vedicObjectPlanetaryPositions(const QString& kindKey, const VedicObjectSettings& settings,
    const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
