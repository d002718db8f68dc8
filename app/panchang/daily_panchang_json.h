#pragma once

#include "common/json.h"
#include "panchang/daily_panchang.h"

// The daily panchang as JSON for comparisons and regression checks: fields in the record's order,
// every moment as its ISO UTC text, every optional value null when absent, dates as "yyyy-MM-dd".

namespace kelvora {

Json dailyPanchangToJson(const DailyPanchang& panchang);

} // namespace kelvora
