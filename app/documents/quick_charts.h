#pragma once

#include <functional>

#include <QDateTime>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"

namespace kelvora {

class OpenDocuments;

// Where the home screen's chart makers take the present, the place and the horary number from.
struct ChartMakerSources {
    // The clock reading at the default place; none: the present instant on that place's clock.
    std::function<QDateTime()> clock;
    std::function<DefaultPlace()> place; // none: `applicationDefaultPlace()`
    std::function<int(int lowest, int highest)> draw; // a uniform whole number; none: the global generator
};

// A natal chart for the clock's reading taken as local time at the place, named after the reading
// to the millisecond ("05-03-2024-14-07-09-042"), with the zone's offsets at that reading.
ChartRecord makeQuickChart(const QDateTime& clock, const DefaultPlace& place);
// The same moment as a "horary249" chart whose name and number are `number`.
ChartRecord makeRandomHoraryChart(const QDateTime& clock, const DefaultPlace& place, int number);

// Make their chart and open it in a new unsaved tab after the last one, which becomes active; no
// file is written and the recent list is not touched.
void openQuickChart(OpenDocuments& documents, const ChartMakerSources& sources = {});
void openRandomHoraryChart(OpenDocuments& documents, const ChartMakerSources& sources = {});

} // namespace kelvora
