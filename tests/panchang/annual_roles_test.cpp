#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "panchang/annual_roles.h"
#include "panchang/panchang_elements.h"
#include "panchang/upakarma.h"
#include "support/counting_ephemeris.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

PanchangRequest ujjain()
{
    PanchangRequest request;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    request.settings.panchangAyanamsaType = AyanamsaType::lahiri;
    return request;
}

// Sun, Moon and one planet standing where the test puts them.
struct Placement {
    double sun = 0;
    double planet = 0;
    double planetSpeed = 1;
    std::function<double(double)> planetAt; // by Julian day, when set
};

void answerPlacement(CountingEphemeris& fake, const Placement& placement)
{
    fake.calcBodyAnswer = [&placement](int body, int, double julianDay) {
        BodyPosition p;
        if (body == ephemeris_body::sun) {
            p.longitude = placement.sun;
        } else if (body == ephemeris_body::moon) {
            p.longitude = 0;
        } else {
            p.longitude = placement.planetAt ? placement.planetAt(julianDay) : placement.planet;
            p.longitudeSpeed = placement.planetSpeed;
        }
        return p;
    };
    fake.ayanamsaAnswer = [](double) { return 0.0; };
}

TEST(Combustion, OrbsOfJupiterAndVenus)
{
    struct Case {
        int planet;
        double sun;
        double longitude;
        double speed;
        bool combust;
    };
    const Case cases[] = {
        {ephemeris_body::jupiter, 100, 111, 1, true}, {ephemeris_body::jupiter, 100, 88.9, 1, false},
        {ephemeris_body::venus, 100, 90, 1, true}, {ephemeris_body::venus, 100, 110.5, 1, false},
        {ephemeris_body::venus, 100, 108, -0.5, true}, // retrograde: orb 8
        {ephemeris_body::venus, 100, 109, -0.5, false}, {ephemeris_body::jupiter, 355, 5, 1, true}, // across 0°
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const Placement placement {c.sun, c.longitude, c.speed, {}};
        CountingEphemeris placed(nullptr);
        answerPlacement(placed, placement);
        const EphemerisOverride use(placed);
        PanchangContext context(ujjain());
        EXPECT_EQ(isCombust(context, c.planet, momentOfUtc(2024, 5, 1)), c.combust);
    }
}

TEST(Combustion, RunsWithinADay)
{
    const Moment sunrise = momentOfUtc(2024, 5, 1, 0, 30);
    const ObservanceDay day {sunrise, sunrise + 13h, sunrise + 24h, std::nullopt};
    // The planet closes on the Sun by 0.6° a day: Jupiter comes within its 11° at 10 h, Venus
    // not within its 10° that day.
    Placement placement;
    placement.sun = 100;
    const double startDay = julianDayOfMoment(sunrise);
    placement.planetAt = [&](double jd) { return 88.75 + (jd - startDay) * 0.6; };
    CountingEphemeris placed(nullptr);
    answerPlacement(placed, placement);
    const EphemerisOverride use(placed);
    PanchangContext context(ujjain());
    const auto spans = combustionSpans(context, day);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].first, "obsGuruCombust");
    EXPECT_LE(std::chrono::abs(spans[0].second.start - (sunrise + 10h)), 250ms);
    EXPECT_EQ(spans[0].second.end, day.sunset);

    placement.planetAt = [](double) { return 300.0; };
    PanchangContext far(ujjain());
    EXPECT_TRUE(combustionSpans(far, day).empty());
}

// A planet far from the Sun at sunrise is not tested through the day: the spans are those of
// every test, day by day over eight years with the library (Venus retrograde through its inferior
// conjunctions among them).
TEST(Combustion, FarPlanetsLeftUntestedGiveTheSameSpans)
{
    PanchangContext context(ujjain());
    int combustDays = 0;
    for (int n = 0; n < 8 * 365; ++n) {
        const Moment sunrise = momentOfUtc(2019, 1, 1, 0, 45) + n * 24h;
        const ObservanceDay day {sunrise, sunrise + 11h + 17min * (n % 5), sunrise + 24h, std::nullopt};
        KeyedValues<PanchangInterval> everyTest;
        for (const auto& [key, planet] : {std::pair {"obsGuruCombust", ephemeris_body::jupiter},
                 std::pair {"obsShukraCombust", ephemeris_body::venus}}) {
            const auto runs = predicateRuns(
                daylightOf(day), [&, planet = planet](Moment m) { return isCombust(context, planet, m); });
            if (!runs.empty()) {
                everyTest.emplace_back(
                    QString::fromLatin1(key), PanchangInterval {runs.front().start, runs.back().end});
            }
        }
        ASSERT_EQ(combustionSpans(context, day), everyTest) << isoUtcText(sunrise).toStdString();
        combustDays += everyTest.empty() ? 0 : 1;
    }
    EXPECT_GT(combustDays, 300);
}

TEST(Combustion, PredicateRunsOpenAndCloseAtTheirChanges)
{
    const Moment start = momentOfUtc(2024, 1, 1);
    const PanchangInterval span {start, start + 24h};
    const auto runs = predicateRuns(
        span, [&](Moment m) { return m < start + 1h || (m >= start + 9h + 17min && m < start + 15h + 58min); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, start);
    EXPECT_LE(std::chrono::abs(runs[0].end - (start + 1h)), 250ms);
    EXPECT_LE(std::chrono::abs(runs[1].start - (start + 9h + 17min)), 250ms);
    EXPECT_LE(std::chrono::abs(runs[1].end - (start + 15h + 58min)), 250ms);
    EXPECT_EQ(predicateRuns(span, [](Moment) { return true; }), (std::vector<PanchangInterval> {span}));
    EXPECT_TRUE(predicateRuns(span, [](Moment) { return false; }).empty());
}

// Krodhi samvatsara (2024–25) at Ujjain: Chaitra Shukla Pratipada rises on Tuesday 9 April 2024,
// the Sun enters Aries on Saturday 13 April.
TEST(AnnualRoles, LunarYear2024AtUjjain)
{
    PanchangContext context(ujjain());
    const Moment yearStart = lunarYearStart(context, momentOfUtc(2024, 4, 20), 0);
    const AnnualRoles roles = annualRoles(context, yearStart);
    EXPECT_EQ(roles.year, 2024);
    ASSERT_EQ(roles.roles.size(), 10u);
    EXPECT_EQ(roles.roles[0].key, "annualRaja");
    EXPECT_EQ(roles.roles[0].weekday, 2); // Mars
    EXPECT_EQ(roles.roles[0].event, yearStart);
    EXPECT_EQ(roles.roles[1].key, "annualMantri");
    EXPECT_EQ(roles.roles[1].weekday, 6); // Saturn
    EXPECT_EQ(context.localDate(*roles.roles[1].decidingSunrise), std::chrono::year_month_day {2024y / 4 / 13});
    for (const auto& role : roles.roles) {
        SCOPED_TRACE(role.key.toStdString());
        EXPECT_GE(role.weekday, 1);
        EXPECT_LE(role.weekday, 7);
    }

    // Yajurveda Upakarma on Shravana Purnima, Monday 19 August 2024, in both passes.
    std::vector<const DatedObservance*> yajur;
    for (const auto& dated : roles.upakarma) {
        if (dated.entry.key == "obsYajurUpakarma" && dated.entry.school == "obsApastamba") {
            yajur.push_back(&dated);
        }
    }
    ASSERT_EQ(yajur.size(), 2u);
    EXPECT_FALSE(yajur[0]->entry.strict);
    EXPECT_TRUE(yajur[1]->entry.strict);
    EXPECT_EQ(context.localDate(yajur[0]->moment), std::chrono::year_month_day {2024y / 8 / 19});
    EXPECT_EQ(yajur[0]->entry.anchor, DayAnchor::aparahna);
    EXPECT_TRUE(yajur[0]->entry.window);
}

// The real ephemeris with lunar eclipses, visible an hour either side of local noon, on the
// given dates only, and no solar eclipse.
void answerEclipsesAt(CountingEphemeris& fake, std::vector<Moment> noons)
{
    fake.lunarEclipseAnswer = [noons = std::move(noons)](double jd, int, const GeoPosition&) {
        for (const Moment noon : noons) {
            const double max = julianDayOfMoment(noon);
            if (max >= jd) {
                LocalEclipse eclipse;
                eclipse.times[0] = max;
                eclipse.times[2] = max - 1.0 / 24;
                eclipse.times[3] = max + 1.0 / 24;
                return std::optional<LocalEclipse>(eclipse);
            }
        }
        return std::optional<LocalEclipse>();
    };
    fake.solarEclipseAnswer = [](double, int, const GeoPosition&) { return std::optional<LocalEclipse>(); };
}

const DatedObservance& lenientApastamba(const std::vector<DatedObservance>& list)
{
    for (const auto& dated : list) {
        if (dated.entry.school == "obsApastamba" && !dated.entry.strict && dated.entry.key == "obsYajurUpakarma") {
            return dated;
        }
    }
    throw std::runtime_error("no Apastamba Upakarma");
}

// Apastamba 2024 at Ujjain: the Shravana Purnima of 19 August, then the Bhadrapada Purnima day of
// 17 September, then the Ashadha Purnima day of 21 July.
TEST(Upakarma, VisibleEclipsesMoveOrBlockTheDate)
{
    const Moment noonAugust = momentOfUtc(2024, 8, 19, 6, 30);
    const Moment noonSeptember = momentOfUtc(2024, 9, 17, 6, 30);
    const Moment noonJuly = momentOfUtc(2024, 7, 21, 6, 30);
    PanchangContext context(ujjain());
    const Moment yearStart = lunarYearStart(context, momentOfUtc(2024, 4, 20), 0);
    {
        CountingEphemeris eclipses;
        answerEclipsesAt(eclipses, {noonAugust});
        const EphemerisOverride use(eclipses);
        PanchangContext eclipsed(ujjain());
        const auto list = upakarmaDates(eclipsed, yearStart);
        const ObservanceEntry& entry = lenientApastamba(list).entry;
        EXPECT_EQ(entry.ruleKey, "obsUpakarmaAdjusted");
        EXPECT_EQ(context.localDate(lenientApastamba(list).moment), std::chrono::year_month_day {2024y / 9 / 17});
        ASSERT_TRUE(findKeyed(entry.details, "obsUpakarmaOriginal"));
        EXPECT_EQ(context.localDate(findKeyed(entry.details, "obsUpakarmaOriginal")->start),
            std::chrono::year_month_day {2024y / 8 / 19});
        ASSERT_TRUE(findKeyed(entry.details, "obsVisibleEclipse"));
        // Julian days carry the moment to some tens of microseconds.
        EXPECT_LE(std::chrono::abs(findKeyed(entry.details, "obsVisibleEclipse")->start - (noonAugust - 1h)), 1ms);
    }
    {
        CountingEphemeris eclipses;
        answerEclipsesAt(eclipses, {noonJuly, noonAugust, noonSeptember});
        const EphemerisOverride use(eclipses);
        PanchangContext eclipsed(ujjain());
        const auto list = upakarmaDates(eclipsed, yearStart);
        const ObservanceEntry& entry = lenientApastamba(list).entry;
        EXPECT_EQ(entry.ruleKey, "obsUpakarmaShanti");
        EXPECT_FALSE(entry.window);
        EXPECT_FALSE(findKeyed(entry.details, "obsUpakarmaRiteWindow"));
        EXPECT_EQ(context.localDate(lenientApastamba(list).moment), std::chrono::year_month_day {2024y / 8 / 19});
    }
}

// swetest -lunecl -local -geopos75.7885,23.1765,0 -b1.9.2025 -n1 -eswe
// total lunar eclipse 7.09.2025 18:11:50.3; partial phase 16:27:05.6 to 19:56:35.0 UT
// swetest -solecl -local -geopos75.7885,23.1765,0 -b1.1.2019 -n1 -eswe
// partial 26.12.2019 03:56:36.2, first contact 02:39:07.3, last contact 05:28:56.5 UT
TEST(Upakarma, EclipseSearchAgreesWithSwetest)
{
    const GeoPosition ujjainPlace {75.7885, 23.1765, 0};
    const auto near
        = [](double jd, Moment expected) { return std::chrono::abs(momentOfJulianDay(jd) - expected) < 1s; };
    const auto lunar = ephemeris().lunarEclipseAt(julianDayOfMoment(momentOfUtc(2025, 9, 1)), 2, ujjainPlace);
    ASSERT_TRUE(lunar);
    EXPECT_TRUE(near(lunar->times[0], momentOfUtc(2025, 9, 7, 18, 11, 50, 300000)));
    EXPECT_TRUE(near(lunar->times[2], momentOfUtc(2025, 9, 7, 16, 27, 5, 600000)));
    EXPECT_TRUE(near(lunar->times[3], momentOfUtc(2025, 9, 7, 19, 56, 35)));
    const auto solar = ephemeris().solarEclipseAt(julianDayOfMoment(momentOfUtc(2019, 1, 1)), 2, ujjainPlace);
    ASSERT_TRUE(solar);
    EXPECT_TRUE(near(solar->times[0], momentOfUtc(2019, 12, 26, 3, 56, 36, 200000)));
    EXPECT_TRUE(near(solar->times[1], momentOfUtc(2019, 12, 26, 2, 39, 7, 300000)));
    EXPECT_TRUE(near(solar->times[4], momentOfUtc(2019, 12, 26, 5, 28, 56, 500000)));
}

// The lunar eclipses whose partial phase is seen (the part the Upakarma looks at) must be the same
// whether the searches end at the last syzygy whose umbra may be seen or run as the library's own
// do: across the longitudes where the Moon sets or rises about the partial phase of September
// 2024 and November 2022, and over the years at Ujjain.
TEST(Upakarma, UmbralScreenKeepsEveryPartialPhaseSeen)
{
    constexpr int kFlags = 2;
    const auto partialPhasesSeen = [](const std::vector<LocalEclipse>& eclipses) {
        std::vector<LocalEclipse> seen;
        for (const LocalEclipse& eclipse : eclipses) {
            const auto& t = eclipse.times;
            const double start = t[8] != 0 && t[8] > t[2] ? t[8] : t[2];
            const double end = t[9] != 0 && t[9] < t[3] ? t[9] : t[3];
            if (t[2] != 0 && t[3] != 0 && start < end) {
                seen.push_back(eclipse);
            }
        }
        return seen;
    };
    struct Case {
        GeoPosition place;
        Moment from;
        Moment until;
    };
    std::vector<Case> cases;
    for (double longitude = 30; longitude <= 100; longitude += 5) {
        cases.push_back({{longitude, 23.0, 0}, momentOfUtc(2024, 9, 1), momentOfUtc(2024, 10, 1)});
        cases.push_back({{longitude + 60, 22.5, 0}, momentOfUtc(2022, 11, 1), momentOfUtc(2022, 11, 15)});
    }
    for (int year = 2017; year <= 2029; ++year) {
        cases.push_back({{75.7885, 23.1765, 0}, momentOfUtc(year, 6, 1), momentOfUtc(year, 10, 15)});
    }
    int screenedOut = 0;
    int seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.place.longitude << "E " << c.place.latitude << "N, " << julianDayOfMoment(c.from));
        const double from = julianDayOfMoment(c.from);
        const double until = julianDayOfMoment(c.until);
        std::vector<LocalEclipse> everySearch;
        for (double at = from; everySearch.size() < 8;) {
            const auto eclipse = ephemeris().lunarEclipseAt(at, kFlags, c.place);
            if (!eclipse || eclipse->times[0] == 0 || eclipse->times[0] > until) {
                break;
            }
            everySearch.push_back(*eclipse);
            at = eclipse->times[0] + 1.0;
        }
        const auto screened = ephemeris().eclipsesUntil(true, from, until, kFlags, c.place, 8, true);
        const auto expected = partialPhasesSeen(everySearch);
        const auto found = partialPhasesSeen(screened);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].times, expected[i].times);
        }
        screenedOut += static_cast<int>(everySearch.size() - screened.size());
        seen += static_cast<int>(found.size());
    }
    // Both kinds of case are met: eclipses left out unsearched, and partial phases seen.
    EXPECT_GT(screenedOut, 3);
    EXPECT_GT(seen, 10);
}

// The whole Upakarma list is the same with the eclipse searches screened (and run on a worker) as
// under a test ephemeris that forwards to the library, which screens none.
TEST(Upakarma, ScreenedEclipseSearchesGiveTheSameDates)
{
    PanchangRequest oslo = ujjain();
    oslo.latitude = 59.91;
    oslo.longitude = 10.75;
    oslo.utcOffset = 2h;
    PanchangRequest santiago = ujjain();
    santiago.latitude = -33.45;
    santiago.longitude = -70.67;
    santiago.utcOffset = -4h;
    for (const PanchangRequest& place : {ujjain(), oslo, santiago}) {
        for (int year = 2017; year <= 2029; ++year) {
            SCOPED_TRACE(testing::Message() << place.latitude << " " << year);
            PanchangContext context(place);
            const Moment yearStart = lunarYearStart(context, momentOfUtc(year, 4, 20), 0);
            const auto screened = upakarmaDates(context, yearStart);
            CountingEphemeris everySearch;
            const EphemerisOverride use(everySearch);
            PanchangContext plain(place);
            EXPECT_EQ(upakarmaDates(plain, yearStart), screened);
        }
    }
}

TEST(Upakarma, RulesAndMissingMonths)
{
    EXPECT_EQ(upakarmaSchools().size(), 8u);
    EXPECT_EQ(upakarmaRules("obsKanva")[1], (UpakarmaRule {false, 4, 4, 12}));
    EXPECT_EQ(upakarmaRules("obsApastamba").size(), 3u);
    EXPECT_EQ(upakarmaRules("obsRigSchool").front(), (UpakarmaRule {true, 4, 21, std::nullopt}));
    // From Ashvin, nine months reach no Ashadha to Bhadrapada.
    PanchangContext context(ujjain());
    EXPECT_TRUE(upakarmaDates(context, momentOfUtc(2024, 10, 3)).empty());
}

} // namespace
} // namespace kelvora
