/*
 * Checks the Tamil solar date in three layers. The ingress search and the date calculation run
 * first on a Sun that moves linearly, so expected instants can be computed exactly. The Lahiri
 * wrapper then runs on a recording ephemeris that shows which sidereal mode and flags were in
 * force and whether the user's mode came back after success or failure. Finally the real ephemeris
 * is run through 2025 at Chennai and compared with month starts derived from its own crossing
 * search. Throughout, dates are local clock midnights written as if UTC, while sunrise, sunset and
 * ingress are true instants.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "dasa/tamil_solar_date.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

constexpr Microseconds kOffset = 5h + 30min;

// A Sun that moves exactly `speed` degrees a day and stands at 0° at `epoch`.
struct AnalyticSun {
    // Moments are counted from here, so choosing the epoch places an ingress at an exact instant.
    Moment epoch;
    double speed = 1.0;

    double operator()(Moment moment) const
    {
        const double days = static_cast<double>((moment - epoch).count()) / kMicrosecondsPerDay;
        // The longitude wraps at 360°, which gives the search the same jump from Pisces to Aries
        // that a real Sun has.
        return posMod(speed * days, 360.0);
    }
};

// Local clock midnight of a civil date, in the clock form that `monthStart` uses.
Moment localDate(int year, int month, int day)
{
    // The result is not the instant of local midnight; that lies one offset earlier. Mixing up the
    // two forms shifts results by 5 h 30 min.
    return momentOfUtc(year, month, day);
}

// The instant at which the local clock at +05:30 reads the given time of that date.
Moment localTime(Moment date, Microseconds timeOfDay)
{
    // At +05:30, 06:00 on the local clock is 00:30 UTC on the same date, and 05:00 is 23:30 UTC on
    // the date before.
    return date + timeOfDay - kOffset;
}

// Sunset at 18:00 on every local date.
Moment sunsetAt18(Moment localDayStart)
{
    // Unlike `localDate`, the argument here is the true instant of local midnight, so no offset is
    // applied.
    return localDayStart + 18h;
}

TamilSolarDate dateOfDay(const AnalyticSun& sun, Moment date)
{
    // Sunrise at 06:00 picks the day being dated, and sunset at 18:00 is the reference moment that
    // decides which month the Sun is in.
    return tamilSolarDateOf(sun, kOffset, localTime(date, 6h), localTime(date, 18h), sunsetAt18);
}

// A Sun at 1°/day that enters sign `sign` at `ingress`.
AnalyticSun sunEnteringAt(int sign, Moment ingress)
{
    // At 1° a day, sign n starts 30 * n days after the epoch. Sign 12 gives 360°, which wraps to
    // 0°, so it stands for entering Aries from Pisces.
    return {ingress - std::chrono::days(30 * sign), 1.0};
}

// The error type is given explicitly and the call is deduced. An exception of another type passes
// through and fails the test, so both the type and the text are checked.
template <class Error, class Call> void expectError(Call call, const char* message)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(message));
    }
}

} // namespace

TEST(TamilSolarIngress, BisectsToTheFirstMicrosecondAtTheTarget)
{
    // The odd microseconds make sure that the search does not stop at a coarser step, such as a
    // whole second.
    const Moment ingress = momentOfUtc(2025, 4, 14, 3, 25, 7, 123456);
    const AnalyticSun sun = sunEnteringAt(1, ingress);
    EXPECT_EQ(findTamilSolarIngress(sun, ingress - 20 * 24h, ingress + 10 * 24h, 30.0), ingress);
    // 360° is the same target as 0°, reached from Pisces.
    const AnalyticSun wrapping = sunEnteringAt(12, ingress);
    // The window opens at 326° and closes just past 0°, so the raw longitude falls within it and a
    // plain comparison with the target would go wrong.
    EXPECT_EQ(findTamilSolarIngress(wrapping, ingress - 34 * 24h, ingress + 1h, 360.0), ingress);
    EXPECT_EQ(findTamilSolarIngress(wrapping, ingress - 34 * 24h, ingress + 1h, 0.0), ingress);
}

TEST(TamilSolarIngress, SunAtTheTargetAtEitherEndIsBracketed)
{
    const Moment ingress = momentOfUtc(2025, 1, 14, 8);
    const AnalyticSun sun = sunEnteringAt(10, ingress);
    // The window has no moment before the target, so the result may land one microsecond after its
    // start. With the target at the other end, the exact instant is required.
    const Moment fromTarget = findTamilSolarIngress(sun, ingress, ingress + 24h, 300.0);
    EXPECT_LE(fromTarget - ingress, 1us);
    EXPECT_EQ(findTamilSolarIngress(sun, ingress - 24h, ingress, 300.0), ingress);
}

TEST(TamilSolarIngress, RefusesWindowsThatMissTheTargetAndNonFiniteLongitudes)
{
    const Moment ingress = momentOfUtc(2025, 1, 14, 8);
    const AnalyticSun sun = sunEnteringAt(10, ingress);
    // One second past the ingress the Sun has already left the target behind, and in the next
    // window it stops one second short. Neither may return an end of the window as an answer.
    expectError<StateError>([&] { findTamilSolarIngress(sun, ingress + 1s, ingress + 24h, 300.0); },
        "Tamil solar ingress is not bracketed");
    expectError<StateError>([&] { findTamilSolarIngress(sun, ingress - 24h, ingress - 1s, 300.0); },
        "Tamil solar ingress is not bracketed");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad value covers the closing end of the window, 24 hours after the ingress, while the
    // opening end stays valid.
    const auto nanAtEnd = [&](Moment moment) { return moment >= ingress + 12h ? nan : sun(moment); };
    expectError<ArgumentError>(
        [&] { findTamilSolarIngress(nanAtEnd, ingress - 24h, ingress + 24h, 300.0); }, "Invalid solar longitude");
    // Both ends are fine; only a probe inside the window meets the bad value.
    const auto nanInside = [&](Moment moment) {
        return std::abs((moment - ingress).count()) < (6h).count() ? std::numeric_limits<double>::infinity()
                                                                   : sun(moment);
    };
    expectError<ArgumentError>(
        [&] { findTamilSolarIngress(nanInside, ingress - 24h, ingress + 24h, 300.0); }, "Invalid solar longitude");
}

TEST(TamilSolarDate, IngressBeforeSunsetStartsTheMonthThatDateAndAfterItTheNext)
{
    const Moment date = localDate(2025, 5, 15);
    struct Case {
        Microseconds ingressClock;
        int month;
        int day;
        Moment monthStart;
    };
    // With an ingress at 18:01 the date still belongs to the old month. That month's own ingress
    // came 30 days earlier, also at 18:01 and so after sunset, which moved its first day to 29
    // days before this date and makes this day 30. The 00:30 case falls on the previous date in
    // UTC but must count for the local one.
    const Case cases[] = {
        {17h + 59min, 1, 1, date},
        {18h + 1min, 0, 30, date - std::chrono::days(29)},
        {18h, 0, 30, date - std::chrono::days(29)}, // at sunset is no longer before it
        {30min, 1, 1, date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ingressClock.count());
        const AnalyticSun sun = sunEnteringAt(1, localTime(date, c.ingressClock));
        const TamilSolarDate result = dateOfDay(sun, date);
        EXPECT_EQ(result.month, c.month);
        EXPECT_EQ(result.day, c.day);
        // At 1° a day successive ingresses fall at the same clock time, so both month starts shift
        // alike and the length is 30 in all four cases.
        EXPECT_EQ(result.monthLength, 30);
        EXPECT_EQ(result.monthStart, c.monthStart);
    }
}

TEST(TamilSolarDate, DaysRunThroughTheMonthAndTheFirstFollowsThePreviousMonthsLength)
{
    // Pisces (month 11) from 14 March, at 0.97°/day: the next ingress is searched at 360°.
    const Moment start = localDate(2025, 3, 14);
    // The epoch lies 330 / 0.97, about 340.2 days, before 10:00 local time on the start date, so
    // the Sun reaches 330° at that hour.
    const AnalyticSun sun {
        localTime(start, 10h) - std::chrono::microseconds(std::llround(330.0 / 0.97 * 86400e6)), 0.97};
    const TamilSolarDate first = dateOfDay(sun, start);
    ASSERT_EQ(first.month, 11);
    ASSERT_EQ(first.day, 1);
    const int length = first.monthLength;
    EXPECT_EQ(length, 31); // 30° / 0.97 = 30.9 days from 10:00: the next ingress on the 31st day after, before sunset

    // Each date of the month is worked out on its own, yet all must agree on start and length. The
    // last one, day 31, still has the next ingress ahead of it.
    for (int i = 0; i < length; ++i) {
        const TamilSolarDate d = dateOfDay(sun, start + std::chrono::days(i));
        EXPECT_EQ(d.month, 11);
        EXPECT_EQ(d.day, i + 1);
        EXPECT_EQ(d.monthLength, length);
        EXPECT_EQ(d.monthStart, start);
    }
    // Month 11 is followed by month 0, and the new month starts right after the last counted day,
    // leaving no gap or shared date.
    const TamilSolarDate next = dateOfDay(sun, start + std::chrono::days(length));
    EXPECT_EQ(next.month, 0);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(next.monthStart, start + std::chrono::days(length));

    const TamilSolarDate before = dateOfDay(sun, start - std::chrono::days(1));
    EXPECT_EQ(before.month, 10);
    // The day before a first day must be the last of its month, whatever length that month has, so
    // the two calculations have to agree on the boundary.
    EXPECT_EQ(before.day, before.monthLength);
}

TEST(TamilSolarDate, TheLocalDateFollowsTheOffset)
{
    // Sunrise at 06:00 and sunset at 20:00 on the local clock.
    const auto dayAt = [](const AnalyticSun& sun, Microseconds offset, Moment date) {
        // Sunrise, sunset and the sunset callback all use the same offset; the callback receives
        // the true instant of local midnight and just adds 20 hours.
        return tamilSolarDateOf(sun, offset, date + 6h - offset, date + 20h - offset,
            [](Moment localDayStart) { return localDayStart + 20h; });
    };
    // 19:30 on 13 April at -05:00 is already the 14th in UT, yet before the local sunset of the 13th.
    const AnalyticSun west = sunEnteringAt(1, localDate(2025, 4, 13) + 19h + 30min + 5h);
    // The ingress is at 00:30 UT on the 14th. A date taken from UT would start the month a day
    // late.
    EXPECT_EQ(dayAt(west, -5h, localDate(2025, 4, 13)).monthStart, localDate(2025, 4, 13));
    EXPECT_EQ(dayAt(west, -5h, localDate(2025, 4, 14)).day, 2);
    // At +09:00 the sunrise of the 14th is still the 13th in UT; the day counts by the local date.
    const AnalyticSun east = sunEnteringAt(1, localDate(2025, 4, 13) + 12h - 9h);
    const TamilSolarDate fourteenth = dayAt(east, 9h, localDate(2025, 4, 14));
    EXPECT_EQ(fourteenth.monthStart, localDate(2025, 4, 13));
    EXPECT_EQ(fourteenth.day, 2);
}

TEST(TamilSolarDate, RefusesImpossibleMonthsAndBadLongitudes)
{
    const Moment date = localDate(2025, 6, 1);
    // Ten days at 1.5° puts the Sun at 15°, in the middle of a sign. Both ingresses can be found,
    // so it is the month length of 20 days that is refused.
    const AnalyticSun fast {localTime(date, 2h) - std::chrono::days(10), 1.5}; // 20-day months
    expectError<StateError>([&] { dateOfDay(fast, date); }, "Invalid Tamil solar month");

    const AnalyticSun sun = sunEnteringAt(2, localTime(date, 12h));
    // A day outside the month of the reference moment.
    expectError<StateError>(
        [&] {
            // The month starts on `date`, where the reference moment lies, so a sunrise one day
            // earlier would be day 0.
            tamilSolarDateOf(
                sun, kOffset, localTime(date - std::chrono::days(1), 6h), localTime(date, 18h), sunsetAt18);
        },
        "Invalid Tamil solar month");
    expectError<StateError>(
        [&] {
            // A sunrise 31 days after the month's first day would be day 32 of a 30-day month.
            tamilSolarDateOf(
                sun, kOffset, localTime(date + std::chrono::days(31), 6h), localTime(date, 18h), sunsetAt18);
        },
        "Invalid Tamil solar month");

    const auto nanSun = [](Moment) { return std::numeric_limits<double>::quiet_NaN(); };
    expectError<ArgumentError>(
        [&] { tamilSolarDateOf(nanSun, kOffset, date, date, sunsetAt18); }, "Invalid solar longitude");
    const AnalyticSun still {date, 0.0}; // never leaves 0°: the next ingress is never reached
    expectError<StateError>([&] { dateOfDay(still, date); }, "Tamil solar ingress is not bracketed");
}

namespace {

// An ephemeris whose Sun is analytic and that notes the sidereal mode and flags of every call.
struct AnalyticEphemeris {
    AnalyticEphemeris()
    {
        // The handler captures this object's address and reads `sun` and `failing` at call time,
        // so a test can set them after construction.
        counting.calcBodyAnswer = [this](int body, int flags, double julianDayUt) {
            EXPECT_EQ(body, ephemeris_body::sun);
            // The mode and flags are stored before the failure is thrown, so a failing call still
            // leaves a record. Both lists grow together and can be read by the same index.
            modesSeen.push_back(counting.siderealMode());
            flagsSeen.push_back(flags);
            if (failing) {
                throw StateError(QStringLiteral("library failure"));
            }
            BodyPosition position;
            position.longitude = sun(momentOfJulianDay(julianDayUt));
            return position;
        };
        // A zero ayanamsa keeps sidereal and tropical longitudes equal, so the analytic Sun's
        // degrees need no correction.
        counting.ayanamsaAnswer = [](double) { return 0.0; };
    }
    AnalyticEphemeris(const AnalyticEphemeris&) = delete; // the answer points at this one
    AnalyticEphemeris& operator=(const AnalyticEphemeris&) = delete;

    CountingEphemeris counting {nullptr};
    AnalyticSun sun;
    bool failing = false;
    std::vector<SiderealMode> modesSeen;
    std::vector<int> flagsSeen;
};

} // namespace

TEST(LahiriTamilSolarDate, ReadsTheSunInLahiriAndRestoresTheUsersModeOnEveryExit)
{
    const SiderealMode users {sidereal_mode::raman};
    const SiderealMode lahiri {sidereal_mode::lahiri};
    const Moment date = localDate(2025, 8, 17);
    const auto sunset = [](Moment localDayStart) { return localDayStart + 18h; };
    // The explicit return type is needed because the body just throws; without it the lambda would
    // return void and not fit the sunset function type.
    const auto failingSunset = [](Moment) -> Moment { throw ArgumentError(QStringLiteral("no sunset")); };

    struct Case {
        const char* name;
        AnalyticSun sun;
        bool libraryFails;
        bool nanSun;
        SunsetFunction sunsetAfter;
        const char* message; // nullptr: succeeds
    };
    // The rows leave the calculation at different points: in the ephemeris, on a bad longitude, in
    // the ingress search, at the month check and in the caller's own sunset function. The mode has
    // to be restored from each of them.
    const Case cases[] = {
        {"succeeds", sunEnteringAt(4, localTime(date, 12h)), false, false, sunset, nullptr},
        {"bad longitude", {}, false, true, sunset, "Invalid solar longitude"},
        {"not bracketed", {date, 0.0}, false, false, sunset, "Tamil solar ingress is not bracketed"},
        {"bad month", {date, 1.5}, false, false, sunset, "Invalid Tamil solar month"},
        {"library", sunEnteringAt(4, localTime(date, 12h)), true, false, sunset, "library failure"},
        {"sunset", sunEnteringAt(4, localTime(date, 12h)), false, false, failingSunset, "no sunset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticEphemeris fake;
        fake.sun = c.sun;
        fake.failing = c.libraryFails;
        if (c.nanSun) {
            // NaN times any number of days is NaN, so the first longitude read is already invalid.
            fake.sun.speed = std::numeric_limits<double>::quiet_NaN();
        }
        // Declared after `fake`, so it is destroyed first and the recording ephemeris outlives its
        // installation.
        const EphemerisOverride installed(fake.counting);
        fake.counting.setSiderealMode(users);
        try {
            const TamilSolarDate result
                = lahiriTamilSolarDate(localTime(date, 6h), localTime(date, 18h), kOffset, c.sunsetAfter);
            // Getting here means nothing was thrown, so a row that names a message fails at this
            // point.
            EXPECT_EQ(c.message, nullptr);
            EXPECT_EQ(result.month, 4);
            EXPECT_EQ(result.day, 1);
        } catch (const KelvoraError& error) {
            ASSERT_NE(c.message, nullptr) << error.what();
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
        // Checked after both the normal and the throwing path. The loop below then confirms that
        // the calls in between ran in Lahiri mode, and the list must not be empty or that loop
        // would prove nothing.
        EXPECT_EQ(fake.counting.siderealMode(), users);
        ASSERT_FALSE(fake.modesSeen.empty());
        for (std::size_t i = 0; i < fake.modesSeen.size(); ++i) {
            EXPECT_EQ(fake.modesSeen[i], lahiri);
            EXPECT_EQ(fake.flagsSeen[i], ephemeris_flag::swissEphemeris | ephemeris_flag::sidereal);
        }
    }
}

namespace {

// Chennai: 80.2707° E, 13.0827° N, clocks at +05:30 all year.
constexpr double kChennaiLongitude = 80.2707;
constexpr double kChennaiLatitude = 13.0827;

} // namespace

TEST(LahiriTamilSolarDate, EveryDayOf2025AtChennaiAgreesWithTheLibrarysIngresses)
{
    // Raman differs from the Lahiri mode used inside the call, so a mode that is not put back
    // becomes visible.
    const SiderealModeGuard users(SiderealMode {sidereal_mode::raman});
    const auto sunsetAfter
        = [](Moment localDayStart) { return solarSunset(localDayStart, kChennaiLongitude, kChennaiLatitude); };

    std::vector<Moment> monthStarts;
    std::optional<TamilSolarDate> previous;
    const Moment first = localDate(2025, 1, 1);
    for (int i = 0; i < 365; ++i) {
        const Moment date = first + std::chrono::days(i);
        SCOPED_TRACE(isoUtcText(date).toStdString());
        // The search starts from the true instant of local midnight, and the sunset search from
        // the sunrise found, so both belong to the same local date.
        const Moment sunrise = solarSunrise(date - kOffset, kChennaiLongitude, kChennaiLatitude);
        const Moment sunset = solarSunset(sunrise, kChennaiLongitude, kChennaiLatitude);
        const TamilSolarDate today
            = lahiriTamilSolarDate(sunrise, sunset, kOffset, kChennaiLongitude, kChennaiLatitude, {});
        // Fatal, because a mode left changed would affect every later day of the loop.
        ASSERT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::raman});
        EXPECT_GE(today.monthLength, 29);
        EXPECT_LE(today.monthLength, 32);
        EXPECT_EQ(today.monthStart, date - std::chrono::days(today.day - 1));
        if (today.day == 1) {
            monthStarts.push_back(date);
        }
        // The first date has no predecessor. After it, a day either continues the month with the
        // same length or starts the next one right after the last day.
        if (previous) {
            if (today.day == 1) {
                EXPECT_EQ(previous->day, previous->monthLength);
                EXPECT_EQ(today.month, (previous->month + 1) % 12);
            } else {
                EXPECT_EQ(today.day, previous->day + 1);
                EXPECT_EQ(today.month, previous->month);
                EXPECT_EQ(today.monthLength, previous->monthLength);
            }
        }
        previous = today;
    }

    // The oracle: the Lahiri ingresses by `swe_solcross_ut`, each month beginning on the ingress
    // date when the ingress comes before that date's sunset at Chennai, else on the next date.
    std::vector<Moment> expected;
    {
        const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
        double julianDay = julianDayOf(localDate(2024, 12, 1));
        // Fourteen crossings run from Sagittarius in December 2024 to Capricorn in January 2026.
        // The first and the last fall outside 2025, and the twelve between them remain.
        for (int k = 0; k < 14; ++k) {
            const double target = 30.0 * ((8 + k) % 12); // from the Sun's entry into Sagittarius
            // Each search starts at the previous crossing and aims 30° further on, so the
            // ingresses come out in time order without a skipped sign.
            julianDay
                = ephemeris().sunCrossing(target, julianDay, ephemeris_flag::swissEphemeris | ephemeris_flag::sidereal);
            const Moment ingress = julianDayToMoment(Calendar::gregorian, julianDay);
            // Adding the offset gives the local clock reading, and the floor cuts it to the local
            // date. The next line takes the offset off again, because the sunset search works on
            // true instants.
            Moment start = std::chrono::floor<std::chrono::days>(ingress + kOffset);
            // An ingress exactly at sunset counts for the next date, matching the rule checked
            // with the linear Sun.
            if (ingress >= sunsetAfter(start - kOffset)) {
                start += std::chrono::days(1);
            }
            if (start >= first && start < first + std::chrono::days(365)) {
                expected.push_back(start);
            }
        }
    }
    // Fatal, since `front()` below needs a non-empty list.
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(monthStarts, expected);
    // Thai (month 9) begins on 14 January 2025: the Sun enters Capricorn that morning, about 03:30 UT
    // (swetest -b13.1.2025 -ut12 -sid1 -p0 -fPl -head -n3 -s1: 269.3454211, 270.3636594, 271.3817913).
    EXPECT_EQ(expected.front(), localDate(2025, 1, 14));
}

TEST(LahiriTamilSolarDate, APlaceWithoutSunsetFailsAndKeepsTheUsersMode)
{
    const SiderealModeGuard users(SiderealMode {sidereal_mode::krishnamurti});
    const Moment date = localDate(2025, 6, 21);
    try {
        // At 80° N the Sun stays up around the June solstice, so the sunset search has no result.
        // The given sunrise and sunset are plain clock offsets that let the call get as far as
        // that search.
        lahiriTamilSolarDate(date + 1h, date + 20h, 1h, 15.0, 80.0, {});
        ADD_FAILURE() << "a sunset at 80° N in June";
    } catch (const SolarEventUnavailableError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Solar event is unavailable for this date and location"));
    }
    // The error comes from the real sunset search inside the call, so this covers the restoring of
    // the mode without a fake ephemeris.
    EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::krishnamurti});
}
