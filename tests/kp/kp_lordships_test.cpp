#include <gtest/gtest.h>

#include "astro/kp_lord_chain.h"
#include "kp/kp_lordships.h"
#include "support/chart_point_fixture.h"

namespace kelvora {
namespace {

constexpr int Su = 0, Mo = 1, Ma = 2, Ve = 5, Ra = 7, Ke = 8;

using test::bodiesAt;
using test::cuspsAt;

// Sun 125° (Leo, star Ketu), Moon 5° (Aries, Ketu), Mars 100° (Cancer, Saturn), Mercury 110°
// (Cancer, Mercury), Jupiter 165° (Virgo, Moon), Venus 130° (Leo, Ketu), Saturn 20° (Aries,
// Venus), Rahu 70° (Gemini, Rahu), Ketu 250° (Sagittarius, Ketu).
std::vector<ChartPoint> planets()
{
    return bodiesAt({125, 5, 100, 110, 165, 130, 20, 70, 250});
}

// Cusp 1 at 125° (Leo), then 30° apart.
std::vector<HouseCusp> leoCusps()
{
    std::vector<double> longitudes;
    for (int k = 0; k < 12; ++k) {
        longitudes.push_back(125.0 + 30.0 * k - (125.0 + 30.0 * k >= 360.0 ? 360.0 : 0.0));
    }
    return cuspsAt(longitudes);
}

TEST(KpLordships, FiltersScanPlanetsAndCuspsAtEachLevel)
{
    const auto points = planets();
    const auto cusps = leoCusps();
    EXPECT_EQ(planetsInSignOf(points, Su), (std::vector<int> {Su, Ve}));
    EXPECT_EQ(planetsInSignOf(points, Ma), (std::vector<int> {Mo, 6}));
    EXPECT_EQ(planetsInStarOf(points, Ke), (std::vector<int> {Su, Mo, Ve, Ke})) << "the body itself is kept";
    // The Sun leads with the ascendant in Leo; Leo holds only cusp 1 with 30° houses.
    EXPECT_EQ(cuspsInSignOf(cusps, Su), (std::vector<int> {1}));
    for (const int node : {Ra, Ke}) {
        EXPECT_TRUE(planetsInSignOf(points, node).empty());
        EXPECT_TRUE(cuspsInSignOf(cusps, node).empty());
    }
    // Every cusp has one star and one sub lord: the star and sub filters split the twelve.
    int stars = 0;
    int subs = 0;
    for (int b = 0; b < 9; ++b) {
        stars += static_cast<int>(cuspsInStarOf(cusps, b).size());
        subs += static_cast<int>(cuspsInSubOf(cusps, b).size());
        for (const int c : cuspsInSubOf(cusps, b)) {
            EXPECT_EQ(cuspSubLord(cusps[static_cast<size_t>(c - 1)]), b);
        }
        for (const int p : planetsInSubOf(points, b)) {
            EXPECT_EQ(pointSubLord(points[static_cast<size_t>(p)]), b);
        }
    }
    EXPECT_EQ(stars, 12);
    EXPECT_EQ(subs, 12);
}

TEST(KpLordships, CuspNumbersAreSortedAndJoinedWithoutBlanks)
{
    std::vector<int> cusps {11, 2, 7};
    EXPECT_EQ(cuspNumbersText(cusps), QStringLiteral("2,7,11"));
    EXPECT_EQ(cusps, (std::vector<int> {2, 7, 11}));
    std::vector<int> none;
    EXPECT_EQ(cuspNumbersText(none), QString());
}

TEST(KpLordships, SubLordHouseColumnsFillFromTheTopAndLeaveShortColumnsEmpty)
{
    const auto natal = leoCusps();
    auto transit = leoCusps();
    const auto progression = leoCusps();
    const int natalSub = cuspSubLord(natal[0]);
    // A transit cusp 1 with another sub lord: 3° further on lies another sub.
    transit[0] = cuspsAt({natal[0].kpCusp + 3.0})[0];
    const int transitSub = cuspSubLord(transit[0]);
    ASSERT_NE(natalSub, transitSub);
    std::array<std::vector<KpSignificatorRow>, 4> rows;
    for (auto& kind : rows) {
        kind.resize(9);
    }
    rows[0][static_cast<size_t>(natalSub)].houses = {10, 2, 6};
    rows[1][static_cast<size_t>(transitSub)].houses = {9, 4};
    rows[2][static_cast<size_t>(natalSub)].houses = {1}; // movement reads the natal cusp's sub lord
    const auto lines = cuspSubLordHouseRows(0, natal, transit, progression, rows);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (CuspSubLordHouseRow {2, 4, 1, std::nullopt}));
    EXPECT_EQ(lines[1], (CuspSubLordHouseRow {6, 9, std::nullopt, std::nullopt}));
    EXPECT_EQ(lines[2], (CuspSubLordHouseRow {10, std::nullopt, std::nullopt, std::nullopt}));

    // A longer later column appends rows holding only its own numbers.
    rows[3][static_cast<size_t>(cuspSubLord(progression[0]))].houses = {1, 3, 5, 8};
    EXPECT_EQ(cuspSubLordHouseRows(0, natal, transit, progression, rows).back(),
        (CuspSubLordHouseRow {std::nullopt, std::nullopt, std::nullopt, 8}));
}

} // namespace
} // namespace kelvora
