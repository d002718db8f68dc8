/*
 * Gives a new computed chart its fixed tables, stores its natal lists and reads the number text of
 * a jamakol chart.
 */
#include "charts/chart_result.h"

namespace kelvora {

ChartResult newChartResult()
{
    ChartResult result;
    result.dayTriRashiLords = {0, 5, 6, 5, 4, 1, 3, 2, 6, 2, 4, 1};
    result.nightTriRashiLords = {4, 1, 3, 2, 0, 5, 6, 5, 6, 2, 4, 1};
    result.counter = 0;
    return result;
}

void bindNatalPlanets(ChartResult& result, std::optional<std::vector<ChartPoint>> planets)
{
    result.natalPlanets = std::move(planets).value_or(std::vector<ChartPoint> {});
}

void bindNatalHouses(ChartResult& result, std::optional<std::vector<HouseCusp>> houses)
{
    result.natalHouses = std::move(houses).value_or(std::vector<HouseCusp> {});
}

std::optional<int> arudamNumber(const ChartRecord& chart)
{
    if (chart.chartType != ChartKind::jamakol) {
        return std::nullopt;
    }
    bool ok = false;
    // A missing number is read as an empty text, which `toInt` refuses just as it refuses "12a",
    // so both give none; "108" gives 108.
    const int number = chart.number.value_or(QString()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace kelvora
