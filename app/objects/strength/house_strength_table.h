#pragma once

#include <array>
#include <optional>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"
#include "settings/settings_enums.h"
#include "vedic/aspect_strength.h"
#include "vedic/shadbala.h"

namespace kelvora {

// The bhava bala of the twelve houses as a wide table (the houses are the columns): sign and
// whole degree of each house longitude, the strength of its lord, its directional strength, the
// aspects on it and their total.

// One house as the table reads it.
struct HouseStrengthRecord {
    int house = 0; // 0 for the first house
    double longitude = 0.0; // sidereal degrees
    AspectList aspects; // of Sun to Saturn on the longitude
    // None where the lord's shadbala needs a sunrise the birth day lacks (polar day or night).
    std::optional<double> lordStrength = 0.0;
    double digBala = 0.0;
    std::optional<double> total = 0.0; // lord + dig bala + the drishti term
};

// The aspect strength of the house: a quarter of its aspect total, Jupiter's and Mercury's in
// full under `fullWeight`; the same term the bhava bala total holds.
double houseDrishtiBala(const HouseStrengthRecord& house, JupiterDrikBala weight);

// The twelve houses of a chart, from its planets' shadbala (`shadbalaOfChart` of the same chart,
// or `shadbalaWhereKnown` for a birth day without sunrise or sunset).
std::array<HouseStrengthRecord, 12> houseStrengthRecords(
    const ChartStrengthInput& chart, const std::array<ShadbalaComponents, 7>& shadbala);
std::array<HouseStrengthRecord, 12> houseStrengthRecords(
    const ChartStrengthInput& chart, const std::array<KnownShadbalaComponents, 7>& shadbala);

// The house strength table of 13 columns and 7 rows in a column; key "vedic-table". An unknown
// lord strength or total shows the solar-event text.
LayoutNode houseTable(const VedicObjectSettings& settings, const std::array<HouseStrengthRecord, 12>& houses,
    JupiterDrikBala weight, const VedicRenderContext& context);

// The framed "bhavabalaTable": without its title the table is padded by the title's height and gap
// at the top so that it keeps its place on the page.
LayoutNode bhavaBalaTableObject(const VedicObjectSettings& settings, const std::array<HouseStrengthRecord, 12>& houses,
    JupiterDrikBala weight, const VedicRenderContext& context);

// The object for the chart; the empty frame when the chart's shadbala could not be computed.
// For a birth day without sunrise or sunset the houses show what needs no sunrise.
LayoutNode vedicObjectBhavaBala(const VedicObjectSettings& settings, const ChartAnalysis& analysis,
    const AppSettings& appSettings, const VedicRenderContext& context);

} // namespace kelvora
