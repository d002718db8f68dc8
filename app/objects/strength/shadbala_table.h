#pragma once

#include <array>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "drawing/layout_node.h"
#include "objects/graph_items.h"
#include "objects/vedic_object_settings.h"
#include "vedic/shadbala.h"

namespace kelvora {

// The shadbala table: the components, subtotals, totals, required minimums, ratios, rank and
// phalas of Sun to Saturn, 33 rows (the header row 0) of nine columns. Every cell reads the
// chart's one `shadbalaOfChart`, so the table agrees with the strengths elsewhere in the program.

using ShadbalaOfChart = std::array<ShadbalaComponents, 7>;
// A birth day without sunrise or sunset: the components that need none (`shadbalaWhereKnown`).
using KnownShadbalaOfChart = std::array<KnownShadbalaComponents, 7>;

// 7 less the number of planets whose total is strictly smaller: the strongest gets 1, planets tied
// share the worse rank, and a total that is not a number never counts.
int shadbalaRank(int planet, const ShadbalaOfChart& planets);
// √(uchcha × cheshta value) and √((60 − uchcha) × (60 − cheshta value)).
double ishtaPhalaOf(const ShadbalaComponents& planet);
double kashtaPhalaOf(const ShadbalaComponents& planet);
double shadbalaInRupasOf(const ShadbalaComponents& planet);
// Total ÷ the planet's minimum: 1.0 is exactly the required strength.
double shadbalaRatioOf(const ShadbalaComponents& planet, int index);
std::array<double, 7> shadbalaRatios(const ShadbalaOfChart& planets);

// One row as texts: the numbering ("1." …), the untranslated label key, the seven values, whether
// the rule under it is the object's border and whether it is bold.
struct ShadbalaRowTexts {
    QString numbering;
    QString labelKey;
    std::array<QString, 7> values;
    bool rule = false;
    bool bold = false;
};
// The 33 rows; the header's values are the planet keys ("Su" … when `shortKeys`), untranslated.
// A value that needs a sunrise the birth day lacks, and every total, ratio and rank over one, is
// the key "solarEventUnavailable", untranslated; the phalas and the required minimums need none.
std::vector<ShadbalaRowTexts> shadbalaTableTexts(const ShadbalaOfChart& planets, bool shortKeys);
std::vector<ShadbalaRowTexts> shadbalaTableTexts(const KnownShadbalaOfChart& planets, bool shortKeys);

// One row of nine cells; the numbering and the label are shown as given.
std::vector<LayoutNode> shadbalaRow(int row, bool rule, bool bold, const QString& numbering, const QString& label,
    const std::array<QString, 7>& values, const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode shadbalaTable(
    const VedicObjectSettings& settings, const ShadbalaOfChart& planets, const VedicRenderContext& context);
LayoutNode shadbalaTable(
    const VedicObjectSettings& settings, const KnownShadbalaOfChart& planets, const VedicRenderContext& context);

// The framed "shadbalaTable"; for a birth day without sunrise or sunset the components it still
// gives, with the solar-event text in the other cells; the empty frame when the chart's shadbala
// could not be computed.
LayoutNode vedicObjectShadbala(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

// The seven planets' "percentOfRequired" ratios under their short labels "Su" … "Sa".
std::vector<StrengthRatioItem> shadbalaGraphItems(const ShadbalaOfChart& planets);

// The framed "shadbala" graph of the chart's ratios; the empty frame without the chart's shadbala
// or a graph factory, and the solar-event text for a birth day without sunrise or sunset (every
// bar is a total).
LayoutNode vedicObjectShadbalaGraph(const VedicObjectSettings& settings, const ChartAnalysis& analysis,
    const VedicRenderContext& context, const StrengthGraphFactory& graph);

} // namespace kelvora
