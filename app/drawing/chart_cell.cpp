#include "drawing/chart_cell.h"

namespace kelvora {

int bodyKindIndex(BodyKind kind)
{
    return static_cast<int>(kind);
}

std::vector<ChartCell> chartCellsOf(std::span<const SignPlacements> signs)
{
    std::vector<ChartCell> cells;
    cells.reserve(signs.size());
    for (const auto& sign : signs) {
        ChartCell cell {sign.sign, {}};
        cell.bodies.reserve(sign.placements.size());
        for (const auto& placement : sign.placements)
            cell.bodies.push_back({placement.label, placement.kind, placement.longitude});
        cells.push_back(std::move(cell));
    }
    return cells;
}

LabelRun spacedLabels(std::span<const QString> labels)
{
    LabelRun run;
    run.ranges.reserve(labels.size());
    for (const auto& label : labels) {
        run.ranges.push_back({static_cast<int>(run.text.size()), static_cast<int>(label.size())});
        run.text += label;
        run.text += QLatin1Char(' ');
    }
    return run;
}

} // namespace kelvora
