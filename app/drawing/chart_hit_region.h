#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "vedic/chart_kind.h"

namespace kelvora {

// Where a chart diagram drew one body or cusp label, in the diagram's local coordinates.
struct ChartHitRegion {
    QRectF rect;
    BodyKind kind = BodyKind::unknown;

    // Half-open: the left and top edges are inside, the right and bottom edges are not, so two
    // regions that touch never both claim a point on their common edge.
    bool contains(QPointF point) const
    {
        return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
            && point.y() < rect.bottom();
    }

    friend bool operator==(const ChartHitRegion&, const ChartHitRegion&) = default;
};

// The South chart's regions by cell index 0 to 11; cells without bodies have no entry.
using ChartHitRegionMap = std::map<int, std::vector<ChartHitRegion>>;

// Opens the details of a body (Sun … Fortuna) or a house cusp (cusp1 … cusp12) of the chart.
using ChartDetailsOpener = std::function<void(BodyKind kind)>;

// The kind of the first region that contains the point.
std::optional<BodyKind> firstHitKind(std::span<const ChartHitRegion> regions, QPointF point);
// The kinds of every region that contains the point, by cell index and then region order.
std::vector<BodyKind> hitKinds(const ChartHitRegionMap& regions, QPointF point);

} // namespace kelvora
