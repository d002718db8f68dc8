#pragma once

#include <cstddef>
#include <string>

#include "common/json.h"
#include "common/json_stream.h"
#include "panchang/daily_panchang.h"

// The daily panchang as JSON for comparisons and regression checks: fields in the record's order,
// every moment as its ISO UTC text, every optional value null when absent, dates as "yyyy-MM-dd".

namespace kelvora {

Json dailyPanchangToJson(const DailyPanchang& panchang);

// What a day written leaves for the next: the bytes of its lunar year's roles, which every day
// of that year repeats (more than half of a day's text).
struct DailyPanchangTextMemo {
    AnnualRoles roles;
    std::size_t depth = 0;
    std::string text;
};
// The same document written entry by entry, as the next value of `out`: for many days at once.
void writeDailyPanchang(JsonStreamWriter& out, const DailyPanchang& panchang, DailyPanchangTextMemo& memo);

} // namespace kelvora
