/*
 * Checks the context that turns a request into local days, Sun and Moon longitudes and sunrises,
 * and the records that contexts may share. Requests start from one fixed date and place, and a
 * test changes the fields it is about. Where reuse or flags matter, an ephemeris override is put
 * in place before the first read, so call counts and the last event asked for show what reached
 * the library. The two records tests need no context: they fill a store by hand and query it
 * around the edges of what was added.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "linear_ephemeris.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_elements.h"
#include "panchang_request_fixture.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Fixes the moment at 1 January 2024, so the tests vary only place and offset; those that care
// about time pass their own moment to the context.
PanchangRequest requestAt(double latitude, double longitude, Microseconds offset)
{
    return panchangRequestAt(momentOfUtc(2024, 1, 1), latitude, longitude, offset);
}

} // namespace

// The limits themselves are valid: 90° of latitude, 180° of longitude and 14 hours of offset, on
// either side. A microsecond or a millionth of a degree more is refused by the constructor.
TEST(PanchangContext, AcceptsLimitsAndRejectsBeyondOrNotFinite)
{
    // NaN compares false with everything, so a check that only asks whether a value lies outside
    // the limits would let it through; it needs its own cases for both coordinates.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double latitude;
        double longitude;
        Microseconds offset;
        bool valid;
    };
    const Case cases[] = {
        {90, 180, 14h, true},
        {-90, -180, -14h, true},
        {23.18, 75.79, 5h + 30min, true},
        {0, 0, 14h + 1us, false},
        {0, 0, -14h - 1us, false},
        {90.000001, 0, 0h, false},
        {0, -180.000001, 0h, false},
        {nan, 0, 0h, false},
        {0, nan, 0h, false},
        {inf, 0, 0h, false},
        {0, -inf, 0h, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude << " " << c.offset.count());
        if (c.valid) {
            EXPECT_NO_THROW(PanchangContext {requestAt(c.latitude, c.longitude, c.offset)});
            continue;
        }
        try {
            PanchangContext context(requestAt(c.latitude, c.longitude, c.offset));
            // Reached only if the constructor did not throw; without it an accepted bad request
            // would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid Panchang location or UTC offset"));
        }
    }
}

// The chart's own ayanamsa (krishnamurtiRefined here) gives way to the panchang's (raman), and the
// offset and custom start return to fixed defaults. Settings that do not concern the ayanamsa, the
// zone, the moment and the sunrise flag must come through as they were.
TEST(PanchangContext, RequestTakesThePanchangAyanamsaWithoutOffsetOrCustomStart)
{
    PanchangRequest request = requestAt(13.08, 80.27, 5h + 30min);
    request.timeZoneName = QStringLiteral("Asia/Kolkata");
    request.sunriseDay = true;
    request.settings.ayanamsaType = AyanamsaType::krishnamurtiRefined;
    request.settings.panchangAyanamsaType = AyanamsaType::raman;
    request.settings.ayanDiffOffset = 0.5;
    request.settings.userDefinedStartYear = 2000;
    request.settings.userDefinedStartAyan = 23.5;
    request.settings.calcOnDiskCenter = true;

    const PanchangRequest copy = panchangRequestWithDefaults(request);
    EXPECT_EQ(copy.settings.ayanamsaType, AyanamsaType::raman);
    EXPECT_EQ(copy.settings.ayanDiffOffset, 0.0);
    EXPECT_EQ(copy.settings.userDefinedStartYear, 291);
    EXPECT_EQ(copy.settings.userDefinedStartMonth, 4);
    EXPECT_EQ(copy.settings.userDefinedStartDay, 14);
    EXPECT_EQ(copy.settings.userDefinedStartAyan, 0.0);
    EXPECT_TRUE(copy.settings.calcOnDiskCenter);
    EXPECT_EQ(copy.moment, request.moment);
    EXPECT_EQ(copy.timeZoneName, request.timeZoneName);
    EXPECT_TRUE(copy.sunriseDay);

    // A custom panchang ayanamsa becomes Lahiri. The context is given the raw request and reports
    // Lahiri too, so callers need not apply the defaults first.
    request.settings.panchangAyanamsaType = AyanamsaType::custom;
    EXPECT_EQ(panchangRequestWithDefaults(request).settings.ayanamsaType, AyanamsaType::lahiri);
    EXPECT_EQ(PanchangContext(request).request().settings.ayanamsaType, AyanamsaType::lahiri);
}

TEST(PanchangContext, LocalDaysFollowTheZoneOrTheFixedOffset)
{
    PanchangRequest request = requestAt(40.71, -74.0, -5h);
    // Built while the request has no zone name, so this context knows only the fixed offset of -5
    // hours and serves as the contrast to the zoned one.
    const PanchangContext fixed(request);
    request.timeZoneName = QStringLiteral("America/New_York");
    const PanchangContext zoned(request);

    // 10 March 2024: New York's clocks went from 02:00 EST to 03:00 EDT.
    const Moment noon = momentOfUtc(2024, 3, 10, 16);
    const WallTime zonedNoon = zoned.localWallTime(noon);
    // A wall time counts from the epoch as if local clocks were UTC, so local midnight is the
    // plain date: 16:00 UTC less 4 hours of EDT is 12 hours past it.
    EXPECT_EQ(zonedNoon - WallTime(std::chrono::sys_days(std::chrono::year(2024) / 3 / 10).time_since_epoch()), 12h);
    EXPECT_EQ(zoned.localDayStart(zonedNoon, 0), momentOfUtc(2024, 3, 10, 5));
    // Midnight of 10 March is 05:00 UTC under EST and that of 11 March 04:00 UTC under EDT, 23
    // hours apart. Adding 24 hours to a day's start would therefore miss the next one.
    EXPECT_EQ(zoned.localDayStart(zonedNoon, 1) - zoned.localDayStart(zonedNoon, 0), 23h);
    EXPECT_EQ(zoned.localDayStart(zonedNoon, -1), momentOfUtc(2024, 3, 9, 5));
    EXPECT_EQ(
        fixed.localDayStart(fixed.localWallTime(noon), 1) - fixed.localDayStart(fixed.localWallTime(noon), 0), 24h);

    // 3 November: back from EDT to EST, a 25-hour day; 31 October + 1 rolls into November.
    const Moment november = momentOfUtc(2024, 11, 3, 16);
    const WallTime novemberWall = zoned.localWallTime(november);
    EXPECT_EQ(zoned.localDayStart(novemberWall, 1) - zoned.localDayStart(novemberWall, 0), 25h);
    const Moment october31 = momentOfUtc(2024, 10, 31, 16);
    EXPECT_EQ(zoned.localDayStart(zoned.localWallTime(october31), 1), momentOfUtc(2024, 11, 1, 4));

    // 02:30 UTC on 11 March is still 10 March in New York.
    EXPECT_EQ(zoned.localDate(momentOfUtc(2024, 3, 11, 2, 30)), std::chrono::year(2024) / 3 / 10);
    // 05:00 UTC is exactly midnight at -5 hours, and midnight already belongs to the new date.
    EXPECT_EQ(fixed.localDate(momentOfUtc(2024, 3, 11, 5)), std::chrono::year(2024) / 3 / 11);
}

// The panchang reads under its own ayanamsa while a chart may have set another in the same
// ephemeris. Each reading must therefore put the chart's mode back, and a repeated moment must
// cost no library call.
TEST(PanchangContext, SunMoonAreComputedOncePerMomentAndTheModeIsRestored)
{
    CountingEphemeris counting;
    // Declaration order matters here: locals are destroyed in reverse, so the mode guard goes
    // first, then the override, and the counting ephemeris last.
    const EphemerisOverride use(counting);
    const SiderealModeGuard chartMode(SiderealMode {sidereal_mode::krishnamurti});

    PanchangContext context(requestAt(23.18, 75.79, 5h + 30min));
    const Moment moment = momentOfUtc(2024, 1, 1, 6, 30);
    const SunMoon first = context.sunMoonLongitudes(moment);
    // One call for the Sun and one for the Moon.
    EXPECT_EQ(counting.calcBodyCalls(), 2);
    const SunMoon again = context.sunMoonLongitudes(moment);
    EXPECT_EQ(counting.calcBodyCalls(), 2);
    EXPECT_EQ(first.sun, again.sun);
    EXPECT_EQ(context.cachedMoments(), 1u);
    EXPECT_EQ(ephemeris().siderealMode().mode, sidereal_mode::krishnamurti);

    // Lahiri of the panchang: the Sun near 255.85° on 1 January 2024 at 0 h UT moves about 0.27°
    // by 06:30 (swetest -b1.1.2024 -ut6:30 -p0 -sid1 -fl -head -eswe: 256.1239).
    EXPECT_NEAR(first.sun, 256.1239, 2e-3);

    // The span found is of no interest; the search reads longitudes on its own path, and that path
    // must leave the chart's mode in place as well.
    transitionAt(context, PanchangKind::tithi, moment);
    EXPECT_EQ(ephemeris().siderealMode().mode, sidereal_mode::krishnamurti);
}

// Contexts sharing records (the days about one, the workers) read a moment once between them, body
// by body; a context of another ayanamsa or its own records reads it again.
TEST(PanchangContext, ContextsSharingRecordsReadEachBodyAtAMomentOnce)
{
    CountingEphemeris counting;
    const EphemerisOverride use(counting);
    const auto records = std::make_shared<PanchangRecords>();
    const PanchangRequest request = requestAt(23.18, 75.79, 5h + 30min);
    const Moment moment = momentOfUtc(2024, 1, 1, 6, 30, 17);

    PanchangContext first(request, records);
    const double sun = first.sunLongitude(moment);
    EXPECT_EQ(counting.calcBodyCalls(), 1);

    PanchangContext second(request, records);
    // Exact equality is meant: the value comes from the shared records and is not computed again.
    EXPECT_EQ(second.sunLongitude(moment), sun);
    EXPECT_EQ(counting.calcBodyCalls(), 1);
    // The Moon was not read: only it is computed, then kept for the first context too.
    const SunMoon both = second.sunMoonLongitudes(moment);
    EXPECT_EQ(counting.calcBodyCalls(), 2);
    EXPECT_EQ(both.sun, sun);
    EXPECT_EQ(first.moonLongitude(moment), both.moon);
    EXPECT_EQ(counting.calcBodyCalls(), 2);

    PanchangRequest raman = request;
    raman.settings.panchangAyanamsaType = AyanamsaType::raman;
    // Same records, other ayanamsa: the stored Sun must not be served, so the count goes from 2 to
    // 3.
    PanchangContext other(raman, records);
    EXPECT_GT(other.sunLongitude(moment), sun + 1.0); // Raman's ayanamsa is about 1.45° the smaller
    EXPECT_EQ(counting.calcBodyCalls(), 3);
    // Without a records argument the context starts empty and reads both bodies, from 3 calls to
    // 5, yet arrives at the identical Moon.
    PanchangContext alone(request);
    EXPECT_EQ(alone.sunMoonLongitudes(moment).moon, both.moon);
    EXPECT_EQ(counting.calcBodyCalls(), 5);
}

// The expected values come from direct library calls without a sidereal flag. They match to the
// last bit only if the context passes the same Julian day and subtracts nothing.
TEST(PanchangContext, SayanaPositionsAreTropical)
{
    PanchangRequest request = requestAt(23.18, 75.79, 5h + 30min);
    request.settings.panchangAyanamsaType = AyanamsaType::sayana;
    PanchangContext context(request);
    const Moment moment = momentOfUtc(2024, 1, 1, 6, 30);
    const double jd = julianDayOf(moment);
    const SunMoon sunMoon = context.sunMoonLongitudes(moment);
    EXPECT_EQ(sunMoon.sun, ephemeris().calcBody(ephemeris_body::sun, ephemeris_flag::swissEphemeris, jd).longitude);
    EXPECT_EQ(sunMoon.moon, ephemeris().calcBody(ephemeris_body::moon, ephemeris_flag::swissEphemeris, jd).longitude);
}

TEST(PanchangContext, RiseEventsCarryTheSettingsFlagsAndSunriseOfDayLooksBack)
{
    // Clocks at UTC; the fake answers every search with an event six hours after its start.
    test::LinearEphemeris fake(kUnixEpochJulianDay, 0, 1, 0, 13);
    const EphemerisOverride use(fake.counting);
    PanchangRequest request = requestAt(10, 20, 0h);
    request.settings.calcOnDiskCenter = true;
    request.settings.allowForRefraction = false;
    PanchangContext context(request);

    const Moment after = momentOfUtc(2024, 5, 1);
    // The last argument chooses rising (true) or setting (false).
    EXPECT_EQ(context.nextRiseOrSet(after, ephemeris_body::moon, false), momentOfUtc(2024, 5, 1, 6));
    EXPECT_EQ(fake.lastEvent, rise_event::set | rise_event::discCenter | rise_event::noRefraction);

    request.settings.calcOnDiskCenter = false;
    request.settings.allowForRefraction = true;
    // A new context is needed for the changed flags; the first goes on with the settings it was
    // built with.
    PanchangContext refracted(request);
    refracted.nextRiseOrSet(after, ephemeris_body::sun, true);
    EXPECT_EQ(fake.lastEvent, rise_event::rise);

    // The day starts at 00:00 and its sunrise is 06:00. At 07:00 that sunrise has passed and is
    // the answer; at 05:00 it is still ahead, so the search goes back to 30 April.
    EXPECT_EQ(context.sunriseOfDay(momentOfUtc(2024, 5, 1, 7)), momentOfUtc(2024, 5, 1, 6));
    EXPECT_EQ(context.sunriseOfDay(momentOfUtc(2024, 5, 1, 5)), momentOfUtc(2024, 4, 30, 6));

    fake.riseAfterDays.reset(); // polar night; a new context, as the first one keeps what it was told
    PanchangContext polar(request);
    EXPECT_EQ(polar.sunriseOfDay(momentOfUtc(2024, 5, 1, 7)), std::nullopt);
    EXPECT_EQ(polar.nextRiseOrSet(after, ephemeris_body::sun, true), std::nullopt);

    const Moment boundary = momentOfUtc(2024, 5, 1);
    const Moment early = momentOfUtc(2024, 4, 30, 6);
    const Moment late = momentOfUtc(2024, 5, 1, 6);
    // The late sunrise counts only once the boundary has reached it: at 00:00 the one at 06:00 is
    // still to come, at 07:00 it is past. Otherwise the answer is the early one, even when that is
    // none.
    EXPECT_EQ(laterSunriseBefore(boundary, early, late), early);
    EXPECT_EQ(laterSunriseBefore(boundary + 7h, early, late), late);
    EXPECT_EQ(laterSunriseBefore(boundary, std::nullopt, late), std::nullopt);
}

// A month is found only under the sidereal mode and flags it was stored with. At 3 seconds from
// either end it is served, at exactly 2 seconds it is not.
TEST(PanchangRecords, AMonthServesMomentsMoreThanTwoSecondsInsideItAtItsOwnAngles)
{
    PanchangRecords records;
    const SiderealMode lahiri {sidereal_mode::lahiri, 0, 0, 0};
    LunarMonthInfo month;
    month.start = momentOfUtc(2024, 4, 8, 18, 21);
    month.end = momentOfUtc(2024, 5, 8, 3, 22);
    month.monthIndex = 1;
    records.addMonth(lahiri, 2, month);

    struct Case {
        Moment moment;
        SiderealMode mode;
        int flags;
        bool served;
    };
    const std::vector<Case> cases = {{month.start + std::chrono::seconds(3), lahiri, 2, true},
        {month.end - std::chrono::seconds(3), lahiri, 2, true},
        {month.start + std::chrono::seconds(2), lahiri, 2, false},
        {month.end - std::chrono::seconds(2), lahiri, 2, false}, {month.end + std::chrono::hours(1), lahiri, 2, false},
        {month.start + std::chrono::hours(240), SiderealMode {sidereal_mode::raman, 0, 0, 0}, 2, false},
        {month.start + std::chrono::hours(240), lahiri, 0, false}};
    for (const Case& c : cases) {
        const std::optional<LunarMonthInfo> found = records.monthHolding(c.mode, c.flags, c.moment);
        EXPECT_EQ(found.has_value(), c.served) << isoUtcText(c.moment).toStdString();
        if (found) {
            EXPECT_EQ(*found, month);
        }
    }
}

TEST(PanchangRecords, SpansServeTheirInsideAndTheMomentsJustAfterAndEventsTheirOwnQuery)
{
    PanchangRecords records;
    const SiderealMode lahiri {sidereal_mode::lahiri, 0, 0, 0};
    const Moment start = momentOfUtc(2024, 3, 15, 4, 10, 7);
    const PanchangTransition first {{start, start + 20h}, 5};
    // Spans end on the second after a crossing and start on the second before it, so neighbours
    // overlap by one second.
    const PanchangTransition second {{first.end - 1s, first.end + 22h}, 6};
    records.addSpan(lahiri, 2, 0, first);

    struct Case {
        Moment moment;
        int kind;
        std::optional<int> holding;
        std::optional<int> endedBefore; // within 3 seconds
    };
    // Asks both questions of one moment: which span holds it, and which ended at most 3 seconds
    // earlier. Only the index is compared, with none standing for no answer.
    const auto check = [&records, &lahiri](const Case& c) {
        SCOPED_TRACE(isoUtcText(c.moment).toStdString());
        const auto holding = records.spanHolding(lahiri, 2, c.kind, c.moment);
        EXPECT_EQ(holding ? std::optional<int>(holding->index) : std::nullopt, c.holding);
        const auto before = records.spanEndedBefore(lahiri, 2, c.kind, c.moment, 3s);
        EXPECT_EQ(before ? std::optional<int>(before->index) : std::nullopt, c.endedBefore);
    };
    // Kind 0 is known and kind 1 is not, so the last case finds nothing although its moment lies
    // well inside the span.
    for (const Case& c : {Case {start + 3s, 0, 5, std::nullopt}, Case {start + 2s, 0, std::nullopt, std::nullopt},
             Case {first.end - 3s, 0, 5, std::nullopt}, Case {first.end + 2s, 0, std::nullopt, 5},
             Case {first.end + 3s, 0, std::nullopt, 5}, Case {first.end + 4s, 0, std::nullopt, std::nullopt},
             Case {start + 1h, 1, std::nullopt, std::nullopt}}) {
        check(c);
    }
    // Once the next value is known, the moments after the change are its own.
    records.addSpan(lahiri, 2, 0, second);
    // Two seconds after the first span's end is three seconds into the second, deep enough to be
    // held by it. The ended span is then no longer offered, though it is still within reach.
    check({first.end + 2s, 0, 6, std::nullopt});
    check({second.end + 2s, 0, std::nullopt, 6});
    EXPECT_FALSE(records.spanHolding(SiderealMode {sidereal_mode::raman, 0, 0, 0}, 2, 0, start + 1h));
    EXPECT_FALSE(records.spanHolding(lahiri, 0, 0, start + 1h));

    // A rising is kept for its exact query, a polar answer (none) too.
    const PanchangRecords::EventQuery query {23.18, 75.79, 0, 1, start};
    EXPECT_FALSE(records.event(query));
    records.addEvent(query, start + 2h);
    records.addEvent({23.18, 75.79, 0, 2, start}, std::nullopt);
    // The outer optional tells whether the query is known, the inner one whether there was an
    // event. A stored none is thus a full outer value around an empty inner one, and differs from
    // a query never asked.
    EXPECT_EQ(records.event(query), std::optional<std::optional<Moment>>(start + 2h));
    EXPECT_EQ(records.event({23.18, 75.79, 0, 2, start}), std::make_optional(std::optional<Moment>()));
    // Each of these differs from the stored query in one field, down to a microsecond of the
    // start; nothing is matched by nearness.
    EXPECT_FALSE(records.event({23.18, 75.8, 0, 1, start}));
    EXPECT_FALSE(records.event({23.18, 75.79, 1, 1, start}));
    EXPECT_FALSE(records.event({23.18, 75.79, 0, 1, start + 1us}));
}
