/*
 * Checks the Jamakol calculations in two stages: the state computed for a question, then the
 * analysis that draws rules and motions from such a state, with tests of the sign helpers in
 * between. State tests take a StateInputs with valid defaults, change the fields they are about
 * and call compute(), or messageOf() where a refusal is expected. Analysis tests skip the first
 * stage: handState() fills a state directly, so expected results can be worked out by hand.
 * Planets carry two numberings here: ringLongitudes goes by place in the ring (Mars 1, Saturn 5,
 * Moon 6), while sky bodies and the dignity helpers go by planet number (Moon 1, Mars 2, Saturn
 * 6).
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/math_util.h"
#include "kp/jamakol_analysis.h"
#include "kp/jamakol_signs.h"
#include "kp/jamakol_state.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// A question on Tuesday 5 March 2024 at a place on UTC: sunrise 05:30, sunset 18:00, next
// sunrise 05:31; the clock reads the instant itself.
struct StateInputs {
    JamakolArudamMethod source = JamakolArudamMethod::clockMinutes;
    std::optional<int> number;
    Moment question = momentOfUtc(2024, 3, 5, 10, 0);
    JamakolMaandiMethod maandiMethod = JamakolMaandiMethod::sunOffset;
    // Closes the night that starts at sunset. The day half is 750 minutes and the night 691, so a
    // test that mixes up the halves gets visibly different numbers.
    Moment nextSunrise = momentOfUtc(2024, 3, 6, 5, 31);
    double maandiAscendant = 100.0;
    double sun = 321.0;
    JamakolRingMethod ringMethod = JamakolRingMethod::fixedSixClock;
    // Counted from Sunday as 0, so 2 is Tuesday and must agree with the date of the question. The
    // ring's lord and Maandi's day index both follow from it.
    int weekday = 2;
    Moment sunrise = momentOfUtc(2024, 3, 5, 5, 30);
    Moment sunset = momentOfUtc(2024, 3, 5, 18, 0);
    // Empty by default, which suits equalSolarHalf and fixedHour. The two rounded month methods
    // refuse to run until it is set.
    std::optional<TamilMonthDay> tamilDate;
    JamakolUdayamMethod udayamMethod = JamakolUdayamMethod::equalSolarHalf;

    // Computes afresh from the current fields on each call, so a test may change one field and
    // call it again on the same object.
    JamakolState compute() const
    {
        // The question goes in twice, as the instant and as the local clock reading, because the
        // place is on UTC and the two agree.
        return computeJamakolState(source, number, question, question, maandiMethod, nextSunrise, maandiAscendant, sun,
            ringMethod, weekday, sunrise, sunset, tamilDate, udayamMethod);
    }
};

// Returns an empty string when nothing is thrown, so comparing the result with a real message also
// proves that the inputs were refused. Exceptions other than ArgumentError pass through and fail
// the test.
QString messageOf(const StateInputs& inputs)
{
    try {
        inputs.compute();
    } catch (const ArgumentError& error) {
        return error.message();
    }
    return {};
}

// Maandi's ghatis by day index, as the sun-offset method reads them.
double sunOffsetMaandi(int dayIndex, double sun, bool night)
{
    // The index is not checked, so callers must wrap it to 0 to 6 themselves. With the Sun at 321,
    // day index 2 gives 18 * 6 + 321 = 429, that is 69 degrees; night index 6 gives 2 * 6 + 321 +
    // 180 = 513, that is 153.
    const int ghatis[] = {26, 22, 18, 14, 10, 6, 2};
    return posMod(ghatis[dayIndex] * 6.0 + sun + (night ? 180.0 : 0.0), 360.0);
}

} // namespace

TEST(JamakolState, DayAndNightHalvesAndTheirJamams)
{
    StateInputs atSunset;
    // Sunset itself already belongs to the night: the halves meet without overlapping, and the
    // first jamam of the night starts at this very instant.
    atSunset.question = atSunset.sunset;
    const JamakolState night = atSunset.compute();
    EXPECT_TRUE(night.isNight);
    EXPECT_EQ(night.jamaNumber, 1);
    EXPECT_EQ(night.jamaStart, atSunset.sunset);
    // A night of 11 h 31 min: each jamam is 86 min 22.5 s, rounded away from zero.
    EXPECT_EQ(night.jamaEnd, atSunset.sunset + 86min + 22s + 500000us);
    ASSERT_TRUE(night.maandi);
    // By night the day index moves on by four, from Tuesday's 2 to 6, and the Sun's opposite point
    // is the base. The modulo matters for weekdays from 3 up, which would otherwise run past the
    // table.
    EXPECT_DOUBLE_EQ(*night.maandi, sunOffsetMaandi((2 + 4) % 7, 321.0, true));

    StateInputs atSunrise;
    atSunrise.question = atSunrise.sunrise;
    const JamakolState day = atSunrise.compute();
    EXPECT_FALSE(day.isNight);
    EXPECT_EQ(day.jamaNumber, 1);
    EXPECT_DOUBLE_EQ(*day.maandi, sunOffsetMaandi(2, 321.0, false));

    StateInputs lastJamam;
    // The last microsecond of the day half. Its eighth part is 93 min 45 s, so the eighth jamam
    // has to end exactly on sunset, with no gap before the night.
    lastJamam.question = lastJamam.sunset - 1us;
    EXPECT_EQ(lastJamam.compute().jamaNumber, 8);
    EXPECT_EQ(lastJamam.compute().jamaEnd, lastJamam.sunset);
}

TEST(JamakolState, RejectsAQuestionOutsideItsSunriseDay)
{
    const QString message = QStringLiteral("Jamakol requires the sunrise day containing the question.");
    StateInputs early;
    // The sunrise day includes its first instant and excludes its last: sunrise is accepted in the
    // test above, one microsecond earlier is refused here, and the next sunrise below is refused
    // as well.
    early.question = early.sunrise - 1us;
    EXPECT_EQ(messageOf(early), message);
    StateInputs late;
    late.question = late.nextSunrise;
    EXPECT_EQ(messageOf(late), message);
    StateInputs swapped;
    swapped.sunset = swapped.sunrise - 1h;
    EXPECT_EQ(messageOf(swapped), message);
    StateInputs noSun;
    // NaN makes every ordered comparison false, so a plain range check written the wrong way round
    // would let it through.
    noSun.sun = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(messageOf(noSun), message);
    StateInputs badWeekday;
    badWeekday.weekday = 7;
    EXPECT_EQ(messageOf(badWeekday), message);
}

TEST(JamakolState, ArudamFromTheNumberOrTheClock)
{
    struct Case {
        JamakolArudamMethod source;
        std::optional<int> number;
        Moment question;
        double arudam;
        std::optional<int> kept;
    };
    const Moment ten = momentOfUtc(2024, 3, 5, 10, 0);
    // Each number covers 360 / 108 degrees and yields the start of its part: 108 gives 107 *
    // 3.3333 = 356.6667. The clock method turns six degrees a minute, seconds included: 45.5 * 6 =
    // 273. It also drops a number it was given, so the 5 in the third case must not be kept.
    const Case cases[] = {
        {JamakolArudamMethod::number108, 1, ten, 0.0, 1},
        {JamakolArudamMethod::number108, 108, ten, 356.6666666666667, 108},
        {JamakolArudamMethod::clockMinutes, 5, momentOfUtc(2024, 3, 5, 10, 45, 30), 273.0, std::nullopt},
        {JamakolArudamMethod::clockMinutes, std::nullopt, momentOfUtc(2024, 3, 5, 11, 0), 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        StateInputs inputs;
        inputs.source = c.source;
        inputs.number = c.number;
        inputs.question = c.question;
        const JamakolState state = inputs.compute();
        EXPECT_DOUBLE_EQ(state.arudam, c.arudam);
        EXPECT_EQ(state.arudamNumber, c.kept);
    }
    // No number at all, then the values just outside each end of the range, are refused with the
    // same message.
    for (const std::optional<int> bad : {std::optional<int>(), std::optional<int>(0), std::optional<int>(109)}) {
        StateInputs inputs;
        inputs.source = JamakolArudamMethod::number108;
        inputs.number = bad;
        EXPECT_EQ(messageOf(inputs), QStringLiteral("Arudam number must be between 1 and 108"));
    }
}

TEST(JamakolState, KavippuCountsFromUdayamsSignAndTheVeedhi)
{
    StateInputs inputs;
    inputs.sun = 150.0; // Virgo: veedhi 1
    inputs.source = JamakolArudamMethod::number108;
    inputs.number = 1; // arudam 0
    // 95 % of the day half: Udayam 150 + 342 = 132, Leo.
    inputs.question = inputs.sunrise + (inputs.sunset - inputs.sunrise) * 95 / 100;
    const JamakolState state = inputs.compute();
    EXPECT_NEAR(state.udayam, 132.0, 1e-9);
    EXPECT_EQ(state.veedhi, 1);
    EXPECT_DOUBLE_EQ(state.kavippu, 180.0);

    inputs.sun = 40.0; // Taurus: veedhi 0
    EXPECT_EQ(inputs.compute().veedhi, 0);
}

TEST(JamakolState, TheRingTurnsBackFromItsLord)
{
    StateInputs sixClock;
    sixClock.question = momentOfUtc(2024, 3, 5, 5, 59); // Tuesday before 06:00: Monday's Moon rules
    const JamakolState early = sixClock.compute();
    // The ring falls half a degree a minute from 18:00. At 05:59, 719 minutes have passed, so the
    // ruling Moon stands at 360 - 359.5 = 0.5, and Rahu, next in the ring, 45 degrees behind it.
    EXPECT_DOUBLE_EQ(early.ringLongitudes[6], 0.5); // Moon
    EXPECT_DOUBLE_EQ(early.ringLongitudes[7], 315.5); // Rahu

    sixClock.question = momentOfUtc(2024, 3, 5, 7, 0); // Tuesday: Mars, 30 degrees back
    EXPECT_DOUBLE_EQ(sixClock.compute().ringLongitudes[1], 330.0);

    StateInputs solar;
    solar.ringMethod = JamakolRingMethod::solarHalf;
    // A quarter of the night turns the ring back by 90 degrees. The lord is that of the fourth
    // weekday after Tuesday, the same shift that Maandi's night index takes.
    solar.question = solar.sunset + (solar.nextSunrise - solar.sunset) / 4; // night: Saturday's lord
    const JamakolState night = solar.compute();
    EXPECT_NEAR(night.ringLongitudes[5], 270.0, 1e-9); // Saturn at −90

    // These instants fall in both halves and on both sides of the six o'clock changes, some with
    // odd microseconds, so the spacing must hold whichever lord rules and however the fraction of
    // the half comes out.
    for (const Moment q : {momentOfUtc(2024, 3, 5, 5, 31), momentOfUtc(2024, 3, 5, 12, 17, 3, 9),
             momentOfUtc(2024, 3, 5, 23, 59, 59, 999999), momentOfUtc(2024, 3, 6, 3, 3)}) {
        for (const JamakolRingMethod method : {JamakolRingMethod::fixedSixClock, JamakolRingMethod::solarHalf}) {
            StateInputs inputs;
            inputs.question = q;
            inputs.ringMethod = method;
            const JamakolState state = inputs.compute();
            for (size_t k = 0; k < 8; ++k) {
                // Wrapping to 0 to 360 is needed where the next body lies beyond zero: 0.5 - 315.5
                // is -315, which becomes 45. The last body is compared with the first, which
                // closes the circle.
                const double step = posMod(state.ringLongitudes[k] - state.ringLongitudes[(k + 1) % 8], 360.0);
                EXPECT_NEAR(step, 45.0, 1e-9);
            }
            EXPECT_NEAR(posMod(state.ringLongitudes[6] - state.ringLongitudes[7], 360.0), 45.0, 1e-9);
        }
    }
}

TEST(JamakolState, UdayamByItsMethods)
{
    StateInputs inputs;
    inputs.sun = 10.0;
    inputs.question = inputs.sunrise + 90min;
    inputs.udayamMethod = JamakolUdayamMethod::fixedHour;
    // Half a degree a minute whatever the length of the day: 90 minutes add 45 to the Sun's 10.
    // The equal solar half would add only 43.2 here, so the two methods cannot be confused.
    EXPECT_NEAR(inputs.compute().udayam, 55.0, 1e-9);
    EXPECT_FALSE(inputs.compute().tamilSignMinutes);

    inputs.udayamMethod = JamakolUdayamMethod::roundedTamilMonth;
    EXPECT_EQ(messageOf(inputs), QStringLiteral("Tamil solar date is required"));
    inputs.udayamMethod = JamakolUdayamMethod::roundedVakyaMonth;
    EXPECT_EQ(messageOf(inputs), QStringLiteral("Tamil solar date is required"));

    inputs.udayamMethod = JamakolUdayamMethod::roundedTamilMonth;
    inputs.tamilDate = TamilMonthDay {10, 11, 30}; // Aquarius, a third of the way
    const JamakolState state = inputs.compute();
    ASSERT_TRUE(state.tamilSignMinutes);
    EXPECT_EQ(state.tamilSignMinutes->minutesPerSign, 63); // 750 minutes / 12 = 62.5 rounded up
    // Day 11 means that ten of the month's 30 days are over, hence 10 / 30 of the sign. The 90
    // minutes are divided by the rounded 63, not by 62.5, giving about 352.86 degrees.
    EXPECT_NEAR(state.udayam, 300.0 + (10.0 / 30.0 + 90.0 / 63.0) * 30.0, 1e-9);

    // Day 31 of a 30-day month: the day is checked against the length given with it, not against a
    // fixed limit.
    inputs.tamilDate = TamilMonthDay {10, 31, 30};
    EXPECT_EQ(messageOf(inputs), QStringLiteral("Invalid Tamil solar date"));
}

TEST(JamakolState, ChartAscendantMaandiMayBeMissing)
{
    StateInputs inputs;
    inputs.maandiMethod = JamakolMaandiMethod::chartAscendant;
    inputs.maandiAscendant = -20.0;
    EXPECT_DOUBLE_EQ(*inputs.compute().maandi, 340.0);
    // An ascendant that is not finite leaves only Maandi empty, unlike a Sun that is not a number,
    // which rejects the whole state. The jamam is still found: 270 minutes after sunrise, at 93.75
    // each, lie in the third.
    inputs.maandiAscendant = std::numeric_limits<double>::infinity();
    const JamakolState state = inputs.compute();
    EXPECT_FALSE(state.maandi);
    EXPECT_EQ(state.jamaNumber, 3);
}

TEST(TamilSignMinutes, RoundsTheHalfAndShortensTheFirstSign)
{
    const TamilMonthDay first {0, 1, 31};
    // A twelfth of the half is rounded to whole minutes: 717 gives 59.75 and so 60, 714 gives
    // exactly 59.5 and goes up, 713 gives 59.42 and goes down.
    EXPECT_EQ(tamilSignMinutes(first, 717min).minutesPerSign, 60);
    EXPECT_EQ(tamilSignMinutes(first, 714min).minutesPerSign, 60);
    EXPECT_EQ(tamilSignMinutes(first, 713min).minutesPerSign, 59);

    const TamilSignMinutes eleventh = tamilSignMinutes({4, 11, 31}, 732min);
    EXPECT_EQ(eleventh.minutesPerSign, 61);
    // Ten of 31 days have passed, so 10 / 31 of the 61 minutes, about 19.68, are already used up
    // and the first sign lasts only the remaining 41.32.
    EXPECT_NEAR(eleventh.adjustmentMinutes, 19.677419, 5e-7);
    EXPECT_NEAR(eleventh.firstSignMinutes, 41.322581, 5e-7);
    // The first sign ends after firstSignMinutes, the next after another minutesPerSign.
    const auto at
        = [&](double minutes) { return tamilMonthUdayam(eleventh, Microseconds(std::llround(minutes * 60e6))); };
    EXPECT_NEAR(at(eleventh.firstSignMinutes), 150.0, 1e-6);
    EXPECT_NEAR(at(eleventh.firstSignMinutes + 61.0), 180.0, 1e-6);

    // A twelfth of five minutes rounds to zero minutes per sign, which could not serve as a
    // divisor.
    EXPECT_THROW(tamilSignMinutes({0, 1, 31}, 5min), ArgumentError);
    for (const TamilMonthDay bad : {TamilMonthDay {12, 1, 30}, TamilMonthDay {0, 0, 30}, TamilMonthDay {0, 1, 28},
             TamilMonthDay {0, 1, 34}, TamilMonthDay {-1, 1, 30}}) {
        try {
            tamilSignMinutes(bad, 720min);
            // Reached only if the call did not throw; without it, an accepted bad date would pass
            // unnoticed.
            ADD_FAILURE() << bad.month << " " << bad.day << " " << bad.daysInMonth;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid Tamil solar date"));
        }
    }
    // That the call throws is asserted above; this block adds the check of its wording.
    try {
        tamilSignMinutes(first, 5min);
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Solar half is too short"));
    }
}

TEST(JamakolSigns, ReadSignWithAndWithoutSubstitution)
{
    struct Case {
        bool flag;
        double longitude;
        int sign;
    };
    // With the flag set, a fixed sign is never read as itself: its first half counts as the sign
    // before and its second half as the sign after. Taurus thus gives 0 at 44.999 and 2 from 45.0
    // on, and Aquarius gives 9 at 300 and 11 at 329. Longitudes outside the circle are wrapped
    // first, so -15 reads as 345 and 720.5 as 0.5.
    const Case cases[] = {
        {true, 45.0, 2},
        {true, 44.999, 0},
        {false, 45.0, 1},
        {true, -15.0, 11},
        {true, 359.9, 11},
        {true, 120.0, 3},
        {true, 135.0, 5},
        {true, 329.0, 11},
        {true, 300.0, 9},
        {false, 720.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readSign(c.flag, c.longitude), c.sign) << c.flag << " " << c.longitude;
    }
    try {
        readSign(false, std::numeric_limits<double>::quiet_NaN());
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid longitude"));
    }
}

TEST(JamakolSigns, DignitiesRelationsAndAspects)
{
    EXPECT_EQ(planetDignity(0, false, 12.0), "exalted");
    EXPECT_EQ(planetDignity(0, false, 190.0), "deblitated");
    EXPECT_EQ(planetDignity(4, false, 250.0), "own");
    EXPECT_EQ(planetDignity(1, true, 5.0), "exalted"); // 33 reads Aries
    EXPECT_EQ(planetDignity(1, true, 190.0), "deblitated"); // 213 reads Libra
    EXPECT_EQ(planetDignity(1, false, 5.0), "neutral"); // the Moon in Mars's sign
    EXPECT_EQ(planetDignity(6, false, 100.0), "enemy"); // Saturn in the Moon's Cancer
    EXPECT_EQ(planetDignity(7, false, 10.0), "jamakolUndefined");

    // The relation has a direction: the Moon holds Saturn as neutral while Saturn holds the Moon
    // as an enemy, so the arguments must not be swapped.
    EXPECT_EQ(naturalRelation(1, 6), "neutral");
    EXPECT_EQ(naturalRelation(6, 1), "enemy");
    EXPECT_EQ(naturalRelation(0, 4), "friend");
    EXPECT_EQ(naturalRelation(3, 3), "own");
    EXPECT_EQ(naturalRelation(7, 0), "jamakolUndefined");
    EXPECT_EQ(naturalRelation(0, 8), "jamakolUndefined");

    EXPECT_TRUE(castsAspect(2, 0, 3));
    EXPECT_FALSE(castsAspect(0, 0, 3));
    EXPECT_TRUE(castsAspect(0, 11, 5));
    // The arguments are planet, sign it stands in, sign looked at. Signs are counted inclusively
    // and past the end of the zodiac: from 10 to 6 is eight steps on, hence the ninth.
    EXPECT_TRUE(castsAspect(4, 10, 6)); // ninth
    EXPECT_TRUE(castsAspect(6, 3, 0)); // tenth
    EXPECT_FALSE(castsAspect(7, 0, 4));
}

namespace {

// A state built by hand: only the fields the analysis reads matter.
JamakolState handState(double udayam, double kavippu, double arudam, std::array<double, 8> ring)
{
    JamakolState state;
    state.udayam = udayam;
    state.kavippu = kavippu;
    state.arudam = arudam;
    state.ringLongitudes = ring;
    // With solarHalf the analysis runs to the half end that is passed in, with no cut at six
    // o'clock. Maandi stays unset, so a test that wants its rule adds it afterwards.
    state.ringMethod = JamakolRingMethod::solarHalf;
    return state;
}

// Keeps order and repeats, so comparing the lists also catches a rule reported twice or out of
// turn.
std::vector<QString> ruleKeys(const JamakolAnalysis& analysis)
{
    std::vector<QString> keys;
    for (const JamakolRule& rule : analysis.rules) {
        keys.push_back(rule.key);
    }
    return keys;
}

// Eight hours before the half end below, so any contact less than 480 minutes away is reported.
const Moment kQuestion = momentOfUtc(2024, 3, 5, 10, 0);
const Moment kHalfEnd = momentOfUtc(2024, 3, 5, 18, 0);

JamakolAnalysis analyse(const JamakolState& state, int house, const std::vector<JamakolBody>& sky = {})
{
    return analyseJamakol(state, false, kHalfEnd, kQuestion, kQuestion, house, 720.0, sky);
}

// A ring that holds nothing the rules look for with Udayam in Aries, Taurus or Virgo.
constexpr std::array<double, 8> kQuietRing = {200.0, 65.0, 170.0, 230.0, 25.0, 305.0, 140.0, 95.0};

} // namespace

TEST(JamakolAnalysis, RulesInTheirOrder)
{
    // Kavippu in Udayam's sign, asked about house 1: rules 1 and 2 both.
    EXPECT_EQ(ruleKeys(analyse(handState(10.0, 20.0, 40.0, kQuietRing), 1)),
        (std::vector<QString> {"jamakolRuleKavippuUdayam", "jamakolRuleKavippuQuestion"}));

    const JamakolAnalysis none = analyse(handState(10.0, 100.0, 40.0, kQuietRing), 10);
    ASSERT_EQ(none.rules.size(), 1u);
    EXPECT_EQ(none.rules[0].key, "jamakolRuleNoConclusion");
    // The value is optional, and this checks that it is empty: neither favourable nor
    // unfavourable. A stored false would convert to true here, which is why the checks further
    // down compare with a full optional instead.
    EXPECT_FALSE(none.rules[0].favourable);

    // Arudam in the 8th; the ring's Mars exalted in Capricorn, the 10th; the sky's Mars debilitated
    // in Kavippu's sign; Maandi in Udayam.
    std::array<double, 8> ring = kQuietRing;
    ring[1] = 290.0;
    JamakolState state = handState(10.0, 100.0, 215.0, ring);
    state.maandi = 25.0;
    const JamakolAnalysis found = analyse(state, 10, {{2, 100.0, false}, {6, 200.0, false}});
    EXPECT_EQ(ruleKeys(found),
        (std::vector<QString> {"jamakolRuleArudam", "jamakolRuleLordExalted", "jamakolRuleSuccessConnection",
            "jamakolRuleLordKavippu", "jamakolRuleLordDebilitated", "jamakolRuleMaandi"}));
    EXPECT_EQ(found.rules[1].favourable, std::optional<bool>(true));
    EXPECT_EQ(found.rules[0].favourable, std::optional<bool>(false));
    // The eight ring bodies come first and the sky bodies after them, so index 7 is the last of
    // the ring and 8 the first of the sky.
    EXPECT_EQ(found.bodies.size(), 10u);
    EXPECT_TRUE(found.bodies[7].isRing);
    EXPECT_FALSE(found.bodies[8].isRing);
}

TEST(JamakolAnalysis, SuccessConnections)
{
    // Udayam Aries (lord Mars); 10th Capricorn and 11th Aquarius, both Saturn's.
    struct Case {
        double mars;
        double saturn;
        int connections;
    };
    // Saturn rules both houses, so one placement of Saturn can count twice, whereas Mars stands in
    // one house at a time. In the last case Mars in Scorpio casts its fourth-sign aspect on Saturn
    // in Aquarius, yet an aspect alone makes no connection.
    const Case cases[] = {
        {65.0, 5.0, 2}, // Saturn in Udayam, for both houses
        {275.0, 170.0, 1}, // Mars in the 10th
        {305.0, 170.0, 1}, // Mars in the 11th
        {65.0, 70.0, 2}, // conjunct
        {275.0, 25.0, 2}, // Saturn in Udayam: two; Mars in 10th: one of them again
        {215.0, 305.0, 0},
    };
    for (const Case& c : cases) {
        const JamakolAnalysis a
            = analyse(handState(10.0, 100.0, 40.0, kQuietRing), 10, {{2, c.mars, false}, {6, c.saturn, false}});
        int count = 0;
        for (const JamakolRule& rule : a.rules) {
            count += rule.key == QLatin1String("jamakolRuleSuccessConnection") ? 1 : 0;
        }
        EXPECT_EQ(count, c.connections) << c.mars << " " << c.saturn;
    }
    // Exchange alone: Udayam Taurus (Venus), the 11th Pisces (Jupiter); Venus in Sagittarius and
    // Jupiter in Libra.
    const JamakolAnalysis exchange
        = analyse(handState(40.0, 70.0, 40.0, kQuietRing), 10, {{5, 250.0, false}, {4, 190.0, false}});
    // Only one connection: the 10th from Taurus is Aquarius, whose lord Saturn has no part in the
    // exchange.
    EXPECT_EQ(ruleKeys(exchange), (std::vector<QString> {"jamakolRuleSuccessConnection"}));
    // Udayam Virgo: the 10th (Gemini) is Mercury's too, so a lord "conjunct itself" is no connection.
    const JamakolAnalysis sameLord = analyse(handState(160.0, 10.0, 170.0, kQuietRing), 10, {{3, 100.0, false}});
    EXPECT_EQ(ruleKeys(sameLord), (std::vector<QString> {"jamakolRuleNoConclusion"}));
    const JamakolAnalysis inGemini = analyse(handState(160.0, 10.0, 170.0, kQuietRing), 10, {{3, 70.0, false}});
    EXPECT_EQ(ruleKeys(inGemini), (std::vector<QString> {"jamakolRuleSuccessConnection"}));
}

TEST(JamakolAnalysis, MotionAgainstUdayam)
{
    std::array<double, 8> ring = kQuietRing;
    ring[0] = 10.0; // on Udayam
    ring[1] = 190.0; // opposite
    ring[2] = 40.0; // 30 ahead
    // Separation is measured forward from Udayam, so a body one degree behind is 359 ahead. It
    // still gets a contact, since 359 minutes at one degree a minute end before the half does.
    ring[3] = 9.0; // 359 ahead: crossed
    const JamakolAnalysis a = analyse(handState(10.0, 100.0, 40.0, ring), 10);
    ASSERT_EQ(a.motions.size(), 8u);
    EXPECT_EQ(a.motions[0].state, "jamakolTouching");
    EXPECT_EQ(a.motions[0].contact, kQuestion);
    EXPECT_EQ(a.motions[1].state, "jamakolOpposite");
    EXPECT_EQ(a.motions[2].state, "jamakolApproaching");
    // Both move at 0.5 degrees a minute over a 720-minute half: 30 degrees close in 30 minutes.
    EXPECT_EQ(a.motions[2].contact, kQuestion + 30min);
    EXPECT_EQ(a.motions[3].state, "jamakolCrossed");
    EXPECT_DOUBLE_EQ(a.motions[3].separation, 359.0);
    EXPECT_EQ(a.motions[3].contact, kQuestion + 359min);
    EXPECT_EQ(analyseJamakol(
                  handState(10.0, 100.0, 40.0, ring), false, kQuestion + 359min, kQuestion, kQuestion, 10, 720.0, {})
                  .motions[3]
                  .contact,
        std::nullopt); // a contact at the end itself is none
    // The fifth place in the ring belongs to planet number 5: motions follow the ring's order but
    // name each body by its planet number.
    EXPECT_EQ(a.motions[4].body, 5);
}

TEST(JamakolAnalysis, SixClockEndsAtTheNextSix)
{
    const Moment five = momentOfUtc(2024, 3, 5, 5, 0);
    const Moment halfEnd = momentOfUtc(2024, 3, 5, 18, 0);
    EXPECT_EQ(jamakolAnalysisEnd(JamakolRingMethod::fixedSixClock, halfEnd, five, five), momentOfUtc(2024, 3, 5, 6, 0));
    const Moment six = momentOfUtc(2024, 3, 5, 6, 0);
    // At six exactly that boundary is already past, and the next one is six the following morning,
    // so the earlier half end wins. The case below puts the half end after that morning to show
    // the boundary itself.
    EXPECT_EQ(jamakolAnalysisEnd(JamakolRingMethod::fixedSixClock, halfEnd, six, six), halfEnd);
    EXPECT_EQ(jamakolAnalysisEnd(JamakolRingMethod::fixedSixClock, momentOfUtc(2024, 3, 6, 7, 0), six, six),
        momentOfUtc(2024, 3, 6, 6, 0));
    // The local clock runs 5 h 30 min ahead of the instant.
    EXPECT_EQ(jamakolAnalysisEnd(JamakolRingMethod::fixedSixClock, halfEnd, five - 5h - 30min, five), six - 5h - 30min);
    EXPECT_EQ(jamakolAnalysisEnd(JamakolRingMethod::solarHalf, halfEnd, five, five), halfEnd);

    // A ring body 40 degrees ahead at 05:00 closes at one degree a minute: 40 minutes, before 06:00;
    // one 70 degrees ahead would meet after 06:00 and has no contact.
    JamakolState state = handState(10.0, 100.0, 40.0, kQuietRing);
    state.ringMethod = JamakolRingMethod::fixedSixClock;
    state.udayamMethod = JamakolUdayamMethod::fixedHour;
    state.ringLongitudes[0] = 50.0;
    state.ringLongitudes[1] = 80.0;
    // Ring and Udayam both go by fixed rates here, half a degree a minute each, so the 780 minutes
    // passed in must not slow them to 360 / 780. The 70 degrees of the second body would close at
    // 06:10, past the end.
    const JamakolAnalysis a = analyseJamakol(state, true, halfEnd, five, five, 10, 780.0, {});
    EXPECT_EQ(a.motions[0].contact, five + 40min);
    EXPECT_FALSE(a.motions[1].contact);
}

TEST(JamakolAnalysis, RejectsBadInputs)
{
    const JamakolState state = handState(10.0, 100.0, 40.0, kQuietRing);
    // Houses run from 1 to 12, and the length of the half, by which the speeds are divided, must
    // be finite and above zero.
    for (const auto& [house, minutes] : std::vector<std::pair<int, double>> {
             {0, 720.0}, {13, 720.0}, {10, 0.0}, {10, -1.0}, {10, std::numeric_limits<double>::infinity()}}) {
        try {
            analyseJamakol(state, true, kHalfEnd, kQuestion, kQuestion, house, minutes, {});
            ADD_FAILURE() << house << " " << minutes;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid Jamakol analysis inputs"));
        }
    }
    EXPECT_THROW(analyse(state, 10, {{0, std::numeric_limits<double>::quiet_NaN(), false}}), ArgumentError);
}
