#include <vector>

#include <gtest/gtest.h>

#include "astro/dignity.h"
#include "common/errors.h"
#include "support/chart_point_fixture.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

namespace {

// Bodies 0 to 11 spread so that none is in a window unless a case puts it there.
std::vector<double> quietChart()
{
    return {70, 160, 250, 280, 130, 310, 220, 100, 280, 5, 15, 25};
}

QString keyOf(int body, double longitude)
{
    std::vector<double> longitudes = quietChart();
    longitudes[body] = longitude;
    const std::vector<ChartPoint> chart = bodiesAt(longitudes);
    return dignityKey(chart[body], longitude, chart);
}

} // namespace

TEST(DignityKey, WindowsAndOwnSignInTheirOrder)
{
    struct Case {
        int body;
        double longitude;
        const char* key;
    };
    const Case cases[] = {
        {3, 165.5, "own"}, // Virgo comes before the exaltation window
        {3, 166.0, "moolTrikon"},
        {3, 170.0, "own"},
        {1, 33.5, "exalted"},
        {1, 34.0, "moolTrikon"},
        {8, 225.5, "exalted"},
        {7, 45.5, "exalted"},
        {0, 130.0, "moolTrikon"},
        {0, 145.0, "own"},
        {0, 10.0, "exalted"},
        {0, 10.999, "exalted"},
        {0, 190.5, "deblitated"},
        {8, 345.0, "moolTrikon"},
        {8, 45.0, "deblitated"},
        {2, 118.5, "deblitated"},
        {6, 305.0, "moolTrikon"},
        {6, 20.0, "deblitated"},
        {9, 200.0, ""}, // Uranus, Neptune and Pluto have no dignity
        {10, 45.5, ""},
        {11, 10.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " at " << c.longitude);
        EXPECT_EQ(keyOf(c.body, c.longitude), QString::fromLatin1(c.key));
    }
}

TEST(DignityKey, EveryWindowExcludesItsUpperBound)
{
    ChartPoint sun;
    sun.index = 0;
    EXPECT_TRUE(isAtDeepExaltation(sun, 10.0));
    EXPECT_FALSE(isAtDeepExaltation(sun, 11.0));
    EXPECT_FALSE(isAtDeepExaltation(sun, 9.999));
    EXPECT_TRUE(isAtDeepDebilitation(sun, 190.0));
    EXPECT_FALSE(isAtDeepDebilitation(sun, 191.0));
    EXPECT_TRUE(isInMoolatrikona(sun, 120.0));
    EXPECT_FALSE(isInMoolatrikona(sun, 140.0));

    ChartPoint moon;
    moon.index = 1;
    EXPECT_FALSE(isInMoolatrikona(moon, 50.0));
    // The point's own longitude plays no part in the window tests.
    moon.longitude = 33.5;
    EXPECT_FALSE(isAtDeepExaltation(moon, 100.0));

    ChartPoint ascendant;
    ascendant.index = 13;
    EXPECT_FALSE(isAtDeepExaltation(ascendant, 10.5));
    EXPECT_FALSE(isInMoolatrikona(ascendant, 130.0));
}

TEST(DignityKey, TheSignLordsCompoundRelation)
{
    // The Sun at 65 (Gemini, ruled by Mercury) or 95 (Cancer, Moon), 35 (Taurus, Venus), 5 (Aries,
    // Mars); the ruler placed as a temporal friend (two signs ahead) or enemy (same sign).
    struct Case {
        const char* name;
        double sun;
        int ruler;
        double rulerLongitude;
        const char* key;
    };
    const Case cases[] = {
        {"natural neutral, temporal friend", 65, 3, 125, "friend"},
        {"natural friend, temporal friend", 5, 2, 65, "grtfriend"},
        {"natural friend, temporal enemy", 5, 2, 15, "neutral"},
        {"natural enemy, temporal friend", 35, 5, 95, "neutral"},
        {"natural neutral, temporal enemy", 65, 3, 75, "enemy"},
        {"natural enemy, temporal enemy", 35, 5, 45, "extenemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> longitudes = quietChart();
        longitudes[0] = c.sun;
        longitudes[c.ruler] = c.rulerLongitude;
        const std::vector<ChartPoint> chart = bodiesAt(longitudes);
        const ChartPoint& sun = chart[0];
        EXPECT_EQ(dignityKey(sun, c.sun, chart), QString::fromLatin1(c.key));
    }
}

// Ketu's natural lists hold each planet once (Saturn a friend; Mercury, Mars and Jupiter
// neutrals), so the key of a sign ruled by one of them follows from the temporal relation alone
// and not from which compound test happens to come first.
TEST(DignityKey, KetuJudgesEachSignLordByOneNaturalRelation)
{
    struct Case {
        const char* name;
        double ketu;
        int ruler;
        double rulerLongitude;
        const char* key;
    };
    const Case cases[] = {
        {"Mercury, temporal friend", 65, 3, 125, "friend"},
        {"Mercury, temporal enemy", 65, 3, 75, "enemy"},
        {"Saturn, temporal friend", 280, 6, 340, "grtfriend"},
        {"Saturn, temporal enemy", 280, 6, 285, "neutral"},
        {"Mars, temporal friend", 5, 2, 65, "friend"},
        {"Mars, temporal enemy", 5, 2, 15, "enemy"},
        {"Jupiter, temporal friend", 245, 4, 305, "friend"},
        {"Jupiter, temporal enemy", 245, 4, 250, "enemy"},
        {"the Sun, temporal enemy", 125, 0, 130, "extenemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> longitudes = quietChart();
        longitudes[8] = c.ketu;
        longitudes[c.ruler] = c.rulerLongitude;
        const std::vector<ChartPoint> chart = bodiesAt(longitudes);
        EXPECT_EQ(dignityKey(chart[8], c.ketu, chart), QString::fromLatin1(c.key));
    }
}

TEST(DignityKey, ADivisionalLongitudeKeepsTheRelationsOfTheOwnSign)
{
    // The Sun stands in Aries; Venus in Taurus is a temporal friend from Aries (a temporal enemy
    // from Taurus, which would make it an extreme enemy). Asked for a divisional longitude in
    // Taurus, the ruler Venus is a compound neutral.
    std::vector<double> longitudes = quietChart();
    longitudes[0] = 5;
    longitudes[5] = 35;
    const std::vector<ChartPoint> chart = bodiesAt(longitudes);
    const ChartPoint& sun = chart[0];
    EXPECT_EQ(dignityKey(sun, 40.0, chart), QStringLiteral("neutral"));
    EXPECT_TRUE(signTableHit3(sun, 40.0, chart));
    EXPECT_FALSE(signTableHit(sun, 40.0, chart));
    // The window tests read the divisional longitude alone.
    EXPECT_EQ(dignityKey(sun, 10.5, chart), QStringLiteral("exalted"));

    // Rahu's own-sign test reads its own point: Rahu in Aquarius is "own" in every division.
    longitudes[7] = 305;
    const std::vector<ChartPoint> withRahu = bodiesAt(longitudes);
    EXPECT_EQ(dignityKey(withRahu[7], 75.0, withRahu), QStringLiteral("own"));
}

TEST(DignityKey, SignLordTestsOfTheOwnLongitude)
{
    // Mars in Leo (ruled by the Sun, a natural friend) with the Sun two signs ahead: great friend.
    std::vector<double> longitudes = quietChart();
    longitudes[2] = 125;
    longitudes[0] = 185;
    const std::vector<ChartPoint> chart = bodiesAt(longitudes);
    const ChartPoint& mars = chart[2];
    EXPECT_TRUE(signLordIsGreatFriend(mars, chart));
    EXPECT_FALSE(signLordIsFriend(mars, chart));
    EXPECT_FALSE(signLordIsEnemy(mars, chart));
    EXPECT_FALSE(signLordIsExtremeEnemy(mars, chart));
    EXPECT_FALSE(standsInOwnSign(mars));

    const ChartPoint& saturn = chart[6];
    EXPECT_FALSE(standsInOwnSign(saturn)); // Scorpio
    ChartPoint inAquarius = saturn;
    inAquarius.longitude = 305;
    EXPECT_TRUE(standsInOwnSign(inAquarius));
    ChartPoint rahu = saturn;
    rahu.index = 7;
    EXPECT_FALSE(standsInOwnSign(rahu)); // the nodes rule no sign

    // A point that is not in the list is judged by the list it is given.
    ChartPoint loose;
    loose.index = 0;
    loose.longitude = 65;
    EXPECT_EQ(dignityKey(loose, 65, chart), QStringLiteral("enemy")); // Mercury 8th from Gemini
    EXPECT_THROW(dignityKey(loose, 65, std::span(chart).first(6)), ArgumentError);
}
