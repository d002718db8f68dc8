/*
 * Checks which icon a table row gets and how running text is cut into pieces with and without
 * icons. A row's icon is chosen from its tab, key, value and the day, whereas the segmenter
 * searches text for names in a map built from the translated names. The last test pins the full
 * list of icon names and which of them are tinted.
 */
#include <gtest/gtest.h>

#include "panchang/panchang_day_fixture.h"
#include "panchang/panchang_icons.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace kelvora::test;

TEST(PanchangIconForRow, FixedKeysTimedTabsAndValues)
{
    DailyPanchang day = fixtureDay();
    // The day is captured by reference, so the later changes to its month and solar longitude
    // reach the following calls.
    const auto icon = [&](const char* tab, const char* key, const char* value) {
        return iconNameForRow(
            QLatin1String(tab), PanchangRow {QLatin1String(key), QString(), QLatin1String(value)}, day);
    };
    // Rows of this tab get the clock even when the value holds no time, but a key with its own
    // icon, such as rahuVasa below, comes first.
    EXPECT_EQ(icon("periodsTab", "abhijit", "no time"), QStringLiteral("clock"));
    EXPECT_EQ(icon("dailyPanchang", "", "Moonset"), QStringLiteral("info"));
    EXPECT_EQ(icon("dailyPanchang", "", "Upto 14:05"), QStringLiteral("clock"));
    EXPECT_EQ(icon("dailyPanchang", "yoga", "Siddhi"), QStringLiteral("yoga"));
    // A time in the value outranks the icon of the key, which the same key without a time keeps.
    EXPECT_EQ(icon("dailyPanchang", "yoga", "Siddhi Upto 02:05 PM"), QStringLiteral("clock"));
    EXPECT_EQ(icon("periodsTab", "rahuVasa", "North"), QStringLiteral("planet_rahu"));
    EXPECT_EQ(icon("calendarsTab", "annualMantri", ""), QStringLiteral("role_annualMantri"));
    EXPECT_EQ(icon("calendarsTab", "civilShaka", ""), QStringLiteral("indian_flag"));
    // Two lunar months share a season, counted from month 0: 11 / 2 = 5, 0 / 2 = 0 and 4 / 2 = 2.
    for (const auto& [month, ritu] : {std::pair {11, "ritu_shishira"}, {0, "ritu_vasanta"}, {4, "ritu_varsha"}}) {
        day.calendar.amantaMonth.monthIndex = month;
        EXPECT_EQ(icon("dailyPanchang", "lunarRitu", ""), QLatin1String(ritu));
    }
    // The month is still 4 from the loop, which alone would give varsha, so this result shows that
    // drikRitu follows the Sun's longitude instead.
    day.sunTropical = 330.0;
    EXPECT_EQ(icon("dailyPanchang", "drikRitu", ""), QStringLiteral("ritu_vasanta"));
    // Pada indexes are divided by four to reach the nakshatra, 107 / 4 = 26, while a plain
    // nakshatra index is used as it stands.
    EXPECT_EQ(nakshatraIconName(QStringLiteral("moonPada"), 107), QStringLiteral("nakshatra_26"));
    EXPECT_EQ(nakshatraIconName(QStringLiteral("sunPada"), 4), QStringLiteral("nakshatra_1"));
    EXPECT_EQ(nakshatraIconName(QStringLiteral("nakshatra"), 4), QStringLiteral("nakshatra_4"));
}

TEST(PanchangIconSegments, NamesFoundInTexts)
{
    const PanchangIconSegmenter segmenter(buildPanchangIconMap());
    const auto segments = [&](const QString& text) { return iconTextSegments(segmenter, text).rest(); };
    EXPECT_EQ(segments(QStringLiteral("Purva Ashadha Upto 14:05")),
        (std::vector<IconTextSegment> {{"Purva Ashadha", QStringLiteral("nakshatra_19")}, {" Upto 14:05", {}}}));
    // Moon is not picked out of Moonset, because a Latin letter follows it. Text without a name
    // comes back as one piece with no icon, and empty text as no pieces.
    EXPECT_EQ(segments(QStringLiteral("Moonset")), (std::vector<IconTextSegment> {{"Moonset", {}}}));
    EXPECT_TRUE(segments(QString()).empty());
    EXPECT_EQ(segments(QStringLiteral("Aries · Shukla Purnima")),
        (std::vector<IconTextSegment> {
            {"Aries", QStringLiteral("sign_0")}, {" · ", {}}, {"Shukla Purnima", QStringLiteral("tithi_14")}}));
    // Next to digits and non-Latin letters a name is taken.
    EXPECT_EQ(segments(QStringLiteral("2Moonअ")),
        (std::vector<IconTextSegment> {{"2", {}}, {"Moon", QStringLiteral("planet_moon")}, {"अ", {}}}));

    IconTextSegments lazy = iconTextSegments(segmenter, QStringLiteral("Leo Virgo"));
    EXPECT_EQ(lazy.next(), (IconTextSegment {"Leo", QStringLiteral("sign_4")}));
    // Pieces are produced on demand, so rest() returns what next() has not yet taken: the space
    // and Virgo. After that next() has nothing to give.
    EXPECT_EQ(lazy.rest().size(), 2u);
    EXPECT_FALSE(lazy.next());

    EXPECT_EQ(iconTextSegments(PanchangIconSegmenter({}), QStringLiteral("Aries")).rest(),
        (std::vector<IconTextSegment> {{"Aries", {}}}));
}

TEST(PanchangIconSegments, ALaterNameTakesTheIconOfAnEarlierAlike)
{
    // The override must be in place before the map is built, since the map is keyed by the
    // translated names. It makes a season and a planet read like a tithi and a nakshatra, and the
    // entry added later wins.
    const TextOverride alike({{QStringLiteral("vasanta"), QStringLiteral("Shukla Pratipad")},
        {QStringLiteral("sun"), QStringLiteral("Ashwini")}});
    const PanchangIconMap map = buildPanchangIconMap();
    EXPECT_EQ(*findKeyed(map, QStringLiteral("Shukla Pratipad")), QStringLiteral("ritu_vasanta"));
    EXPECT_EQ(*findKeyed(map, QStringLiteral("Ashwini")), QStringLiteral("planet_sun"));
    EXPECT_EQ(map.front().first, translate(QStringLiteral("aries")));
}

TEST(PanchangIconNames, TheWholeSet)
{
    const QStringList& names = panchangIconNames();
    // The groups add up to 112, so adding or removing an icon means changing this sum. The set
    // comparison below catches a name listed twice.
    EXPECT_EQ(names.size(), 12 + 27 + 30 + 9 + 6 + 2 + 10 + 16);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_FALSE(isTintedPanchangIcon(QStringLiteral("tithi_3")));
    EXPECT_FALSE(isTintedPanchangIcon(QStringLiteral("paksha_krishna")));
    EXPECT_FALSE(isTintedPanchangIcon(QStringLiteral("indian_flag")));
    EXPECT_TRUE(isTintedPanchangIcon(QStringLiteral("sign_3")));
}
