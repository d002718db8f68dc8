/*
 * Pins the two texts that prefill the numerology date fields: a birth date from the chart and a
 * reference date. The birth date is present just for a natal chart with a readable date, while the
 * reference date falls back from the chart's transit date to the supplied present moment. The flag
 * argument selects month-first output; stored dates are day first.
 */
#include <gtest/gtest.h>

#include "calculators/numerology_start_dates.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// Day 4 and month 11 both stay valid when swapped, so a wrong order shows up as a different text.
const LocalDateTime kNow {year_month_day {year {2025}, month {11}, day {4}}, 23, 30, 0, 0};

ChartRecord chartDated(const QString& date, ChartKind kind = ChartKind::natal)
{
    ChartRecord chart;
    chart.date = date;
    chart.chartType = kind;
    return chart;
}

TEST(NumerologyStartDates, NatalBirthDateInTheUsersOrder)
{
    const ChartRecord chart = chartDated(QStringLiteral("05/03/1990"));
    EXPECT_EQ(numerologyStartDates(&chart, true, kNow).birthDate, QStringLiteral("03/05/1990"));
    EXPECT_EQ(numerologyStartDates(&chart, false, kNow).birthDate, QStringLiteral("05/03/1990"));
}

TEST(NumerologyStartDates, OtherChartsAndUnreadableDatesLeaveTheBirthDateAlone)
{
    const ChartRecord horary = chartDated(QStringLiteral("05/03/1990"), ChartKind::horary249);
    const ChartRecord jamakol = chartDated(QStringLiteral("05/03/1990"), ChartKind::jamakol);
    // 31 February has the right form but is no calendar date.
    const ChartRecord broken = chartDated(QStringLiteral("31/02/1990"));
    // The cast gives the list one element type; a bare nullptr would stop its deduction.
    for (const ChartRecord* chart : {&horary, &jamakol, &broken, static_cast<const ChartRecord*>(nullptr)}) {
        EXPECT_FALSE(numerologyStartDates(chart, false, kNow).birthDate.has_value());
    }
}

TEST(NumerologyStartDates, DateIsTheTransitDateElseTodayAtTheDefaultPlace)
{
    ChartRecord chart = chartDated(QStringLiteral("05/03/1990"));
    EXPECT_EQ(numerologyStartDates(&chart, false, kNow).date, QStringLiteral("04/11/2025"));
    EXPECT_EQ(numerologyStartDates(nullptr, true, kNow).date, QStringLiteral("11/04/2025"));
    // At 23:59 on 9 July, a shift to a zone further east would roll the date to the 10th.
    chart.view.transitDate = momentOfUtc(2030, 7, 9, 23, 59, 0); // a wall time of the transit place
    EXPECT_EQ(numerologyStartDates(&chart, true, kNow).date, QStringLiteral("07/09/2030"));
}

} // namespace
} // namespace kelvora
