#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "dasa/vimshottari_dasa.h"

namespace kelvora {

// Printing Vimshottari periods of a deep level over a range: the user picks, per level, a start
// date and a number of pages, and the periods running from that date on are printed 12 a page.

enum class DasaRangeLevel { anthra, shooksma, pran };
inline constexpr int kDasaRangePeriodsPerPage = 12;

// "anthra", "shooksma", "pran": the level's stored name, also its keys' suffix.
QString dasaRangeLevelName(DasaRangeLevel level);
// The depth in the period tree: 2, 3 and 4 (0 is the dasa).
int dasaRangeDepth(DasaRangeLevel level);
// The level of a range layout's fixed report: "vimshottariBhukti" anthra, "vimshottariAnthra"
// shooksma, "vimshottariShooksma" pran; none for any other report.
std::optional<DasaRangeLevel> rangeLevelOfFixedReport(const QString& fixedReport);

struct DasaRange {
    std::chrono::year_month_day date;
    int pages = 1;

    friend bool operator==(const DasaRange&, const DasaRange&) = default;
};

// A period with the lords from the dasa down to it, its own last.
struct SelectedDasaPeriod {
    std::vector<std::int64_t> path;
    const VimshottariPeriod* period = nullptr;
};

// Every period at `depth` below the list (0: the list itself), depth first in time order.
std::vector<SelectedDasaPeriod> periodsAtDepth(std::span<const VimshottariPeriod> periods, int depth);

// Today when it lies on or after the first period's start date and before the last period's end,
// else the first period's start date. StateError "Vimshottari periods are unavailable." without
// periods.
std::chrono::year_month_day defaultRangeDate(
    std::span<const VimshottariPeriod> periods, std::chrono::year_month_day today);

// The periods of the level that end after the range date, at most pages × 12. ArgumentError "Date
// must be within the calculated Vimshottari range." for a date before the first period's start date
// or whose midnight is not before the last period's end; "Page count must be between 1 and <n>."
// for a page count outside 1 .. the pages the kept periods fill.
std::vector<SelectedDasaPeriod> selectRangePeriods(
    std::span<const VimshottariPeriod> periods, DasaRangeLevel level, const DasaRange& range);

// Printed page `page` (from 0) of a range: its slice of at most 12 periods.
std::span<const SelectedDasaPeriod> rangePageSlice(std::span<const SelectedDasaPeriod> selected, int page);

// A date read strictly as "dd/MM/yyyy" (two, two and four digits, a real calendar day); none else.
std::optional<std::chrono::year_month_day> parseRangeDate(const QString& text);
QString rangeDateText(std::chrono::year_month_day date);

// Whether a level's field reads and passes `selectRangePeriods`: the date field with 1 page, the
// pages field with the date and its whole number. An unreadable date fails both.
bool dasaRangeFieldValid(std::span<const VimshottariPeriod> periods, DasaRangeLevel level, const QString& dateText,
    const QString& pagesText, bool dateField);

// What the calendar of a level's date field offers: the first period's start date, the date of
// the instant one microsecond before the last period's end, and the date it opens on (the field's
// date, else today inside the range, else the first date; clamped into the two). StateError
// "Vimshottari periods are unavailable." without periods, checked before any period is read.
struct RangePickerDates {
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
    std::chrono::year_month_day initial;
};
RangePickerDates rangePickerDates(
    std::span<const VimshottariPeriod> periods, const QString& fieldText, std::chrono::year_month_day today);

} // namespace kelvora
