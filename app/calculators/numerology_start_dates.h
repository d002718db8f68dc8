#pragma once

#include <optional>

#include <QString>

#include "charts/chart_record.h"
#include "common/moment.h"

// What the numerology screen's two date fields hold when it opens.

namespace kelvora {

struct NumerologyStartDates {
    QString date; // the date field, in the user's order
    // The birth-date field; none leaves it as it was (no natal chart, or a stored date that does
    // not read).
    std::optional<QString> birthDate;
};

// `chart` is the current document's chart, none without one. The date is the chart's transit date
// when it has one, else the date of `nowAtDefaultPlace`; the birth date is a natal chart's date.
NumerologyStartDates numerologyStartDates(
    const ChartRecord* chart, bool monthFirst, const LocalDateTime& nowAtDefaultPlace);

} // namespace kelvora
