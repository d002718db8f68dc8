/*
 * Checks the planetary strength functions one component at a time, then checks that the
 * whole-chart calls agree with them. A test usually starts from the shared spread of longitudes,
 * moves one or two planets, builds a chart input and compares the result with a value worked out
 * by hand. The later tests run the whole-chart calculation and the partial one, which returns
 * optionals, over the same charts and compare them field by field through a table of member
 * pointers. Solar events are changed directly in the chart input, so a test that moves the birth
 * to another day must replace sunrise, noon, sunset and next sunrise together.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "charts/solar_events.h"
#include "common/errors.h"
#include "settings/app_settings.h"
#include "support/strength_fixture.h"
#include "vedic/bhava_bala.h"
#include "vedic/shadbala.h"

namespace kelvora {
namespace {

using namespace kelvora::test;

// Planets spread so that no two of Mars to Saturn are near each other.
constexpr PlanetLongitudes spread = {200.0, 50.0, 130.0, 215.0, 280.0, 330.0, 20.0};

// The array comes in by value, so the shared base stays untouched and calls can be nested to move
// several planets.
PlanetLongitudes with(PlanetLongitudes planets, int planet, double longitude)
{
    planets[static_cast<std::size_t>(planet)] = longitude;
    return planets;
}

// The message is compared as well as the type, because StateError also reports other conditions,
// such as missing kendra longitudes in digBala. An exception of another type leaves this helper
// and fails the test in the framework.
void expectInvalidInterval(const std::function<void()>& call)
{
    try {
        call();
        // Reached when the call returns normally. The failure is recorded without ending the test,
        // so the calls after it are still checked.
        ADD_FAILURE() << "no StateError";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid solar-event interval"));
    }
}

// The strength is a third of the distance from the planet's debilitation point, taken the shorter
// way round. Saturn at 350 is 30 degrees from its point at 20 across 0 Aries and gets 10; the Sun
// gets 30 both at 100 and at 280, 90 degrees on either side of 190.
TEST(SthanaBala, UchchaFromTheDebilitationPoint)
{
    struct Case {
        int planet;
        double longitude;
        double expected;
    };
    const Case cases[] = {
        {body::sun, 190.0, 0.0},
        {body::sun, 10.0, 60.0},
        {body::sun, 100.0, 30.0},
        {body::sun, 280.0, 30.0},
        {body::moon, 213.0, 0.0},
        {body::moon, 33.0, 60.0},
        {body::mars, 118.0, 0.0},
        {body::mars, 298.0, 60.0},
        {body::mercury, 345.0, 0.0},
        {body::mercury, 165.0, 60.0},
        {body::jupiter, 275.0, 0.0},
        {body::jupiter, 95.0, 60.0},
        {body::venus, 177.0, 0.0},
        {body::venus, 357.0, 60.0},
        {body::saturn, 20.0, 0.0},
        {body::saturn, 200.0, 60.0},
        {body::saturn, 350.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planet << " at " << c.longitude);
        EXPECT_DOUBLE_EQ(uchchaBala(chartAt(with(spread, c.planet, c.longitude)), c.planet), c.expected);
    }
}

// Entry 0 is the score in the sign chart itself. Outside the Sun's own sign it depends on the
// sign's lord, by natural relation and by where the lord stands counted from the Sun. With the Sun
// at 95 in Cancer, the Moon at 125 is in the 2nd sign and a temporal friend, for 22.5; at 100 it
// shares the sign and is a temporal enemy, for 7.5.
TEST(SthanaBala, SaptavargajaFirstVargaScores)
{
    struct Case {
        const char* what;
        double sun;
        int lord;
        double lordLongitude;
        double expected;
    };
    const Case cases[] = {
        {"moolatrikona, not own sign", 125.0, body::sun, 125.0, 45.0},
        {"own sign past the stretch", 145.0, body::sun, 145.0, 30.0},
        {"natural and temporal friend", 95.0, body::moon, 125.0, 22.5},
        {"natural friend, temporal enemy", 95.0, body::moon, 100.0, 7.5},
        {"natural neutral, temporal friend", 65.0, body::mercury, 335.0, 15.0},
        {"natural neutral, temporal enemy", 65.0, body::mercury, 185.0, 3.75},
        {"natural enemy, temporal friend", 35.0, body::venus, 95.0, 7.5},
        {"natural enemy, temporal enemy", 35.0, body::venus, 155.0, 1.875},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetLongitudes planets = with(spread, body::sun, c.sun);
        // In the first two cases the lord is the Sun itself, and this writes the same longitude to
        // the same slot again.
        planets[static_cast<std::size_t>(c.lord)] = c.lordLongitude;
        EXPECT_DOUBLE_EQ(saptavargajaScores(chartAt(planets), body::sun)[0], c.expected);
    }
}

TEST(SthanaBala, SaptavargajaWalksTheSevenVargas)
{
    // Mars at 0 Aries: moolatrikona in D1; D2 falls in Leo (the Sun, 2nd from Mars, a great
    // friend); D3, D7, D9, D12 and D30 in Aries, its own sign.
    const ChartStrengthInput chart = chartAt(with(with(spread, body::mars, 0.0), body::sun, 30.0));
    const std::array<double, 7> scores = saptavargajaScores(chart, body::mars);
    const std::array<double, 7> expected = {45.0, 22.5, 30.0, 30.0, 30.0, 30.0, 30.0};
    // Exact comparison works here because these scores are all binary fractions without rounding.
    EXPECT_EQ(scores, expected);
    // The total is the plain sum of the seven scores: 45 + 22.5 + 5 * 30.
    EXPECT_DOUBLE_EQ(saptavargajaBala(chart, body::mars), 217.5);
}

// Covers three parts of the positional strength, each with its own case list. The first gives 15
// for the parity of the sign and 15 for that of the navamsa: the Sun at 5 is in odd Aries but in
// the second navamsa, even Taurus, so it gets 15. The Moon and Venus gain in even signs, the Sun
// and Saturn in odd ones.
TEST(SthanaBala, OjaYugmaKendradiAndDrekkana)
{
    struct Oja {
        int planet;
        double longitude;
        double expected;
    };
    for (const Oja& c :
        {Oja {body::sun, 2.0, 30.0}, Oja {body::sun, 5.0, 15.0}, Oja {body::sun, 31.0, 0.0}, Oja {body::moon, 2.0, 0.0},
            Oja {body::moon, 35.0, 15.0}, Oja {body::venus, 31.0, 30.0}, Oja {body::saturn, 62.0, 30.0}}) {
        SCOPED_TRACE(testing::Message() << "oja " << c.planet << " at " << c.longitude);
        EXPECT_DOUBLE_EQ(ojaYugmaBala(chartAt(with(spread, c.planet, c.longitude)), c.planet), c.expected);
    }

    // First house in Cancer (sign 3).
    struct Kendra {
        double longitude;
        double expected;
    };
    // Houses are counted by whole signs from the first house at 100. Jupiter at 95 lies before
    // that degree but in the same sign, so it is angular and gets 60; 125 is in the 2nd sign for
    // 30, and 65 in the 12th for 15.
    for (const Kendra& c : {Kendra {95.0, 60.0}, Kendra {125.0, 30.0}, Kendra {155.0, 15.0}, Kendra {5.0, 60.0},
             Kendra {335.0, 15.0}, Kendra {275.0, 60.0}, Kendra {65.0, 15.0}}) {
        SCOPED_TRACE(testing::Message() << "kendra " << c.longitude);
        EXPECT_DOUBLE_EQ(
            kendradiBala(chartAt(with(spread, body::jupiter, c.longitude), 100.0), body::jupiter), c.expected);
    }

    // The third of the sign decides: the first for the Sun, Jupiter and Mars, the middle for
    // Mercury and Saturn, the last for the Moon and Venus. A boundary belongs to the third that
    // begins there, so Saturn at exactly 10 already gets 15.
    for (const Oja& c : {Oja {body::sun, 5.0, 15.0}, Oja {body::sun, 15.0, 0.0}, Oja {body::mercury, 45.0, 15.0},
             Oja {body::mercury, 35.0, 0.0}, Oja {body::moon, 25.0, 15.0}, Oja {body::venus, 29.99, 15.0},
             Oja {body::saturn, 10.0, 15.0}, Oja {body::jupiter, 359.0, 0.0}, Oja {body::mars, 300.0, 15.0}}) {
        SCOPED_TRACE(testing::Message() << "drekkana " << c.planet << " at " << c.longitude);
        EXPECT_DOUBLE_EQ(drekkanaBala(chartAt(with(spread, c.planet, c.longitude)), c.planet), c.expected);
    }
}

TEST(DigBala, DistanceFromTheZeroStrengthHouse)
{
    // Equal houses from 0 Aries: the 4th house at 90, the 7th at 180, the 1st at 0.
    EXPECT_DOUBLE_EQ(digBala(chartAt(with(spread, body::sun, 270.0)), body::sun), 60.0);
    // The Sun is weakest at the 4th house, Saturn at the 1st, Mercury at the 7th and the Moon at
    // the 10th. Strength is a third of the distance from that point, so the opposite house gives
    // 180 / 3 = 60.
    EXPECT_DOUBLE_EQ(digBala(chartAt(with(spread, body::sun, 90.0)), body::sun), 0.0);
    EXPECT_DOUBLE_EQ(digBala(chartAt(with(spread, body::saturn, 180.0)), body::saturn), 60.0);
    EXPECT_DOUBLE_EQ(digBala(chartAt(with(spread, body::mercury, 0.0)), body::mercury), 60.0);
    EXPECT_DOUBLE_EQ(digBala(chartAt(with(spread, body::moon, 90.0)), body::moon), 60.0);

    ChartStrengthInput chart = chartAt(with(spread, body::sun, 270.0));
    chart.settings.houseInDigbala = HouseInDigbala::useKendra;
    // Choosing kendras without supplying their longitudes is an error; there is no silent return
    // to the house cusps.
    EXPECT_THROW(digBala(chart, body::sun), StateError);
    // Each kendra is set 15 degrees past the equal cusp, so the two settings give different
    // results for the same Sun: 60 from the cusp at 90, 55 from the kendra at 105.
    std::array<double, 12> kendras {};
    for (int h = 0; h < 12; ++h) {
        kendras[static_cast<std::size_t>(h)] = 30.0 * h + 15.0;
    }
    chart.kendraLongitudes = kendras;
    EXPECT_DOUBLE_EQ(digBala(chart, body::sun), 55.0); // 165 degrees from 105
}

// Sun, Jupiter and Venus lose 5 for each hour away from noon, while Moon, Mars and Saturn get what
// is left of 60. The distance folds at 12 hours: 13 hours before noon counts as 11, which leaves
// 60 - 55 = 5, and 24 hours after noon counts as 0. Mercury has 60 at any hour.
TEST(KaalaBala, NatonnataByHoursFromNoon)
{
    struct Case {
        int hoursAfterNoon;
        double sun;
        double moon;
    };
    for (const Case& c : {Case {0, 60.0, 0.0}, Case {3, 45.0, 15.0}, Case {-3, 45.0, 15.0}, Case {12, 0.0, 60.0},
             Case {-13, 5.0, 55.0}, Case {24, 60.0, 0.0}}) {
        SCOPED_TRACE(c.hoursAfterNoon);
        ChartStrengthInput chart = chartAt(spread);
        // Only the birth moves; sunrise and sunset keep their values, so the result has to come
        // from the distance to noon.
        chart.birth = chart.solarNoon + std::chrono::hours(c.hoursAfterNoon);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::sun), c.sun);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::jupiter), c.sun);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::venus), c.sun);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::moon), c.moon);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::mars), c.moon);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::saturn), c.moon);
        EXPECT_DOUBLE_EQ(natonnataBala(chart, body::mercury), 60.0);
    }
}

// Benefics get a third of the folded distance between Moon and Sun, malefics 60 minus that third,
// and the Moon twice the benefic share. At 90 degrees this gives Jupiter 30, the Sun 30 and the
// Moon 60.
TEST(KaalaBala, PakshaByTheMoonsDistanceFromTheSun)
{
    // Full Moon: the Moon 180 from the Sun.
    const ChartStrengthInput full = chartAt(with(with(spread, body::sun, 10.0), body::moon, 190.0));
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::moon), 120.0);
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::jupiter), 60.0);
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::venus), 60.0);
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::sun), 0.0);
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::mars), 0.0);
    EXPECT_DOUBLE_EQ(pakshaBala(full, body::saturn), 0.0);
    // Waning, 90 from the Sun the other way: folded to 90.
    const ChartStrengthInput quarter = chartAt(with(with(spread, body::sun, 100.0), body::moon, 10.0));
    EXPECT_DOUBLE_EQ(pakshaBala(quarter, body::moon), 60.0);
    EXPECT_DOUBLE_EQ(pakshaBala(quarter, body::jupiter), 30.0);
    EXPECT_DOUBLE_EQ(pakshaBala(quarter, body::sun), 30.0);

    // Mercury at 215 (Scorpio) with the Moon 60 ahead of the Sun.
    const PlanetLongitudes base = with(with(spread, body::sun, 300.0), body::moon, 0.0);
    struct Case {
        const char* what;
        int companion;
        double longitude;
        MercuryNature nature;
        double expected;
    };
    // Mercury counts as malefic when a malefic shares its sign, unless the setting makes it always
    // benefic. Moving the Sun to 225 also changes the distance to the Moon from 60 to 135, so
    // malefic Mercury gets 60 - 45 = 15 there, against 40 beside Saturn, where the distance is
    // still 60.
    const Case cases[] = {
        {"alone", -1, 0.0, MercuryNature::maleficIfWithMalefic, 20.0},
        {"with Saturn", body::saturn, 220.0, MercuryNature::maleficIfWithMalefic, 40.0},
        {"with the Sun", body::sun, 225.0, MercuryNature::maleficIfWithMalefic, 60.0 - 135.0 / 3.0},
        {"with Jupiter", body::jupiter, 212.0, MercuryNature::maleficIfWithMalefic, 20.0},
        {"with Saturn, always benefic", body::saturn, 220.0, MercuryNature::alwaysBenefic, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative companion leaves the base chart as it is, with Mercury alone in its sign.
        ChartStrengthInput chart = chartAt(c.companion < 0 ? base : with(base, c.companion, c.longitude));
        chart.settings.mercInPakshabala = c.nature;
        EXPECT_DOUBLE_EQ(pakshaBala(chart, body::mercury), c.expected);
    }
}

// Day and night are each cut into three equal parts, here four hours long. A boundary moment
// belongs to the part that starts there: 09:59 is still Mercury's and 10:00 is the Sun's.
TEST(KaalaBala, TribhagaByThirdsOfDayAndNight)
{
    // Day 06:00 to 18:00, night 18:00 to 06:00 of the next day; Jupiter always gains.
    struct Case {
        // Hours after midnight need day 2, because the night that began at 18:00 on day 1 runs on
        // to the next sunrise.
        int day;
        int hour;
        int minute;
        int owner;
    };
    const Case cases[] = {
        {1, 6, 0, body::mercury}, {1, 9, 59, body::mercury}, {1, 10, 0, body::sun}, {1, 14, 0, body::saturn},
        {1, 17, 59, body::saturn}, {1, 18, 0, body::moon}, // a birth at sunset is a night birth
        {1, 22, 0, body::venus}, {2, 2, 0, body::mars},
        {2, 5, 0, body::mars}, // one hour before the next sunrise: the last third of the night
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.hour << ":" << c.minute);
        ChartStrengthInput chart = chartAt(spread);
        chart.birth = momentOfUtc(2000, 1, c.day, c.hour, c.minute);
        // All seven planets are tried for each birth, which also shows that the planets other than
        // the owner and Jupiter get nothing.
        for (int p = body::sun; p <= body::saturn; ++p) {
            SCOPED_TRACE(p);
            EXPECT_DOUBLE_EQ(tribhagaBala(chart, p), p == c.owner || p == body::jupiter ? 60.0 : 0.0);
        }
    }
}

TEST(KaalaBala, TribhagaBeforeDawnUsesTheSolarDayOfTheBirth)
{
    // 04:30 IST at New Delhi, an hour before sunrise: the solar day began with the previous
    // sunrise, so the birth falls in the last third of that night.
    ChartStrengthInput chart = delhiChart1985();
    // 23:00 UTC on the 15th is 04:30 on the 16th at an offset of 330 minutes. The four solar
    // events of the fixture belong to its own birth, so they are computed again for this moment
    // and replaced as a set.
    chart.birth = momentOfUtc(1985, 7, 15, 23);
    const ChartSolarEvents events = chartSolarEvents(chart.birth, 330, 77.2, 28.6);
    chart.sunrise = events.sunrise;
    chart.solarNoon = events.noon;
    chart.sunset = events.sunset;
    chart.nextSunrise = events.nextSunrise;
    // The birth must lie between the two sunrises, or the thirds checked below would be measured
    // on the wrong solar day. A fatal assertion stops the test here if it does not.
    ASSERT_LE(chart.sunrise, chart.birth);
    ASSERT_GT(chart.nextSunrise, chart.birth);
    EXPECT_EQ(tribhagaBala(chart, body::mars), 60.0);
    EXPECT_EQ(tribhagaBala(chart, body::moon), 0.0);
    EXPECT_EQ(tribhagaBala(chart, body::mercury), 0.0);
}

// An empty span cannot be divided into thirds, so the error must pass unchanged through the sums
// built on this strength, up to the planet totals and the house strengths.
TEST(KaalaBala, EmptySolarSpanFailsEveryStrengthThatReadsIt)
{
    // Sunrise, sunset and the next sunrise at one instant: no day and no night.
    ChartStrengthInput day = chartAt(spread);
    day.sunset = day.sunrise;
    day.nextSunrise = day.sunrise;
    day.birth = day.sunrise;
    // Jupiter gains 60 in any third, yet it fails here too: when the solar day is known, its
    // interval is checked for Jupiter as well.
    expectInvalidInterval([&] { tribhagaBala(day, body::jupiter); });
    expectInvalidInterval([&] { kaalaBala(day, body::sun); });
    expectInvalidInterval([&] { totalShadbala(day, body::moon); });
    expectInvalidInterval([&] { shadbalaOfChart(day); });
    expectInvalidInterval([&] { houseBhavaBalaTotal(day, 0); });
    expectInvalidInterval([&] { bhavaBalaOfChart(day); });

    // Only the span of the birth is read: a day birth ignores a broken night.
    ChartStrengthInput night = chartAt(spread);
    night.nextSunrise = night.sunset;
    // The fixture's birth falls in the first third of the day, so Mercury gets its 60 without the
    // empty night being noticed.
    EXPECT_DOUBLE_EQ(tribhagaBala(night, body::mercury), 60.0);
    // A birth at sunset belongs to the night, so the empty interval from sunset to next sunrise is
    // now the one read.
    night.birth = night.sunset;
    expectInvalidInterval([&] { tribhagaBala(night, body::mercury); });
    // One microsecond of night is enough: the check turns away an empty span, not a short one.
    night.nextSunrise = night.sunset + std::chrono::microseconds(1);
    EXPECT_NO_THROW(tribhagaBala(night, body::mercury));
}

// Declination is interpolated between steps of 15 degrees counted from the nearer equinox. The
// strength is (24 + declination) / 48 * 60, and the Sun gets twice that. The sign is already
// turned to suit the planet: the Moon and Saturn gain in the south, so the Moon at tropical 270
// has +24, while Mercury is positive on both sides.
TEST(KaalaBala, AyanaFromTheDeclinationSteps)
{
    struct Case {
        int planet;
        double tropical;
        double declination;
        double strength;
    };
    // One full step of 362 minutes and half of the next one of 341 make 532.5 minutes, or 8.875
    // degrees.
    const double e225 = (0.5 * 341.0 + 362.0) / 60.0; // 22.5 degrees from the equinox
    // 80 degrees is five full steps, together 1388 minutes, and a third of the sixth step of 52,
    // about 23.42 degrees in all.
    const double e80 = (5.0 / 15.0 * 52.0 + 1388.0) / 60.0;
    const Case cases[] = {
        {body::sun, 90.0, 24.0, 120.0},
        {body::sun, 270.0, -24.0, 0.0},
        {body::moon, 90.0, -24.0, 0.0},
        {body::moon, 270.0, 24.0, 60.0},
        {body::mercury, 270.0, 24.0, 60.0},
        {body::saturn, 270.0, 24.0, 60.0},
        {body::mars, 270.0, -24.0, 0.0},
        {body::sun, 0.0, 0.0, 60.0},
        {body::jupiter, 180.0, 0.0, 30.0},
        {body::moon, 0.0, 0.0, 30.0},
        {body::mercury, 22.5, e225, (24.0 + e225) / 48.0 * 60.0},
        {body::mercury, 157.5, e225, (24.0 + e225) / 48.0 * 60.0},
        {body::mercury, 202.5, e225, (24.0 + e225) / 48.0 * 60.0},
        {body::venus, 337.5, -e225, (24.0 - e225) / 48.0 * 60.0},
        {body::mercury, 15.0, 362.0 / 60.0, (24.0 + 362.0 / 60.0) / 48.0 * 60.0},
        {body::mercury, 80.0, e80, (24.0 + e80) / 48.0 * 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planet << " at tropical " << c.tropical);
        // The ayanamsa turns the sidereal longitude into the tropical one.
        ChartStrengthInput chart = chartAt(with(spread, c.planet, posMod(c.tropical - 23.5, 360.0)));
        // Tropical 0 was stored as sidereal 336.5, so adding the ayanamsa gives 360, which must
        // count as the equinox at 0.
        chart.ayanamsa = 23.5;
        const AyanaValues values = ayanaValues(chart, c.planet);
        EXPECT_NEAR(values.declination, c.declination, 1e-12);
        EXPECT_NEAR(values.ayanaBala, c.strength, 1e-12);
        EXPECT_EQ(ayanaBala(chart, c.planet), values.ayanaBala);
    }
}

// War needs two planets from Mars to Saturn in body order, so Jupiter and Venus can fight too, at
// less than one degree but not at the same longitude. The planet behind wins even across 0 Aries:
// Mars at 359.8 beats Saturn at 0.3.
TEST(KaalaBala, YuddhaBetweenMarsAndSaturnOnly)
{
    struct Case {
        const char* what;
        int smaller; // the planet of smaller longitude, the winner
        double smallerLongitude;
        int greater;
        double greaterLongitude;
        bool atWar;
    };
    const Case cases[] = {
        {"half a degree", body::mars, 100.0, body::saturn, 100.5, true},
        {"half a degree across Aries", body::mars, 359.8, body::saturn, 0.3, true},
        {"Jupiter behind Venus", body::jupiter, 239.6, body::venus, 240.2, true},
        {"same longitude", body::mars, 100.0, body::saturn, 100.0, false},
        {"a whole degree", body::mars, 100.0, body::saturn, 101.0, false},
        {"the Sun is no party", body::mars, 130.0, body::sun, 130.3, false},
    };
    // Indexed by body number. The Sun and Moon hold 0 because they take no part in a war and so
    // are not used as divisors.
    const double diameters[] = {0.0, 0.0, 9.4, 6.6, 190.4, 16.6, 158.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartStrengthInput chart
            = chartAt(with(with(spread, c.smaller, c.smallerLongitude), c.greater, c.greaterLongitude));
        if (!c.atWar) {
            EXPECT_EQ(yuddhaBala(chart, c.smaller), 0.0);
            EXPECT_EQ(yuddhaBala(chart, c.greater), 0.0);
            continue;
        }
        // The strength that is weighed in the war: positional, directional and the temporal parts
        // up to the hora. Ayana is left out, and so is the war itself, which would otherwise
        // depend on its own result.
        auto preWar = [&](int p) {
            return sthanaBala(chart, p) + digBala(chart, p) + natonnataBala(chart, p) + pakshaBala(chart, p)
                + tribhagaBala(chart, p) + varshaBala(chart, p) + masaBala(chart, p) + dinaBala(chart, p)
                + horaBala(chart, p);
        };
        // The difference in strength is divided by the difference of the diameters, for Mars and
        // Saturn 158.0 - 9.4 = 148.6. The winner gains this amount and the loser gives up the
        // same.
        const double share
            = std::fabs(preWar(c.smaller) - preWar(c.greater)) / std::fabs(diameters[c.smaller] - diameters[c.greater]);
        // With a share of 0 the two checks below would hold even if no war had been found.
        EXPECT_GT(share, 0.0);
        EXPECT_DOUBLE_EQ(yuddhaBala(chart, c.smaller), share);
        EXPECT_DOUBLE_EQ(yuddhaBala(chart, c.greater), -share);
        // The comparison is exact, so the terms stand in the order in which they are added;
        // another order could change the last bit of the sum.
        EXPECT_EQ(kaalaBala(chart, c.smaller),
            natonnataBala(chart, c.smaller) + pakshaBala(chart, c.smaller) + tribhagaBala(chart, c.smaller)
                + varshaBala(chart, c.smaller) + masaBala(chart, c.smaller) + dinaBala(chart, c.smaller)
                + horaBala(chart, c.smaller) + ayanaBala(chart, c.smaller) + yuddhaBala(chart, c.smaller));
    }
}

TEST(CheshtaBala, KendraOfTheSunMoonAndPlanets)
{
    ChartStrengthInput chart = chartAt(with(with(spread, body::sun, 10.0), body::moon, 190.0));
    chart.ayanamsa = 20.0; // the Sun at tropical 30: 120 from 0 across 90
    EXPECT_DOUBLE_EQ(cheshtaKendra(chart, body::sun), 120.0);
    EXPECT_DOUBLE_EQ(cheshtaValue(chart, body::sun), 40.0);
    // The Sun and Moon have a kendra and a value, a third of the kendra, but their strength of
    // this kind is 0, so neither adds anything to the total here.
    EXPECT_EQ(cheshtaBala(chart, body::sun), 0.0);
    EXPECT_DOUBLE_EQ(cheshtaKendra(chart, body::moon), 180.0);
    EXPECT_DOUBLE_EQ(cheshtaValue(chart, body::moon), 60.0);
    EXPECT_EQ(cheshtaBala(chart, body::moon), 0.0);

    // The kendra is the folded distance from the sighra longitude to the midpoint of mean and true
    // longitude. The midpoint lies on the shorter arc: for 350 and 10 it is 0, not 180, so a
    // sighra of 180 gives 180. A mean of 3700 is first reduced to 100; its midpoint with 20 is 60,
    // and the distance to 10 is 50.
    struct Case {
        double mean;
        double longitude;
        double sighra;
        double kendra;
    };
    for (const Case& c : {Case {350.0, 10.0, 180.0, 180.0}, Case {100.0, 100.0, 100.0, 0.0},
             Case {100.0, 120.0, 200.0, 90.0}, Case {3700.0, 20.0, 10.0, 50.0}}) {
        SCOPED_TRACE(testing::Message() << c.mean << " " << c.longitude << " " << c.sighra);
        ChartStrengthInput planet = chartAt(with(spread, body::mars, c.longitude));
        planet.meanPlanets.meanLongitude[body::mars] = c.mean;
        planet.meanPlanets.sighraLongitude[body::mars] = c.sighra;
        EXPECT_NEAR(cheshtaKendra(planet, body::mars), c.kendra, 1e-9);
        EXPECT_NEAR(cheshtaBala(planet, body::mars), c.kendra / 3.0, 1e-9);
    }
}

// Entries 3 and 4 of the aspect list come from Mercury and Jupiter. Full weight leaves the other
// aspects at a quarter and raises these two by the remaining three quarters.
TEST(DrikBala, QuarterOfTheAspectTotalOrJupiterAndMercuryInFull)
{
    ChartStrengthInput chart = delhiChart1985();
    for (int p = body::sun; p <= body::saturn; ++p) {
        SCOPED_TRACE(p);
        // The aspect list does not take the Jupiter setting, so one list serves both halves of the
        // check. It must be given the chart's own Mercury setting to match what drikBala reads.
        const AspectList aspects = aspectsOnPlanet(chart.planetLongitudes, p, chart.settings.mercInDrigbala);
        chart.settings.jupiterDrikBala = JupiterDrikBala::quarterWeight;
        EXPECT_EQ(drikBala(chart, p), aspects.total / 4.0);
        chart.settings.jupiterDrikBala = JupiterDrikBala::fullWeight;
        EXPECT_NEAR(drikBala(chart, p), aspects.total / 4.0 + 0.75 * (aspects.values[3] + aspects.values[4]), 1e-12);
    }
}

TEST(Shadbala, NaturalStrengthAndIndexChecks)
{
    EXPECT_EQ(naisargikaBala(0), 60.0);
    EXPECT_EQ(naisargikaBala(1), 51.42);
    EXPECT_EQ(naisargikaBala(6), 8.58);
    // The natural strength answers 0 for an index outside 0 to 6, while the functions that take a
    // chart throw ArgumentError for such an index.
    EXPECT_EQ(naisargikaBala(7), 0.0);
    EXPECT_EQ(naisargikaBala(-1), 0.0);
    const ChartStrengthInput chart = chartAt(spread);
    EXPECT_THROW(uchchaBala(chart, 7), ArgumentError);
    EXPECT_THROW(totalShadbala(chart, -1), ArgumentError);
    EXPECT_THROW(cheshtaValue(chart, 9), ArgumentError);
}

// The two Mercury settings share one type, so mixing them up would still compile. They get
// different values here to make that visible.
TEST(Shadbala, SettingsComeFromTheFieldsOfTheSameNames)
{
    AppSettings settings;
    settings.houseInDigbala = HouseInDigbala::useKendra;
    settings.mercInDrigbala = MercuryNature::alwaysBenefic;
    settings.mercInPakshabala = MercuryNature::maleficIfWithMalefic;
    settings.jupiterDrikBala = JupiterDrikBala::quarterWeight;
    const StrengthSettings strength = strengthSettingsOf(settings);
    EXPECT_EQ(strength.houseInDigbala, HouseInDigbala::useKendra);
    EXPECT_EQ(strength.mercInDrigbala, MercuryNature::alwaysBenefic);
    EXPECT_EQ(strength.mercInPakshabala, MercuryNature::maleficIfWithMalefic);
    EXPECT_EQ(strength.jupiterDrikBala, JupiterDrikBala::quarterWeight);
    // The two Mercury settings trade values for a second round, which would show a field that is
    // fixed instead of copied.
    settings.mercInDrigbala = MercuryNature::maleficIfWithMalefic;
    settings.mercInPakshabala = MercuryNature::alwaysBenefic;
    EXPECT_EQ(strengthSettingsOf(settings).mercInDrigbala, MercuryNature::maleficIfWithMalefic);
    EXPECT_EQ(strengthSettingsOf(settings).mercInPakshabala, MercuryNature::alwaysBenefic);
}

// A computed chart: values derived by hand from its positions and solar events.
TEST(Shadbala, ComputedChartComponents)
{
    const ChartStrengthInput chart = delhiChart1985();
    // 88.8457601 is 101.1542399 from the debilitation point 190.
    EXPECT_NEAR(uchchaBala(chart, body::sun), 101.1542399 / 3.0, 1e-9);
    // Birth 5 h 57 min 5.1 s before noon.
    EXPECT_NEAR(natonnataBala(chart, body::sun), 60.0 - 5.0 * (5.0 + 57.0 / 60.0 + 5.1 / 3600.0), 1e-9);
    // 57 minutes after sunrise: the first third of the day, Mercury's.
    EXPECT_EQ(tribhagaBala(chart, body::mercury), 60.0);
    EXPECT_EQ(tribhagaBala(chart, body::sun), 0.0);
    // Monday, in the first hora: the Moon is lord of both.
    EXPECT_EQ(dinaBala(chart, body::moon), 45.0);
    EXPECT_EQ(horaBala(chart, body::moon), 60.0);
    // The Moon 325.0651249 ahead of the Sun, folded to 34.9348751.
    EXPECT_NEAR(pakshaBala(chart, body::moon), 2.0 * 34.9348751 / 3.0, 1e-9);
    EXPECT_NEAR(pakshaBala(chart, body::mercury), 34.9348751 / 3.0, 1e-9); // alone in Cancer
    // First house Cancer: the Sun in Gemini is cadent, Jupiter in Capricorn angular.
    EXPECT_EQ(kendradiBala(chart, body::sun), 15.0);
    EXPECT_EQ(kendradiBala(chart, body::jupiter), 60.0);
    // The Sun at tropical 112.4976865, 67.5023135 from the equinox, northern.
    const double declination = ((67.5023135 / 15.0 - 4.0) * 150.0 + 1238.0) / 60.0;
    // 67.5 degrees is four full steps, 1238 minutes, and about half of the fifth step of 150, near
    // 21.88 degrees. The Sun's doubled strength is then about 114.71.
    EXPECT_NEAR(ayanaValues(chart, body::sun).declination, declination, 1e-9);
    EXPECT_NEAR(ayanaBala(chart, body::sun), (24.0 + declination) / 48.0 * 120.0, 1e-9);
    // Sun and Mars 0.94 apart: no war, the Sun takes no part.
    EXPECT_EQ(yuddhaBala(chart, body::mars), 0.0);
}

// Compares each field of the whole-chart result with the function that computes it alone, without
// tolerance. The three sums are also rebuilt from the fields, in the order in which they are
// added, so a change to that order in either route can fail here by a single bit.
void expectComponentsMatch(const ChartStrengthInput& chart)
{
    const std::array<ShadbalaComponents, 7> all = shadbalaOfChart(chart);
    for (int p = body::sun; p <= body::saturn; ++p) {
        SCOPED_TRACE(p);
        const ShadbalaComponents& c = all[static_cast<std::size_t>(p)];
        EXPECT_EQ(c.uchchaBala, uchchaBala(chart, p));
        EXPECT_EQ(c.saptavargajaBala, saptavargajaBala(chart, p));
        EXPECT_EQ(c.ojaYugmaBala, ojaYugmaBala(chart, p));
        EXPECT_EQ(c.kendradiBala, kendradiBala(chart, p));
        EXPECT_EQ(c.drekkanaBala, drekkanaBala(chart, p));
        EXPECT_EQ(c.sthanaBala, sthanaBala(chart, p));
        EXPECT_EQ(c.sthanaBala, c.uchchaBala + c.saptavargajaBala + c.ojaYugmaBala + c.kendradiBala + c.drekkanaBala);
        EXPECT_EQ(c.digBala, digBala(chart, p));
        EXPECT_EQ(c.natonnataBala, natonnataBala(chart, p));
        EXPECT_EQ(c.pakshaBala, pakshaBala(chart, p));
        EXPECT_EQ(c.tribhagaBala, tribhagaBala(chart, p));
        EXPECT_EQ(c.varshaBala, varshaBala(chart, p));
        EXPECT_EQ(c.masaBala, masaBala(chart, p));
        EXPECT_EQ(c.dinaBala, dinaBala(chart, p));
        EXPECT_EQ(c.horaBala, horaBala(chart, p));
        EXPECT_EQ(c.declination, ayanaValues(chart, p).declination);
        EXPECT_EQ(c.ayanaBala, ayanaBala(chart, p));
        EXPECT_EQ(c.yuddhaBala, yuddhaBala(chart, p));
        EXPECT_EQ(c.kaalaBala, kaalaBala(chart, p));
        EXPECT_EQ(c.kaalaBala,
            c.natonnataBala + c.pakshaBala + c.tribhagaBala + c.varshaBala + c.masaBala + c.dinaBala + c.horaBala
                + c.ayanaBala + c.yuddhaBala);
        EXPECT_EQ(c.cheshtaKendra, cheshtaKendra(chart, p));
        EXPECT_EQ(c.cheshtaValue, cheshtaValue(chart, p));
        EXPECT_EQ(c.cheshtaBala, cheshtaBala(chart, p));
        EXPECT_EQ(c.naisargikaBala, naisargikaBala(p));
        EXPECT_EQ(c.drikBala, drikBala(chart, p));
        EXPECT_EQ(c.totalShadbala, totalShadbala(chart, p));
        // Six parts make the total. Declination, cheshta kendra and cheshta value are reported
        // beside them and do not enter the sum on their own.
        EXPECT_EQ(
            c.totalShadbala, c.sthanaBala + c.digBala + c.kaalaBala + c.cheshtaBala + c.naisargikaBala + c.drikBala);
    }
}

TEST(Shadbala, WholeChartEqualsTheSingleComponents)
{
    {
        SCOPED_TRACE("computed chart");
        expectComponentsMatch(delhiChart1985());
    }
    {
        // Mars, Mercury and Jupiter in one war, Venus and Saturn in another.
        SCOPED_TRACE("two wars");
        ChartStrengthInput chart = delhiChart1985();
        // Mars stands between the other two, 0.5 degrees from Jupiter and 0.7 from Mercury, while
        // Jupiter and Mercury are 1.2 apart. The group also lies across the sign boundary at 150.
        chart.planetLongitudes[body::mars] = 150.2;
        chart.planetLongitudes[body::mercury] = 150.9;
        chart.planetLongitudes[body::jupiter] = 149.7;
        chart.planetLongitudes[body::venus] = 10.0;
        chart.planetLongitudes[body::saturn] = 9.4;
        chart.settings = {HouseInDigbala::useCusp, MercuryNature::alwaysBenefic, MercuryNature::alwaysBenefic,
            JupiterDrikBala::quarterWeight};
        expectComponentsMatch(chart);
        const auto all = shadbalaOfChart(chart);
        // The sums below would be 0 without any war as well, so first make sure that both wars
        // took place.
        EXPECT_NE(all[body::mars].yuddhaBala, 0.0);
        EXPECT_NE(all[body::saturn].yuddhaBala, 0.0);
        // A war moves strength from one planet to another, so the gains and losses within each
        // group cancel out.
        EXPECT_NEAR(all[body::venus].yuddhaBala, -all[body::saturn].yuddhaBala, 1e-12);
        EXPECT_NEAR(
            all[body::mars].yuddhaBala + all[body::mercury].yuddhaBala + all[body::jupiter].yuddhaBala, 0.0, 1e-9);
    }
}

// Every component by name, in the complete and in the partial shadbala.
struct Component {
    const char* name;
    // Pointers to members let one loop read the same field from both result types; the complete
    // one holds a plain number, the partial one an optional.
    double ShadbalaComponents::*complete;
    std::optional<double> KnownShadbalaComponents::*known;
};
// The field must have the same name in both structures. The name is also turned into the text that
// the polar test looks up in its set of unknown strengths, so renaming a field means changing that
// set too.
#define KELVORA_COMPONENT(field)                                                                                       \
    Component                                                                                                          \
    {                                                                                                                  \
#field, &ShadbalaComponents::field, &KnownShadbalaComponents::field                                            \
    }
// The two tests below see just the components listed here; a field added to the structures goes
// unchecked by them until it gets an entry.
const Component components[]
    = {KELVORA_COMPONENT(uchchaBala), KELVORA_COMPONENT(saptavargajaBala), KELVORA_COMPONENT(ojaYugmaBala),
        KELVORA_COMPONENT(kendradiBala), KELVORA_COMPONENT(drekkanaBala), KELVORA_COMPONENT(sthanaBala),
        KELVORA_COMPONENT(digBala), KELVORA_COMPONENT(natonnataBala), KELVORA_COMPONENT(pakshaBala),
        KELVORA_COMPONENT(tribhagaBala), KELVORA_COMPONENT(varshaBala), KELVORA_COMPONENT(masaBala),
        KELVORA_COMPONENT(dinaBala), KELVORA_COMPONENT(horaBala), KELVORA_COMPONENT(declination),
        KELVORA_COMPONENT(ayanaBala), KELVORA_COMPONENT(yuddhaBala), KELVORA_COMPONENT(kaalaBala),
        KELVORA_COMPONENT(cheshtaKendra), KELVORA_COMPONENT(cheshtaValue), KELVORA_COMPONENT(cheshtaBala),
        KELVORA_COMPONENT(naisargikaBala), KELVORA_COMPONENT(drikBala), KELVORA_COMPONENT(totalShadbala)};
#undef KELVORA_COMPONENT

TEST(ShadbalaWhereKnown, EqualsTheCompleteShadbalaOnADayWithSunriseAndSunset)
{
    ChartStrengthInput wars = delhiChart1985();
    // Mars and Jupiter, 0.5 degrees apart, bring a war into the second chart, so the partial
    // result is also compared with non-zero war strengths.
    wars.planetLongitudes[body::mars] = 150.2;
    wars.planetLongitudes[body::jupiter] = 149.7;
    for (const ChartStrengthInput& chart : {delhiChart1985(), wars}) {
        const auto complete = shadbalaOfChart(chart);
        const auto known = shadbalaWhereKnown(chart);
        for (int p = body::sun; p <= body::saturn; ++p) {
            for (const Component& c : components) {
                SCOPED_TRACE(testing::Message() << p << " " << c.name);
                const auto i = static_cast<std::size_t>(p);
                // This must stop the test when the value is absent, because the next line
                // dereferences the optional.
                ASSERT_TRUE(known[i].*c.known);
                EXPECT_EQ(*(known[i].*c.known), complete[i].*c.complete); // to the last bit
            }
        }
    }
}

// Polar day or night: the solar events and the weekday and hora lords are unknown. Mars and
// Saturn are at war, which weighs strengths that need the sunrise.
TEST(ShadbalaWhereKnown, ADayWithoutSunriseOrSunsetLeavesOutOnlyWhatNeedsThem)
{
    // Both charts have the same positions and birth; the polar copy loses its solar events and two
    // lists of lord points. A strength that is still reported must equal the one of the ordinary
    // day, so a hidden use of a cleared field can show up as a difference.
    const ChartStrengthInput day = chartAt(with(with(spread, body::mars, 100.0), body::saturn, 100.5));
    ChartStrengthInput polar = day;
    polar.solarDayKnown = false;
    polar.sunrise = polar.solarNoon = polar.sunset = polar.nextSunrise = Moment {};
    polar.timeLords.weekdayLordPoints = {};
    polar.timeLords.horaLordPoints = {};

    const auto complete = shadbalaOfChart(day);
    const auto known = shadbalaWhereKnown(polar);
    for (int p = body::sun; p <= body::saturn; ++p) {
        const std::set<std::string> unknown = [&] {
            // These four are unknown for all seven planets: the day and hora lords are missing,
            // and both sums include them. The year and month strengths stay known.
            std::set<std::string> names {"dinaBala", "horaBala", "kaalaBala", "totalShadbala"};
            // Mercury has 60 at any distance from noon, so its value needs no solar noon.
            if (p != body::mercury) {
                names.insert("natonnataBala");
            }
            // Jupiter gains in whichever third the birth falls, so it needs neither sunrise nor
            // sunset.
            if (p != body::jupiter) {
                names.insert("tribhagaBala");
            }
            // The war weighs the hour and day strengths of both sides, so its size is unknown for
            // these two. Planets outside a war keep a known 0.
            if (p == body::mars || p == body::saturn) {
                names.insert("yuddhaBala");
            }
            return names;
        }();
        for (const Component& c : components) {
            SCOPED_TRACE(testing::Message() << p << " " << c.name);
            const std::optional<double>& value = known[static_cast<std::size_t>(p)].*c.known;
            if (unknown.contains(c.name)) {
                // Absent and 0 are different answers: 0 is a real strength here, so an unknown one
                // must be an empty optional.
                EXPECT_FALSE(value);
            } else {
                ASSERT_TRUE(value);
                EXPECT_EQ(*value, complete[static_cast<std::size_t>(p)].*c.complete);
            }
        }
    }
    EXPECT_EQ(*known[body::mercury].natonnataBala, 60.0);
    EXPECT_EQ(*known[body::jupiter].tribhagaBala, 60.0);
    EXPECT_EQ(*known[body::venus].yuddhaBala, 0.0);

    // Whoever needs the complete values keeps the failure.
    const std::function<void()> complete_calls[] = {
        [&] { (void)shadbalaOfChart(polar); },
        [&] { (void)totalShadbala(polar, body::mercury); },
        [&] { (void)kaalaBala(polar, body::jupiter); },
        [&] { (void)natonnataBala(polar, body::sun); },
        [&] { (void)tribhagaBala(polar, body::moon); },
        [&] { (void)dinaBala(polar, body::venus); },
        [&] { (void)horaBala(polar, body::venus); },
        [&] { (void)yuddhaBala(polar, body::mars); },
        [&] { (void)bhavaBalaOfChart(polar); },
    };
    // Mercury's total and Jupiter's temporal sum fail although one part of each is fixed, since
    // the day and hora strengths are still missing from them. The error type differs from the
    // StateError message expected for an empty interval.
    for (const auto& call : complete_calls) {
        EXPECT_THROW(call(), SolarEventUnavailableError);
    }
}

} // namespace
} // namespace kelvora
