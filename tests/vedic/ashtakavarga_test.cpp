#include <array>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "vedic/ashtakavarga.h"

using namespace kelvora;

namespace {

constexpr int kGridSun = 1;
constexpr int kFromSun = 0;

std::array<int, 8> gridSums(const AshtakavargaResult& result)
{
    std::array<int, 8> sums {};
    for (int g = 0; g < 8; ++g) {
        sums[g] = std::accumulate(result.totals[g].begin(), result.totals[g].end(), 0);
    }
    return sums;
}

} // namespace

TEST(Ashtakavarga, EveryBodyInAriesGivesTheSunItsOwnBenefics)
{
    const AshtakavargaResult result = ashtakavargaGrids({});
    //                          Ari Tau Gem Can Leo Vir Lib Sco Sag Cap Aqu Pis
    const BinduRow expected {1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(result.grids[kGridSun][kFromSun], expected);
    EXPECT_EQ(gridSums(result)[kGridSun], 48);
    // All contributors in one sign: each sign's total is how many contributors count it benefic.
    EXPECT_EQ(result.totals[kGridSun], (BinduRow {3, 3, 3, 4, 2, 5, 4, 3, 5, 6, 7, 3}));
}

TEST(Ashtakavarga, ContributorsCountFromTheirOwnSignAndWrapPastPisces)
{
    AshtakavargaInput input;
    input.planets[0] = 359.9; // the Sun counts from Pisces
    input.ascendant = 95.0; // the Ascendant's row follows the KP cusp given, in Cancer
    const AshtakavargaResult result = ashtakavargaGrids(input);
    EXPECT_EQ(result.grids[kGridSun][kFromSun], (BinduRow {1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 1}));
    // Sun's grid from the Ascendant: houses 3, 4, 6, 10, 11, 12 from Cancer.
    EXPECT_EQ(result.grids[kGridSun][7], (BinduRow {1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0}));
}

TEST(Ashtakavarga, GridTotalsAreFixedAndTablesDifferInTwoRowsOnly)
{
    const std::array<int, 8> expectedSums {49, 48, 49, 39, 54, 56, 52, 39};
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> longitude(0.0, 360.0);
    for (int chart = 0; chart < 1000; ++chart) {
        AshtakavargaInput input;
        for (double& planet : input.planets) {
            planet = longitude(random);
        }
        input.ascendant = longitude(random);
        const AshtakavargaResult parashara = ashtakavargaGrids(input);
        input.ashtakVargaType = AshtakavargaType::varahamihira;
        const AshtakavargaResult varahamihira = ashtakavargaGrids(input);

        ASSERT_EQ(gridSums(parashara), expectedSums) << "chart " << chart;
        ASSERT_EQ(gridSums(varahamihira), expectedSums) << "chart " << chart;
        for (int g = 0; g < 8; ++g) {
            for (int c = 0; c < 8; ++c) {
                const bool differs = (g == 2 && c == 4) || (g == 6 && c == 2);
                ASSERT_EQ(parashara.grids[g][c] != varahamihira.grids[g][c], differs)
                    << "chart " << chart << " grid " << g << " contributor " << c;
            }
        }
    }
}

TEST(Ashtakavarga, VarahamihiraMovesOneBinduOfTheMoonFromJupiter)
{
    AshtakavargaInput input;
    input.planets = {10, 40, 70, 100, 130, 160, 190};
    input.ascendant = 220;
    // Moon's grid from Jupiter (Leo): Parashara houses 1, 2, 4, 7, 8, 10, 11; Varahamihira swaps 2 for 12.
    EXPECT_EQ(ashtakavargaGrids(input).grids[2][4], (BinduRow {0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1}));
    input.ashtakVargaType = AshtakavargaType::varahamihira;
    EXPECT_EQ(ashtakavargaGrids(input).grids[2][4], (BinduRow {0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1}));
}
