/*
 * Checks the search for the moment at which a moving point leaves a span of longitudes. The first
 * tests feed TransitSearch made-up motions whose exits can be worked out by hand; the later ones
 * build TransitRequest for real points over the KP divisions and compare its findings with the
 * ephemeris library and the division tables. A typical round takes the region index at a moment,
 * turns it into a region, searches for the exit and goes on from the moment found. The sidereal
 * mode is state shared through the ephemeris, so tests that set it hold a guard for the length of
 * a scope.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "astro/kp_horary_tables.h"
#include "astro/kp_lord_chain.h"
#include "charts/ephemeris.h"
#include "charts/transit_search.h"
#include "common/errors.h"
#include "settings/app_settings.h"
#include "support/counting_ephemeris.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// The KP divisions as the lord chain cuts them (sub and sub-sub spans clipped to the signs),
// numbered from 1, each start given with the margin the loaded tables add.
std::shared_ptr<const TransitTables> kpTables()
{
    // Built on the first call and then shared: every request in these tests holds a pointer to the
    // same constant tables.
    static const std::shared_ptr<const TransitTables> tables = [] {
        auto result = std::make_shared<TransitTables>();
        for (int levels = 2; levels <= 3; ++levels) {
            auto& divisions = levels == 2 ? result->sub : result->subSub;
            const double margin = levels == 2 ? 0.00005 : 0.000005;
            double longitude = 0;
            while (longitude < 360) {
                const DegreeSpan span = kpLordChain(levels, longitude).span;
                // Rounding leaves slivers of 1e-14° at a few boundaries; the tables have none.
                if (span.end - span.start > 1e-9) {
                    // The number comes from the size before the push, so the first entry is 1 and
                    // a skipped sliver uses up no number.
                    divisions.push_back({static_cast<int>(divisions.size()) + 1, span.start + margin});
                }
                // Outside the condition, because a skipped sliver must still move the longitude
                // on; otherwise the loop would stay at the same boundary.
                longitude = span.end;
            }
        }
        return result;
    }();
    return tables;
}

// Base settings that the tests copy and then alter one field at a time. The place matters for the
// cusps, which depend on where on Earth they are cast.
TransitSettings lahiriSettings()
{
    TransitSettings settings;
    settings.siderealMode = SiderealMode {sidereal_mode::lahiri};
    settings.latitude = 13.0827;
    settings.longitude = 80.2707;
    return settings;
}

// The last argument gives 123456 microseconds, so a conversion that rounded to whole seconds or
// milliseconds would break the exact comparisons with kStart below.
const Moment kStart = momentOfUtc(2024, 3, 21, 6, 30, 15, 123456);

// A point moving at `speed` degrees a day from `start` at time zero.
TransitSearch linearSearch(double start, double speed, bool monotonic = true)
{
    // The function captures by value, since the search is returned and goes on calling it after
    // the parameters are gone.
    return TransitSearch(
        [=](Moment t) {
            const double d = static_cast<double>((t - kStart).count()) / static_cast<double>(kMicrosecondsPerDay);
            // fmod keeps the sign of its first argument, so a point moving backward can come out
            // negative. From 15° at -0.5 a day, 40 days give -5, which becomes 355.
            double longitude = std::fmod(start + speed * d, 360.0);
            if (longitude < 0) {
                longitude += 360.0;
            }
            return TransitPosition {longitude, speed};
        },
        TransitMotion {0.5, std::chrono::days(30), 1ms, monotonic});
}

// Signed days with their fraction, as a double. The tests allow an error of 1.0 / 86400000 day,
// which is one millisecond.
double daysAfterStart(Moment t)
{
    return static_cast<double>((t - kStart).count()) / static_cast<double>(kMicrosecondsPerDay);
}

// Passes when the action throws a StateError with exactly this message. ADD_FAILURE records the
// missing failure without throwing, and an exception of another type is not caught here, so it
// fails the calling test.
void expectFailure(const std::function<void()>& action, const char* message)
{
    try {
        action();
        ADD_FAILURE() << "no failure, expected " << message;
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QLatin1String(message));
    }
}

} // namespace

TEST(FindTransit, RegionBoundsAndDirection)
{
    // One degree a day from 10°: [10, 20) is left after ten days, within a millisecond late.
    TransitSearch forward = linearSearch(10, 1);
    const Moment found = findTransit(forward, kStart, {10, 20});
    // The two checks together say that the result may be late by up to the tolerance but not
    // early: the search returns a moment at which the point has left.
    EXPECT_GE(found, kStart + std::chrono::days(10));
    EXPECT_LE(found, kStart + std::chrono::days(10) + 1ms);

    // On the upper bound the start is already outside.
    TransitSearch onUpper = linearSearch(20, 1);
    expectFailure([&] { findTransit(onUpper, kStart, {10, 20}); }, "Start is outside transit region");
    TransitSearch below = linearSearch(9.5, 1);
    expectFailure([&] { findTransit(below, kStart, {10, 20}); }, "Start is outside transit region");

    // Backwards, the point leaves through the lower bound.
    TransitSearch backward = linearSearch(15, -0.5, false);
    // The lower bound is 5° away at half a degree a day, hence ten days. The motion is declared as
    // not monotonic here.
    const double back = daysAfterStart(findTransit(backward, kStart, {10, 20}));
    EXPECT_NEAR(back, 10.0, 1.0 / 86400000);
    EXPECT_GE(back, 10.0);

    // A region that ends at 360 holds 359.99 and counts 0.01 as 360.01: outside.
    TransitSearch nearTurn = linearSearch(359.99, 1);
    // The position function wraps at the full turn, so after 0.01 days it gives a longitude near
    // 0, not 360. The search has to see that as beyond the upper bound of 360.
    EXPECT_NEAR(daysAfterStart(findTransit(nearTurn, kStart, {350, 360})), 0.01, 1.0 / 86400000);
    TransitSearch pastTurn = linearSearch(0.01, 1);
    expectFailure([&] { findTransit(pastTurn, kStart, {350, 360}); }, "Start is outside transit region");
    // ... and a point crossing 0 leaves a region that starts there through its upper end.
    TransitSearch acrossZero = linearSearch(359.5, 2);
    EXPECT_NEAR(daysAfterStart(findTransit(acrossZero, kStart, {359, 360})), 0.25, 1.0 / 86400000);
}

TEST(FindTransit, AStationaryPointStepsDayByDayUntilTheLimit)
{
    int evaluations = 0;
    TransitSearch still(
        [&](Moment) {
            // Counts computed positions, not requests: a moment that the search still holds in its
            // cache is answered without calling this function.
            ++evaluations;
            return TransitPosition {15, 0};
        },
        TransitMotion {0.5, std::chrono::days(30), 1ms, false});
    // With a speed of 0 and the point fixed inside the region there is no exit to find, so the
    // search must stop by itself. 274 years of 365 days are 100,010 days, the count expected
    // below.
    expectFailure([&] { findTransit(still, kStart, {10, 20}); }, "No transit found within 274 years");
    // One step a day for 100,010 days (the step is held to the maximum of 30 days only when longer).
    EXPECT_NEAR(evaluations, 100010, 2);
}

TEST(FindTransit, AnExcursionInsideOneStepIsFoundAtItsFirstExit)
{
    // 15° + 6° sin(2πt / 10 days): it leaves [10, 20) at t = 10 / (2π) asin(5/6) days and comes
    // back within the same two-day step.
    const double omega = 2 * M_PI / 10;
    // The first motion figure is the greatest acceleration of this path, 6ω², about 2.37 degrees
    // per day squared. The point is outside from about day 1.57 to day 3.43, less than the two-day
    // step allowed, so comparing only the ends of a step could miss the exit.
    TransitSearch swing(
        [=](Moment t) {
            const double d = daysAfterStart(t);
            return TransitPosition {15 + 6 * std::sin(omega * d), 6 * omega * std::cos(omega * d)};
        },
        TransitMotion {6 * omega * omega, std::chrono::days(2), 1ms, false});
    const double expected = std::asin(5.0 / 6.0) / omega;
    const double found = daysAfterStart(findTransit(swing, kStart, {10, 20}));
    // The slack of 1e-12 days is less than a tenth of a microsecond: it covers floating-point
    // rounding but not a result that is a whole microsecond early.
    EXPECT_GE(found, expected - 1e-12);
    EXPECT_LE(found, expected + 1.0 / 86400000);
}

TEST(TransitSearchCache, KeepsTheLatest512Positions)
{
    int evaluations = 0;
    TransitSearch search(
        [&](Moment t) {
            ++evaluations;
            // The longitude is the offset in microseconds, not wrapped to 360, so each value tells
            // which moment it was computed for.
            return TransitPosition {static_cast<double>((t - kStart).count()), 1};
        },
        TransitMotion {});
    // 600 different moments go into 512 places, so offsets 0 to 87 are dropped and 88 to 599 stay.
    for (int i = 0; i < 600; ++i) {
        search.positionAt(kStart + Microseconds(i));
    }
    EXPECT_EQ(evaluations, 600);
    EXPECT_EQ(search.cachedPositions(), TransitSearch::kCacheSize);
    EXPECT_EQ(search.positionAt(kStart + 599us).longitude, 599);
    EXPECT_EQ(search.positionAt(kStart + 88us).longitude, 88); // the oldest kept
    // The count has not moved, so both positions above came from the cache.
    EXPECT_EQ(evaluations, 600);
    search.positionAt(kStart + 87us); // dropped, computed again
    EXPECT_EQ(evaluations, 601);
    EXPECT_EQ(search.cachedPositions(), TransitSearch::kCacheSize);
}

TEST(TransitRequest, TheSunsSubCrossingAgreesWithTheLibrarysSolarCrossing)
{
    for (const double correction : {0.0, 0.75}) {
        SCOPED_TRACE(correction);
        TransitSettings settings = lahiriSettings();
        settings.ayanamsaCorrection = correction;
        TransitRequest sun(body::sun, settings, kpTables());
        Moment t = kStart;
        for (int i = 0; i < 5; ++i) {
            // The last argument false picks the sub divisions, here and in the other region
            // helpers; true picks the sub-sub divisions.
            const TransitRegion region = regionAt(sun, regionIndexAt(sun, t, false), false);
            const Moment found = sun.findTransit(t, region);
            // The direct library call below reads the shared sidereal mode, so the mode must be
            // set around it. The correction lowers the request's longitudes, so the library is
            // asked for a crossing that much higher: an upper bound of 10° with 0.75 is crossed at
            // 10.75°.
            const SiderealModeGuard lahiri(settings.siderealMode);
            // swe_solcross_ut(upper + correction, jd, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_SIDEREAL)
            const double crossing = ephemeris().sunCrossing(region.upper + correction, julianDayOf(t), sun.calcFlags());
            EXPECT_LE(std::chrono::abs(found - momentOfJulianDay(crossing)), 1ms);
            // The moment found lies just outside the old region, so the next round starts in the
            // following one.
            t = found;
        }
    }
}

TEST(TransitRequest, EveryFoundCrossingShowsTheDivisionChangeItClaims)
{
    TransitSettings trueNodes = lahiriSettings();
    trueNodes.trueNode = true;
    const int points[] = {body::sun, body::moon, body::mars, body::mercury, body::venus, body::saturn, body::rahu,
        body::ketu, transit_point::firstCusp, transit_point::firstCusp + 3};
    for (const bool trueNode : {false, true}) {
        for (const int point : points) {
            // The true-node setting concerns Rahu and Ketu, so the second round leaves out the
            // other points, which would repeat the first.
            if (trueNode && point != body::rahu && point != body::ketu) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "point " << point << " true node " << trueNode);
            TransitRequest request(point, trueNode ? trueNodes : lahiriSettings(), kpTables());
            // Taken from the request because it differs between points: one second for the true
            // node, one millisecond for the others in this list. The probes before and after the
            // crossing have to use the same width.
            const Microseconds tolerance = request.searcher().motion().tolerance;
            const int count = static_cast<int>(kpTables()->subSub.size());
            Moment t = kStart;
            for (int step = 0; step < 6; ++step) {
                const int index = regionIndexAt(request, t, true);
                const Moment found = request.findTransit(t, regionAt(request, index, true));
                // An assertion that ends the test, because the following rounds start from this
                // moment and would repeat the same place if the search did not advance.
                ASSERT_GT(found, t);
                // The result is at most one tolerance late, so this much earlier the point must
                // still be in the old division.
                const int before = divisionAt(request, found - tolerance).number;
                const int after = divisionAt(request, found + tolerance).number;
                EXPECT_EQ(divisionAt(request, found).instant, found);
                EXPECT_EQ(before, kpTables()->subSub[static_cast<std::size_t>(index)].number);
                // Into the next division forward, the one before backward.
                const int forward = index + 2 > count ? 1 : index + 2;
                // The index counts from 0 and the numbers from 1, so the neighbours of index 5
                // (number 6) are 7 and 5. At the ends they wrap: index 0 has the last number
                // behind it, and the last index has 1 ahead.
                const int backward = index < 1 ? count : index;
                EXPECT_TRUE(after == forward || after == backward) << before << " to " << after;
                t = found;
            }
        }
    }
}

TEST(TransitRequest, ARetrogradePlanetLeavesThroughTheLowerBound)
{
    // Mercury is retrograde from 21 April to 15 May 2023.
    TransitRequest mercury(body::mercury, lahiriSettings(), kpTables());
    const Moment start = momentOfUtc(2023, 4, 25);
    // The rest of the test has meaning only while Mercury moves backward at the start.
    ASSERT_LT(mercury.positionAt(start).speed, 0);
    const TransitRegion region = regionAt(mercury, regionIndexAt(mercury, start, false), false);
    const Moment found = mercury.findTransit(start, region);
    // Outside at the moment found and inside one millisecond earlier. The plain comparison needs a
    // region that does not begin at 0°, where a point leaving downward would show nearly 360.
    EXPECT_LT(mercury.positionAt(found).longitude, region.lower);
    EXPECT_GE(mercury.positionAt(found - 1ms).longitude, region.lower);
}

TEST(TransitRequest, KeepsTheCallersSiderealModeAndHintsOnlyTheLuminaries)
{
    // Stands for a mode chosen by the caller. The requests below compute in Lahiri, and this mode
    // must be back in place after each search.
    const SiderealModeGuard raman(SiderealMode {sidereal_mode::raman});
    CountingEphemeris counting;
    // Declared after the counting ephemeris, so it is destroyed first and the override ends before
    // its target goes.
    const EphemerisOverride use(counting);
    TransitRequest moon(body::moon, lahiriSettings(), kpTables());
    const Moment found = moon.findTransit(kStart, regionAt(moon, regionIndexAt(moon, kStart, false), false));
    EXPECT_GT(found, kStart);
    EXPECT_EQ(counting.siderealMode(), SiderealMode {sidereal_mode::raman});
    EXPECT_EQ(counting.crossingCalls(), 1);

    TransitRequest mars(body::mars, lahiriSettings(), kpTables());
    mars.findTransit(kStart, regionAt(mars, regionIndexAt(mars, kStart, false), false));
    // Still the one call made for the Moon: the search for Mars asks for no crossing.
    EXPECT_EQ(counting.crossingCalls(), 1);
    EXPECT_EQ(counting.siderealMode(), SiderealMode {sidereal_mode::raman});
}

TEST(TransitRequest, PointsBodiesAndTolerances)
{
    struct Case {
        int point;
        bool trueNode;
        int body;
        Microseconds tolerance;
        bool monotonic;
    };
    // Ketu, Fortuna and the cusps have no ephemeris body of their own, so they are listed with a
    // node or the Sun. The mean node is monotonic with a tolerance of 1 ms, the true node is not
    // and gets 1 s.
    const Case cases[] = {
        {body::mars, false, ephemeris_body::mars, 1ms, false},
        {body::mercury, false, ephemeris_body::mercury, 1ms, false},
        {body::venus, false, ephemeris_body::venus, 1ms, false},
        {body::rahu, false, ephemeris_body::meanNode, 1ms, true},
        {body::ketu, true, ephemeris_body::trueNode, 1s, false},
        {body::pluto, false, ephemeris_body::pluto, 1ms, false},
        {body::fortuna, false, ephemeris_body::sun, 1ms, true},
        {transit_point::firstCusp + 11, false, ephemeris_body::sun, 1ms, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        TransitSettings settings = lahiriSettings();
        settings.trueNode = c.trueNode;
        TransitRequest request(c.point, settings, kpTables());
        EXPECT_EQ(request.ephemerisBody(), c.body);
        EXPECT_EQ(request.searcher().motion().tolerance, c.tolerance);
        EXPECT_EQ(request.searcher().motion().monotonic, c.monotonic);
    }
    // A tolerance given as the last argument takes the place of the point's own.
    TransitRequest fine(body::moon, lahiriSettings(), kpTables(), 1us);
    EXPECT_EQ(fine.searcher().motion().tolerance, 1us);
    EXPECT_EQ(fine.calcFlags(), ephemeris_flag::swissEphemeris | ephemeris_flag::speed | ephemeris_flag::sidereal);
    TransitSettings sayana = lahiriSettings();
    sayana.tropical = true;
    EXPECT_EQ(TransitRequest(body::moon, sayana, kpTables()).calcFlags(),
        ephemeris_flag::swissEphemeris | ephemeris_flag::speed);
    EXPECT_THROW(TransitRequest(25, lahiriSettings(), kpTables()), ArgumentError);

    // Ketu is Rahu's opposite point.
    TransitRequest rahu(body::rahu, lahiriSettings(), kpTables());
    TransitRequest ketu(body::ketu, lahiriSettings(), kpTables());
    // Adding 360 before fmod keeps the difference positive: Rahu at 350 and Ketu at 170 give -180
    // + 360 = 180, and Rahu at 10 and Ketu at 190 give 540, which also leaves 180.
    EXPECT_NEAR(std::fmod(ketu.positionAt(kStart).longitude - rahu.positionAt(kStart).longitude + 360, 360), 180, 1e-9);
}

TEST(TransitRequest, FollowsTheUsersSettings)
{
    AppSettings settings = newSettings();
    settings.ayanamsaType = AyanamsaType::raman;
    settings.rahuKetu = NodeType::trueNode;
    settings.ayanDiffOffset = 0.25;
    const TransitSettings transit = transitSettingsOf(settings, 13.0827, 80.2707);
    EXPECT_FALSE(transit.tropical);
    EXPECT_EQ(transit.siderealMode, SiderealMode {sidereal_mode::raman});
    EXPECT_TRUE(transit.trueNode);
    EXPECT_EQ(transit.ayanamsaCorrection, 0.25);
    EXPECT_EQ(transit.latitude, 13.0827);
    EXPECT_EQ(transit.longitude, 80.2707);
    // Sayana is an ayanamsa type in the settings but has no sidereal mode here: it turns into the
    // tropical flag.
    settings.ayanamsaType = AyanamsaType::sayana;
    EXPECT_TRUE(transitSettingsOf(settings).tropical);

    // The correction lowers every longitude by its amount.
    TransitRequest corrected(body::moon, transit, kpTables());
    TransitSettings plain = transit;
    plain.ayanamsaCorrection = 0;
    TransitRequest uncorrected(body::moon, plain, kpTables());
    // The difference is not wrapped, so it would be off by 360 if the Moon stood less than 0.25°
    // past 0° at kStart. Keep that in mind when changing the start.
    EXPECT_NEAR(uncorrected.positionAt(kStart).longitude - corrected.positionAt(kStart).longitude, 0.25, 1e-12);
}

TEST(TransitRegions, IndexesAndTableEntries)
{
    TransitRequest sun(body::sun, lahiriSettings(), kpTables());
    const auto& starts = sun.regionStarts(false);
    // Checked with an assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(starts.size(), 249U);
    // The first table entry is 0.00005, so a start of 0 shows that the request takes the tables'
    // margin off again.
    EXPECT_NEAR(starts.front(), 0, 1e-12);
    // The last region has no following start to end at, so it is closed at 360. Index 249, one
    // past it, is refused below.
    EXPECT_EQ(regionAt(sun, 248, false).upper, 360);
    EXPECT_EQ(regionAt(sun, 3, false), (TransitRegion {starts[3], starts[4]}));
    EXPECT_EQ(sun.regionStarts(true).size(), 2193U);
    EXPECT_THROW(regionAt(sun, 249, false), ArgumentError);
    const double longitude = sun.positionAt(kStart).longitude;
    const TransitRegion region = regionAt(sun, regionIndexAt(sun, kStart, true), true);
    EXPECT_LE(region.lower, longitude);
    EXPECT_LT(longitude, region.upper);

    // Found by its number, not its position: number 17 stands at index 16.
    EXPECT_EQ(tableEntryByNumber(kpTables()->sub, 17)->degree, kpTables()->sub[16].degree);
    EXPECT_FALSE(tableEntryByNumber(kpTables()->sub, 250));
}

TEST(TransitRegions, TheLoadedKpTablesGiveTheSameDivisions)
{
    // Must come before the request that is built without tables, because that one works on the
    // loaded ones.
    loadKpHoraryTables();
    const std::shared_ptr<const TransitTables> loaded = loadedTransitTables();
    ASSERT_EQ(loaded->sub.size(), 249U);
    ASSERT_EQ(loaded->subSub.size(), 2193U);
    TransitRequest fromAssets(body::moon, lahiriSettings());
    TransitRequest fromChain(body::moon, lahiriSettings(), kpTables());
    // The assets round the starts to five decimals.
    for (const bool subSub : {false, true}) {
        const auto& a = fromAssets.regionStarts(subSub);
        const auto& b = fromChain.regionStarts(subSub);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Rounding to five decimals moves a start by up to 5e-6; the rest of the allowance is
            // for floating-point error.
            ASSERT_NEAR(a[i], b[i], 5.1e-6) << i;
        }
    }
    EXPECT_EQ(divisionAt(fromAssets, kStart).number, divisionAt(fromChain, kStart).number);
    // Each crossing enters the division numbered next.
    Moment t = kStart;
    for (int i = 0; i < 3; ++i) {
        const TransitDivisionAt division = divisionAt(fromAssets, t);
        const Moment next = fromAssets.findTransit(t, regionAt(fromAssets, regionIndexAt(fromAssets, t, true), true));
        // The Moon moves forward only, so just one neighbour is possible. The remainder wraps the
        // numbering: 5 leads to 6, and 2193 leads to 1.
        EXPECT_EQ(divisionAt(fromAssets, next + 1ms).number, division.number % 2193 + 1);
        t = next;
    }
}

TEST(SunMoonCrossingHint, FallsBackToTheStartWhenTheLibraryGivesNothing)
{
    // Captured by reference below, so each assignment changes what the next Moon crossing returns.
    // It is empty until the first assignment; the Sun check before that uses the function that
    // throws.
    std::function<double(double)> answer;
    CountingEphemeris failing(nullptr);
    failing.calcBodyAnswer = [](int, int, double) { return BodyPosition {}; };
    failing.ayanamsaAnswer = [](double) { return 0.0; };
    failing.sunCrossingAnswer = [](double, double, int) -> double { throw StateError(QStringLiteral("injected")); };
    failing.moonCrossingAnswer = [&](double, double julianDayUt, int) { return answer(julianDayUt); };
    const EphemerisOverride use(failing);
    const int flags = ephemeris_flag::swissEphemeris;
    EXPECT_EQ(sunMoonCrossingHint(ephemeris_body::sun, flags, 0, kStart, 10), kStart);
    // A result that is not a number has no moment, so the hint must fall back to the start.
    answer = [](double) { return std::nan(""); };
    EXPECT_EQ(sunMoonCrossingHint(ephemeris_body::moon, flags, 0, kStart, 10), kStart);
    // A crossing half a day before the start is of no use to a search that runs forward.
    answer = [](double jd) { return jd - 0.5; };
    EXPECT_EQ(sunMoonCrossingHint(ephemeris_body::moon, flags, 0, kStart, 10), kStart);
    answer = [](double jd) { return jd + 0.25; };
    // A quarter of a day is six hours. A Julian day near 2.46 million held in a double has steps
    // of about 40 microseconds, hence the allowance of 50.
    EXPECT_LE(std::chrono::abs(sunMoonCrossingHint(ephemeris_body::moon, flags, 0, kStart, 10) - (kStart + 6h)), 50us);
    // The answer of six hours later is still set, so getting the start back shows that Mars does
    // not use it.
    EXPECT_EQ(sunMoonCrossingHint(ephemeris_body::mars, flags, 0, kStart, 10), kStart);
}
