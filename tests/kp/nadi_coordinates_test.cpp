#include <gtest/gtest.h>

#include "common/errors.h"
#include "kp/nadi_coordinates.h"
#include "support/chart_point_fixture.h"

namespace kelvora {
namespace {

constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8, Ur = 9;

TEST(NadiAspectMark, SignHousesOfTheCasterDecide)
{
    struct Case {
        int caster;
        double from;
        double to;
        std::optional<QString> mark;
    };
    const Case cases[] = {
        {Ma, 10.0, 215.0, QStringLiteral("8")}, // Scorpio is Mars's eighth from Aries
        {Su, 215.0, 10.0, std::nullopt}, // Aries is the Sun's sixth from Scorpio
        {Ra, 28.0, 33.0, QStringLiteral("N7")}, // 5° into the next sign
        {Ra, 28.0, 40.0, std::nullopt}, // 12° ahead: house 2 is no node aspect
        {Ra, 29.5, 36.5000000001, QStringLiteral("N7")}, // 7.0000000001° ahead, inside the limit
        {Ke, 29.5, 36.6, std::nullopt}, {Ra, 10.0, 130.0, QStringLiteral("5")},
        {Ra, 10.0, 190.0, std::nullopt}, // nodes have no seventh
        {Ju, 300.0, 60.0, QStringLiteral("5")}, {Sa, 185.0, 95.0, QStringLiteral("10")},
        {Mo, 0.5, 181.0, QStringLiteral("7")}, {Ve, 100.0, 115.0, QStringLiteral("Conj")},
        {Ke, 115.0, 100.0, QStringLiteral("Conj")},
        {Ma, -350.0, 725.0, QStringLiteral("Conj")}, // both reduced into Aries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caster << " " << c.from << " -> " << c.to);
        EXPECT_EQ(nadiAspectMark(c.caster, c.from, c.to), c.mark);
    }
}

TEST(HouseByCuspStarts, ACuspBeginsItsHouseAndEqualCuspsHoldNothing)
{
    const auto cusps = test::cuspsAt({240, 270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210});
    EXPECT_EQ(houseByCuspStarts(cusps, 330.0), 4);
    EXPECT_EQ(houseByCuspStarts(cusps, 329.999), 3);
    EXPECT_EQ(houseByCuspStarts(cusps, 5.0), 5); // the house that runs over 0° Aries
    EXPECT_EQ(houseByCuspStarts(cusps, 239.0), 12);
    EXPECT_EQ(houseByCuspStarts(test::cuspsAt(std::vector<double>(12, 100.0)), 100.0), 0);
    EXPECT_EQ(houseByCuspStarts(std::vector<HouseCusp> {}, 100.0), 0);
}

// Cusps from 0° Sagittarius in whole signs: house 2 starts in Capricorn, 3 in Aquarius, 11 in Libra.
const std::vector<double> kCusps {240, 270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210};
// Rahu in Gemini with Jupiter in Aquarius casting its fifth onto it; no body in Sagittarius (Ketu
// aside, which casts no seventh), in Gemini or early in Cancer, and no Mars or Saturn sign that
// reaches Gemini.
const std::vector<double> kBodies {100, 130, 20, 150, 310, 160, 185, 87, 250, 5, 200, 215};

std::vector<NadiCoordinates> coordinates(std::vector<double> bodies = kBodies)
{
    const std::vector<int> lords(bodies.size(), Su);
    return computeNadiCoordinates(kCusps, bodies, lords, lords);
}

TEST(NadiCoordinates, TenantAndOwnerHousesAscending)
{
    const auto rows = coordinates();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[Sa].houses, (std::vector<int> {2, 3, 11}));
    // Uranus owns Capricorn (house 2), never Aquarius (house 3), and stands in house 5.
    EXPECT_EQ(rows[Ur].houses, (std::vector<int> {2, 5}));
    for (const NadiCoordinates& row : rows) {
        EXPECT_EQ(row.body, &row - rows.data());
        EXPECT_EQ(row.starLordHouses, rows[Su].houses);
    }
}

TEST(NadiCoordinates, ANodeSignifiesThroughItsRepresentatives)
{
    const auto rows = coordinates();
    EXPECT_EQ(rows[Ra].representatives, (std::vector<int> {Ju, Me})); // the aspecting body, then Gemini's lord
    EXPECT_EQ(rows[Ju].houses, (std::vector<int> {1, 3, 4}));
    EXPECT_EQ(rows[Me].houses, (std::vector<int> {7, 10}));
    // Rahu's own house 7 (Gemini) joined with Jupiter's and Mercury's.
    EXPECT_EQ(rows[Ra].houses, (std::vector<int> {1, 3, 4, 7, 10}));
    for (const int body : {Su, Mo, Ma, Me, Ju, Ve, Sa, Ur}) {
        EXPECT_TRUE(rows[static_cast<size_t>(body)].representatives.empty()) << body;
    }
    // A body 5° ahead of Rahu in the next sign is reached by it ("N7") and comes first.
    std::vector<double> bodies = kBodies;
    bodies[Mo] = 92.0;
    EXPECT_EQ(coordinates(bodies)[Ra].representatives, (std::vector<int> {Mo, Ju, Me}));
    // A body Rahu aspects by its own fifth is no representative.
    bodies = kBodies;
    bodies[Ve] = 205.0; // Libra, Rahu's fifth from Gemini
    EXPECT_EQ(coordinates(bodies)[Ra].representatives, (std::vector<int> {Ju, Me}));
}

TEST(NadiCoordinates, WrongSizesAreRefused)
{
    const std::vector<int> lords(12, Su);
    const std::vector<double> elevenCusps(kCusps.begin(), kCusps.end() - 1);
    const std::vector<double> eightBodies(kBodies.begin(), kBodies.begin() + 8);
    const std::vector<int> eightLords(8, Su);
    const std::vector<int> shortLords(11, Su);
    const auto refused = [](auto call) {
        try {
            call();
        } catch (const ArgumentError& e) {
            return e.message() == QStringLiteral("Nadi requires 12 cusps and matching planet/lord lists");
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { computeNadiCoordinates(elevenCusps, kBodies, lords, lords); }));
    EXPECT_TRUE(refused([&] { computeNadiCoordinates(kCusps, eightBodies, eightLords, eightLords); }));
    EXPECT_TRUE(refused([&] { computeNadiCoordinates(kCusps, kBodies, lords, shortLords); }));
    EXPECT_EQ(computeNadiCoordinates(kCusps, std::vector<double>(kBodies.begin(), kBodies.begin() + 9),
                  std::vector<int>(9, Su), std::vector<int>(9, Su))
                  .size(),
        9u);
}

} // namespace
} // namespace kelvora
