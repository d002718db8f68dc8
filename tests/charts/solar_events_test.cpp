/*
 * Compares sunrise, sunset, noon and midnight with swetest, then checks what a chart builds from
 * them: its solar day, its day or night birth and the moment of mandi rise. The oracle helpers run
 * swetest, pick the wanted events out of its text and turn them into Moments, which must lie
 * within a second of ours. Searches are chained, each starting from the event before it: the
 * sunset from the sunrise, the midnight from the noon. The order matters, because the UT date
 * alone does not tell which sunset belongs to which sunrise.
 */
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "charts/chart_moment.h"
#include "charts/chart_record.h"
#include "charts/ephemeris.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Degrees, east and north positive, in the order that solarSunrise and swetest's -geopos take
// them.
struct City {
    const char* name;
    double longitude;
    double latitude;
};

// Tests also pick Chennai as kCities[0] and London as kCities[2], so new cities belong at the end.
constexpr City kCities[] = {
    {"Chennai", 80.2707, 13.0827},
    {"New Delhi", 77.2090, 28.6139},
    {"London", -0.1278, 51.5074},
    {"New York", -74.0060, 40.7128},
    {"Sydney", 151.2093, -33.8688},
};

// "21.06.2023" and "00:16:17.7" of swetest (its dates are Julian before 15 October 1582, like ours).
Moment swetestMoment(const std::string& date, const std::string& time)
{
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    double second = 0;
    char dot = 0;
    char colon = 0;
    std::istringstream(date) >> day >> dot >> month >> dot >> year;
    std::istringstream(time) >> hour >> colon >> minute >> colon >> second;
    // The fraction of the second is rounded to whole microseconds, 17.7 to 17700000, because the
    // parsed double need not hold it exactly.
    return momentOfCivilDate(year, month, day,
        std::chrono::hours(hour) + std::chrono::minutes(minute) + Microseconds(std::llround(second * 1e6)), 0);
}

// When no set follows the rise, set stays a default Moment, and the comparison with our sunset
// then fails.
struct RiseAndSet {
    Moment rise;
    Moment set;
};

// The first rise after 0:00 UT of the date and the first set after that rise, from two days of
// swetest's rise and set lines, e.g.
//   swetest -b21.6.2023 -ut0:00 -rise -p0 -geopos80.2707,13.0827,0 -n2 -head -eswe -norefrac
// ("-" stands where an event falls before the start). With refraction, "-at0,0" passes the
// pressure and temperature of our call (0: the library's own standard atmosphere) instead of
// swetest's defaults (1013.25 hPa, 15 °C).
RiseAndSet swetestRise(int year, int month, int day, const City& city, const SolarEventOptions& options)
{
    QStringList args = {QStringLiteral("-b%1.%2.%3").arg(day).arg(month).arg(year), QStringLiteral("-ut0:00"),
        QStringLiteral("-rise"), QStringLiteral("-p0"),
        QStringLiteral("-geopos%1,%2,0").arg(city.longitude, 0, 'g', 10).arg(city.latitude, 0, 'g', 10),
        QStringLiteral("-n2"), QStringLiteral("-head"), QStringLiteral("-eswe")};
    if (!options.allowForRefraction) {
        args << QStringLiteral("-norefrac");
    } else {
        args << QStringLiteral("-at0,0");
    }
    if (options.calcOnDiskCenter) {
        args << QStringLiteral("-disccenter");
    }
    std::istringstream out(test::runSwetest(args));
    std::vector<Moment> rises;
    std::vector<Moment> sets;
    std::string word;
    while (out >> word) {
        if (word != "rise" && word != "set") {
            continue;
        }
        std::string date;
        std::string time;
        out >> date >> time;
        if (date != "-") {
            (word == "rise" ? rises : sets).push_back(swetestMoment(date, time));
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so the check only
    // records the failure and the next line must avoid front() on an empty vector.
    EXPECT_FALSE(rises.empty());
    RiseAndSet result {rises.empty() ? Moment {} : rises.front(), Moment {}};
    // The first set listed may precede the rise. In Sydney the Sun sets around 7:00 UT and rises
    // around 21:00 UT in June, so the set that ends that day is found on the second day, which is
    // why -n2 is asked for.
    for (const Moment set : sets) {
        if (set > result.rise) {
            result.set = set;
            break;
        }
    }
    return result;
}

// swetest prints tenths of a second: 0.05 s of its rounding, and the 1 s of the check.
void expectWithinOneSecond(Moment ours, Moment oracle)
{
    EXPECT_LE(std::chrono::abs(ours - oracle), 1s)
        << isoUtcText(ours).toStdString() << " vs " << isoUtcText(oracle).toStdString();
}

} // namespace

TEST(SolarEventsOracle, SunriseAndSunsetOfFiveCitiesOnFortyDatesAgreeWithSwetest)
{
    // The years run evenly from 1950 to 2050. The month step of 5 shares no factor with 12, so the
    // dates pass through the whole year, and the day is 1, 8, 15 or 22, valid in each month. For k
    // = 39 the date is 22.4.2050.
    for (int k = 0; k < 40; ++k) {
        const int year = 1950 + k * 100 / 39;
        const int month = 1 + k * 5 % 12;
        const int day = 1 + k * 7 % 28;
        for (const City& city : kCities) {
            SCOPED_TRACE(testing::Message() << city.name << " " << day << "." << month << "." << year);
            const RiseAndSet oracle = swetestRise(year, month, day, city, {});
            const Moment rise = solarSunrise(momentOfUtc(year, month, day), city.longitude, city.latitude);
            expectWithinOneSecond(rise, oracle.rise);
            // Searched from our own sunrise, as the oracle takes the first set after its rise; a
            // search from 0:00 UT could find the previous day's sunset.
            expectWithinOneSecond(solarSunset(rise, city.longitude, city.latitude), oracle.set);
        }
    }
}

TEST(SolarEventsOracle, RefractionAndDiscCentreFollowTheSettings)
{
    const City& london = kCities[2];
    // Each pair is the disc centre first, then refraction.
    const SolarEventOptions choices[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (int k = 0; k < 8; ++k) {
        const int year = 1960 + 11 * k;
        const int month = 1 + 3 * k % 12;
        const Moment start = momentOfUtc(year, month, 10);
        for (const SolarEventOptions& options : choices) {
            SCOPED_TRACE(testing::Message() << year << "-" << month << " centre " << options.calcOnDiskCenter
                                            << " refraction " << options.allowForRefraction);
            const RiseAndSet oracle = swetestRise(year, month, 10, london, options);
            const Moment rise = solarSunrise(start, london.longitude, london.latitude, options);
            expectWithinOneSecond(rise, oracle.rise);
            expectWithinOneSecond(solarSunset(rise, london.longitude, london.latitude, options), oracle.set);
        }
        // Refraction lifts the Sun: it rises earlier and sets later; so does taking the upper limb.
        const Moment plain = solarSunrise(start, london.longitude, london.latitude, {false, false});
        EXPECT_LT(solarSunrise(start, london.longitude, london.latitude, {false, true}), plain);
        EXPECT_GT(solarSunrise(start, london.longitude, london.latitude, {true, false}), plain);
    }
}

TEST(SolarEvents, OptionsComeFromTheSettings)
{
    // The two options get opposite values and are then swapped, so neither a mix-up of the fields
    // nor a fixed result could pass.
    AppSettings settings = newSettings();
    settings.calcOnDiskCenter = true;
    settings.allowForRefraction = false;
    const SolarEventOptions options = solarEventOptionsOf(settings);
    EXPECT_TRUE(options.calcOnDiskCenter);
    EXPECT_FALSE(options.allowForRefraction);
    settings.calcOnDiskCenter = false;
    settings.allowForRefraction = true;
    EXPECT_FALSE(solarEventOptionsOf(settings).calcOnDiskCenter);
    EXPECT_TRUE(solarEventOptionsOf(settings).allowForRefraction);
}

TEST(SolarEvents, NoonAndMidnightAreTheMeridianTransits)
{
    // swetest -b21.3.2024 -ut0:00 -metr -p0 -geopos80.2707,13.0827,0 -n1 -head
    std::istringstream out(test::runSwetest({QStringLiteral("-b21.3.2024"), QStringLiteral("-ut0:00"),
        QStringLiteral("-metr"), QStringLiteral("-p0"), QStringLiteral("-geopos80.2707,13.0827,0"),
        QStringLiteral("-n1"), QStringLiteral("-head"), QStringLiteral("-eswe")}));
    std::string word1, date1, time1, word2, date2, time2;
    out >> word1 >> date1 >> time1 >> word2 >> date2 >> time2;
    // Stops here if the words differ, since the dates and times read with them would then belong
    // to other events.
    ASSERT_EQ(word1, "mtransit");
    ASSERT_EQ(word2, "itransit");
    const Moment start = momentOfUtc(2024, 3, 21);
    expectWithinOneSecond(solarNoon(start, 80.2707, 13.0827), swetestMoment(date1, time1));
    expectWithinOneSecond(
        solarMidnight(solarNoon(start, 80.2707, 13.0827), 80.2707, 13.0827), swetestMoment(date2, time2));
}

TEST(SolarEvents, PolarDayHasNoSunsetAndPolarNightNoSunrise)
{
    // A function passed as an argument loses its default arguments, so the options have to be
    // given explicitly.
    const auto expectUnavailable = [](auto event, Moment start, double latitude) {
        try {
            event(start, 15.0, latitude, SolarEventOptions {});
            ADD_FAILURE() << "an event was found";
        } catch (const SolarEventUnavailableError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Solar event is unavailable for this date and location"));
        }
    };
    // At 80° north the June Sun stays up, so it neither sets nor rises; in December it stays down.
    // At 80° south June is the dark season.
    expectUnavailable(solarSunset, momentOfUtc(2024, 6, 21), 80.0);
    expectUnavailable(solarSunrise, momentOfUtc(2024, 6, 21), 80.0);
    expectUnavailable(solarSunrise, momentOfUtc(2024, 12, 21), 80.0);
    expectUnavailable(solarSunrise, momentOfUtc(2024, 6, 21), -80.0);
    // The Sun still crosses the meridian.
    EXPECT_NO_THROW(solarNoon(momentOfUtc(2024, 6, 21), 15.0, 80.0));
    ChartSolarEvents unused;
    EXPECT_THROW(unused = chartSolarEvents(momentOfUtc(2024, 6, 21, 12), 60, 15.0, 80.0), SolarEventUnavailableError);
}

TEST(ChartSolarEvents, TheSunriseIsTheLastOneAtOrBeforeTheBirth)
{
    struct Case {
        const char* name;
        Moment birth;
        int offsetMinutes;
        double longitude;
        double latitude;
        int sunriseLocalDay; // day of the month of the sunrise, local clock
        bool dayBirth;
    };
    // The UTC date often differs from the local one: the Auckland birth at 17:00 UTC on 1 July is
    // 05:00 on 2 July there, before dawn, so its sunrise is still that of 1 July.
    const Case cases[] = {
        // 04:30 IST, before the 04:55 sunrise: the day is still 20 June's (searching from midnight UTC
        // of the civil date, and from the day before, would both give the 21 June sunrise).
        {"Kolkata before dawn", momentOfUtc(2023, 6, 20, 23, 0), 330, 88.3639, 22.5726, 20, false},
        {"Kolkata after dawn", momentOfUtc(2023, 6, 21, 0, 30), 330, 88.3639, 22.5726, 21, true},
        {"Kolkata evening", momentOfUtc(2023, 6, 21, 15, 0), 330, 88.3639, 22.5726, 21, false},
        {"New York before dawn", momentOfUtc(2023, 6, 21, 8, 0), -240, -74.0060, 40.7128, 20, false},
        {"New York late evening", momentOfUtc(2023, 6, 22, 3, 0), -240, -74.0060, 40.7128, 21, false},
        {"Sydney morning", momentOfUtc(2023, 7, 1, 0, 0), 600, 151.2093, -33.8688, 1, true},
        {"Auckland before dawn", momentOfUtc(2023, 7, 1, 17, 0), 720, 174.7633, -36.8485, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartSolarEvents events = chartSolarEvents(c.birth, c.offsetMinutes, c.longitude, c.latitude);
        EXPECT_LE(events.sunrise, c.birth);
        EXPECT_GT(events.nextSunrise, c.birth);
        // Successive sunrises at these latitudes are about 24 hours apart, so a skipped day would
        // show up as some 48 hours.
        EXPECT_LT(events.nextSunrise - events.sunrise, 25h);
        EXPECT_EQ(static_cast<unsigned>(localDateTime(events.sunrise, c.offsetMinutes).date.day()),
            static_cast<unsigned>(c.sunriseLocalDay));
        EXPECT_EQ(events.isDayBirth, c.dayBirth);
        // The order holds for night births too: noon, sunset and midnight are those that follow
        // the chart's sunrise, not those nearest to the birth.
        EXPECT_LT(events.sunrise, events.noon);
        EXPECT_LT(events.noon, events.sunset);
        EXPECT_LT(events.sunset, events.midnight);
        EXPECT_LT(events.midnight, events.nextSunrise);
        // Exact equality, without the one-second tolerance: the next sunrise must be the very
        // result of a search from the sunset.
        EXPECT_EQ(events.nextSunrise, solarSunrise(events.sunset, c.longitude, c.latitude));
        EXPECT_EQ(chartSolarDay(c.birth, c.offsetMinutes, c.longitude, c.latitude),
            (SolarDay {events.sunrise, events.noon, events.sunset, events.nextSunrise, events.isDayBirth}));
    }
}

TEST(ChartSolarEvents, AChartOf1500ReadsItsDateAsJulianForPositionsAndSunrise)
{
    // 1 June 1500, 10:00 at Chennai (+05:30): a Julian date, as swetest reads it.
    ChartRecord chart;
    chart.date = QStringLiteral("01/06/1500");
    chart.time = QStringLiteral("10:00:00");
    chart.timeZone = QStringLiteral("+05:30");
    chart.dstOffset = QStringLiteral("+00:00");
    // 10:00 less 5:30 is 4:30 UT, or 0.1875 of a day; Julian days begin at noon, which adds the
    // half that makes .6875.
    const Moment birth = chartUniversalMoment(chart);
    // swetest -b1.6.1500 -ut4:30 -p0: "date (dmy) 1.6.1500 jul.", UT 2269084.687500000
    EXPECT_DOUBLE_EQ(julianDayOf(birth), 2269084.6875);
    EXPECT_EQ(civilDateTimeOf(birth, 330), (LocalDateTime {std::chrono::year(1500) / 6 / 1, 10, 0, 0, 0}));

    const ChartSolarEvents events = chartSolarEvents(birth, 330, 80.2707, 13.0827);
    const RiseAndSet oracle = swetestRise(1500, 6, 1, kCities[0], {});
    expectWithinOneSecond(events.sunrise, oracle.rise);
    expectWithinOneSecond(events.sunset, oracle.set);
    EXPECT_EQ(civilDateTimeOf(events.sunrise, 330).date, std::chrono::year(1500) / 6 / 1);

    // 29 February exists in the Julian year 1500; the Gregorian reform skipped 5 to 14 October 1582.
    chart.date = QStringLiteral("29/02/1500");
    EXPECT_NO_THROW(chartUniversalMoment(chart));
    // 1500 and 1700 are both divisible by 100 but not by 400, so they are leap years only in the
    // Julian calendar, and 1700 falls after the reform.
    chart.date = QStringLiteral("29/02/1700");
    EXPECT_THROW(chartUniversalMoment(chart), ArgumentError);
    chart.date = QStringLiteral("15/10/1582");
    chart.time = QStringLiteral("05:30:00");
    const Moment reform = chartUniversalMoment(chart);
    chart.date = QStringLiteral("04/10/1582");
    // Both charts stand at 05:30 local time, 0:00 UT, so the difference is whole days: 4 October
    // is followed directly by 15 October.
    EXPECT_EQ(reform - chartUniversalMoment(chart), std::chrono::days(1));
}

TEST(MandiRise, DayBirthsTakeTheDayAndNightBirthsTheNight)
{
    // Sunrise 06:15:00.000001 on Sunday 7 January 2024 at +05:30.
    const Moment sunrise = momentOfUtc(2024, 1, 7, 0, 45, 0, 1);
    // The odd microseconds keep the spans from dividing evenly by 30, so the rounding is tested as
    // well.
    const Moment sunset = sunrise + 11h + 17min + 3s + 7us;
    const Moment nextSunrise = sunset + 12h + 44min + 1s + 2us;
    const auto dayPart = [](Microseconds span, int k) {
        // One ghati is a thirtieth of the span. Doubling the product and adding 30 before dividing
        // by 60 adds a half in whole numbers: 40623000007 µs times 26 / 30 is 35206600006.07 and
        // gives 35206600006.
        return Microseconds((span.count() * k * 2 + 30) / 60); // round half up; spans are positive
    };
    EXPECT_EQ(mandiRiseMoment(sunrise, sunset, nextSunrise, true, 330min), sunrise + dayPart(sunset - sunrise, 26));
    // A night birth keeps the 26 ghatis of Sunday but counts them from sunset, in thirtieths of
    // the night.
    EXPECT_EQ(mandiRiseMoment(sunrise, sunset, nextSunrise, false, 330min), sunset + dayPart(nextSunrise - sunset, 26));

    // The weekday is the local one: 23:50 UTC on Saturday is Sunday 05:20 at +05:30, but stays
    // Saturday (2 ghatis) at +00:00.
    const Moment earlySunrise = momentOfUtc(2024, 1, 6, 23, 50);
    const Moment earlySunset = earlySunrise + 12h;
    // 26 thirtieths of 12 hours are 10 h 24 min; the 2 of Saturday below are only 48 min.
    EXPECT_EQ(mandiRiseMoment(earlySunrise, earlySunset, earlySunset + 12h, true, 330min),
        earlySunrise + Microseconds(12h) * 26 / 30);
    EXPECT_EQ(mandiRiseMoment(earlySunrise, earlySunset, earlySunset + 12h, true, 0min),
        earlySunrise + Microseconds(12h) * 2 / 30);

    // Monday to Saturday step down by four ghatis.
    const int ghatis[] = {22, 18, 14, 10, 6, 2};
    // Adding d days to the Sunday sunrise gives weekday d. The 30-hour day makes one ghati exactly
    // an hour, so the expected moment is the sunrise plus that many hours, 22 for Monday, with
    // nothing to round.
    for (int d = 1; d <= 6; ++d) {
        const Moment rise = sunrise + std::chrono::days(d);
        EXPECT_EQ(mandiRiseMoment(rise, rise + 30h, rise + 60h, true, 330min), rise + 1h * ghatis[d - 1]) << d;
    }
}
