/*
 * Prefills the date from the chart's reference date or else the given current date, and the birth
 * date from a natal chart.
 */
#include "calculators/numerology_start_dates.h"

#include "calculators/numerology.h"
#include "charts/date_time_fields.h"

namespace kelvora {

NumerologyStartDates numerologyStartDates(
    const ChartRecord* chart, bool monthFirst, const LocalDateTime& nowAtDefaultPlace)
{
    NumerologyStartDates dates;
    const auto today = numerologyReferenceDate(chart).value_or(nowAtDefaultPlace.date);
    dates.date = dateFieldText(today, monthFirst);
    // The null test must come first, since the chart is dereferenced right after it.
    if (chart != nullptr && chart->chartType == ChartKind::natal) {
        dates.birthDate = storedDateToDisplayDate(chart->date, monthFirst);
    }
    return dates;
}

} // namespace kelvora
