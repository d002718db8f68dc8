/*
 * Checks the names, clock texts, durations and calendar numbers produced for one day of the Hindu
 * calendar. Where a whole day is needed it comes from a shared fixture, whose fields a test may
 * overwrite to reach an edge case. The view built on the day supplies its local clock and value
 * names, while the year and length functions read the day or a month date directly. Expected texts
 * are compared exactly, so a changed space, suffix or rounding fails.
 */
#include <gtest/gtest.h>

#include "panchang/panchang_day_fixture.h"
#include "panchang/panchang_format.h"
#include "panchang/panchang_names.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(PanchangNames, TithisAndPadasInEnglish)
{
    const DailyPanchang day = fixtureDay();
    const PanchangView view(day);
    struct Case {
        const char* element;
        int index;
        const char* text;
    };
    // Tithi indexes wrap around 30, so -1 reads as 29 and 30 as 0. Pada indexes hold four padas
    // per nakshatra: 107 / 4 = 26 gives Revati, and the remainder 3 gives pada 4. They do not
    // wrap: 108 would be nakshatra 27, which has no name, so just the pada part is left.
    for (const Case& c : {Case {"tithi", 14, "Shukla Purnima"}, Case {"tithi", 29, "Krishna Amavasya"},
             Case {"tithi", 15, "Krishna Pratipad"}, Case {"tithi", -1, "Krishna Amavasya"},
             Case {"tithi", 30, "Shukla Pratipad"}, Case {"moonPada", 107, "Revati 4 Pada"},
             Case {"moonPada", 4, "Bharani 1 Pada"}, Case {"moonPada", 108, " 1 Pada"},
             // The nakshatra holding at sunrise carries the Moon's pada then, others do not.
             Case {"nakshatra", 19, "Purva Ashadha 2 Pada"}, Case {"nakshatra", 20, "Uttara Ashadha"},
             Case {"solar", 11, "Pisces"}, Case {"karana", 10, "Kimstughna"}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(view.panchangValueName(QLatin1String(c.element), c.index), QString::fromUtf8(c.text));
    }
}

TEST(PanchangNames, LunarMonthWithAdhikaAndKshaya)
{
    LunarMonthInfo month;
    month.monthIndex = 10;
    EXPECT_EQ(lunarMonthName(month), QStringLiteral("Magha"));
    // The leap month adds a prefix and the skipped month a suffix, independently of the month's
    // own name. Both indexes count from Chaitra as 0.
    month.adhika = true;
    month.kshayaMonthIndex = 11;
    EXPECT_EQ(lunarMonthName(month), QStringLiteral("Adhika Magha (Kshaya: Phalguna)"));
}

TEST(PanchangClock, TwelveHourClockAndOrdinals)
{
    const auto at = [](int hour, int minute, int second = 0) {
        LocalDateTime local;
        local.hour = hour;
        local.minute = minute;
        local.second = second;
        return local;
    };
    // Hours 0 and 12 both print as 12 and differ by AM or PM alone. Seconds appear when the second
    // argument asks for them.
    EXPECT_EQ(formatClockTime(at(0, 5)), QStringLiteral("12:05 AM"));
    EXPECT_EQ(formatClockTime(at(12, 0)), QStringLiteral("12:00 PM"));
    EXPECT_EQ(formatClockTime(at(23, 59, 7), true), QStringLiteral("11:59:07 PM"));
    struct Case {
        int day;
        const char* text;
    };
    // 11, 12 and 13 take "th" although their last digits would give "st", "nd" and "rd"; 21, 22
    // and 31 follow the last digit.
    for (const Case& c : {Case {1, "1st"}, Case {21, "21st"}, Case {31, "31st"}, Case {11, "11th"}, Case {12, "12th"},
             Case {13, "13th"}, Case {22, "22nd"}, Case {3, "3rd"}, Case {4, "4th"}}) {
        EXPECT_EQ(ordinalDayText(c.day), QLatin1String(c.text));
    }
}

TEST(PanchangClock, MomentsRoundToTheMinuteAndNameAnotherDate)
{
    const DailyPanchang day = fixtureDay();
    const PanchangView view(day);
    // 23:59:40 local on the 5th is 18:29:40 UT.
    EXPECT_EQ(view.formatPanchangMoment(momentOfUtc(2025, 3, 5, 18, 29, 40)), QStringLiteral("12:00 AM, 6th Mar"));
    // 23:59:29 local is under the half minute, so it stays on the day's own date and no date is
    // added.
    EXPECT_EQ(view.formatPanchangMoment(momentOfUtc(2025, 3, 5, 18, 29, 29)), QStringLiteral("11:59 PM"));
    EXPECT_EQ(view.formatPanchangMoment(std::nullopt), QStringLiteral("—"));

    // Before 1970 the minute rounds to the nearest too, not up.
    DailyPanchang old = fixtureDay();
    old.utcOffset = 0min;
    old.moment = momentOfUtc(1969, 12, 31, 6);
    const PanchangView oldView(old);
    // Times here are negative seconds from the epoch, so the division must floor. 23:58:20 is -100
    // s; adding 30 gives -70, which floors to -120, or 23:58. Truncating towards zero would give
    // -60, or 23:59.
    EXPECT_EQ(oldView.formatPanchangMoment(momentOfUtc(1969, 12, 31, 23, 58, 20)), QStringLiteral("11:58 PM"));
    EXPECT_EQ(oldView.formatPanchangMoment(momentOfUtc(1969, 12, 31, 23, 58, 50)), QStringLiteral("11:59 PM"));
    EXPECT_EQ(oldView.formatPanchangMoment(momentOfUtc(1969, 12, 31, 23, 59, 30)), QStringLiteral("12:00 AM, 1st Jan"));
}

TEST(PanchangClock, ZoneOfTheDayGivesItsClock)
{
    DailyPanchang day = fixtureDay();
    // The offset is set to zero on purpose: a named zone must win over it, so 08:30 UT becomes
    // 14:00 at +5:30, or 19800 seconds.
    day.utcOffset = 0min;
    day.timeZoneName = QStringLiteral("Asia/Kolkata");
    const PanchangView view(day);
    EXPECT_EQ(view.formatPanchangMoment(momentOfUtc(2025, 3, 5, 8, 30)), QStringLiteral("02:00 PM"));
    EXPECT_EQ(view.offsetAt(day.moment), std::chrono::seconds(19800));
}

TEST(PanchangClock, UptoOnlyBeforeTheNextSunrise)
{
    const DailyPanchang day = fixtureDay();
    const PanchangView view(day);
    PanchangInterval span {kFixtureSunrise, kFixtureSunrise + 2h};
    EXPECT_EQ(view.uptoSuffix(span), QStringLiteral(" Upto 08:40 AM"));
    // An interval ending exactly at the next sunrise fills the rest of the day and gets no suffix.
    // One minute less brings it back, with the date because the end falls on the following
    // morning.
    span.end = *day.nextSunrise;
    EXPECT_EQ(view.uptoSuffix(span), QString());
    span.end = *day.nextSunrise - 1min;
    EXPECT_EQ(view.uptoSuffix(span), QStringLiteral(" Upto 06:38 AM, 6th Mar"));
}

TEST(PanchangCalendarNumbers, DayCountsAndYearIndexes)
{
    DailyPanchang day = fixtureDay();
    day.moment = momentOfUtc(1970, 1, 1, 0);
    day.utcOffset = 0min;
    const PanchangView view(day);
    // The Kali count starts at Julian day 588465.5, and 2440587.5 - 588465.5 = 1852122.
    EXPECT_EQ(kaliAhargana(view), 1852122);
    EXPECT_EQ(rataDie(view), 719163); // 1970-01-01 in the proleptic Gregorian day count
    EXPECT_DOUBLE_EQ(julianDayUt(day), 2440587.5);
    EXPECT_DOUBLE_EQ(modifiedJulianDay(day), 40587.0);

    day.calendar.vikramChaitradiYear = 2081; // Pingala
    day.calendar.vikramKartikadiYear = 2081;
    day.calendar.lunarShakaYear = 1946; // Krodhi
    // Indexes run from 0 to 59, with Prabhava as 0. The same year number 2081 gives 50 in one
    // reckoning and 49 in the other, so the two must not share an offset.
    EXPECT_EQ(vikramSamvatsaraIndex(day), 50);
    EXPECT_EQ(gujaratiSamvatsaraIndex(day), 49);
    EXPECT_EQ(lunarShakaSamvatsaraIndex(day), 37);

    SolarMonthDate tamil;
    tamil.signIndex = 0; // Chithirai 1987 opens Prabhava
    tamil.firstDate = std::chrono::year(1987) / 4 / 14;
    EXPECT_EQ(tamilSamvatsaraIndex(tamil), 0);
    // The solar year opens in April, so a late sign dated in January counts with the previous
    // civil year: 1988 - 1 = 1987, index 0. January 1987 falls one year before Prabhava and wraps
    // to 59 instead of going to -1.
    tamil.signIndex = 9; // Thai of 1988 still belongs to it
    tamil.firstDate = std::chrono::year(1988) / 1 / 15;
    EXPECT_EQ(tamilSamvatsaraIndex(tamil), 0);
    tamil.firstDate = std::chrono::year(1987) / 1 / 15;
    EXPECT_EQ(tamilSamvatsaraIndex(tamil), 59);
}

TEST(PanchangCalendarNumbers, DrikRituAndLengths)
{
    DailyPanchang day = fixtureDay();
    // Each season spans 60 degrees, and the first straddles zero, from 330 up to but excluding 30.
    // Both sides of a boundary are tried because the start belongs to the new season.
    for (const auto& [longitude, ritu] : {std::pair {330.0, 0}, {329.9, 5}, {29.9, 0}, {30.0, 1}, {270.0, 5}}) {
        day.sunTropical = longitude;
        EXPECT_EQ(drikRituIndex(day), ritu) << longitude;
    }
    EXPECT_EQ(formatDuration(*dayLength(day)), QStringLiteral("11:40:00"));
    // Day and night both need the sunset, so without it neither has a length. This comes after the
    // check above, which dereferences the day's length.
    day.sunset.reset();
    EXPECT_FALSE(dayLength(day));
    EXPECT_FALSE(nightLength(day));
    EXPECT_EQ(formatAyanamsaValue(-4.5), QStringLiteral("4°30'00\""));
}
