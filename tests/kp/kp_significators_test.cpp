#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "astro/kp_lord_chain.h"
#include "common/errors.h"
#include "kp/kp_aspects.h"
#include "kp/kp_significators.h"
#include "support/chart_point_fixture.h"

namespace kelvora {
namespace {

constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8;

using test::bodiesAt;
using test::cuspsAt;

std::vector<HouseCusp> equalCuspsFrom(double first)
{
    std::vector<double> longitudes;
    for (int k = 0; k < 12; ++k) {
        longitudes.push_back(std::fmod(first + 30.0 * k, 360.0));
    }
    return cuspsAt(longitudes);
}

// Houses of 30° from 0° Aries, so each house is its sign. Star lords (nakshatras of 13°20' lorded
// Ke Ve Su Mo Ma Ra Ju Sa Me from 0°): Sun 45° Moon, Moon 5° Ketu, Mars 100° Saturn, Mercury 110°
// Mercury, Jupiter 165° Moon, Venus 130° Ketu, Saturn 20° Venus, Rahu 70° Rahu, Ketu 250° Ketu.
// Houses: Moon and Saturn in 1, Sun 2, Rahu 3, Mars and Mercury 4, Venus 5, Jupiter 6, Ketu 9.
std::vector<ChartPoint> fixturePlanets()
{
    return bodiesAt({45, 5, 100, 110, 165, 130, 20, 70, 250});
}

TEST(KpSignificationRule, EachHouseGoesToItsStrongestLevelOnly)
{
    const auto planets = fixturePlanets();
    const auto cusps = equalCuspsFrom(0);
    const auto rows = kpLordTableRows(planets, cusps);
    ASSERT_EQ(rows.size(), 9u);
    // 1: the Sun and Jupiter in the Moon's stars, Mars in Saturn's (not the occupants themselves);
    // 2: the Sun, whose star holds no planet, is the occupant; 7: empty, Venus owns it and Saturn
    // is in her star; 8: empty and no planet in Mars' star: Mars alone, the sign lord of 210°
    // (the cusp's star lord would be Jupiter); 12: the same for Jupiter.
    const std::vector<std::vector<int>> expected
        = {{1, 2}, {9}, {1, 8, 10, 11}, {4}, {1, 6, 12}, {9}, {5, 7}, {3}, {9}};
    for (int j = 0; j < 9; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(rows[static_cast<size_t>(j)].houses, expected[static_cast<size_t>(j)]);
        EXPECT_EQ(rows[static_cast<size_t>(j)].subLord, pointSubLord(planets[static_cast<size_t>(j)]));
    }
    EXPECT_EQ(kpHouseSignifications(planets, cusps), rows);

    std::set<int> covered;
    for (const auto& row : rows) {
        covered.insert(row.houses.begin(), row.houses.end());
    }
    EXPECT_EQ(covered.size(), 12u);
    EXPECT_EQ(*covered.begin(), 1);
    EXPECT_EQ(*covered.rbegin(), 12);
}

TEST(KpSignificationRule, OccupantsAcrossAriesStarsAndOwners)
{
    // A house from 350° to 20° holds 355° and 5°; 20° is the next house's.
    const auto cusps = equalCuspsFrom(350);
    const auto planets = bodiesAt({5, 355, 20, 100, 130, 160, 190, 220, 250});
    EXPECT_EQ(houseOccupants(planets, cusps, 0), (std::vector<int> {Su, Mo}));
    EXPECT_EQ(houseOccupants(planets, cusps, 1), (std::vector<int> {Ma}));

    // In-star-of-occupants keeps the occupant order: the Moon's Sun and Jupiter, then Saturn's Mars.
    const auto planets2 = fixturePlanets();
    const auto cusps2 = equalCuspsFrom(0);
    EXPECT_EQ(planetsInStarOfOccupants(planets2, cusps2, 0), (std::vector<int> {Su, Ju, Ma}));
    const HouseSignificators first = houseSignificatorsOf(planets2, cusps2, 0);
    EXPECT_EQ(first.occupants, (std::vector<int> {Mo, Sa}));
    EXPECT_EQ(first.owner, Ma);
    EXPECT_TRUE(first.inStarOfOwner.empty());

    // A cusp at 190° stands in Rahu's star, but Venus owns the house.
    const auto shifted = equalCuspsFrom(10);
    EXPECT_EQ(positionStarLord(shifted[6]), Ra);
    EXPECT_EQ(kpHouseOwner(shifted, 6), Ve);
    for (int k = 0; k < 12; ++k) {
        EXPECT_LE(kpHouseOwner(shifted, k), Sa);
    }

    EXPECT_THROW(kpLordTableRows(bodiesAt({1, 2, 3}), cusps), ArgumentError);
    EXPECT_THROW(kpLordTableRows(planets, cuspsAt({0, 30})), ArgumentError);
}

TEST(KpSignificationRule, CuspsReadTheirSubLordsRow)
{
    const auto rows = cuspalSignificatorRows(fixturePlanets(), equalCuspsFrom(0));
    ASSERT_EQ(rows.size(), 12u);
    // 0°, 120° and 240° open a Ketu star with its Ketu sub: the same houses, Ketu's 9.
    for (const int k : {0, 4, 8}) {
        EXPECT_EQ(rows[static_cast<size_t>(k)].subLord, Ke);
        EXPECT_EQ(rows[static_cast<size_t>(k)].houses, (std::vector<int> {9}));
    }
    // 30°: 3°20' into the Sun's star, past its Sun, Moon and Mars subs (0°40', 1°06'40", 0°46'40"):
    // the Rahu sub, which signifies 3.
    EXPECT_EQ(rows[1].subLord, Ra);
    EXPECT_EQ(rows[1].houses, (std::vector<int> {3}));

    KpSignificatorRow unordered {Su, {11, 2, 6}};
    EXPECT_EQ(joinHouseNumbers(unordered), QStringLiteral("2,6,11"));
    EXPECT_EQ(unordered.houses, (std::vector<int> {2, 6, 11}));
    KpSignificatorRow none;
    EXPECT_EQ(joinHouseNumbers(none), QString());
}

TEST(KpGeneralSignificators, HouseAndPlanetRows)
{
    const KeyTranslator keys = [](const QString& key) { return key; };
    const auto houses = generalSignificatorRows(fixturePlanets(), equalCuspsFrom(0), keys);
    ASSERT_EQ(houses.size(), 12u);
    EXPECT_EQ(houses[0].houseLabel, QStringLiteral("i"));
    EXPECT_EQ(houses[0].inStarOfOccupants, QStringLiteral("Su Ju Ma"));
    EXPECT_EQ(houses[0].occupants, QStringLiteral("Mo Sa"));
    EXPECT_EQ(houses[0].inStarOfOwner, QString());
    EXPECT_EQ(houses[0].owner, QStringLiteral("Ma"));
    EXPECT_EQ(houses[6].occupants, QString());
    EXPECT_EQ(houses[6].inStarOfOwner, QStringLiteral("Sa"));
    EXPECT_EQ(houses[6].owner, QStringLiteral("Ve"));

    struct Case {
        int body;
        const char *d1, *d2, *d3, *d4;
    };
    // d3 is empty for the Moon, Venus and Ketu (in Ketu's stars) and Rahu (in his own); Rahu and
    // Ketu own nothing.
    const Case cases[] = {{Su, "1", "2", "4", "5"}, {Mo, "9", "1", "", "4"}, {Ma, "1", "4", "10,11", "1,8"},
        {Me, "4", "4", "3,6", "3,6"}, {Ju, "1", "6", "4", "9,12"}, {Ve, "9", "5", "", "2,7"},
        {Sa, "5", "1", "2,7", "10,11"}, {Ra, "3", "3", "", ""}, {Ke, "9", "9", "", ""}};
    const auto planets = planetSignificatorRows(fixturePlanets(), equalCuspsFrom(0));
    ASSERT_EQ(planets.size(), 9u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto& row = planets[static_cast<size_t>(c.body)];
        EXPECT_EQ(row.d1, QLatin1String(c.d1));
        EXPECT_EQ(row.d2, QLatin1String(c.d2));
        EXPECT_EQ(row.d3, QLatin1String(c.d3));
        EXPECT_EQ(row.d4, QLatin1String(c.d4));
    }

    // Aries holds the first two cusps and Taurus none: Mars "1,2,8", Venus only Libra's 7.
    const auto uneven = cuspsAt({0, 15, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const auto rows = planetSignificatorRows(fixturePlanets(), uneven);
    EXPECT_EQ(rows[Ma].d4, QStringLiteral("1,2,8"));
    EXPECT_EQ(rows[Ve].d4, QStringLiteral("7"));
}

TEST(KpHouseRelation, TextsAndTones)
{
    const KeyTranslator keys = [](const QString& key) { return key; };
    struct Case {
        int h, g;
        const char* text;
        HouseRelationTone tone;
    };
    using T = HouseRelationTone;
    const Case cases[] = {{0, 8, "8th to 1st", T::negating}, {0, 12, "12th to 1st", T::negating},
        {0, 1, "1st to 1st", T::supporting}, {1, 9, "8th to 2nd", T::negating}, {1, 1, "12th to 2nd", T::neutral},
        {6, 2, "8th to 7th", T::negating}, {6, 6, "12th to 7th", T::negating}, {2, 7, "5th to 3rd", T::supporting},
        {2, 3, "1st to 3rd", T::supporting}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(houseRelationText(c.h, c.g, keys), QLatin1String(c.text));
        EXPECT_EQ(houseRelationTone(c.h, c.g), c.tone);
    }
}

std::array<double, 9> longitudesWith(std::initializer_list<std::pair<int, double>> placed)
{
    // Apart from the placed bodies, the others sit where no aspect reaches the placed ones in the
    // cases below: spread over the far side in steps no kind matches.
    std::array<double, 9> l {};
    for (size_t b = 0; b < 9; ++b) {
        l[b] = 1000.0 + 7.0 * static_cast<double>(b);
    }
    for (const auto& [body, longitude] : placed) {
        l[static_cast<size_t>(body)] = longitude;
    }
    return l;
}

TEST(KpAspects, SearchOrderOrbsAndStrengths)
{
    ASSERT_EQ(aspectKinds().size(), 15u);
    EXPECT_EQ(aspectKinds().front().key, QStringLiteral("uiAspectConjunction"));
    EXPECT_EQ(aspectKinds().back().glyph, QStringLiteral("QD"));
    EXPECT_EQ(aspectPlanetOrb(QStringLiteral("sun")), 8.0);
    EXPECT_EQ(aspectPlanetOrb(QStringLiteral("uranus")), 5.0);

    const auto nodes = kpAspectGrid(longitudesWith({{Ra, 100}, {Ke, 280}}));
    ASSERT_TRUE(nodes[Ra][Ke] && nodes[Ke][Ra]);
    EXPECT_EQ(nodes[Ra][Ke]->kind->key, QStringLiteral("uiAspectOpposition"));
    EXPECT_DOUBLE_EQ(nodes[Ra][Ke]->separation, 180.0);
    EXPECT_DOUBLE_EQ(nodes[Ke][Ra]->strength, 1.0);
    EXPECT_FALSE(nodes[Ra][Ra]);

    // Separation 8: inside the Sun's orb of 8, outside Mercury's 5.
    const auto sunMercury = kpAspectGrid(longitudesWith({{Su, 10}, {Me, 2}}));
    ASSERT_TRUE(sunMercury[Su][Me]);
    EXPECT_EQ(sunMercury[Su][Me]->kind->key, QStringLiteral("uiAspectConjunction"));
    EXPECT_DOUBLE_EQ(sunMercury[Su][Me]->strength, 0.0);
    EXPECT_FALSE(sunMercury[Me][Su]);

    // The shorter arc is 10: no kind matches either way.
    const auto sunMoon = kpAspectGrid(longitudesWith({{Su, 0}, {Mo, 350}}));
    EXPECT_FALSE(sunMoon[Su][Mo]);
    EXPECT_FALSE(sunMoon[Mo][Su]);

    // 68 from the Moon: the sextile misses by 8 (orb 6), the quintile matches at its edge.
    const auto moonMars = kpAspectGrid(longitudesWith({{Mo, 0}, {Ma, 68}}));
    ASSERT_TRUE(moonMars[Mo][Ma]);
    EXPECT_EQ(moonMars[Mo][Ma]->kind->key, QStringLiteral("uiAspectQuintile"));
    EXPECT_DOUBLE_EQ(moonMars[Mo][Ma]->strength, 0.0);

    // 35 from the Sun: the semisextile misses by 5 (orb 4), the decile matches 1 off.
    const auto sunJupiter = kpAspectGrid(longitudesWith({{Su, 0}, {Ju, 35}}));
    ASSERT_TRUE(sunJupiter[Su][Ju]);
    EXPECT_EQ(sunJupiter[Su][Ju]->kind->key, QStringLiteral("uiAspectDecile"));
    EXPECT_DOUBLE_EQ(sunJupiter[Su][Ju]->strength, 1.0 - 1.0 / 1.5);
}

} // namespace
} // namespace kelvora
