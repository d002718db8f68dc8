/*
 * Checks how the ayanamsa settings turn into a sidereal mode and position flags, and how tithi,
 * birth star and paksha follow from the Sun and Moon. The mode is state of the object that
 * ephemeris() returns and outlives a single call, so tests that change it hold a SiderealModeGuard
 * or set the default again at their end. Expected positions come from swetest. Where a failure or
 * a call count matters, an EphemerisOverride puts a CountingEphemeris behind ephemeris() for the
 * rest of the scope.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "charts/birth_star.h"
#include "charts/chart_moment.h"
#include "charts/chart_record.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

AppSettings settingsWith(AyanamsaType type)
{
    AppSettings settings = newSettings();
    settings.ayanamsaType = type;
    return settings;
}

// 15/07/1985 06:30:00 at +05:30, universal 01:00.
ChartRecord chart1985()
{
    ChartRecord chart;
    chart.date = QStringLiteral("15/07/1985");
    chart.time = QStringLiteral("06:30:00");
    chart.timeZone = QStringLiteral("+05:30");
    chart.dstOffset = QStringLiteral("+00:00");
    return chart;
}

// The date and hour are fixed, so a caller must compare with a position at 15 July 1985, 1:00 UT;
// extra adds the switch that selects the ayanamsa. With -fl and -head the output is the bare
// longitude, so the first number read is the result.
double swetestMoon(const QStringList& extra)
{
    QStringList args = {QStringLiteral("-b15.7.1985"), QStringLiteral("-ut1:00"), QStringLiteral("-p1"),
        QStringLiteral("-fl"), QStringLiteral("-head"), QStringLiteral("-eswe")};
    std::istringstream out(test::runSwetest(args + extra));
    double longitude = 0;
    out >> longitude;
    return longitude;
}

} // namespace

TEST(SiderealMode, EveryAyanamsaSettingHasItsLibraryMode)
{
    // 65538 is the library's sidereal flag 65536 plus its Swiss Ephemeris flag 2. Sayana has only
    // the 2, so its positions stay tropical whatever mode is set.
    const struct {
        AyanamsaType type;
        int mode;
        int flags;
    } cases[] = {
        {AyanamsaType::krishnamurtiRefined, 5, 65538},
        {AyanamsaType::lahiri, 1, 65538},
        {AyanamsaType::raman, 3, 65538},
        {AyanamsaType::sayana, 255, 2},
        {AyanamsaType::yukteshwar, 7, 65538},
        {AyanamsaType::bhasin, 8, 65538},
        {AyanamsaType::fagan, 0, 65538},
        {AyanamsaType::iau2006, 45, 65538},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(siderealModeOf(settingsWith(c.type)), (SiderealMode {c.mode, 0, 0, 0}));
        EXPECT_EQ(positionFlags(settingsWith(c.type)), c.flags);
    }
}

TEST(SiderealMode, CustomUsesTheUserEpochInUtAndItsValue)
{
    AppSettings settings = settingsWith(AyanamsaType::custom);
    // New settings: 14 April 291 at 0 h, swetest -b14.4.291g -ut0:00 gives JD 1827448.5.
    EXPECT_EQ(siderealModeOf(settings), (SiderealMode {255, 1024, 1827448.5, 0.0}));

    settings.userDefinedStartYear = 1900;
    settings.userDefinedStartMonth = 1;
    settings.userDefinedStartDay = 1;
    settings.userDefinedStartAyan = 22.46;
    // The flags only ask for a sidereal position; the epoch and value come from the mode set here,
    // so the guard has to stand before calcBody.
    const SiderealModeGuard guard(siderealModeOf(settings));
    EXPECT_EQ(ephemeris().siderealMode(), (SiderealMode {255, 1024, 2415020.5, 22.46}));
    const double jd = julianDayOfDate(1985, 7, 15, 1.0);
    const double moon = ephemeris().calcBody(ephemeris_body::moon, positionFlags(settings), jd).longitude;
    // swetest -b15.7.1985 -ut1:00 -p1 -fl -head -eswe -sidudef2415020.5,22.46,jdisut
    EXPECT_NEAR(moon, swetestMoon({QStringLiteral("-sidudef2415020.5,22.46,jdisut")}), 1e-6);
}

TEST(SiderealMode, ApplyLeavesTheModeSetAndTheGuardRestoresIt)
{
    ephemeris().setSiderealMode(SiderealMode {});
    {
        const SiderealModeGuard guard(siderealModeOf(settingsWith(AyanamsaType::raman)));
        // Overwrites the guard's raman mode. The guard still restores what it found when it was
        // built, the default mode, not the one it set.
        applySiderealMode(settingsWith(AyanamsaType::lahiri));
        EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::lahiri});
    }
    EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {});
}

TEST(TithiIndex, TwelveDegreeStepsOfTheMoonAheadOfTheSun)
{
    // The index is the Moon's lead, brought into 0..360, divided by 12 and cut to a whole number:
    // 0 - 5 becomes 355 and gives 29, 10 - 350 becomes 20 and gives 1. A lead of exactly 12
    // already belongs to tithi 1.
    const struct {
        double sun;
        double moon;
        int tithi;
    } cases[] = {{0, 10, 0}, {100, 280, 15}, {5, 0, 29}, {350, 10, 1}, {0, 359.999, 29}, {20, 32, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(tithiIndex(c.sun, c.moon), c.tithi) << c.sun << " " << c.moon;
    }
}

TEST(BirthStarAndPaksha, MoonStarAndPakshaAtTheChartMoment)
{
    // swetest -b15.7.1985 -ut1:00 -sid5 -p01 -fl: Sun 88.9426125, Moon 54.0077373 (Mrigashira,
    // 325° ahead of the Sun: tithi 27, dark half).
    AppSettings settings = settingsWith(AyanamsaType::krishnamurtiRefined);
    // Differs from the mode in the settings, so the checks below show both that the settings' mode
    // is used and that the caller's is put back.
    ephemeris().setSiderealMode(SiderealMode {sidereal_mode::raman});
    const BirthStarAndPaksha star = birthStarAndPaksha(chartUniversalMoment(chart1985()), &settings);
    // Stars count from 0 in steps of 13°20': 54.0077 / 13.3333 is 4.05. The offset of 0.7 below
    // takes the Moon just under the boundary at 53.3333.
    EXPECT_EQ(star.nakshatra, 4);
    EXPECT_TRUE(star.darkHalf);
    EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::raman});

    settings.ayanDiffOffset = 0.7; // 53.31: back in Rohini
    EXPECT_EQ(birthStarAndPaksha(chartUniversalMoment(chart1985()), &settings).nakshatra, 3);
    // Tropical Moon 77.5628114 under sayana (swetest without -sid): Ardra.
    const AppSettings sayana = settingsWith(AyanamsaType::sayana);
    EXPECT_EQ(birthStarAndPaksha(chartUniversalMoment(chart1985()), &sayana).nakshatra, 5);
    ephemeris().setSiderealMode(SiderealMode {});
}

TEST(BirthStarAndPaksha, FailuresLeaveTheModeAsItWas)
{
    try {
        birthStarAndPaksha(chartUniversalMoment(chart1985()), nullptr);
        FAIL() << "no error";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chart settings are not loaded."));
    }
    const AppSettings settings = settingsWith(AyanamsaType::lahiri);

    // Fails every position, to prove what is restored after a failure.
    CountingEphemeris failing(nullptr);
    failing.setSiderealMode(SiderealMode {sidereal_mode::raman});
    const EphemerisOverride use(failing);
    EXPECT_THROW(birthStarAndPaksha(chartUniversalMoment(chart1985()), &settings), StateError);
    EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::raman});
}

TEST(CurrentWeekdayAndPaksha, WeekdayInTheGivenZone)
{
    // 2024-01-01 23:30 UTC is Monday in UTC and Tuesday in India; full moon was on 27 December.
    const Moment late = momentOfUtc(2024, 1, 1, 23, 30);
    const WeekdayAndPaksha utc = currentWeekdayAndPaksha(QTimeZone::utc(), late);
    EXPECT_EQ(utc.weekday, 1);
    EXPECT_TRUE(utc.darkHalf);
    EXPECT_EQ(currentWeekdayAndPaksha(QTimeZone(QByteArrayLiteral("Asia/Kolkata")), late).weekday, 2);
    // New moon on 11 January; Sunday 14 January.
    const WeekdayAndPaksha sunday = currentWeekdayAndPaksha(QTimeZone::utc(), momentOfUtc(2024, 1, 14, 12));
    EXPECT_EQ(sunday.weekday, 0);
    EXPECT_FALSE(sunday.darkHalf);

    // No sidereal mode takes part.
    CountingEphemeris counting;
    const EphemerisOverride use(counting);
    currentWeekdayAndPaksha(QTimeZone::utc(), late);
    // One Sun and one Moon position are enough: an ayanamsa shifts both alike and drops out of
    // their difference.
    EXPECT_EQ(counting.calcBodyCalls(), 2);
    EXPECT_EQ(counting.setSiderealModeCalls(), 0);
}
