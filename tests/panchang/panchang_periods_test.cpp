/*
 * Feeds hand-made spans and a symmetric sun frame to the period functions and compares the
 * intervals that come back. Times are offsets from one sunrise, so an expected value can be worked
 * out from the lengths of day and night alone. Many spans reach past the frame, which exercises
 * the clipping at sunrise and next sunrise. The last test goes through panchangPeriods, which
 * gathers such periods from one input record.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "panchang/panchang_periods.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// A 12-hour day and a 12-hour night on either side.
const Moment kSunrise = momentOfUtc(2024, 1, 1, 6);
// The three moments below derive from kSunrise, which must stay declared above them, because
// constants in one file are initialised from top to bottom. The equal halves make a muhurta 48
// minutes (12h / 15) and an eighth of the day 90 minutes.
const Moment kSunset = kSunrise + 12h;
const Moment kNextSunrise = kSunrise + 24h;
const Moment kPreviousSunset = kSunrise - 12h;

// Both offsets count from sunrise, so the second is an end and not a length. A negative one lies
// before the day.
PanchangTransition span(int index, Microseconds from, Microseconds to)
{
    PanchangTransition t;
    t.start = kSunrise + from;
    t.end = kSunrise + to;
    t.index = index;
    return t;
}

PanchangInterval at(Microseconds from, Microseconds to)
{
    return {kSunrise + from, kSunrise + to};
}

} // namespace

TEST(PanchangPeriods, DayPartsMuhurtasAndTwilights)
{
    constexpr int kMonday = 1;
    constexpr int kWednesday = 3;
    constexpr int kThursday = 4;
    constexpr int kSunday = 7;
    const auto monday = singlePeriods(kMonday, kSunrise, kSunset, kNextSunrise, kPreviousSunset);
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("rahuKalam")), at(90min, 180min)); // part 1/8 to 2/8
    // Yamaganda is Monday's fourth eighth, from 3 x 90 to 4 x 90 minutes; gulika is the sixth,
    // from 5 x 90.
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("yamaganda")), at(270min, 360min));
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("gulikaKalam")), at(450min, 540min));
    // The eleventh day muhurta: 10 x 48 min = 8h after sunrise.
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("vijayaMuhurta")), at(8h, 8h + 48min));
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("sayahnaSandhya")), at(12h, 13h + 12min));
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("godhuliMuhurta")), at(12h, 12h + 24min));
    // The eighth night muhurta: 12h + 7 x 48 min = 17h 36min, so it is centred on the middle of
    // the night at 18h.
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("nishitaMuhurta")), at(17h + 36min, 18h + 24min));
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("pratahSandhya")), at(-72min, 0min));
    // Measured in the night before: 13 x 48 min after the previous sunset is 96 min before
    // sunrise.
    EXPECT_EQ(*findKeyed(monday, QStringLiteral("brahmaMuhurta")), at(-96min, -48min));

    EXPECT_EQ(*findKeyed(singlePeriods(kSunday, kSunrise, kSunset), QStringLiteral("rahuKalam")), at(630min, 12h));
    // A weekday without the period leaves the key out, so findKeyed gives nullptr.
    EXPECT_EQ(findKeyed(singlePeriods(kWednesday, kSunrise, kSunset), QStringLiteral("abhijit")), nullptr);
    const auto thursday = singlePeriods(kThursday, kSunrise, kSunset);
    EXPECT_EQ(*findKeyed(thursday, QStringLiteral("abhijit")), at(5h + 36min, 6h + 24min));
    // No next sunrise and no previous sunset were passed, so neither night has a length and the
    // periods measured in them are left out.
    EXPECT_EQ(findKeyed(thursday, QStringLiteral("sayahnaSandhya")), nullptr);
    EXPECT_EQ(findKeyed(thursday, QStringLiteral("brahmaMuhurta")), nullptr);

    // Durmuhurta: Tuesday's 4th day muhurta and 7th night muhurta; Saturday's first 2/15.
    EXPECT_EQ(durmuhurtaPeriods(2, kSunrise, kSunset, kNextSunrise),
        (std::vector<PanchangInterval> {at(144min, 192min), at(16h + 48min, 17h + 36min)}));
    EXPECT_EQ(durmuhurtaPeriods(6, kSunrise, kSunset, kNextSunrise), (std::vector<PanchangInterval> {at(0min, 96min)}));
    // Monday's two are the ninth and twelfth day muhurtas (from 8 x 48 and 11 x 48 min), so they
    // need no next sunrise.
    EXPECT_EQ(durmuhurtaPeriods(kMonday, kSunrise, kSunset, std::nullopt),
        (std::vector<PanchangInterval> {at(384min, 432min), at(528min, 576min)}));
}

// A ghati is a sixtieth of the nakshatra's full span and a window lasts four. Mula's second starts
// at -40h + 56 x 58 min = 14h 8min and ends 232 min later, at 18h. Purvashadha has ghatis of 14
// min: 18h + 24 x 14 min = 23h 36min, ending 56 min later. Clipping a nakshatra to the day before
// measuring would shorten its ghati and move its windows.
TEST(PanchangPeriods, VarjyamWindowsComeFromTheirOwnNakshatra)
{
    // Mula over 58 hours (a ghati of 58 minutes), then Purvashadha over 14 hours.
    const std::vector<PanchangTransition> nakshatras = {span(18, -40h, 18h), span(19, 18h, 32h)};
    // Mula's first window (ghati 20) lies before sunrise; its second (ghati 56) ends with Mula;
    // Purvashadha's (ghati 24) runs past the next sunrise and is kept whole.
    EXPECT_EQ(varjyamAmritTables(nakshatras, kSunrise, kNextSunrise, false),
        (std::vector<PanchangInterval> {at(14h + 8min, 18h), at(23h + 36min, 24h + 32min)}));
    // Amrit kalam: Mula at ghati 44; Purvashadha's ghati 48 is after the day.
    EXPECT_EQ(varjyamAmritTables(nakshatras, kSunrise, kNextSunrise, true),
        (std::vector<PanchangInterval> {at(-40h + 44 * 58min, -40h + 48 * 58min)}));
}

TEST(PanchangPeriods, LabelsMergeWhereTheyTouch)
{
    constexpr int kSunday = 7;
    // On Sunday tithis 0 and 1 both keep Agni on the earth.
    const std::vector<PanchangTransition> tithis = {span(0, -2h, 3h), span(1, 3h, 20h), span(2, 20h, 30h)};
    // The lambda binds the weekday, as labelPeriods passes only the index. Spans are clipped to
    // the day and equal neighbours joined: -2h to 3h and 3h to 20h become 0h to 20h.
    const auto agnivasa = labelPeriods(tithis, kSunrise, kNextSunrise, [](int t) { return agnivasaLabel(t, kSunday); });
    ASSERT_EQ(agnivasa.size(), 2u);
    EXPECT_EQ(agnivasa[0], (LabelledInterval {at(0h, 20h), QStringLiteral("vasaPrithvi")}));
    EXPECT_EQ(agnivasa[1], (LabelledInterval {at(20h, 24h), QStringLiteral("vasaAkasha")}));

    // Moon 2 then 3 nakshatras ahead of the Sun: homahuti changes planet, jeevanama stays half.
    const std::vector<PanchangTransition> moon = {span(3, -1h, 10h), span(4, 10h, 30h)};
    const std::vector<PanchangTransition> sun = {span(1, -50h, 50h)};
    // The Moon's change at 10h cuts the day while the Sun's index holds: the difference goes from
    // 3 - 1 = 2 to 4 - 1 = 3.
    const auto homahuti = pairLabelPeriods(moon, sun, kSunrise, kNextSunrise, homahutiLabel);
    ASSERT_EQ(homahuti.size(), 2u);
    EXPECT_EQ(homahuti[0].label, QStringLiteral("sun"));
    EXPECT_EQ(homahuti[1].label, QStringLiteral("mercury"));
    // The same cut at 10h, but with equal labels on both sides, so one interval must remain.
    EXPECT_EQ(pairLabelPeriods(moon, sun, kSunrise, kNextSunrise, jeevanamaLabel),
        (std::vector<LabelledInterval> {{at(0h, 24h), QStringLiteral("jeevanHalf")}}));

    // Panchaka from the sum of tithi, weekday, nakshatra and lagna; none without a lagna list.
    const std::vector<PanchangTransition> whole0 = {span(0, -5h, 30h)};
    const std::vector<PanchangTransition> lagnas = {span(0, 0h, 12h), span(1, 12h, 24h)};
    // Tithi and nakshatra hold all day, so the change of label at 12h comes from the lagna alone.
    EXPECT_EQ(panchakaPeriods(whole0, whole0, lagnas, kSunday, kSunrise, kNextSunrise),
        (std::vector<LabelledInterval> {
            {at(0h, 12h), QStringLiteral("rajaPanchaka")}, {at(12h, 24h), QStringLiteral("panchakaRahita")}}));
    EXPECT_TRUE(panchakaPeriods(whole0, whole0, {}, kSunday, kSunrise, kNextSunrise).empty());
}

TEST(PanchangPeriods, SpecialYogasHoldAcrossOtherBoundaries)
{
    constexpr int kSunday = 7;
    // Pushya all day on a Sunday while the tithi changes at noon.
    const std::vector<PanchangTransition> tithis = {span(0, -10h, 6h), span(1, 6h, 30h)};
    const std::vector<PanchangTransition> moon = {span(7, -5h, 30h)};
    const std::vector<PanchangTransition> sun = {span(16, -50h, 50h)};
    // The tithi edge at 6h splits the day, yet raviPushya holds on both sides and must come back
    // as one interval.
    const auto yogas = specialYogaPeriods(kSunday, tithis, moon, sun, kSunrise, kNextSunrise);
    ASSERT_EQ(yogas.size(), 3u);
    EXPECT_EQ(yogas[0].first, QStringLiteral("sarvarthaSiddhi"));
    EXPECT_EQ(yogas[1].first, QStringLiteral("raviPushya"));
    EXPECT_EQ(yogas[1].second, (std::vector<PanchangInterval> {at(0h, 24h)}));
    EXPECT_EQ(yogas[2].first, QStringLiteral("vidaalYoga"));
    // Weekday 0 gives an empty result here, while specialYogas below throws for it.
    EXPECT_TRUE(specialYogaPeriods(0, tithis, moon, sun, kSunrise, kNextSunrise).empty());

    EXPECT_EQ(specialYogas(4, 0, 7, 7),
        QStringList({QStringLiteral("sarvarthaSiddhi"), QStringLiteral("amritSiddhi"), QStringLiteral("guruPushya")}));
    EXPECT_EQ(specialYogas(2, 1, 4, 2), QStringList({QStringLiteral("dwipushkara"), QStringLiteral("vidaalYoga")}));
    // The rows are weekday, tithi, Moon's nakshatra and Sun's nakshatra. They step just outside
    // the ranges: weekday 1 to 7, tithi up to 29, Moon's nakshatra up to 26, Sun's nakshatra from
    // 0.
    for (const auto& [w, t, n, sn] : {std::array {8, 0, 0, 0}, std::array {0, 0, 0, 0}, std::array {1, 30, 0, 0},
             std::array {1, 0, 27, 0}, std::array {1, 0, 0, -1}}) {
        try {
            specialYogas(w, t, n, sn);
            ADD_FAILURE() << w << " " << t << " " << n << " " << sn;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid Panchang yoga indices"));
        }
    }
}

TEST(PanchangPeriods, TheDaysPeriodsNeedItsFrame)
{
    // One record is changed step by step, so the sunset is still unset when the next sunrise is
    // removed too.
    PanchangPeriodInputs inputs;
    inputs.weekday = 3;
    inputs.sunrise = kSunrise;
    inputs.sunset = kSunset;
    inputs.nextSunrise = kNextSunrise;
    inputs.tithi = {span(0, -10h, 30h)};
    inputs.nakshatra = {span(0, -10h, 30h)};
    inputs.karana = {span(6, -2h, 3h), span(0, 3h, 30h)};
    inputs.sunNakshatra = {span(16, -50h, 50h)};

    const PanchangPeriods day = panchangPeriods(inputs);
    // The karana with index 6 began two hours before sunrise; only its part inside the day counts.
    EXPECT_EQ(*findKeyed(day.specialPeriods, QStringLiteral("bhadra")), (std::vector<PanchangInterval> {at(0h, 3h)}));
    EXPECT_EQ(
        *findKeyed(day.specialPeriods, QStringLiteral("gandaMoola")), (std::vector<PanchangInterval> {at(0h, 24h)}));
    EXPECT_EQ(findKeyed(day.specialPeriods, QStringLiteral("vinchhudo")), nullptr);
    EXPECT_NE(findKeyed(day.muhurtaLists, QStringLiteral("durmuhurta")), nullptr);
    EXPECT_EQ(findKeyed(day.periods, QStringLiteral("abhijit")), nullptr);
    EXPECT_EQ(day.labelledPeriods.size(), 13u);
    EXPECT_EQ(*findKeyed(day.labelledPeriods, QStringLiteral("dishaShool")),
        (std::vector<LabelledInterval> {{at(0h, 24h), QStringLiteral("directionNorth")}}));

    inputs.sunset.reset();
    const PanchangPeriods noSunset = panchangPeriods(inputs);
    EXPECT_TRUE(noSunset.periods.empty());
    EXPECT_EQ(findKeyed(noSunset.muhurtaLists, QStringLiteral("durmuhurta")), nullptr);
    // Varjyam is measured in nakshatra spans, so it survives the loss of sunset; durmuhurta
    // divides the daylight and does not.
    EXPECT_NE(findKeyed(noSunset.muhurtaLists, QStringLiteral("varjyam")), nullptr);

    inputs.nextSunrise.reset();
    const PanchangPeriods noNextSunrise = panchangPeriods(inputs);
    EXPECT_TRUE(noNextSunrise.specialPeriods.empty());
    EXPECT_TRUE(noNextSunrise.labelledPeriods.empty());
}
