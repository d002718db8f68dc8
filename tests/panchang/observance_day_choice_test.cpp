#include <gtest/gtest.h>

#include "observance_week_fixture.h"
#include "panchang/observance_day_choice.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;
using test::at;
using test::plainWeek;
using test::span;

TEST(ObservanceAnchors, WindowsOfADay)
{
    const ObservanceDay day = plainWeek().front();
    struct Case {
        DayAnchor anchor;
        double from;
        double to;
    };
    // Daylight is 12 h and the night 12 h from 18:00.
    const Case cases[] = {
        {DayAnchor::sunrise, 0, 0},
        {DayAnchor::arunodaya, -1.6, 0},
        {DayAnchor::pratah, 0, 2.4},
        {DayAnchor::sangava, 2.4, 4.8},
        {DayAnchor::madhyahna, 4.8, 7.2},
        {DayAnchor::aparahna, 7.2, 9.6},
        {DayAnchor::sayana, 9.6, 12},
        {DayAnchor::daytime, 0, 12},
        {DayAnchor::pradosh, 12, 14.4},
        {DayAnchor::nishita, 12 + 12 * 7.0 / 15.0, 12 + 12 * 8.0 / 15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dayAnchorKey(c.anchor).toStdString());
        const auto window = anchorWindow(day, c.anchor);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->start, at(c.from));
        EXPECT_EQ(window->end, at(c.to));
    }
    EXPECT_FALSE(anchorWindow(day, DayAnchor::moonrise));
    EXPECT_EQ(dayAnchorKey(DayAnchor::nishita), "obsAnchornishita");
}

TEST(ObservanceDayChoice, ScoresTiesAndFallbacks)
{
    const auto week = plainWeek({2});
    // Equal pradosh overlaps (1 h on day 0 and 1 h on day 1): the earlier day.
    EXPECT_EQ(
        chooseObservanceDay({at(13.4), at(14.4 + 24 - 2.4 + 1)}, week, DayAnchor::pradosh, DayChoice::greatest), 0);
    // A larger overlap on the later day wins.
    EXPECT_EQ(chooseObservanceDay({at(14), at(38)}, week, DayAnchor::pradosh, DayChoice::greatest), 1);
    // A span over two sunrises: first and last.
    const PanchangInterval twoSunrises {at(-1), at(25)};
    EXPECT_EQ(chooseObservanceDay(twoSunrises, week, DayAnchor::sunrise, DayChoice::first), 0);
    EXPECT_EQ(chooseObservanceDay(twoSunrises, week, DayAnchor::sunrise, DayChoice::last), 1);
    // No sunrise held: the day in which the span begins.
    EXPECT_EQ(chooseObservanceDay({at(27), at(40)}, week, DayAnchor::sunrise, DayChoice::first), 1);
    // Moonrise only on day 2: a span missing it falls back among days with a moonrise.
    EXPECT_EQ(chooseObservanceDay({at(48 + 13), at(48 + 15)}, week, DayAnchor::moonrise, DayChoice::first), 2);
    EXPECT_FALSE(chooseObservanceDay({at(10), at(12)}, week, DayAnchor::moonrise, DayChoice::first));
    // A week without any moonrise gives no day, even for a span holding a sunrise.
    EXPECT_FALSE(chooseObservanceDay({at(-1), at(30)}, plainWeek(), DayAnchor::moonrise, DayChoice::first));
}

TEST(ObservanceDayChoice, AparahnaPurvahnaAndSunriseTithiDays)
{
    const auto week = plainWeek();
    // Overlapping no aparahna: the day in which it begins.
    EXPECT_EQ(chooseAparahnaDay({at(34), at(40)}, week), 1);
    EXPECT_EQ(chooseAparahnaDay({at(8), at(24 + 8.5)}, week), 0); // 1.6 h against 1.3 h
    EXPECT_EQ(choosePurvahnaDay({at(5), at(24 + 2)}, week), 1); // 1 h against 2 h
    EXPECT_EQ(choosePurvahnaDay({at(7), at(10)}, week), 0); // falls back to the aparahna
    // A span meeting no aparahna: the first sunrise at or after its start.
    EXPECT_EQ(chooseSunriseTithiDay({at(14), at(24 + 5)}, week), 1);
    EXPECT_EQ(chooseDaylightDay({at(24 + 3), at(60)}, week), 1);
    EXPECT_EQ(chooseDaylightDay({at(14), at(60)}, week), 1); // by sunrise: day 1 rises in it
}

TEST(ObservanceIntervals, IntersectMinusAndContain)
{
    EXPECT_EQ(intersectIntervals({at(0), at(5)}, {at(3), at(8)}), (PanchangInterval {at(3), at(5)}));
    EXPECT_FALSE(intersectIntervals({at(0), at(3)}, {at(3), at(8)}));
    EXPECT_TRUE(intervalContains({at(0), at(3)}, at(0)));
    EXPECT_FALSE(intervalContains({at(0), at(3)}, at(3)));
    EXPECT_EQ(intervalMinus({at(0), at(10)}, {at(2), at(4)}),
        (std::vector<PanchangInterval> {{at(0), at(2)}, {at(4), at(10)}}));
    EXPECT_EQ(intervalMinus({at(0), at(10)}, {at(-1), at(4)}), (std::vector<PanchangInterval> {{at(4), at(10)}}));
    EXPECT_EQ(intervalMinus({at(0), at(10)}, {at(11), at(12)}), (std::vector<PanchangInterval> {{at(0), at(10)}}));
    EXPECT_TRUE(intervalMinus({at(0), at(10)}, {at(-1), at(11)}).empty());
}

TEST(ObservanceShraddha, SpansAndAshtakaKeys)
{
    const auto spans = shraddhaSpans(plainWeek().front());
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].first, "obsKutup");
    EXPECT_EQ(spans[0].second, (PanchangInterval {at(5.6), at(6.4)}));
    EXPECT_EQ(spans[1].second, (PanchangInterval {at(6.4), at(7.2)}));
    EXPECT_EQ(spans[2].second, (PanchangInterval {at(7.2), at(9.6)}));
    EXPECT_EQ(ashtakaShraddhaKey(9, 22, false), "obsAshtakaShraddha");
    EXPECT_EQ(ashtakaShraddhaKey(5, 21, false), "obsPurvedyuShraddha");
    EXPECT_EQ(ashtakaShraddhaKey(11, 23, false), "obsAnvashtakaShraddha");
    EXPECT_FALSE(ashtakaShraddhaKey(9, 22, true));
    EXPECT_FALSE(ashtakaShraddhaKey(6, 22, false));
    EXPECT_FALSE(ashtakaShraddhaKey(9, 24, false));
}

TEST(ObservanceGhatasthapana, ExclusionsSplitOrRemoveTheMorning)
{
    const ObservanceDay day = plainWeek().front(); // first third: 06:00 to 10:00
    const PanchangInterval pratipada {at(-5), at(20)};
    const auto split = ghatasthapanaWindows(pratipada, day, {span(1, 2)});
    EXPECT_EQ(split.permitted, (std::vector<PanchangInterval> {{at(0), at(1)}, {at(2), at(4)}}));
    EXPECT_EQ(split.midday, (PanchangInterval {at(5.6), at(6.4)}));
    EXPECT_FALSE(split.exception);
    const auto removed = ghatasthapanaWindows(pratipada, day, {span(-1, 3), span(2.5, 5)});
    EXPECT_TRUE(removed.permitted.empty());
    EXPECT_TRUE(removed.exception);
    // No morning at all is no exception.
    EXPECT_FALSE(ghatasthapanaWindows({at(5), at(20)}, day, {}).exception);

    const std::vector<PanchangTransition> lagnas = {span(0, 1, 0), span(1, 3, 2), span(3, 5, 5)};
    EXPECT_EQ(lagnaWindows({{at(0.5), at(4)}}, lagnas, std::nullopt),
        (std::vector<PanchangInterval> {{at(1), at(3)}, {at(3), at(4)}}));
    EXPECT_EQ(lagnaWindows({{at(0.5), at(4)}}, lagnas, 5), (std::vector<PanchangInterval> {{at(3), at(4)}}));
}

TEST(ObservanceWeekEntries, ShraddhaOnlyOnTheRequestedDay)
{
    PanchangRequest request;
    request.latitude = 23.1765;
    request.longitude = 75.7885;
    request.utcOffset = 5h + 30min;
    PanchangContext context(request);
    const auto week = plainWeek();
    // The tithi's aparahna day is day 1; asked for day 2 nothing is made (no ephemeris needed).
    ObservanceWeek other(context, week[2].sunrise, week);
    other.addShraddhaEntry("obsDarshaShraddha", span(24 + 6, 24 + 11, 29));
    other.addIngressEntry("obsSankranti0", 1, "obsSolarSunset");
    EXPECT_TRUE(other.entries().empty());

    ObservanceWeek week1(context, week[1].sunrise + 1s, week);
    week1.addShraddhaEntry("obsDarshaShraddha", span(24 + 6, 24 + 11, 29));
    ASSERT_EQ(week1.entries().size(), 1u);
    const ObservanceEntry& entry = week1.entries().front();
    EXPECT_EQ(entry.anchor, DayAnchor::aparahna);
    EXPECT_EQ(entry.window, (PanchangInterval {at(24 + 7.2), at(24 + 9.6)}));
    EXPECT_EQ(entry.ruleKey, "obsShannavatiConvention");
    ASSERT_EQ(entry.details.size(), 4u);
    EXPECT_EQ(entry.details.back().first, "obsRiteSpan");

    ObservanceWeek forenoon(context, week[1].sunrise, week);
    forenoon.addShraddhaEntry("obsManvadiShraddha", span(24 + 1, 24 + 11, 2), false, true);
    ASSERT_EQ(forenoon.entries().size(), 1u);
    EXPECT_EQ(forenoon.entries()[0].anchor, DayAnchor::daytime);
    EXPECT_EQ(forenoon.entries()[0].window, (PanchangInterval {at(24 + 1), at(24 + 6)}));
    EXPECT_EQ(forenoon.entries()[0].details.front().first, "obsPurvahna");
}

} // namespace
} // namespace kelvora
