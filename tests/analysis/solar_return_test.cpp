/*
 * Checks the search for the moment when the Sun is back at its natal longitude after a number of
 * years. Moments go in and come out as local time, so the offset is subtracted before each
 * ephemeris call. Mean mode adds a fixed year length, while true mode searches around the expected
 * anniversary. The last test swaps in a Sun of chosen speed to control how far from that
 * anniversary the return falls.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/solar_return.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;

namespace {

// Local time: with the offset of 330 minutes, birth is at 10:30:15.000250 UTC.
const Moment kBirthLocal = momentOfUtc(1985, 7, 15, 16, 0, 15, 250);
const Microseconds kOffset = std::chrono::minutes(330);

} // namespace

TEST(SolarReturn, YearZeroIsTheBirthAndMeanYearsAreFixed)
{
    for (const bool mean : {false, true}) {
        AppSettings settings = newSettings();
        settings.useMeanSolarReturn = mean;
        // Year 0 must give back the birth unchanged to the microsecond, in both modes.
        EXPECT_EQ(findSolarReturn(kBirthLocal, 0, kOffset, settings), kBirthLocal);
    }
    AppSettings settings = newSettings();
    settings.useMeanSolarReturn = true;
    // 4 x 365.25875 days = 1,461.035 days.
    EXPECT_EQ(findSolarReturn(kBirthLocal, 4, kOffset, settings),
        kBirthLocal + std::chrono::days(1461) + std::chrono::milliseconds(3'024'000));
}

TEST(SolarReturn, TrueReturnFindsTheNatalSun)
{
    for (const AyanamsaType ayanamsa :
        {AyanamsaType::krishnamurtiRefined, AyanamsaType::lahiri, AyanamsaType::sayana}) {
        AppSettings settings = newSettings();
        settings.ayanamsaType = ayanamsa;
        settings.useMeanSolarReturn = false;
        // The natal and the found Sun have to be measured from the same zero point, so this mode
        // stays in force for both readings.
        const SiderealModeGuard mode(siderealModeOf(settings));
        const int flags = positionFlags(settings);
        const double natal
            = ephemeris().calcBody(ephemeris_body::sun, flags, julianDayOf(kBirthLocal - kOffset)).longitude;
        for (const int year : {1, 7, 40, 100}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(ayanamsa) << " year " << year);
            const Moment found = findSolarReturn(kBirthLocal, year, kOffset, settings);
            const double days = std::chrono::duration<double, std::ratio<86400>>(found - kBirthLocal).count();
            EXPECT_LT(std::abs(days - year * 365.25636), 10.0);
            const double sun = ephemeris().calcBody(ephemeris_body::sun, flags, julianDayOf(found - kOffset)).longitude;
            // The answer is rounded to the microsecond, in which the Sun moves 1.2e-11°.
            EXPECT_LT(std::abs(posMod(sun - natal + 180.0, 360.0) - 180.0), 1e-9);
        }
    }
}

TEST(SolarReturn, NegativeYearFails)
{
    // Caught by hand because the message is checked as well as the type; FAIL ends the test if
    // nothing is thrown.
    try {
        findSolarReturn(kBirthLocal, -1, kOffset, newSettings());
        FAIL();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Must be non-negative"));
    }
}

// A Sun of steady speed that comes back to its natal longitude a given number of days after the
// expected anniversary: within the ten days the return is found, beyond them the search fails.
TEST(SolarReturn, ReturnOutsideTheBracketFails)
{
    AppSettings settings = newSettings();
    settings.useMeanSolarReturn = false;
    const double birth = julianDayOf(kBirthLocal - kOffset);
    for (const double late : {0.0, 9.0, -9.0, 11.0, -11.0, 30.0}) {
        SCOPED_TRACE(late);
        // One full circle takes 365.25636 + late days: for 9 days late, 360 / 374.25636 is about
        // 0.9619° a day.
        const double speed = 360.0 / (365.25636 + late);
        CountingEphemeris fake;
        fake.calcBodyAnswer = [&](int, int, double jd) {
            return BodyPosition {posMod(100.0 + (jd - birth) * speed, 360.0), 0, 1, speed, 0, 0};
        };
        // NaN offers no usable crossing time, so the return has to be found from the positions
        // above.
        fake.sunCrossingAnswer = [](double, double, int) { return std::nan(""); };
        // Declared after the fake, so the override ends before the fake is destroyed, once per
        // turn of the loop.
        const EphemerisOverride use(fake);
        if (std::abs(late) < 10.0) {
            const Moment found = findSolarReturn(kBirthLocal, 1, kOffset, settings);
            const double days = std::chrono::duration<double, std::ratio<86400>>(found - kBirthLocal).count();
            EXPECT_NEAR(days, 365.25636 + late, 1e-6);
        } else {
            EXPECT_THROW(findSolarReturn(kBirthLocal, 1, kOffset, settings), StateError);
        }
    }
}
