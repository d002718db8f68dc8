/*
 * Checks the sign-based dasa builders against sequences and lengths worked out by hand. Signs are
 * numbered 0 for Aries to 11 for Pisces, and a period's lord field holds its sign. The Sthira
 * tests need just a starting sign, while the Chara tests first derive years and sign lords from
 * planetary longitudes and then check the periods built from them. Shared helpers turn day counts
 * into exact durations, pull out the lord sequence and verify that periods and sub-periods join
 * without gaps. The last test pins which error wins when input is bad.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "dasa/sign_dasas.h"
#include "support/chart_point_fixture.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

namespace {

const Moment kBirth = momentOfUtc(1990, 5, 17, 4, 30);

// Rounds to the nearest microsecond, so fractional lengths can be compared for equality: 0.75 *
// 365.25 is 273.9375 days, which is a whole number of microseconds.
Microseconds days(double d)
{
    return Microseconds(std::llround(d * static_cast<double>(kMicrosecondsPerDay)));
}

std::vector<std::int64_t> lordsOf(const std::vector<DasaPeriod>& periods)
{
    std::vector<std::int64_t> lords;
    for (const DasaPeriod& p : periods) {
        lords.push_back(p.lord);
    }
    return lords;
}

// Every period begins where the one before ends; sub-periods fill their period exactly and carry
// no lists of their own.
void expectContiguous(const std::vector<DasaPeriod>& periods, Moment start)
{
    // The expected start is carried from one period to the next, so a single wrong end shows up at
    // the following period, whose sign the trace names.
    Moment next = start;
    for (const DasaPeriod& period : periods) {
        SCOPED_TRACE(testing::Message() << "period of sign " << period.lord);
        EXPECT_EQ(period.start, next);
        next = period.end;
        // The fatal assertions guard the dereferences below. They leave this helper but not the
        // calling test, which goes on with its remaining checks.
        ASSERT_TRUE(period.subPeriods.has_value());
        ASSERT_EQ(period.subPeriods->size(), 12u);
        Moment subNext = period.start;
        for (const DasaPeriod& sub : *period.subPeriods) {
            EXPECT_EQ(sub.start, subNext);
            subNext = sub.end;
            EXPECT_FALSE(sub.subPeriods.has_value());
        }
        // Equality to the microsecond means that whatever is lost when a period is divided by
        // twelve may not be left over at its end.
        EXPECT_EQ(subNext, period.end);
    }
}

// Sun Aries, Moon Taurus, Mars Gemini, Mercury and Rahu Cancer, Jupiter Libra, Saturn and Ketu
// Capricorn, Venus Pisces.
const std::vector<double> kChart {10.5, 45.0, 62.0, 100.0, 200.0, 359.0, 271.0, 95.0, 275.0};

} // namespace

TEST(SthiraDasa, FromAriesForwardSevenEightNineYears)
{
    const auto periods = sthiraDasaPeriods(0, kBirth, 360.0);
    ASSERT_EQ(periods.size(), 12u);
    EXPECT_EQ(lordsOf(periods), (std::vector<std::int64_t> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The length depends on the sign modulo 3: signs 0, 3, 6 and 9 get 7 years, the next ones 8
    // and then 9.
    const int years[] = {7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9};
    for (std::size_t j = 0; j < periods.size(); ++j) {
        EXPECT_EQ(periods[j].end - periods[j].start, days(years[j] * 360.0)) << "period " << j;
    }
    // Four groups of 7 + 8 + 9 = 24 years make 96.
    EXPECT_EQ(periods.back().end, kBirth + days(96 * 360.0));
    expectContiguous(periods, kBirth);
}

TEST(SthiraDasa, FromTaurusBackwardAndSubPeriodsFromTheSignItself)
{
    const auto periods = sthiraDasaPeriods(1, kBirth, 365.25);
    EXPECT_EQ(lordsOf(periods), (std::vector<std::int64_t> {1, 0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The ends accumulate in backward order: Taurus 8, then Aries 7 gives 15, then Pisces 9 gives
    // 24. The years stay with the sign, whatever its place in the sequence.
    EXPECT_EQ(periods[0].end, kBirth + days(8 * 365.25));
    EXPECT_EQ(periods[1].end, kBirth + days(15 * 365.25));
    EXPECT_EQ(periods[2].end, kBirth + days(24 * 365.25));
    expectContiguous(periods, kBirth);

    // Pisces' sub-periods run forward from Pisces; each is 9 / 12 of a year.
    const DasaPeriod& pisces = periods[2];
    EXPECT_EQ(lordsOf(*pisces.subPeriods), (std::vector<std::int64_t> {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ((*pisces.subPeriods)[1].start, pisces.start + days(0.75 * 365.25));
    // Aries' second sub-period begins 7 / 12 of a year (213 days 1 h 30 min) into it.
    const DasaPeriod& aries = periods[1];
    EXPECT_EQ((*aries.subPeriods)[1].start - aries.start, days(213.0) + Microseconds(5'400'000'000LL));
}

TEST(CharaDasa, YearsOfEachSignFromItsLord)
{
    // Aries: Mars two signs on; Taurus: Venus ten on; Cancer (indirect): the Moon two back;
    // Scorpio: Ketu, in the fuller Capricorn, two on; Capricorn: Saturn in it, 12; Aquarius: Rahu,
    // giving more years than Saturn, seven back.
    const std::array<int, 12> expected {2, 10, 1, 2, 4, 2, 5, 2, 10, 12, 7, 5};
    // The remaining signs follow the same count. Leo goes back four from 4 to the Sun in 0, and
    // Sagittarius goes forward from 8 to Jupiter in 6, (6 - 8 + 12) % 12 = 10. The twelve values
    // add up to 62, a total the cycle test below depends on.
    EXPECT_EQ(charaSignYears(bodiesAt(kChart)), expected);

    struct Case {
        int sign;
        int lordSign;
        int years;
    };
    // A lord in its own sign counts as 12 rather than 0. Sign 3 counts backward, so a lord in 5
    // gives (3 - 5 + 12) % 12 = 10, whereas sign 6 counts forward and a lord in 5 gives 11.
    const Case cases[] = {{0, 0, 12}, {0, 2, 2}, {3, 1, 2}, {3, 5, 10}, {8, 6, 10}, {11, 11, 12}, {6, 5, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sign << " lord in " << c.lordSign);
        EXPECT_EQ(charaYearsFromLord(c.sign, c.lordSign), c.years);
    }
}

TEST(CharaDasa, LordsOfScorpioAndAquarius)
{
    struct Case {
        const char* name;
        int sign;
        std::vector<double> longitudes;
        // Index into the longitude list above: 2 is Mars, 6 Saturn, 7 Rahu and 8 Ketu.
        int lord;
    };
    //                   Sun  Moon Mars Merc Jup  Ven  Sat  Rahu Ketu
    const Case cases[] = {
        {"Mars and Ketu in one sign", 7, {10, 45, 62, 100, 200, 359, 271, 275, 65}, 2},
        {"Mars in Scorpio, Ketu elsewhere", 7, {10, 45, 215, 100, 200, 359, 271, 95, 275}, 8},
        {"Ketu in Scorpio, Mars elsewhere", 7, {10, 45, 62, 100, 200, 359, 271, 35, 215}, 2},
        {"both in Scorpio", 7, {10, 45, 215, 100, 200, 359, 271, 35, 220}, 2},
        {"Ketu's sign holds more planets", 7, {10.5, 45, 62, 100, 200, 359, 271, 95, 275}, 8},
        {"Mars in a dual sign beats Ketu in a fixed one", 7, {10, 45, 62, 100, 200, 359, 271, 305, 125}, 2},
        {"Saturn in Aquarius, Rahu elsewhere", 10, {10, 45, 62, 100, 200, 359, 305, 95, 275}, 7},
        {"equal counts and modality: Rahu gives more years", 10, {10.5, 45, 62, 100, 200, 359, 271, 95, 275}, 7},
        {"Aries keeps Mars", 0, {10, 45, 215, 100, 200, 359, 271, 35, 215}, 2},
    };
    // The cases fix the order of the tie-breaks between two co-lords. When just one of them stands
    // in the sign itself, the other is chosen; otherwise the fuller sign wins, then the modality
    // of the sign, then the number of years. In the last Aquarius case Saturn and Rahu each share
    // a sign with one more planet and both signs are movable, so Rahu's 10 - 3 = 7 years beat
    // Saturn's 10 - 9 = 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(charaSignLord(c.sign, bodiesAt(c.longitudes)), c.lord);
    }
}

TEST(CharaDasa, DirectionFromTheNinthSignAndRepeatedCycles)
{
    const auto planets = bodiesAt(kChart);
    const std::array<int, 12> years = charaSignYears(planets);

    // Ascendant in Aries: the ninth sign, Sagittarius, is direct.
    const auto forward = charaDasaPeriods(0, planets, kBirth, 360.0);
    // Three cycles of twelve signs. The assertion must be fatal because the loop below indexes up
    // to 35.
    ASSERT_EQ(forward.size(), 36u);
    expectContiguous(forward, kBirth);
    for (std::size_t j = 0; j < 12; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(forward[j].lord, static_cast<std::int64_t>(j));
        EXPECT_EQ(forward[j].end - forward[j].start, days(years[j] * 360.0));
        // Offsets of the second and third cycles. They must repeat the first in lord, length and
        // sub-period order, with just the start moved on.
        for (std::size_t cycle : {12u, 24u}) {
            EXPECT_EQ(forward[j + cycle].lord, forward[j].lord);
            EXPECT_EQ(forward[j + cycle].end - forward[j + cycle].start, forward[j].end - forward[j].start);
            EXPECT_EQ(lordsOf(*forward[j + cycle].subPeriods), lordsOf(*forward[j].subPeriods));
        }
    }
    // One cycle is the 62 years of this chart's signs, and there are three of them.
    EXPECT_EQ(forward.back().end, kBirth + days(3 * 62 * 360.0));

    // Ascendant in Taurus: the ninth sign, Capricorn, is indirect.
    const auto backward = charaDasaPeriods(1, planets, kBirth, 360.0);
    const auto lords = lordsOf(backward);
    EXPECT_EQ(std::vector<std::int64_t>(lords.begin(), lords.begin() + 4), (std::vector<std::int64_t> {1, 0, 11, 10}));
    EXPECT_EQ(backward[0].end, kBirth + days(10 * 360.0)); // Taurus 10 years
    // Pisces comes third, after Taurus with 10 years and Aries with 2.
    EXPECT_EQ(backward[2].start, kBirth + days(12 * 360.0));
}

TEST(CharaDasa, SubPeriodsFromTheNextSignToTheSignItself)
{
    const auto periods = charaDasaPeriods(0, bodiesAt(kChart), kBirth, 365.25);
    // Aries counts forward, Taurus backward (its ninth sign is Capricorn).
    EXPECT_EQ(lordsOf(*periods[0].subPeriods), (std::vector<std::int64_t> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    EXPECT_EQ(lordsOf(*periods[1].subPeriods), (std::vector<std::int64_t> {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    for (int sign = 0; sign < 12; ++sign) {
        SCOPED_TRACE(sign);
        const auto order = charaSubOrder(sign);
        // The direction is a step of +1 or -1. Adding 12 before the remainder keeps the index from
        // going negative, and the remainder takes 12 back to 0.
        EXPECT_EQ(order[0], (sign + charaDirection(sign) + 12) % 12);
        EXPECT_EQ(order[11], sign);
    }
}

TEST(SignDasas, InvalidInputIsRejectedBeforeAnythingIsBuilt)
{
    const QString signMessage = "A valid sign and positive Dasa year length are required.";
    const QString planetMessage = "Nine finite natal planetary positions are required.";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto planets = bodiesAt(kChart);
    auto withNan = kChart;
    // Ketu is the last of the nine, so this shows that the finiteness check reaches the end of the
    // required range.
    withNan[8] = nan;
    auto tenth = kChart;
    tenth.push_back(nan); // only the first nine are required to be finite

    struct Case {
        const char* name;
        std::function<void()> call;
        QString message;
    };
    // The row with both bad planets and a bad sign expects the planet message, so planets are
    // checked before sign and year length. The generic builder gets an empty list of years and
    // still has to report the zero year length.
    const Case cases[] = {
        {"Sthira sign -1", [] { sthiraDasaPeriods(-1, kBirth, 365.25); }, signMessage},
        {"Sthira sign 12", [] { sthiraDasaPeriods(12, kBirth, 365.25); }, signMessage},
        {"Sthira zero year", [] { sthiraDasaPeriods(0, kBirth, 0.0); }, signMessage},
        {"Sthira negative year", [] { sthiraDasaPeriods(0, kBirth, -360.0); }, signMessage},
        {"Sthira NaN year", [&] { sthiraDasaPeriods(0, kBirth, nan); }, signMessage},
        {"Sthira infinite year", [&] { sthiraDasaPeriods(0, kBirth, inf); }, signMessage},
        {"Chara sign 12", [&] { charaDasaPeriods(12, planets, kBirth, 365.25); }, signMessage},
        {"Chara NaN year", [&] { charaDasaPeriods(0, planets, kBirth, nan); }, signMessage},
        {"Chara eight planets", [&] { charaDasaPeriods(0, std::span(planets).first(8), kBirth, 365.25); },
            planetMessage},
        {"Chara NaN Ketu", [&] { charaDasaPeriods(0, bodiesAt(withNan), kBirth, 365.25); }, planetMessage},
        {"Chara bad planets and sign", [&] { charaDasaPeriods(-1, bodiesAt(withNan), kBirth, 0.0); }, planetMessage},
        {"generic builder", [] { signDasaPeriods(0, 1, kBirth, {}, 12, charaSubOrder, 0.0); }, signMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached when the call returns normally. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(charaDasaPeriods(0, bodiesAt(tenth), kBirth, 365.25).size(), 36u);
}
