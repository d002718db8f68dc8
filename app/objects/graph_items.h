#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "drawing/layout_node.h"
#include "objects/vedic_object_settings.h"

namespace kelvora {

// What the bar graphs of the vedic objects are given; the view layer draws them.

// One sign of a score graph: two label keys under the bar and the score.
struct ScoreGraphItem {
    QString labelKey;
    QString subLabelKey;
    int score = 0;
};

// One planet of a strength graph: its label (shown as given) and the ratio, 1.0 the required.
struct StrengthRatioItem {
    QString label;
    double ratio = 0.0;
};

// Zones of a score: 24 or less inauspicious, above 30 auspicious, else neutral.
enum class ScoreZone { inauspicious, neutral, auspicious };
inline ScoreZone scoreZoneOf(int score)
{
    return score <= 24 ? ScoreZone::inauspicious : score > 30 ? ScoreZone::auspicious : ScoreZone::neutral;
}

// Makes the graph node for the items in the context; the view layer supplies the painters.
using StrengthGraphFactory
    = std::function<LayoutNode(const std::vector<StrengthRatioItem>&, const VedicRenderContext&)>;
using ScoreGraphFactory = std::function<LayoutNode(const std::vector<ScoreGraphItem>&, const VedicRenderContext&)>;

} // namespace kelvora
