#include <gtest/gtest.h>

#include "common/errors.h"
#include "panchang/vakya_panchang.h"

using namespace kelvora;
using namespace std::chrono_literals;

TEST(VakyaPanchang, MoonAndSunFollowTheirTables)
{
    // First day of a 248-day cycle after a whole cycle: the day's motion is the table's 723'.
    EXPECT_NEAR(vakyaMoonAtDay(1600984 + 248), 239.72687037037036, 1e-9);

    // x′ = 0 is the Sun's mean entry into Aries; the last days of the year come back to 360°.
    constexpr double kYear = 365.25868055555554;
    constexpr double kOffset = 2.1475694444444446;
    EXPECT_EQ(vakyaSunLongitude(-kOffset), 0.0);
    EXPECT_NEAR(vakyaSunLongitude(kYear - kOffset), 0.0, 1e-9);
    const double lastDay = vakyaSunLongitude(kYear - kOffset - 0.5);
    EXPECT_GT(lastDay, 359.0);
    EXPECT_LT(lastDay, 360.0);

    const VakyaSunMoon newYear = vakyaSunMoon(momentOfUtc(2024, 1, 1));
    EXPECT_NEAR(newYear.sun, 255.650, 1e-3);
    EXPECT_NEAR(newYear.moon, 131.317, 1e-3);
}

TEST(VakyaPanchang, ElementsChangeWhereTheirValuesCrossAUnit)
{
    const Moment moment = momentOfUtc(2024, 1, 1);
    for (const char* kind : {"tithi", "nakshatra", "yoga", "karana", "solar"}) {
        SCOPED_TRACE(kind);
        const QString key = QString::fromLatin1(kind);
        const PanchangTransition t = vakyaElementAt(key, moment);
        EXPECT_LE(t.start, moment);
        EXPECT_GT(t.end, moment);
        const double span = vakyaElementSpan(key);
        // Just after each end in time the value has crossed into the next unit.
        const auto unitAt = [&](Moment m) { return static_cast<int>(vakyaElementValue(key, m) / span); };
        EXPECT_EQ(unitAt(t.end), (unitAt(t.end - 1s) + 1) % static_cast<int>(360.0 / span + 0.5));
        EXPECT_EQ(unitAt(t.start), (unitAt(t.start - 1s) + 1) % static_cast<int>(360.0 / span + 0.5));
        // Searched back from just after it, the same boundary is found within the search's second.
        EXPECT_LE(std::chrono::abs(findVakyaBoundary(key, t.end + 1s, false, unitAt(t.end) * span) - t.end), 1s);
    }
    EXPECT_EQ(vakyaElementAt(QStringLiteral("tithi"), moment).index, 19); // Krishna Panchami
    EXPECT_EQ(vakyaElementAt(QStringLiteral("solar"), moment).index, 8);

    try {
        vakyaElementAt(QStringLiteral("moonSign"), moment);
        ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid argument (kind): moonSign"));
    }
}

TEST(VakyaPanchang, DayListsChainTheirRecordsAndStopAtTheEleventh)
{
    const Moment sunrise = momentOfUtc(2024, 1, 1, 0, 45);
    const Moment nextSunrise = sunrise + 24h;
    const VakyaPanchang day = vakyaPanchangTransitions(sunrise + 3h, sunrise, nextSunrise);
    ASSERT_EQ(day.transitions.size(), 4u);
    EXPECT_EQ(day.transitions[0].first, QStringLiteral("tithi"));
    EXPECT_EQ(day.transitions[3].first, QStringLiteral("karana"));
    EXPECT_EQ(day.values[1].first, QStringLiteral("nakshatra"));
    for (const auto& [kind, list] : day.transitions) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_FALSE(list.empty());
        EXPECT_LE(list.front().start, sunrise);
        for (std::size_t i = 1; i < list.size(); ++i) {
            EXPECT_EQ(list[i].start, list[i - 1].end);
        }
        EXPECT_GE(list.back().end, nextSunrise);
    }
    EXPECT_GE(day.moonPada, 1);
    EXPECT_LE(day.moonPada, 4);
    EXPECT_TRUE(vakyaPanchangTransitions(sunrise).transitions[0].second.empty());

    // Karanas change about every 12 hours: ten records fit in the span of ten karanas, an eleventh
    // fails.
    std::vector<PanchangTransition> karanas;
    Moment cursor = sunrise;
    for (int i = 0; i < 11; ++i) {
        karanas.push_back(vakyaElementAt(QStringLiteral("karana"), cursor));
        cursor = karanas.back().end + 2s;
    }
    EXPECT_NO_THROW(vakyaPanchangTransitions(sunrise, sunrise, karanas[9].end));
    try {
        vakyaPanchangTransitions(sunrise, sunrise, karanas[10].end);
        ADD_FAILURE() << "accepted";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Too many daily Vakya transitions"));
    }
}
