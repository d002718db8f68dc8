/*
 * Turns body kinds into ordinals and joins labels into one text with their ranges.
 */
#include "drawing/chart_cell.h"

namespace kelvora {

int bodyKindIndex(BodyKind kind)
{
    return static_cast<int>(kind);
}

LabelRun spacedLabels(std::span<const QString> labels)
{
    LabelRun run;
    run.ranges.reserve(labels.size());
    for (const auto& label : labels) {
        // Taken before appending: "Su" and "Mo" give {0, 2} and {3, 2}.
        run.ranges.push_back({static_cast<int>(run.text.size()), static_cast<int>(label.size())});
        run.text += label;
        run.text += QLatin1Char(' ');
    }
    return run;
}

} // namespace kelvora
