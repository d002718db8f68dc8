/*
 * Checks how kalaBalaLordPoints awards points to the lords of the year, month, weekday and hora,
 * and how signHalfFlags sorts a sign and a tropical longitude into halves. Each office has its own
 * array of seven entries, where the holder has 15, 30, 45 or 60 points and the other planets zero;
 * holderOf turns such an array back into a planet index to compare with the expected lord.
 */
#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "common/errors.h"
#include "vedic/time_lord_points.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

// The planet holding the office, checking that it is the only one with points.
int holderOf(const std::array<double, 7>& points, double value)
{
    // Stays -1 when no planet has points. The expectations do not stop the loop, so with two
    // holders the later one is returned after the failure is recorded.
    int holder = -1;
    for (int planet = 0; planet < 7; ++planet) {
        if (points[planet] != 0.0) {
            EXPECT_EQ(points[planet], value);
            EXPECT_EQ(holder, -1) << "two holders";
            holder = planet;
        }
    }
    return holder;
}

} // namespace

// The expected weekday lords follow the day count's remainder by seven: 1591 leaves 2, the Moon;
// 70,987 leaves 0, Saturn; a count of 1 gives the Sun.
TEST(KalaBalaLordPoints, YearMonthAndWeekdayLordsByDayCount)
{
    struct Case {
        year_month_day date;
        int yearLord, monthLord, weekdayLord;
    };
    const Case cases[] = {
        // Day count 1591.
        {year(1810) / 1 / 1, body::venus, body::moon, body::moon},
        // 69,396 days later: 70,987; a Saturday.
        {year(2000) / 1 / 1, body::mercury, body::sun, body::saturn},
        // Day count 0, and -1 which counts as 1.
        {year_month_day {sys_days(year(1810) / 1 / 1) - days(1591)}, body::sun, body::sun, body::saturn},
        {year_month_day {sys_days(year(1810) / 1 / 1) - days(1592)}, body::sun, body::sun, body::sun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.date.year()) << "-"
                                        << static_cast<unsigned>(c.date.month()) << "-"
                                        << static_cast<unsigned>(c.date.day()));
        // The weekday argument is 1 in every case while the expected weekday lords differ: that
        // lord comes from the date, and the argument matters for the hora lord.
        const TimeLordPoints points = kalaBalaLordPoints({c.date, 1, 0.0});
        EXPECT_EQ(holderOf(points.yearLordPoints, 15.0), c.yearLord);
        EXPECT_EQ(holderOf(points.monthLordPoints, 30.0), c.monthLord);
        EXPECT_EQ(holderOf(points.weekdayLordPoints, 45.0), c.weekdayLord);
    }
}

TEST(KalaBalaLordPoints, WeekdayLordCountsToTheSunriseDate)
{
    // 1 January 2000 was a Saturday. A birth before that day's sunrise belongs to Friday (Venus);
    // the year and month lords still count to the civil date.
    const TimeLordPoints civil = kalaBalaLordPoints({year(2000) / 1 / 1, 5, 0.0});
    const TimeLordPoints early = kalaBalaLordPoints({year(2000) / 1 / 1, 5, 0.0, year(1999) / 12 / 31});
    EXPECT_EQ(holderOf(civil.weekdayLordPoints, 45.0), body::saturn);
    EXPECT_EQ(holderOf(early.weekdayLordPoints, 45.0), body::venus);
    EXPECT_EQ(early.yearLordPoints, civil.yearLordPoints);
    EXPECT_EQ(early.monthLordPoints, civil.monthLordPoints);
    // A sunrise on the civil date itself changes nothing.
    EXPECT_EQ(kalaBalaLordPoints({year(2000) / 1 / 1, 6, 0.0, year(2000) / 1 / 1}).weekdayLordPoints,
        civil.weekdayLordPoints);
}

TEST(KalaBalaLordPoints, OnePlanetMayHoldSeveralOffices)
{
    // The offices are not added up: the Moon holds month, weekday and first hora here, each in its
    // own array, and has nothing for the year, which is Venus's.
    const TimeLordPoints points = kalaBalaLordPoints({year(1810) / 1 / 1, 1, 1.0});
    EXPECT_EQ(points.monthLordPoints[body::moon], 30.0);
    EXPECT_EQ(points.weekdayLordPoints[body::moon], 45.0);
    EXPECT_EQ(points.horaLordPoints[body::moon], 60.0);
    EXPECT_EQ(points.yearLordPoints[body::moon], 0.0);
}

TEST(KalaBalaLordPoints, HoraLordRunsInChaldeanOrderFromTheWeekdayLord)
{
    struct Case {
        int weekday;
        double ghatis;
        int horaLord;
    };
    // A hora lasts 2.5 ghatis. Weekday 3 at 59.9 ghatis is 23 whole horas on, which is 2 after
    // three full rounds: from Mercury past the Moon to Saturn.
    const Case cases[] = {
        // Below 2.5 ghatis the first hora belongs to the weekday's own lord.
        {0, 0.0, body::sun},
        {1, 2.49, body::moon},
        {2, 1.0, body::mars},
        {3, 2.0, body::mercury},
        {4, 0.5, 4},
        {5, 0.0, body::venus},
        {6, 2.4999, body::saturn},
        // Then Sun, Venus, Mercury, Moon, Saturn, Jupiter, Mars, round again after seven horas.
        {0, 2.5, body::venus},
        {0, 5.0, body::mercury},
        {6, 2.5, 4},
        {2, 2.5, body::sun},
        {1, 17.5, body::moon},
        {1, 20.0, body::saturn},
        {3, 59.9, body::saturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weekday " << c.weekday << " ghatis " << c.ghatis);
        const TimeLordPoints points = kalaBalaLordPoints({year(2000) / 1 / 1, c.weekday, c.ghatis});
        EXPECT_EQ(holderOf(points.horaLordPoints, 60.0), c.horaLord);
    }
}

TEST(KalaBalaLordPoints, RejectsWeekdaysAndGhatisOutOfRange)
{
    for (int weekday : {-1, 7}) {
        EXPECT_THROW(kalaBalaLordPoints({year(2000) / 1 / 1, weekday, 0.0}), ArgumentError);
    }
    // NaN compares false with any bound, so a check for values below or above the range would let
    // it pass.
    EXPECT_THROW(kalaBalaLordPoints({year(2000) / 1 / 1, 0, std::nan("")}), ArgumentError);
}

TEST(SignHalfFlags, SignRangeAndTropicalHalf)
{
    struct Case {
        int sign;
        double tropical;
        bool capricornToGemini, below180;
    };
    // The sign range wraps round the zodiac's end, so 11 and 0 are inside it. The longitude is
    // reduced into the circle first: -10 becomes 350, 360 becomes 0, and 540 becomes 180, which no
    // longer counts as below.
    const Case cases[] = {
        {9, 0.0, true, true},
        {2, 179.999, true, true},
        {3, 180.0, false, false},
        {8, 359.0, false, false},
        {11, -10.0, true, false},
        {0, 360.0, true, true},
        {5, 540.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sign << " " << c.tropical);
        const SignHalfFlags flags = signHalfFlags(c.sign, c.tropical);
        EXPECT_EQ(flags.capricornToGemini, c.capricornToGemini);
        EXPECT_EQ(flags.tropicalBelow180, c.below180);
    }
}
