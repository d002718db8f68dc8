#include <gtest/gtest.h>

#include "observance_week_fixture.h"
#include "panchang/observance_day_rules.h"

namespace kelvora {
namespace {

using namespace std::chrono;
using test::at;
using test::plainWeek;
using test::span;

TEST(EkadashiRules, NamesByMonthPakshaAndAdhika)
{
    struct Case {
        int month;
        bool krishna;
        bool adhika;
        const char* name;
    };
    const Case cases[] = {
        {0, false, false, "ekaKamada"},
        {0, true, false, "ekaVaruthini"},
        {2, false, false, "ekaNirjala"},
        {7, false, false, "ekaDevutthana"},
        {11, true, false, "ekaPapamochani"},
        {4, true, true, "ekaParama"},
        {4, false, true, "ekaPadmini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ekadashiName(c.month, c.krishna, c.adhika), c.name);
    }
}

TEST(EkadashiRules, SmartaAndVaishnavaFastDays)
{
    const auto week = plainWeek();
    // Ekadashi holds day 2's sunrise only, begun long before arunodaya; Dwadashi lasts past day 3's
    // sunrise: both fast on day 2.
    auto days = ekadashiFastDays(span(40, 60), span(60, 80), week);
    EXPECT_EQ(days.smarta, 2);
    EXPECT_EQ(days.vaishnava, 2);
    // Begun within arunodaya (96 min before sunrise): the Vaishnava fast moves a day.
    days = ekadashiFastDays(span(47, 60), span(60, 80), week);
    EXPECT_EQ(days.vaishnava, 3);
    // Dwadashi ending before day 3's sunrise: the Smarta fast moves one day earlier.
    days = ekadashiFastDays(span(40, 60), span(60, 71), week);
    EXPECT_EQ(days.smarta, 1);
    // An Ekadashi at two sunrises: Vaishnava on the second.
    days = ekadashiFastDays(span(40, 75), span(75, 90), week);
    EXPECT_EQ(days.smarta, 2);
    EXPECT_EQ(days.vaishnava, 3);
    // A kshaya Ekadashi at no sunrise: Smarta on the day it begins, Vaishnava the next.
    days = ekadashiFastDays(span(50, 70), span(70, 90), week);
    EXPECT_EQ(days.smarta, 2);
    EXPECT_EQ(days.vaishnava, 3);
}

TEST(EkadashiRules, DwadashiParana)
{
    const ObservanceDay day = plainWeek()[3]; // sunrise at 72 h
    // Hari vasara (first quarter) ends at 66 h; the morning fifth is 72 to 74.4.
    auto parana = dwadashiParana({at(60), at(84)}, day);
    EXPECT_EQ(parana.window, (PanchangInterval {at(72), at(74.4)}));
    EXPECT_FALSE(parana.note);
    EXPECT_EQ(parana.hariVasaraEnd, at(66));
    // Hari vasara running to 81 h leaves only the afternoon.
    parana = dwadashiParana({at(72), at(84)}, day);
    EXPECT_EQ(parana.window, (PanchangInterval {at(79.2), at(81.6)}));
    EXPECT_EQ(parana.note, "obsAfternoonParana");
    // Ending before the afternoon after a late hari vasara: unavailable.
    parana = dwadashiParana({at(74), at(78)}, day);
    EXPECT_FALSE(parana.window);
    EXPECT_EQ(parana.note, "obsParanaUnavailable");
    // Ended before sunrise: the morning fifth, with the note.
    parana = dwadashiParana({at(50), at(71)}, day);
    EXPECT_EQ(parana.window, (PanchangInterval {at(72), at(74.4)}));
    EXPECT_EQ(parana.note, "obsDwadashiExpired");
}

TEST(EkadashiRules, MahadvadashiKinds)
{
    const auto week = plainWeek();
    const auto nakshatra = [](int index) { return [index](Moment) { return span(-100, 500, index); }; };
    // Ekadashi begun after day 2's arunodaya, Dwadashi at day 3's sunrise only.
    auto kind = mahadvadashi(span(47, 70, 10), span(70, 90, 11), week, nakshatra(0), false);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->day, 3);
    EXPECT_EQ(kind->kind, MahadvadashiKind::suddha);
    EXPECT_EQ(mahadvadashiNoteKey(kind->kind), "obsMhdSuddha");
    // Shukla Dwadashi through day 3's sunset with Punarvasu to day 4's sunrise: Jaya.
    kind = mahadvadashi(span(47, 70, 10), span(70, 86, 11), week, nakshatra(6), false);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->kind, MahadvadashiKind::jaya);
    EXPECT_EQ(kind->day, 3);
    // Pakshavardhini when no nakshatra rule applies.
    kind = mahadvadashi(span(47, 70, 25), span(70, 90, 26), week, nakshatra(0), true);
    EXPECT_EQ(kind->kind, MahadvadashiKind::pakshavardhini);
    // Ekadashi at day 2's arunodaya and sunrise, Dwadashi ending before day 3's sunrise: Trisprsa.
    kind = mahadvadashi(span(40, 62, 10), span(62, 71, 11), week, nakshatra(0), false);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->kind, MahadvadashiKind::trisprsa);
    EXPECT_EQ(kind->day, 2);
    EXPECT_EQ(mahadvadashiNoteKey(MahadvadashiKind::unmilaniTrisprsa), "obsMhdUnmilaniTrisprsa");
}

TEST(EkadashiRules, IskconParanaEnds)
{
    const ObservanceDay p = plainWeek()[3]; // first third 72 to 76
    // Dwadashi at the parana sunrise ending at 75: the parana ends with it.
    auto parana = iskconParana(MahadvadashiKind::suddha, p, span(60, 75, 11), true, span(0, 10, 1));
    EXPECT_EQ(parana.start, at(72));
    EXPECT_EQ(parana.end, at(75));
    parana = iskconParana(MahadvadashiKind::trisprsa, p, span(60, 75, 11), true, span(0, 10, 1));
    EXPECT_EQ(parana.end, at(76));
    // Jaya with the nakshatra ending at 73 inside the Dwadashi: from the nakshatra's end.
    parana = iskconParana(MahadvadashiKind::jaya, p, span(60, 75, 11), true, span(50, 73, 6));
    EXPECT_EQ(parana.start, at(73));
    EXPECT_EQ(parana.end, at(75));
    // Trayodashi at the parana sunrise, its first quarter past sunrise: the parana waits for it.
    parana = iskconParana(MahadvadashiKind::suddha, p, span(70, 90, 12), false, span(0, 10, 1));
    EXPECT_EQ(parana.start, at(75));
    EXPECT_EQ(parana.end, at(76));
    // Jaya without a Dwadashi, its nakshatra running past the first third: no end.
    parana = iskconParana(MahadvadashiKind::jaya, p, span(70, 90, 12), true, span(50, 80, 6));
    EXPECT_EQ(parana.start, at(80));
    EXPECT_FALSE(parana.end);
}

TEST(JanmashtamiRules, VaishnavaDayAndParana)
{
    const auto week = plainWeek();
    const auto never = [](int) { return false; };
    const auto weekday = [](int day) { return day + 1; }; // day 0 Monday
    // One sunrise in the Ashtami.
    EXPECT_EQ(vaishnavaJanmashtamiDay({at(40), at(60)}, week, never, never, weekday), 2);
    // Two sunrises, Rohini at neither: the first on Monday or Wednesday (day 2 is Wednesday).
    EXPECT_EQ(vaishnavaJanmashtamiDay({at(20), at(50)}, week, never, never, weekday), 2);
    // Two sunrises with Rohini at the second only.
    EXPECT_EQ(vaishnavaJanmashtamiDay(
                  {at(20), at(50)}, week, [](int day) { return day == 1; }, never, weekday),
        1);
    // No sunrise: the first sunrise after its end.
    EXPECT_EQ(vaishnavaJanmashtamiDay({at(30), at(40)}, week, never, never, weekday), 2);

    const ObservanceDay p = week[2]; // 48 to 60
    EXPECT_EQ(janmashtamiParanaMoment({at(30), at(50)}, p, PanchangInterval {at(30), at(53)}), at(53));
    EXPECT_EQ(janmashtamiParanaMoment({at(30), at(45)}, p, std::nullopt), at(48));
    // Both ends past sunset: the earlier end.
    EXPECT_EQ(janmashtamiParanaMoment({at(30), at(62)}, p, PanchangInterval {at(40), at(65)}), at(62));
}

TEST(PurnimaRules, RakshaBandhan)
{
    const auto week = plainWeek();
    // Bhadra ends at 28: the afternoon of day 1 (31.2 to 33.6) is free.
    auto raksha = rakshaBandhan({at(20), at(40)}, at(28), week);
    ASSERT_TRUE(raksha);
    EXPECT_EQ(raksha->day, 1);
    EXPECT_EQ(raksha->span, (PanchangInterval {at(31.2), at(33.6)}));
    // Bhadra to 34: the next morning, the Purnima lasting 2 h 24 min past sunrise.
    raksha = rakshaBandhan({at(20), at(51)}, at(34), week);
    ASSERT_TRUE(raksha);
    EXPECT_EQ(raksha->day, 2);
    EXPECT_EQ(raksha->span, (PanchangInterval {at(48), at(50.4)}));
    // Too short the next morning: the day in which the bhadra ends.
    raksha = rakshaBandhan({at(20), at(49)}, at(34), week);
    ASSERT_TRUE(raksha);
    EXPECT_EQ(raksha->day, 1);
    EXPECT_EQ(raksha->span, (PanchangInterval {at(34), at(48)}));
}

TEST(PurnimaRules, HolikaFreeTailAndShift)
{
    const auto week = plainWeek(); // pradosh of day 1: 36 to 38.4, midnight 42
    // Bhadra over by the evening: the free Purnima in pradosh.
    auto h = holika({at(30), at(45)}, {at(30), at(35)}, week);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->day, week[1]);
    EXPECT_EQ(h->note, "obsHolikaFree");
    EXPECT_EQ(h->span, (PanchangInterval {at(36), at(38.4)}));
    // Bhadra over the whole pradosh and past midnight, its tail (punchha) before midnight.
    h = holika({at(30), at(55)}, {at(20), at(44)}, week);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->note, "obsHolikaTail");
    EXPECT_EQ(h->bhadraPunchha, (PanchangInterval {at(35.6), at(38)}));
    EXPECT_EQ(h->span, (PanchangInterval {at(36), at(38)}));
    // Its punchha after midnight: the pradosh less the mukha (42 to 44.67), an exception.
    h = holika({at(30), at(55)}, {at(30), at(50)}, week);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->note, "obsHolikaException");
    EXPECT_EQ(h->span, (PanchangInterval {at(36), at(38.4)}));
    // The Purnima ends before pradosh: shifted to the day it begins, whole pradosh.
    h = holika({at(26), at(34)}, {at(26), at(30)}, week);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->note, "obsHolikaShift");
    EXPECT_EQ(h->day, week[1]);
    EXPECT_EQ(h->span, (PanchangInterval {at(36), at(38.4)}));
}

TEST(SaraswatiRules, MulaSecondPada)
{
    const auto week = plainWeek();
    // Mula begun in day 1's last fifth of daylight (33.6 to 36).
    auto mula = mulaSaraswatiDay({at(34), at(58)}, {at(40), at(46)}, week);
    ASSERT_TRUE(mula);
    EXPECT_EQ(mula->day, 1);
    EXPECT_FALSE(mula->secondPada);
    EXPECT_EQ(mula->span, (PanchangInterval {at(34), at(36)}));
    // Begun at night: the next daylight within the second pada.
    mula = mulaSaraswatiDay({at(38), at(62)}, {at(44), at(50)}, week);
    ASSERT_TRUE(mula);
    EXPECT_EQ(mula->day, 2);
    EXPECT_TRUE(mula->secondPada);
    EXPECT_EQ(mula->span, (PanchangInterval {at(48), at(50)}));
    EXPECT_FALSE(mulaSaraswatiDay({at(38), at(62)}, {at(40), at(47)}, week));
}

TEST(SolarRules, IngressDayBySunsetAndNextSunrise)
{
    const auto week = plainWeek();
    struct Case {
        double ingress;
        std::optional<int> bySunset;
        std::optional<int> byNextSunrise;
    };
    const Case cases[] = {
        {24, 1, 1}, // exactly at sunrise: that day under both rules
        {30, 1, 2}, // in daylight
        {40, 2, 2}, // after sunset
        {150, 6, std::nullopt}, // the last day's daylight: its next day is outside
        {160, std::nullopt, std::nullopt}, // the last day's night
        {200, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ingress);
        EXPECT_EQ(ingressDay(at(c.ingress), week, IngressDayRule::sunset), c.bySunset);
        EXPECT_EQ(ingressDay(at(c.ingress), week, IngressDayRule::nextSunrise), c.byNextSunrise);
    }
}

TEST(SolarRules, FridayBefore)
{
    const year_month_day friday = 2024y / August / 16;
    EXPECT_EQ(fridayBefore(friday, false), friday);
    EXPECT_EQ(fridayBefore(friday, true), 2024y / August / 9);
    EXPECT_EQ(fridayBefore(2024y / August / 19, false), friday); // Monday
    EXPECT_EQ(fridayBefore(2024y / August / 15, true), 2024y / August / 9); // Thursday
}

} // namespace
} // namespace kelvora
