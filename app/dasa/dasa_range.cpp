/*
 * Selects the Vimshottari periods of one tree level from a date on and cuts them into printed
 * pages. The tree is flattened to the level's depth, periods already over are dropped, and the
 * page count is checked against what remains. Field validation runs that same selection, so a
 * field and the printout accept the same input. Selected entries point into the caller's period
 * tree, which must outlive them.
 */
#include "dasa/dasa_range.h"

#include <QRegularExpression>

#include "common/errors.h"
#include "common/number_format.h"

namespace kelvora {

namespace {

using std::chrono::year_month_day;

year_month_day dateOf(Moment moment)
{
    return year_month_day(std::chrono::floor<std::chrono::days>(moment));
}

Moment midnightOf(year_month_day date)
{
    return Moment(std::chrono::sys_days(date));
}

void requirePeriods(std::span<const VimshottariPeriod> periods)
{
    if (periods.empty()) {
        throw StateError(QStringLiteral("Vimshottari periods are unavailable."));
    }
}

bool insideRange(std::span<const VimshottariPeriod> periods, year_month_day date)
{
    // The start is compared by date, the end by instant. A first period starting at 15:00 still
    // admits its whole day; a last period ending on 10 March at 00:00 admits 9 March but not 10
    // March.
    return !periods.empty() && date >= dateOf(periods.front().start) && midnightOf(date) < periods.back().end;
}

// Depth-first walk in which `path` holds the lords from the top down to the current period. Each
// level pushes its lord and pops it again, so siblings start from the same prefix. At depth 2 an
// entry is taken when the path has three lords, and nothing below it is visited.
void collect(std::span<const VimshottariPeriod> periods, int depth, std::vector<std::int64_t>& path,
    std::vector<SelectedDasaPeriod>& into)
{
    for (const VimshottariPeriod& period : periods) {
        path.push_back(period.lord);
        if (static_cast<int>(path.size()) == depth + 1) {
            into.push_back({path, &period});
        } else {
            collect(period.subPeriods, depth, path, into);
        }
        path.pop_back();
    }
}

} // namespace

QString dasaRangeLevelName(DasaRangeLevel level)
{
    switch (level) {
    case DasaRangeLevel::anthra:
        return QStringLiteral("anthra");
    case DasaRangeLevel::shooksma:
        return QStringLiteral("shooksma");
    case DasaRangeLevel::pran:
        return QStringLiteral("pran");
    }
    return {};
}

int dasaRangeDepth(DasaRangeLevel level)
{
    // Relies on the enumerators' order: `anthra` is 0 and gives 2, `pran` is 2 and gives 4.
    return static_cast<int>(level) + 2;
}

std::optional<DasaRangeLevel> rangeLevelOfFixedReport(const QString& fixedReport)
{
    if (fixedReport == QLatin1String("vimshottariBhukti")) {
        return DasaRangeLevel::anthra;
    }
    if (fixedReport == QLatin1String("vimshottariAnthra")) {
        return DasaRangeLevel::shooksma;
    }
    if (fixedReport == QLatin1String("vimshottariShooksma")) {
        return DasaRangeLevel::pran;
    }
    return std::nullopt;
}

std::vector<SelectedDasaPeriod> periodsAtDepth(std::span<const VimshottariPeriod> periods, int depth)
{
    std::vector<SelectedDasaPeriod> found;
    // A negative depth matches no path length, so the walk would visit the whole tree and find
    // nothing.
    if (depth >= 0) {
        std::vector<std::int64_t> path;
        collect(periods, depth, path, found);
    }
    return found;
}

year_month_day defaultRangeDate(std::span<const VimshottariPeriod> periods, year_month_day today)
{
    requirePeriods(periods);
    const year_month_day first = dateOf(periods.front().start);
    // The same bounds as `insideRange`, so a `today` returned here passes the date check of
    // `selectRangePeriods`.
    return today >= first && midnightOf(today) < periods.back().end ? today : first;
}

std::vector<SelectedDasaPeriod> selectRangePeriods(
    std::span<const VimshottariPeriod> periods, DasaRangeLevel level, const DasaRange& range)
{
    // Also true without periods, so an empty list gives ArgumentError here, not StateError.
    if (!insideRange(periods, range.date)) {
        throw ArgumentError(QStringLiteral("Date must be within the calculated Vimshottari range."));
    }
    const Moment from = midnightOf(range.date);
    std::vector<SelectedDasaPeriod> kept;
    for (SelectedDasaPeriod& selected : periodsAtDepth(periods, dasaRangeDepth(level))) {
        // A period running across midnight of the date is kept; one ending exactly at that
        // midnight is dropped.
        if (selected.period->end > from) {
            kept.push_back(std::move(selected));
        }
    }
    // Division rounded up: 25 kept periods give (25 + 11) / 12 = 3 pages. With none kept the
    // maximum is 0 and every page count is refused.
    const auto maximum = static_cast<int>((kept.size() + kDasaRangePeriodsPerPage - 1) / kDasaRangePeriodsPerPage);
    if (range.pages < 1 || range.pages > maximum) {
        throw ArgumentError(QStringLiteral("Page count must be between 1 and %1.").arg(maximum));
    }
    // The last page may be short: 3 pages of 25 periods keep 25, not 36. Without the minimum,
    // `resize` would append entries with a null `period`.
    kept.resize(std::min(kept.size(), static_cast<std::size_t>(range.pages) * kDasaRangePeriodsPerPage));
    return kept;
}

std::span<const SelectedDasaPeriod> rangePageSlice(std::span<const SelectedDasaPeriod> selected, int page)
{
    // A negative page reads as page 0. Of 25 periods, page 2 starts at 24 and holds one; page 3
    // would start at 36 and is empty.
    const std::size_t from = static_cast<std::size_t>(std::max(page, 0)) * kDasaRangePeriodsPerPage;
    if (from >= selected.size()) {
        return {};
    }
    return selected.subspan(from, std::min<std::size_t>(kDasaRangePeriodsPerPage, selected.size() - from));
}

std::optional<year_month_day> parseRangeDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const year_month_day date {std::chrono::year(match.captured(3).toInt()),
        std::chrono::month(match.captured(2).toUInt()), std::chrono::day(match.captured(1).toUInt())};
    // The pattern checks digits alone: 30/02/2024 matches it and is refused here as no calendar
    // day.
    return date.ok() ? std::optional(date) : std::nullopt;
}

QString rangeDateText(year_month_day date)
{
    return padded(static_cast<unsigned>(date.day()), 2) + QLatin1Char('/')
        + padded(static_cast<unsigned>(date.month()), 2) + QLatin1Char('/') + padded(static_cast<int>(date.year()), 4);
}

bool dasaRangeFieldValid(std::span<const VimshottariPeriod> periods, DasaRangeLevel level, const QString& dateText,
    const QString& pagesText, bool dateField)
{
    const std::optional<year_month_day> date = parseRangeDate(dateText);
    if (!date) {
        return false;
    }
    // The date field is tried with one page, so an unreadable page count does not mark the date as
    // wrong too.
    int pages = 1;
    if (!dateField) {
        bool ok = false;
        pages = pagesText.trimmed().toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    try {
        selectRangePeriods(periods, level, {*date, pages});
    } catch (const ArgumentError&) {
        return false;
    }
    return true;
}

RangePickerDates rangePickerDates(
    std::span<const VimshottariPeriod> periods, const QString& fieldText, year_month_day today)
{
    requirePeriods(periods);
    RangePickerDates dates;
    dates.first = dateOf(periods.front().start);
    // The end is exclusive: a last period ending on 10 March at 00:00 gives 9 March, as
    // `insideRange` does.
    dates.last = dateOf(periods.back().end - Microseconds(1));
    const std::optional<year_month_day> typed = parseRangeDate(fieldText);
    dates.initial = typed ? *typed : defaultRangeDate(periods, today);
    // Only a typed date can lie outside; the default already falls within the range.
    if (dates.initial < dates.first) {
        dates.initial = dates.first;
    } else if (dates.initial > dates.last) {
        dates.initial = dates.last;
    }
    return dates;
}

} // namespace kelvora
