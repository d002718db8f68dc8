#pragma once

#include <array>
#include <span>
#include <vector>

#include <QString>

#include "analysis/chart_analysis.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// Vimshopaka bala: the twenty-point strength of Sun to Ketu by the shadvarga, saptavarga,
// dashavarga and shodashvarga schemes. In each varga of a scheme the body's class (own sign or
// deep exaltation, then its compound relation with the varga sign's lord) takes a share of the
// varga's weight; every weight × share is a decimal literal, so the sums show the same second
// decimal as a hand count.

enum class VimshopakaScheme { shadvarga, saptavarga, dashavarga, shodashvarga };

// The classes in test order, with the share of a varga's weight each takes.
enum class VimshopakaClass { own, greatFriend, friendly, neutral, enemy, greatEnemy, none };
VimshopakaClass vimshopakaClassOf(const ChartPoint& point, double vargaLongitude, const CompoundRelations& relations);

// The scheme total 0..20 of a body; `bodies` is its chart's list (the relations are the rasi ones).
double vimshopakaOf(VimshopakaScheme scheme, const ChartPoint& point, std::span<const ChartPoint> bodies);
double shadvargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies);
double saptavargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies);
double dashavargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies);
double shodashvargaVimshopaka(const ChartPoint& point, std::span<const ChartPoint> bodies);

// The points of one varga of a scheme for a class: the literal product; 0 for a varga the scheme
// does not count (D1 is `std::nullopt`).
double vargaPoints(VimshopakaScheme scheme, std::optional<Varga> varga, VimshopakaClass vargaClass);

// The row of the wide layout (a scheme, nine totals) and of the narrow one (a body, four totals).
std::vector<LayoutNode> vimshopakaSchemeRow(int row, const QString& schemeKey, const std::array<QString, 9>& values,
    const VedicObjectSettings& settings, const VedicRenderContext& context);
std::vector<LayoutNode> vimshopakaBodyRow(int row, const QString& bodyKey, const std::array<QString, 4>& values,
    const VedicObjectSettings& settings, const VedicRenderContext& context);

LayoutNode vimshopakaTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context);
LayoutNode vedicObjectVimshopaka(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context);

} // namespace kelvora
