/*
 * Fills a DailyPanchang with a handful of values, converts it to JSON and checks the key order,
 * the text form of moments and the nulls for what was left unset.
 */
#include <gtest/gtest.h>

#include "panchang/daily_panchang_json.h"

using namespace kelvora;
using namespace std::chrono_literals;

TEST(DailyPanchangJson, FieldsInOrderMomentsAsIsoTextAndAbsentValuesNull)
{
    DailyPanchang day;
    day.moment = momentOfUtc(2024, 3, 1, 1, 20, 48, 855655);
    // Sunset and the time zone name stay unset, which the null checks below rely on.
    day.sunrise = day.moment;
    day.utcOffset = 5h + 30min;
    day.weekday = 5;
    day.transitions.emplace_back(QStringLiteral("tithi"),
        std::vector<PanchangTransition> {{{momentOfUtc(2024, 2, 29, 23), momentOfUtc(2024, 3, 2, 2)}, 20}});
    day.calendar.tamilSolarDate = SolarMonthDate {10, 18, 30, std::chrono::year_month_day(2024y / 2 / 13)};
    day.labelledPeriods.emplace_back(QStringLiteral("rahuVasa"),
        std::vector<LabelledInterval> {{{day.moment, day.moment + 1h}, QStringLiteral("directionEast")}});

    const Json json = dailyPanchangToJson(day);
    // Collected in iteration order and compared as a list, so a key that is moved, added or
    // dropped fails the test.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> expected = {"moment", "sunriseDay", "utcOffsetSeconds", "timeZoneName", "latitude",
        "longitude", "weekday", "moonPada", "sunrise", "sunset", "nextSunrise", "moonrise", "moonset", "values",
        "transitions", "vakya", "periods", "calendar", "sunTropical", "sunSidereal", "ayanamsa", "ayanamsaName",
        "localNoon", "astronomy", "specialPeriods", "muhurtaLists", "labelledPeriods", "annualRoles", "observances"};
    EXPECT_EQ(keys, expected);
    // Microseconds are kept when there are any; the whole-second transition times below are
    // written without a fraction.
    EXPECT_EQ(json["moment"], "2024-03-01T01:20:48.855655Z");
    // 5 h 30 min is 5.5 times 3600 seconds.
    EXPECT_EQ(json["utcOffsetSeconds"], 19800);
    EXPECT_TRUE(json["sunset"].is_null());
    EXPECT_TRUE(json["timeZoneName"].is_null());
    EXPECT_EQ(json["transitions"]["tithi"][0],
        Json({{"index", 20}, {"start", "2024-02-29T23:00:00Z"}, {"end", "2024-03-02T02:00:00Z"}}));
    EXPECT_EQ(json["calendar"]["tamilSolarDate"]["firstDate"], "2024-02-13");
    EXPECT_TRUE(json["vakya"]["tamilSolarDate"].is_null());
    EXPECT_EQ(json["labelledPeriods"]["rahuVasa"][0]["label"], "directionEast");
}
