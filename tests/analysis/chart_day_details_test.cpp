/*
 * Checks the day details computed for a moment at a place: date and time texts, sunrise day,
 * ayanamsa, horary numbers and Tamil date. Most tests go through one helper, which turns a local
 * wall time into universal time, computes the layer of positions for it and passes both on. Values
 * found in a first result, such as its sunrise or sunset, are often fed back as the moment of a
 * second one to hit a boundary exactly. The ephemeris and its sidereal mode are shared global
 * state, so some tests also check that the mode is unchanged afterwards.
 */
#include <gtest/gtest.h>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "astro/kp_horary_tables.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "support/chart_fixtures.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;

namespace {

constexpr double kChennaiLatitude = 13.0827;
constexpr double kChennaiLongitude = 80.2707;
// 330 minutes is 5 h 30 min, the "+05:30" expected as the zone text below.
const Microseconds kIst = std::chrono::minutes(330);

// Day details of a Chennai wall time, with the layer of that moment.
ChartDayDetails chennaiDetails(Moment local, const AppSettings& settings = newSettings(),
    double latitude = kChennaiLatitude, double longitude = kChennaiLongitude)
{
    // The wall time is held as if it were UTC, so the zone offset has to come off first: 12:00
    // local becomes 06:30 universal.
    const Moment universal = local - kIst;
    const LayerPositions layer = computePlacePositions(julianDayOf(universal), latitude, longitude, settings);
    // The record is a Delhi chart while the coordinates are passed separately; the latitude and
    // longitude texts follow the coordinates.
    return computeChartDayDetails(local, universal, Microseconds::zero(), kIst, test::delhiChart(), latitude, longitude,
        layer.cusps, layer.points, settings);
}

double hoursOf(Microseconds span)
{
    // A floating-point duration keeps the fraction of an hour, which an integral hour count would
    // cut off.
    return std::chrono::duration<double, std::ratio<3600>>(span).count();
}

} // namespace

TEST(ChartDayDetails, GhatisCountFromTheSunrise)
{
    const ChartDayDetails noon = chennaiDetails(momentOfUtc(2024, 3, 6, 12, 0, 0));
    // A ghati is 24 minutes, so 60 minutes after sunrise give 60 / 24 = 2.5. Starting from the
    // sunrise just found avoids writing an astronomical time into the test.
    const ChartDayDetails hourAfter = chennaiDetails(noon.sunrise().localSunrise + std::chrono::hours(1));
    EXPECT_EQ(hourAfter.sunrise().localSunrise, noon.sunrise().localSunrise);
    EXPECT_DOUBLE_EQ(hourAfter.sunrise().ghatisSinceSunrise, 2.5);
    EXPECT_EQ(noon.sunrise().weekdayKey, QStringLiteral("wednesday"));
    EXPECT_EQ(noon.dateText, QStringLiteral("06/03/2024"));
    EXPECT_EQ(noon.weekdayKey, QStringLiteral("wednesday"));
    EXPECT_EQ(noon.timeText, QStringLiteral("12:00:00"));
    EXPECT_EQ(noon.timeZoneText, QStringLiteral("+05:30"));
    EXPECT_EQ(noon.dstText, QStringLiteral("+00:00"));
    // 0.0827° is 4.962', and 0.962' is 57.72", hence 04'57.720". The longitude text pads its
    // degrees to three digits, the latitude text to two.
    EXPECT_EQ(noon.latitudeText, QStringLiteral("13°04'57.720\" N"));
    EXPECT_EQ(noon.longitudeText, QStringLiteral("080°16'14.520\" E"));
    EXPECT_TRUE(noon.sunrise().isDayBirth);
    // An empty optional compares below a value, so this line also fails if the noon is missing;
    // the next one alone would not.
    EXPECT_LT(noon.sunrise().localSunrise, noon.localNoon);
    EXPECT_LT(noon.localNoon, noon.sunrise().localSunset);
    EXPECT_LT(noon.sunrise().localSunset, noon.sunrise().nextLocalSunrise);
}

TEST(ChartDayDetails, BeforeSunriseBelongsToThePreviousDay)
{
    const ChartDayDetails early = chennaiDetails(momentOfUtc(2024, 3, 6, 3, 0, 0));
    EXPECT_EQ(early.sunrise().weekdayKey, QStringLiteral("tuesday"));
    // The sunrise is already a local moment, so it is split into date and time with offset 0;
    // adding the zone again would shift it by 5 h 30 min.
    EXPECT_EQ(localDateTime(early.sunrise().localSunrise, 0).date,
        std::chrono::year_month_day(std::chrono::year(2024) / 3 / 5));
    EXPECT_FALSE(early.sunrise().isDayBirth);
    // 50 ghatis are 20 hours. Counted back from 03:00 on the 6th, that requires a sunrise before
    // 07:00 on the 5th.
    EXPECT_GT(early.sunrise().ghatisSinceSunrise, 50.0);
}

TEST(ChartDayDetails, SunsetIsStillDayAndSundayMaandiIsTwentySixThirtieths)
{
    // Sunday 3 March 2024.
    const ChartDayDetails noon = chennaiDetails(momentOfUtc(2024, 3, 3, 12, 0, 0));
    // The moment equals the sunset to the microsecond, which fixes the upper bound of a day birth
    // as inclusive.
    const ChartDayDetails atSunset = chennaiDetails(noon.sunrise().localSunset);
    EXPECT_TRUE(atSunset.sunrise().isDayBirth);
    EXPECT_EQ(noon.sunrise().weekdayKey, QStringLiteral("sunday"));
    const double dayHours = hoursOf(noon.sunrise().localSunset - noon.sunrise().localSunrise);
    // The fraction applies to the real length of daylight: a 12-hour day would put maandi 10.4
    // hours after sunrise. The tolerance of 1e-9 hours is 3.6 microseconds, just above the
    // resolution of the moments.
    EXPECT_NEAR(hoursOf(noon.sunrise().maandiMoment - noon.sunrise().localSunrise), dayHours * 26.0 / 30.0, 1e-9);
}

TEST(ChartDayDetails, AyanamsaObliquityHoraryNumbersAndTheModeLeftAsFound)
{
    loadKpHoraryTables();
    AppSettings settings = newSettings();
    settings.ayanamsaType = AyanamsaType::raman;
    settings.ayanDiffOffset = 0.5;
    const SiderealMode before = ephemeris().siderealMode();
    const Moment local = momentOfUtc(2024, 3, 6, 12, 0, 0);
    const ChartDayDetails details = chennaiDetails(local, settings);
    // Compared before the guard below changes the mode, so a mode left behind by the computation
    // would show up here.
    EXPECT_EQ(ephemeris().siderealMode(), before);

    // The library's ayanamsa depends on the mode in force, so the expected value needs Raman
    // active. The offset is added to the ayanamsa, the counterpart of longitudes being lowered by
    // it.
    const SiderealModeGuard raman(siderealModeOf(settings));
    EXPECT_DOUBLE_EQ(details.ayanamsaValue, ephemeris().ayanamsaAt(julianDayOf(local - kIst)) + 0.5);
    EXPECT_NEAR(details.eclipticObliquity, 23.44, 0.01);
    for (const int number : {details.ascendantHoraryNumber, details.moonHoraryNumber}) {
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 2193);
    }
}

TEST(ChartDayDetails, APolarNightLeavesOnlyTheVedicDayOut)
{
    // Equal houses exist at every latitude, so that only the Sun can fail here.
    AppSettings settings = newSettings();
    settings.houseSystemKP = HouseSystem::equalhouse;
    settings.houseSystemVedic = HouseSystem::equalhouse;
    // At 80° N the Sun stays below the horizon all day in late December, so it does not matter
    // that the Indian offset is used at longitude 20°.
    const ChartDayDetails details = chennaiDetails(momentOfUtc(2024, 12, 21, 12, 0, 0), settings, 80.0, 20.0);
    EXPECT_FALSE(details.sunriseDay);
    EXPECT_FALSE(details.localNoon);
    EXPECT_EQ(details.dateText, QStringLiteral("21/12/2024"));
    EXPECT_EQ(details.weekdayKey, QStringLiteral("saturday"));
    EXPECT_GT(details.ayanamsaValue, 23.0);
    EXPECT_GT(details.eclipticObliquity, 23.0);
    // Whoever asks for the sunrise itself still gets the solar-event failure.
    try {
        (void)details.sunrise();
        // Reached only if the accessor returns normally; an exception of another type would leave
        // the handler unused and fail the test too.
        FAIL();
    } catch (const SolarEventUnavailableError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Solar event is unavailable for this date and location"));
    }
}

TEST(ChartDayDetails, OnlyJamakolChartsNeedAnArudamNumberFromOneTo108)
{
    ChartRecord record = test::delhiChart();
    // 0 is out of range for an Arudam number but passes here, because the chart is not yet a
    // Jamakol one.
    record.number = QStringLiteral("0");
    EXPECT_NO_THROW(checkArudamNumber(record));
    record.chartType = ChartKind::jamakol;
    // Both ends of the range are accepted, and blanks around the digits are ignored.
    for (const char* number : {"1", " 108 "}) {
        record.number = QString::fromLatin1(number);
        EXPECT_NO_THROW(checkArudamNumber(record)) << number;
    }
    for (const char* number : {"0", "109", "", "x"}) {
        record.number = QString::fromLatin1(number);
        try {
            checkArudamNumber(record);
            // Records the failure and goes on, so the remaining numbers are still tried.
            ADD_FAILURE() << number;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Jamakol requires an Arudam number from 1 to 108"));
        }
    }
    // A record without a number is refused just like one with an empty text.
    record.number.reset();
    EXPECT_THROW(checkArudamNumber(record), ArgumentError);
}

TEST(ChartDayDetails, TamilDateOnlyForTheRoundedTamilMonthAndTheChartModeStays)
{
    AppSettings settings = newSettings();
    settings.ayanamsaType = AyanamsaType::raman;
    const SiderealModeGuard raman(siderealModeOf(settings));
    const Moment local = momentOfUtc(2024, 4, 20, 12, 0, 0);
    EXPECT_FALSE(chennaiDetails(local, settings).tamilSolarDate.has_value());

    settings.jamakolUdayamMethod = JamakolUdayamMethod::roundedTamilMonth;
    const ChartDayDetails details = chennaiDetails(local, settings);
    ASSERT_TRUE(details.tamilSolarDate.has_value());
    // Chithirai, the month of the Sun in Aries, began on 14 April 2024 (the ingress came after the
    // sunset of the 13th).
    EXPECT_EQ(details.tamilSolarDate->month, 0);
    // Counting the 14th as day 1, the 20th is 20 - 14 + 1 = 7. Months count from 0, days from 1.
    EXPECT_EQ(details.tamilSolarDate->day, 7);
    EXPECT_EQ(ephemeris().siderealMode(), siderealModeOf(settings));
}

TEST(ChartDayDetails, AskTheLibraryForTheFourSolarEventsTheyShowAndNoMore)
{
    // Sunrise, noon, sunset and next sunrise; a moment after the sunrise needs no second search.
    const Moment local = momentOfUtc(2024, 3, 6, 12, 0, 0);
    const Moment universal = local - kIst;
    const AppSettings settings = newSettings();
    const LayerPositions layer
        = computePlacePositions(julianDayOf(universal), kChennaiLatitude, kChennaiLongitude, settings);
    // Installed only after the layer is computed, so that the layer's own library calls stay out
    // of the count. The counter is declared before the override and therefore outlives it.
    CountingEphemeris counting;
    const EphemerisOverride use(counting);
    const ChartDayDetails details = computeChartDayDetails(local, universal, Microseconds::zero(), kIst,
        test::delhiChart(), kChennaiLatitude, kChennaiLongitude, layer.cusps, layer.points, settings);
    EXPECT_EQ(counting.riseTransitCalls(), 4);
    EXPECT_LT(details.localNoon, details.sunrise().localSunset);

    // A layer that does not read its noon skips that search; nothing else changes.
    const ChartDayDetails withoutNoon
        = computeChartDayDetails(local, universal, Microseconds::zero(), kIst, test::delhiChart(), kChennaiLatitude,
            kChennaiLongitude, layer.cusps, layer.points, settings, {}, SolarNoon::skipped);
    // The counter is not reset between the two computations, so the second one adds its three
    // searches to the first four.
    EXPECT_EQ(counting.riseTransitCalls(), 4 + 3);
    EXPECT_FALSE(withoutNoon.localNoon.has_value());
    EXPECT_EQ(withoutNoon.sunrise().localSunrise, details.sunrise().localSunrise);
    EXPECT_EQ(withoutNoon.sunrise().localSunset, details.sunrise().localSunset);
    EXPECT_EQ(withoutNoon.sunrise().nextLocalSunrise, details.sunrise().nextLocalSunrise);
    EXPECT_EQ(withoutNoon.sunrise().maandiLongitude, details.sunrise().maandiLongitude);
    EXPECT_EQ(withoutNoon.sunrise().sunAtSunset, details.sunrise().sunAtSunset);
}
