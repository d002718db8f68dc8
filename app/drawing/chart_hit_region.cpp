/*
 * Looks up the kinds drawn at a point, either stopping at the first hit or gathering all.
 */
#include "drawing/chart_hit_region.h"

namespace kelvora {

std::optional<BodyKind> firstHitKind(std::span<const ChartHitRegion> regions, QPointF point)
{
    for (const auto& region : regions) {
        if (region.contains(point))
            return region.kind;
    }
    return std::nullopt;
}

std::vector<BodyKind> hitKinds(const ChartHitRegionMap& regions, QPointF point)
{
    std::vector<BodyKind> kinds;
    // The map iterates by ascending cell; a kind hit in two regions is listed twice.
    for (const auto& [cell, list] : regions) {
        for (const auto& region : list) {
            if (region.contains(point))
                kinds.push_back(region.kind);
        }
    }
    return kinds;
}

} // namespace kelvora
