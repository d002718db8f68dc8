#pragma once

#include <optional>
#include <vector>

#include "common/moment.h"
#include "panchang/observance_day_choice.h"
#include "panchang/panchang_context.h"

// The festivals, vratas and shraddhas of one panchang day at one place.

namespace kelvora {

// One row of the lunar-date festival tables; `month` none = every month.
struct FestivalRule {
    const char* key;
    int tithi;
    std::optional<int> month;
    DayAnchor anchor;
    DayChoice choice;
};

const std::vector<FestivalRule>& firstFestivalTable();
const std::vector<FestivalRule>& secondFestivalTable();

// The seven days around the local date of `requested` (−3 … +3); empty when a day lacks its
// sunrise, sunset or next sunrise in order (polar days).
std::vector<ObservanceDay> observanceWeekDays(PanchangContext& context, Moment requested);

// The observances of the day whose sunrise is `sunrise` (none gives an empty list), in the order
// of the calendar's passes. Failures of the boundary searches propagate.
std::vector<ObservanceEntry> observanceCalendar(PanchangContext& context, std::optional<Moment> sunrise);

} // namespace kelvora
