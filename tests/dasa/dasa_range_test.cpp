/*
 * Tests the choice of Vimshottari periods for a date range report, from the typed fields to the
 * pages of results. The tests share one natal tree; its levels are flattened in time order, the
 * periods still running at a date's midnight or starting later are picked, and the result is cut
 * into pages of twelve. The remaining tests cover the default and picker dates, the strict reading
 * of the fields and the errors for dates or page counts out of range.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "dasa/dasa_range.h"

namespace kelvora {
namespace {

using std::chrono::year_month_day;

// Rounds down, so a moment before 1970 also falls on its own calendar day and not on the next.
year_month_day dateOf(Moment moment)
{
    return year_month_day(std::chrono::floor<std::chrono::days>(moment));
}

// A natal tree of the Moon in the middle of Magha (Ketu), born 1 March 1990 at 06:00.
const VimshottariTree& tree()
{
    // Built once and kept for the whole run, so the spans and period pointers the tests take from
    // it stay valid. The Moon is 6° into a nakshatra of 13°20', or 0.45 of it, so Ketu's 7 years
    // began about 3.15 years before birth.
    static const VimshottariTree periods = natalVimshottariPeriods(momentOfUtc(1990, 3, 1, 6), 126.0, 365.25);
    return periods;
}

// Gives the message of an ArgumentError, or "no error" when the call returns. An exception of
// another type is not caught here and fails the test.
std::string argumentErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ArgumentError& error) {
        return error.message().toStdString();
    }
    return "no error";
}

TEST(DasaRange, PeriodsAtDepthWalkTheTreeDepthFirst)
{
    // Every level splits a period into nine, so depth d holds 9 to the power d + 1 periods: 9 at
    // depth 0, 729 at depth 2 and 59049 at depth 4.
    const std::span<const VimshottariPeriod> top = tree().mainPeriods();
    EXPECT_EQ(periodsAtDepth(top, 0).size(), 9u);
    const auto anthras = periodsAtDepth(top, 2);
    ASSERT_EQ(anthras.size(), 729u);
    // With nine anthras to a sub-period, index 10 = 1 × 9 + 1 is the second anthra of the second
    // sub-period of the first main period. The path lists the lords from the main period down to
    // the period itself.
    EXPECT_EQ(anthras[10].path,
        (std::vector<std::int64_t> {top[0].lord, top[0].subPeriods[1].lord, anthras[10].period->lord}));
    // The chain must also hold across parents: anthra 9 opens the second sub-period exactly where
    // anthra 8 closed the first.
    for (std::size_t i = 1; i < anthras.size(); ++i) {
        ASSERT_EQ(anthras[i].period->start, anthras[i - 1].period->end);
    }
    EXPECT_EQ(periodsAtDepth(top, 4).size(), 59049u);
    EXPECT_TRUE(periodsAtDepth(top, 5).empty()); // the prans have no sub-periods
}

TEST(DasaRange, SelectsThePeriodsRunningFromTheDateTwelveAPage)
{
    const std::span<const VimshottariPeriod> top = tree().mainPeriods();
    const auto anthras = periodsAtDepth(top, 2);
    // The day after the start of the thirtieth anthra from the end: 30 anthras end after it.
    const SelectedDasaPeriod& from = anthras[anthras.size() - 30];
    const year_month_day date
        = year_month_day(std::chrono::sys_days(dateOf(from.period->start)) + std::chrono::days(1));
    // The next midnight must still fall inside this anthra; otherwise the first period selected
    // would be the following one and 29 would remain, not 30.
    ASSERT_LT(Moment(std::chrono::sys_days(date)), from.period->end);
    for (const int pages : {1, 2, 3}) {
        const auto selected = selectRangePeriods(top, DasaRangeLevel::anthra, {date, pages});
        // One page gives 12 and two give 24, but three give 30 and not 36, because the tree ends
        // first.
        EXPECT_EQ(selected.size(), std::min(30u, 12u * pages));
        EXPECT_EQ(selected.front().period, from.period); // the one running at the date
        if (pages == 3) {
            EXPECT_EQ(rangePageSlice(selected, 0).size(), 12u);
            EXPECT_EQ(rangePageSlice(selected, 1).size(), 12u);
            EXPECT_EQ(rangePageSlice(selected, 2).size(), 6u);
            // A page index past the end gives an empty slice, not an error.
            EXPECT_TRUE(rangePageSlice(selected, 3).empty());
        }
    }
    for (const int pages : {0, -1, 4}) {
        EXPECT_EQ(argumentErrorOf([&] {
            selectRangePeriods(top, DasaRangeLevel::anthra, {date, pages});
        }),
            "Page count must be between 1 and 3.");
    }

    const year_month_day first = dateOf(top.front().start);
    // A date stands for its midnight, which comes before the tree's exact start on that day. The
    // first day is accepted all the same, while the day before it is refused below.
    EXPECT_EQ(selectRangePeriods(top, DasaRangeLevel::pran, {first, 1}).size(), 12u);
    const std::string outside = "Date must be within the calculated Vimshottari range.";
    const year_month_day before = year_month_day(std::chrono::sys_days(first) - std::chrono::days(1));
    EXPECT_EQ(argumentErrorOf([&] { selectRangePeriods(top, DasaRangeLevel::shooksma, {before, 1}); }), outside);
    // The last end falls in the day: that day's midnight is still inside, the next is not.
    const year_month_day lastDay = dateOf(top.back().end);
    // If the tree ended exactly at midnight, the last day would already be outside and the next
    // check would not hold.
    ASSERT_NE(Moment(std::chrono::sys_days(lastDay)), top.back().end);
    EXPECT_EQ(argumentErrorOf([&] { selectRangePeriods(top, DasaRangeLevel::shooksma, {lastDay, 1}); }), "no error");
    const year_month_day afterEnd = year_month_day(std::chrono::sys_days(lastDay) + std::chrono::days(1));
    EXPECT_EQ(argumentErrorOf([&] { selectRangePeriods(top, DasaRangeLevel::shooksma, {afterEnd, 1}); }), outside);
    // An empty tree contains no date, so this call reports the range error, unlike the default and
    // picker dates, which throw a StateError.
    EXPECT_EQ(argumentErrorOf([&] { selectRangePeriods({}, DasaRangeLevel::anthra, {first, 1}); }), outside);
}

TEST(DasaRange, DefaultDatesAndTheCalendarBounds)
{
    const std::span<const VimshottariPeriod> top = tree().mainPeriods();
    const year_month_day first = dateOf(top.front().start);
    const year_month_day today {std::chrono::year(2026), std::chrono::month(5), std::chrono::day(4)};
    EXPECT_EQ(defaultRangeDate(top, today), today);
    // A day past the end also goes back to the first day, not to the nearest one; the picker below
    // clamps instead.
    EXPECT_EQ(
        defaultRangeDate(top, year_month_day(std::chrono::sys_days(dateOf(top.back().end)) + std::chrono::days(1))),
        first);
    EXPECT_EQ(defaultRangeDate(top, year_month_day(std::chrono::sys_days(first) - std::chrono::days(1))), first);

    const RangePickerDates picker = rangePickerDates(top, QStringLiteral("31/02/2026"), today);
    EXPECT_EQ(picker.first, first);
    // The end is exclusive: one microsecond less keeps a tree ending at midnight from offering a
    // day on which nothing runs.
    EXPECT_EQ(picker.last, dateOf(top.back().end - Microseconds(1)));
    EXPECT_EQ(picker.initial, today); // an impossible date falls back to today
    // A readable date outside the tree is moved to the nearest bound, the first day for 1800 and
    // the last for 2300.
    EXPECT_EQ(rangePickerDates(top, QStringLiteral("01/01/1800"), today).initial, first);
    EXPECT_EQ(rangePickerDates(top, QStringLiteral("01/01/2300"), today).initial, picker.last);
    EXPECT_EQ(rangePickerDates(top, QStringLiteral("04/05/2030"), today).initial,
        (year_month_day {std::chrono::year(2030), std::chrono::month(5), std::chrono::day(4)}));

    // No periods: the reason, not a read past the end of an empty list.
    for (const auto& run : std::vector<std::function<void()>> {
             [] { defaultRangeDate({}, {}); }, [] { rangePickerDates({}, QStringLiteral("01/01/2000"), {}); }}) {
        try {
            run();
            ADD_FAILURE() << "no error";
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Vimshottari periods are unavailable."));
        }
    }
}

TEST(DasaRange, FieldsReadStrictlyAsDayMonthYear)
{
    const std::span<const VimshottariPeriod> top = tree().mainPeriods();
    EXPECT_TRUE(parseRangeDate(QStringLiteral("29/02/2024")));
    // Refused in turn: a 29 February outside a leap year, missing leading zeros, year-first order,
    // month 13 and an empty field.
    for (const char* text : {"29/02/2023", "1/2/2024", "2024-02-01", "01/13/2024", ""}) {
        EXPECT_FALSE(parseRangeDate(QLatin1String(text))) << text;
    }
    EXPECT_EQ(rangeDateText({std::chrono::year(2024), std::chrono::month(2), std::chrono::day(9)}),
        QStringLiteral("09/02/2024"));
    const QString first = rangeDateText(dateOf(top.front().start));
    // The last argument tells which field is judged. With true the date decides and the page text
    // is ignored, so "two" passes; with false the page count must be readable, and a bad date
    // fails it too.
    EXPECT_TRUE(dasaRangeFieldValid(top, DasaRangeLevel::anthra, first, QStringLiteral("1"), true));
    EXPECT_TRUE(dasaRangeFieldValid(top, DasaRangeLevel::anthra, first, QStringLiteral("2"), false));
    EXPECT_FALSE(dasaRangeFieldValid(top, DasaRangeLevel::anthra, first, QStringLiteral("two"), false));
    EXPECT_TRUE(dasaRangeFieldValid(top, DasaRangeLevel::anthra, first, QStringLiteral("two"), true));
    EXPECT_FALSE(
        dasaRangeFieldValid(top, DasaRangeLevel::anthra, QStringLiteral("3/3/2000"), QStringLiteral("1"), true));
    EXPECT_FALSE(
        dasaRangeFieldValid(top, DasaRangeLevel::anthra, QStringLiteral("3/3/2000"), QStringLiteral("1"), false));
    // This report's periods are one level deeper than its name says, and "vimshottariDasa" has no
    // range level at all.
    EXPECT_EQ(rangeLevelOfFixedReport(QStringLiteral("vimshottariShooksma")), DasaRangeLevel::pran);
    EXPECT_FALSE(rangeLevelOfFixedReport(QStringLiteral("vimshottariDasa")));
}

} // namespace
} // namespace kelvora
