/*
 * Checks the calculators for ayanamsa, ghati time and local sidereal time. The ayanamsa values are
 * compared with the output of the swetest program, the others with hand-worked clock times or with
 * the program's own Julian day functions. Tests that need a known sunrise, or proof that nothing
 * was calculated, install a test ephemeris through EphemerisOverride for the length of a scope.
 * The double is declared before the override, so it outlives it. The sidereal mode is state shared
 * by the calculations, and one test checks that it is left as it was found.
 */
#include <chrono>
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "calculators/astronomy_calculators.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "support/counting_ephemeris.h"
#include "support/fixed_sunrise.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

LocalDateTime clockAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int micro = 0)
{
    // The parameter year hides the chrono type of that name, so the type needs its full
    // qualification here.
    return {std::chrono::year(year) / month / day, hour, minute, second, micro};
}

// Degrees of swetest's "Ayanamsha <name>  DD°MM'SS.ssss" line.
double swetestAyanamsa(const std::string& output)
{
    static const std::regex line(R"((-?\d+)°\s*(\d+)'\s*([\d.]+))");
    std::smatch m;
    if (!std::regex_search(output, m, line)) {
        ADD_FAILURE() << "no ayanamsa in: " << output;
        // NAN also fails the EXPECT_NEAR of the caller, since no comparison with it holds, so a
        // missing line cannot pass as a value.
        return NAN;
    }
    return std::stod(m[1]) + std::stod(m[2]) / 60 + std::stod(m[3]) / 3600;
}

} // namespace

TEST(AyanamsaCalculator, EachKindIsTheLibrarysMeanAyanamsaOfItsMode)
{
    // The oracle: swetest -b15.3.2000 -ut10:20:30 -ay<mode> -nonut -head (the ayanamsa without
    // nutation, as swe_get_ayanamsa_ut gives it); the fraction of the second is dropped.
    const LocalDateTime moment = clockAt(2000, 3, 15, 10, 20, 30, 900000);
    struct Case {
        const char* name;
        int mode;
    };
    // The numbers are passed to swetest as -ay modes. The order matters too: each row must stand
    // at the same index as its name in ayanamsaKindNames(), which &c - cases checks. The size is
    // asserted first so that this indexing stays in range.
    const Case cases[] = {{"Krishnamurti", 5}, {"Krishnamurti-IAU2006", 45}, {"Lahiri", 1}, {"Raman", 3},
        {"Yukteshwar", 7}, {"Bhasin", 8}, {"Fagan/Bradley", 0}};
    ASSERT_EQ(ayanamsaKindNames().size(), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ayanamsaKindNames()[&c - cases], QLatin1String(c.name));
        const double expected
            = swetestAyanamsa(test::runSwetest({QStringLiteral("-b15.3.2000"), QStringLiteral("-ut10:20:30"),
                QStringLiteral("-ay%1").arg(c.mode), QStringLiteral("-nonut"), QStringLiteral("-head")}));
        EXPECT_NEAR(computeAyanamsaValue(ayanamsaKindOf(QLatin1String(c.name)), moment), expected, 1e-6);
    }
}

TEST(AyanamsaCalculator, UnknownNamesCustomAndSayanaAndTheThreadsMode)
{
    // An unknown name still gives a usable type, krishnamurtiRefined, but its label key is the
    // name itself, not the label of that fallback.
    EXPECT_EQ(ayanamsaKindOf(QStringLiteral("Chitrapaksha")), AyanamsaType::krishnamurtiRefined);
    EXPECT_EQ(ayanamsaLabelKey(QStringLiteral("Chitrapaksha")), QStringLiteral("Chitrapaksha"));
    EXPECT_EQ(ayanamsaLabelKey(QStringLiteral("Fagan/Bradley")), QStringLiteral("fagan"));

    const LocalDateTime moment = clockAt(2025, 1, 1, 6);
    {
        // Without a calculation: the detached double fails on any call it was not given.
        CountingEphemeris none(nullptr);
        const EphemerisOverride use(none);
        EXPECT_EQ(computeAyanamsaValue(AyanamsaType::custom, moment), 0.0);
        EXPECT_EQ(computeAyanamsaValue(AyanamsaType::sayana, moment), 0.0);
        EXPECT_EQ(none.calculations(), 0);
    }
    // Raman is set as the surrounding mode, and computing any kind has to put it back. A mode left
    // behind would change later sidereal results that rely on the one already set. The values
    // themselves are not looked at here.
    const SiderealMode before = siderealModeOf(AyanamsaType::raman);
    const SiderealModeGuard outer(before);
    for (const QString& name : ayanamsaKindNames()) {
        computeAyanamsaValue(ayanamsaKindOf(name), moment);
        EXPECT_EQ(ephemeris().siderealMode(), before) << name.toStdString();
    }
}

TEST(AyanamsaCalculator, APickedDayKeepsTheClockWithoutItsFraction)
{
    // Only the date is replaced: 10:20:30 stays, and the 456789 microseconds become 0.
    const LocalDateTime picked
        = ayanamsaAfterDatePick(clockAt(2024, 7, 1, 10, 20, 30, 456789), std::chrono::year(2000) / 3 / 15);
    EXPECT_EQ(clockDateTimeText(picked), QStringLiteral("15/03/2000 10:20:30"));
    EXPECT_EQ(picked.microsecond, 0);
}

TEST(GhatiCalculator, FieldTextsReadAsGhatisPalasAndVipalas)
{
    struct Case {
        const char* text;
        GhatiDuration duration;
    };
    // Missing or non-numeric fields count as 0 and larger ones are capped at 59, without carrying
    // into the next field: "75" is 59 ghatis, not 1 of something larger. "12:3" means 3 palas, not
    // 30.
    const Case cases[] = {{"15:30:00", {15, 30, 0}}, {"12:3", {12, 3, 0}}, {"", {0, 0, 0}}, {"75", {59, 0, 0}},
        {"59:", {59, 0, 0}}, {"xx:10", {0, 10, 0}}, {"01:02:75", {1, 2, 59}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseGhatiDuration(QLatin1String(c.text)), c.duration);
    }
    EXPECT_EQ(ghatiDurationText({}), QStringLiteral("00:00:00"));
    EXPECT_EQ(ghatiDurationText({12, 3, 0}), QStringLiteral("12:03:00"));
}

TEST(GhatiCalculator, ClockSecondsAreCutAtTwoAndAHalfVipalasEach)
{
    struct Case {
        GhatiDuration duration;
        long long seconds;
    };
    // A ghati is 24 minutes, a pala 24 seconds and a vipala 0.4 seconds. Three vipalas are 1.2 s,
    // cut to 1, and 59:59:59 is 86399.6 s, cut to 86399, so the longest duration stays below a
    // full day.
    const Case cases[] = {{{15, 30, 0}, 6 * 3600 + 12 * 60}, {{0, 0, 0}, 0}, {{2, 30, 0}, 3600}, {{0, 0, 1}, 0},
        {{0, 0, 3}, 1}, {{59, 0, 0}, 23 * 3600 + 36 * 60}, {{59, 59, 59}, 86399}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ghatiDurationText(c.duration).toStdString());
        EXPECT_EQ(ghatiClockSeconds(c.duration).count(), c.seconds);
    }
}

TEST(GhatiCalculator, TheSpanRunsFromTheLocalSunrise)
{
    test::FixedSunrise sunrise;
    const EphemerisOverride use(sunrise.ephemeris);
    const auto date = std::chrono::year(2025) / 3 / 10;
    struct Case {
        GhatiDuration duration;
        const char* shown;
    };
    // The sunrise stands at 06:12:40 local time, as the zero duration shows. 15:30:00 adds 6 h 12
    // min and gives 12:24:40; 59 ghatis add 23 h 36 min and pass midnight into the next date.
    const Case cases[] = {{{15, 30, 0}, "10/03/2025 12:24:40"}, {{0, 0, 0}, "10/03/2025 06:12:40"},
        {{2, 30, 0}, "10/03/2025 07:12:40"}, {{0, 0, 1}, "10/03/2025 06:12:40"}, {{0, 0, 3}, "10/03/2025 06:12:41"},
        {{59, 0, 0}, "11/03/2025 05:48:40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(
            clockDateTimeText(ghatiToClockTime(date, 80.27, 13.08, QStringLiteral("Asia/Kolkata"), c.duration, {})),
            QLatin1String(c.shown));
    }
    // The search starts at the city's midnight: 18:30 UT of the day before.
    EXPECT_DOUBLE_EQ(sunrise.starts.front(), julianDayOfDate(2025, 3, 9, 18.5));
}

TEST(GhatiCalculator, PolarNightsAndTheCalendarReform)
{
    {
        test::FixedSunrise polar;
        polar.polar = true;
        const EphemerisOverride use(polar.ephemeris);
        EXPECT_THROW(ghatiToClockTime(
                         std::chrono::year(2025) / 12 / 21, 15.6, 78.2, QStringLiteral("Arctic/Longyearbyen"), {}, {}),
            SolarEventUnavailableError);
    }
    // 14 October 1582 is a Julian date (the Gregorian 24th), 15 October the first Gregorian one
    // (the day after the Julian 4th): the first starts nine days after the second. Abidjan kept its
    // mean time then.
    test::FixedSunrise sunrise;
    const EphemerisOverride use(sunrise.ephemeris);
    const QString abidjan = QStringLiteral("Africa/Abidjan");
    ghatiToClockTime(std::chrono::year(1582) / 10 / 14, -4.03, 5.32, abidjan, {}, {});
    ghatiToClockTime(std::chrono::year(1582) / 10 / 15, -4.03, 5.32, abidjan, {}, {});
    ASSERT_EQ(sunrise.starts.size(), 2u);
    EXPECT_NEAR(sunrise.starts[0] - sunrise.starts[1], 9.0, 1e-9);
    // The tolerance of 0.1 day leaves room for Abidjan's mean time: 4.03° west is about 16
    // minutes, or 0.011 day, after Greenwich midnight.
    EXPECT_NEAR(sunrise.starts[0], julianDayOfDate(1582, 10, 14, 0, Calendar::julian), 0.1);
}

TEST(SiderealTimeCalculator, LocalSiderealTimeOfACityClock)
{
    const LocalDateTime clock = clockAt(2025, 6, 21, 5, 30, 0);
    // India is 5 h 30 min ahead of UT, so 05:30 there is midnight UT of the same date.
    EXPECT_EQ(universalOfCityClock(clock, QStringLiteral("Asia/Kolkata")), momentOfUtc(2025, 6, 21));
    const double greenwich = greenwichSiderealTime(julianDayOfDate(2025, 6, 21, 5.5));
    // Abidjan's clock shows UT on this date, so at longitude 0 the result is Greenwich sidereal
    // time at 5.5 h.
    EXPECT_NEAR(computeLocalSiderealTime(clock, QStringLiteral("Africa/Abidjan"), 0), greenwich, 1e-12);
    const double atMidnight = greenwichSiderealTime(julianDayOfDate(2025, 6, 21, 0));
    // 15° of east longitude add one hour, so 82.5° add 5.5. The sum may pass 24 and is brought
    // back into a single day.
    const double expected = std::fmod(atMidnight + 5.5, 24.0);
    const double hours = computeLocalSiderealTime(clock, QStringLiteral("Asia/Kolkata"), 82.5);
    EXPECT_NEAR(hours, expected, 1e-12);
    EXPECT_GE(hours, 0.0);
    EXPECT_LT(hours, 24.0);
    EXPECT_THROW(computeLocalSiderealTime(clock, QStringLiteral("Nowhere/None"), 0), ArgumentError);
}
