#include "calculators/numerology_start_dates.h"

#include "charts/date_time_fields.h"
#include "charts/ephemeris.h"

namespace kelvora {

NumerologyStartDates numerologyStartDates(
    const ChartRecord* chart, bool monthFirst, const LocalDateTime& nowAtDefaultPlace)
{
    NumerologyStartDates dates;
    // The transit date is a wall time of the transit place held as a moment: its UTC fields are the
    // place's clock.
    const auto today = chart != nullptr && chart->view.transitDate ? civilDateTimeOf(*chart->view.transitDate, 0).date
                                                                   : nowAtDefaultPlace.date;
    dates.date = dateFieldText(today, monthFirst);
    if (chart != nullptr && chart->chartType == ChartKind::natal) {
        dates.birthDate = storedDateToDisplayDate(chart->date, monthFirst);
    }
    return dates;
}

} // namespace kelvora
