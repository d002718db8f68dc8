#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "astro/varga.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// The tables of the sixteen divisions and of the divisional positions: the dignity of Sun to
// Ketu in each of the shodashvarga, the sign each occupies there, the ascendant and the nine
// bodies in one varga, and the deities of the shashtiamshas. Every varga longitude comes from
// `vargaPosition`.

// The sixteen divisions in table order with their row keys; janma (D1) has no varga.
struct ShodashvargaDivision {
    const char* key;
    std::optional<Varga> varga;
};
extern const std::array<ShodashvargaDivision, 16> kShodashvargaDivisions;

// The longitude of `longitude` inside a varga chart; none: the longitude itself (D1).
double vargaLongitudeOf(std::optional<Varga> varga, double longitude);

// One row of a sixteen-division table: the varga key and nine cell keys, all translated here, in
// the label and value weights; odd rows tinted, the divider rule under each.
std::vector<LayoutNode> shodashvargaDignityRow(int row, const QString& vargaKey, const std::array<QString, 9>& cellKeys,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

// The untranslated dignity keys of Sun to Ketu in one division; `bodies` the chart's list.
std::array<QString, 9> shodashvargaDignityKeys(std::optional<Varga> varga, std::span<const ChartPoint> bodies);
// The sign keys ("ari" …) of Sun to Ketu in one division.
std::array<QString, 9> shodashvargaSignKeys(std::optional<Varga> varga, std::span<const ChartPoint> bodies);

LayoutNode shodashvargaDignitiesTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode signsIn16DivisionsTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode vedicObjectShodashvargaDignities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);
LayoutNode vedicObjectSignsIn16Divisions(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

// The varga of one of the twenty divisional kind keys ("navamshaTable" …); none for another key.
std::optional<Varga> divisionalVargaOfKind(const QString& kindKey);
// A longitude inside the varga the kind key names; 0.0 for any other key.
double divisionalLongitudeOfKind(double longitude, const QString& kindKey);

// The texts of a divisional row: the untranslated short label key and sign key, then the degree,
// nakshatra and lordship texts as shown. The sign is the one the rounded degree belongs to.
struct DivisionalPositionTexts {
    QString labelKey;
    QString signKey;
    QString degree;
    QString nakshatra;
    QString lordships;
};
DivisionalPositionTexts divisionalPositionTexts(int body, double vargaLongitude, const VedicRenderContext& context);
std::vector<LayoutNode> divisionalPositionRow(int row, int body, const DivisionalPositionTexts& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context);
LayoutNode divisionalPositionsTable(const QString& kindKey, const VedicObjectSettings& settings, double ascendant,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode vedicObjectDivisionalPositions(const QString& kindKey, const VedicObjectSettings& settings,
    const ChartAnalysis& analysis, const VedicRenderContext& context);

// The shashtiamsha (half a degree) 0..59 of a longitude, counted backwards in the even signs
// (Taurus, Cancer …), and the deity key of an index ("unknown" outside 0..59).
int shashtiamshaIndex(double longitude);
QString shashtiamshaDeityKey(int index);
std::vector<LayoutNode> shashtiamshaDeityRow(int row, int body, const QString& labelKey, const QString& deityKey,
    const VedicObjectSettings& settings, const VedicRenderContext& context);
LayoutNode shashtiamshaDeitiesTable(const VedicObjectSettings& settings, double ascendant,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode vedicObjectShashtiamshaDeities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

// The first house's entry of the natal layer (the ascendant); StateError when the list is empty.
const HouseCusp& natalAscendantCusp(const ChartAnalysis& analysis);

} // namespace kelvora
