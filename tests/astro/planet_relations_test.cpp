#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "astro/planet_relations.h"
#include "common/errors.h"
#include "support/chart_point_fixture.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

using List = std::vector<int>;

namespace {

int occurrences(const List& list, int body)
{
    return static_cast<int>(std::count(list.begin(), list.end(), body));
}

ChartPoint pointAt(int index, double longitude)
{
    ChartPoint point;
    point.index = index;
    point.longitude = longitude;
    return point;
}

} // namespace

TEST(NaturalRelations, EveryOtherPlanetStandsInExactlyOneListOfEachBody)
{
    // Sun to Saturn relate to the other six planets; each node to the seven planets and the other node.
    for (int body = 0; body <= 8; ++body) {
        SCOPED_TRACE(body);
        const List friends = naturalFriends(body);
        const List neutrals = naturalNeutrals(body);
        const List enemies = naturalEnemies(body);
        const int last = body <= 6 ? 6 : 8;
        for (int other = 0; other <= last; ++other) {
            const int expected = other == body ? 0 : 1;
            EXPECT_EQ(
                occurrences(friends, other) + occurrences(neutrals, other) + occurrences(enemies, other), expected)
                << "other " << other;
        }
        EXPECT_TRUE(std::is_sorted(friends.begin(), friends.end()));
        EXPECT_TRUE(std::is_sorted(neutrals.begin(), neutrals.end()));
        EXPECT_TRUE(std::is_sorted(enemies.begin(), enemies.end()));
    }
}

TEST(NaturalRelations, TablesOfTheLuminariesTheNodesAndTheOuterBodies)
{
    EXPECT_EQ(naturalFriends(0), (List {1, 2, 4}));
    EXPECT_EQ(naturalNeutrals(0), (List {3}));
    EXPECT_EQ(naturalEnemies(0), (List {5, 6}));
    EXPECT_EQ(naturalEnemies(1), List {});
    EXPECT_EQ(naturalFriends(7), (List {4, 5, 6}));
    EXPECT_EQ(naturalNeutrals(7), (List {3}));
    EXPECT_EQ(naturalEnemies(7), (List {0, 1, 2, 8}));
    // Ketu: Saturn a friend only, Mercury a neutral only, Mars and Jupiter neutral.
    EXPECT_EQ(naturalFriends(8), (List {6}));
    EXPECT_EQ(naturalNeutrals(8), (List {2, 3, 4, 5}));
    EXPECT_EQ(naturalEnemies(8), (List {0, 1, 7}));
    for (int body : {9, 12, 13, -1}) {
        EXPECT_TRUE(naturalFriends(body).empty());
        EXPECT_TRUE(naturalNeutrals(body).empty());
        EXPECT_TRUE(naturalEnemies(body).empty());
    }
    EXPECT_EQ(naturalFriends(pointAt(5, 0.0)), (List {3, 6}));
}

TEST(OwnSign, RulersNodesAndTheMoolatrikonaExclusion)
{
    struct Case {
        int body;
        double ownLongitude;
        double longitude;
        bool exclude;
        bool expected;
    };
    const Case cases[] = {
        {0, 130, 130, true, false}, // Sun in its moolatrikona stretch
        {0, 130, 130, false, true},
        {0, 140, 140, true, true}, // past the stretch, still Leo
        {2, 5, 5, true, false}, // Mars in Aries' stretch
        {2, 12, 12, true, true},
        {2, 215, 215, true, true}, // Scorpio
        {3, 166, 166, true, false}, // Mercury's stretch
        {3, 165.5, 165.5, true, true},
        {4, 245, 245, true, true}, // Jupiter's stretch stays own sign
        {4, 245, 245, false, true},
        {6, 300, 300, true, true},
        {1, 100, 100, true, true},
        {5, 100, 100, false, false},
        {7, 305, 10, false, true}, // Rahu reads its own point, not the longitude given
        {7, 10, 305, false, false},
        {8, 10, 305, false, true}, // Ketu reads the longitude given
        {8, 305, 10, false, false},
        {8, 225.5, 225.5, true, false},
        {9, 305, 305, false, false}, // Uranus owns nothing
        {13, 100, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " at " << c.longitude << " exclude " << c.exclude);
        EXPECT_EQ(isInOwnSign(pointAt(c.body, c.ownLongitude), c.longitude, c.exclude), c.expected);
    }
}

TEST(TemporalRelations, FriendsStandSecondToFourthAndTenthToTwelfth)
{
    // Sun in Aries; the others in the signs counted 0, 1, 3, 4, 8, 9 and 11 from it.
    const auto bodies = bodiesAt({5, 35, 95, 125, 245, 275, 335, 15, 195});
    const ChartPoint& sun = bodies[0];
    EXPECT_EQ(tatkalikFriends(sun, bodies), (List {1, 2, 5, 6}));
    EXPECT_EQ(tatkalikEnemies(sun, bodies), (List {3, 4}));

    // Jupiter in Sagittarius: the same sign and 5th to 9th are enemies, the body itself is left out.
    const ChartPoint& jupiter = bodies[4];
    EXPECT_EQ(tatkalikFriends(jupiter, bodies), (List {5, 6}));
    EXPECT_EQ(tatkalikEnemies(jupiter, bodies), (List {0, 1, 2, 3}));

    // A node relates to all seven planets; a signs-from count wraps past Pisces.
    const ChartPoint& ketu = bodies[8];
    EXPECT_EQ(tatkalikFriends(ketu, bodies), (List {2, 3, 4, 5}));
    EXPECT_EQ(tatkalikEnemies(ketu, bodies), (List {0, 1, 6}));

    EXPECT_THROW(tatkalikFriends(sun, bodiesAt({5, 35, 95})), ArgumentError);
}

TEST(CompoundRelations, EveryOtherPlanetFallsIntoExactlyOneList)
{
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> longitude(0.0, 360.0);
    for (int round = 0; round < 500; ++round) {
        std::vector<double> longitudes;
        for (int i = 0; i < 9; ++i) {
            longitudes.push_back(longitude(random));
        }
        const std::vector<ChartPoint> chart = bodiesAt(longitudes);
        for (int body = 0; body <= 6; ++body) {
            const CompoundRelations r = compoundRelations(chart[body], chart);
            for (int other = 0; other <= 6; ++other) {
                const int count = occurrences(r.greatFriends, other) + occurrences(r.friends, other)
                    + occurrences(r.neutrals, other) + occurrences(r.enemies, other)
                    + occurrences(r.extremeEnemies, other);
                ASSERT_EQ(count, other == body ? 0 : 1) << "round " << round << " body " << body << " other " << other;
            }
        }
    }
}

TEST(CompoundRelations, CombineNaturalAndTemporalInTheTemporalOrder)
{
    // Mars in Aries; Mercury (natural enemy) two signs ahead is a temporal friend, the Sun (natural
    // friend) in Mars's sign a temporal enemy: both neutral, the temporal friends first.
    const std::vector<ChartPoint> chart = bodiesAt({3, 40, 10, 70, 280, 40, 100, 0, 180});
    const ChartPoint& mars = chart[2];
    EXPECT_EQ(compoundNeutrals(mars, chart), (List {3, 0}));
    EXPECT_EQ(compoundGreatFriends(mars, chart), (List {1, 4})); // natural friends 2nd and 10th
    EXPECT_EQ(compoundFriends(mars, chart), (List {5, 6})); // natural neutrals 2nd and 4th
    EXPECT_EQ(compoundEnemies(mars, chart), List {});
    EXPECT_EQ(compoundExtremeEnemies(mars, chart), List {});

    // Sun in Aries with Mars: Venus and Saturn (natural enemies) ahead are neutral before Mars.
    const ChartPoint& sun = chart[0];
    const CompoundRelations s = compoundRelations(sun, chart);
    EXPECT_EQ(s.greatFriends, (List {1, 4}));
    EXPECT_EQ(s.friends, (List {3}));
    EXPECT_EQ(s.neutrals, (List {5, 6, 2}));

    // Temporal enemies that are natural neutrals or enemies: Jupiter with Mercury and Venus 5th and
    // 9th from it, Saturn 7th.
    const std::vector<ChartPoint> opposite = bodiesAt({100, 100, 100, 130, 10, 250, 190, 0, 180});
    const CompoundRelations j = compoundRelations(opposite[4], opposite);
    EXPECT_EQ(j.enemies, (List {6}));
    EXPECT_EQ(j.extremeEnemies, (List {3, 5}));

    // Outer bodies have no natural relations, hence no compound ones.
    const CompoundRelations none = compoundRelations(pointAt(9, 50), chart);
    EXPECT_TRUE(none.greatFriends.empty() && none.friends.empty() && none.neutrals.empty() && none.enemies.empty()
        && none.extremeEnemies.empty());
}

TEST(SharesSignWithMalefic, SunMarsSaturnAndTheWaningMoonCount)
{
    // Mercury at 190 (Libra); the bodies put into Libra decide.
    struct Case {
        const char* name;
        std::vector<double> longitudes;
        bool expected;
    };
    const Case cases[] = {
        {"nobody else in Libra", {10, 100, 40, 190, 70, 130, 250, 15, 195}, false},
        {"Sun", {200, 100, 40, 190, 70, 130, 250, 15, 195}, true},
        {"Mars", {10, 100, 205, 190, 70, 130, 250, 15, 195}, true},
        {"Saturn", {10, 100, 40, 190, 70, 130, 185, 15, 195}, true},
        {"waning Moon", {10, 200, 40, 190, 70, 130, 250, 15, 195}, true}, // 190 after the Sun
        {"Moon at exactly full", {20, 200, 40, 190, 70, 130, 250, 15, 195}, true}, // 180 after
        {"waxing Moon", {60, 200, 40, 190, 70, 130, 250, 15, 195}, false}, // 140 after
        {"Jupiter and Venus", {10, 100, 40, 190, 195, 200, 250, 15, 195}, false},
        {"nodes", {10, 100, 40, 190, 70, 130, 250, 185, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bodies = bodiesAt(c.longitudes);
        EXPECT_EQ(sharesSignWithMalefic(bodies[3], bodies), c.expected);
    }

    // A malefic does not count against itself: the Sun alone in its sign.
    const auto bodies = bodiesAt({200, 100, 40, 70, 70, 130, 250, 15, 195});
    EXPECT_FALSE(sharesSignWithMalefic(bodies[0], bodies));
    EXPECT_THROW(sharesSignWithMalefic(bodies[0], std::span<const ChartPoint>(bodies).first(6)), ArgumentError);
}
