/*
 * Checks the divisional charts, the plain sign index and the chalit house lookup against
 * hand-worked tables, boundary values and random longitudes. A longitude goes through vargaSign
 * for the sign alone or through vargaPosition for the sign and the longitude inside the varga, and
 * the tests hold the two against each other. Signs count from 0 for Aries. D150 differs: its
 * position carries a nadiamsa number in the sign field, and vargaSign reduces that number modulo
 * 12. The house tests build their own cusp lists.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "astro/varga.h"
#include "common/errors.h"

using namespace kelvora;

namespace {

// A record with nothing but a longitude, which shows that the planet wrappers need no other member
// of the record they are given.
struct LongitudeOnly {
    double longitude;
};

} // namespace

TEST(VargaPositions, StartOfAriesIsAriesExceptHoraAndChaturvimsamsa)
{
    for (Varga varga : allVargas) {
        SCOPED_TRACE(vargaDivision(varga));
        // At 0° the count starts from Aries itself in the other vargas, but D2 and D24 start an
        // odd sign from Leo, index 4.
        const int expected = (varga == Varga::d2 || varga == Varga::d24) ? 4 : 0;
        EXPECT_EQ(vargaSign(varga, 0.0), expected);
        EXPECT_EQ(vargaPosition(varga, 0.0).sign, expected);
    }
}

TEST(VargaPositions, WorkedExamples)
{
    // 45° lies in navamsha 13 (45 / 3.333 = 13.5), and 13 % 12 = 1. The place inside the sign is
    // 15 × 9 = 135, modulo 30 = 15, so the longitude is 30 + 15 = 45 again.
    EXPECT_EQ(navamshaPosition(45.0), (VargaPosition {1, 45.0}));

    // 40° is 10° of Taurus, an even sign, whose second trimsamsa runs from 5° to 12°. The 5°
    // covered of those 7° are stretched to 30°: 5 × 30 / 7 = 150 / 7 past the start of sign 5.
    const VargaPosition d30 = trimsamsaPosition(40.0);
    EXPECT_EQ(d30.sign, 5);
    EXPECT_DOUBLE_EQ(d30.longitude, 150.0 + 150.0 / 7.0);

    // At 0° of a fixed sign the number is 150, the highest there is. The position keeps it as it
    // stands, while its longitude and vargaSign use 150 % 12 = 6, hence 180° and sign 6.
    const VargaPosition d150 = nadiamsaPosition(30.0);
    EXPECT_EQ(d150.sign, 150);
    EXPECT_EQ(d150.longitude, 180.0);
    EXPECT_EQ(vargaSign(Varga::d150, 30.0), 6);
    EXPECT_EQ(planetNadiamsaSign(LongitudeOnly {30.0}), 6);
}

// Expected values worked by hand from the classical counting: Cancer 11° (movable, even sign),
// Scorpio 5.5° (fixed, even) and Sagittarius 13° (dual, odd).
TEST(VargaPositions, EveryVargaAtThreeLongitudes)
{
    struct Case {
        Varga varga;
        int signs[3];
        double longitudes[3];
    };
    // Each row gives its signs and longitudes in the order of these inputs. For D10 at 215.5,
    // Scorpio 5.5° is in part 1 (5.5 / 3), counted from the ninth sign because Scorpio is even: (7
    // + 8 + 1) % 12 = 4. Inside the sign, 55 modulo 30 = 25, which gives 4 × 30 + 25 = 145.
    const double inputs[3] = {101.0, 215.5, 253.0};
    const Case cases[] = {
        {Varga::d2, {3, 3, 4}, {112.0, 101.0, 146.0}},
        {Varga::d3, {7, 7, 0}, {213.0, 226.5, 9.0}},
        {Varga::d4, {6, 7, 11}, {194.0, 232.0, 352.0}},
        {Varga::d5, {5, 1, 8}, {175.0, 57.5, 245.0}},
        {Varga::d6, {8, 7, 2}, {246.0, 213.0, 78.0}},
        {Varga::d7, {11, 2, 11}, {347.0, 68.5, 331.0}},
        {Varga::d8, {2, 9, 7}, {88.0, 284.0, 224.0}},
        {Varga::d9, {6, 4, 3}, {189.0, 139.5, 117.0}},
        {Varga::d10, {2, 4, 0}, {80.0, 145.0, 10.0}},
        {Varga::d11, {1, 7, 8}, {31.0, 210.5, 263.0}},
        {Varga::d12, {7, 9, 1}, {222.0, 276.0, 36.0}},
        {Varga::d16, {5, 6, 2}, {176.0, 208.0, 88.0}},
        {Varga::d20, {7, 11, 0}, {220.0, 350.0, 20.0}},
        {Varga::d24, {11, 7, 2}, {354.0, 222.0, 72.0}},
        {Varga::d27, {6, 1, 11}, {207.0, 58.5, 351.0}},
        {Varga::d30, {5, 5, 8}, {150.0 + 30.0 * 6.0 / 7.0, 150.0 + 30.0 * 0.5 / 7.0, 251.25}},
        {Varga::d40, {8, 1, 5}, {260.0, 40.0, 160.0}},
        {Varga::d45, {4, 0, 3}, {135.0, 7.5, 105.0}},
        {Varga::d60, {1, 6, 10}, {30.0, 180.0, 300.0}},
        {Varga::d150, {55, 123, 140}, {210.0, 105.0, 240.0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "D" << vargaDivision(c.varga) << " at " << inputs[i]);
            const VargaPosition p = vargaPosition(c.varga, inputs[i]);
            EXPECT_EQ(p.sign, c.signs[i]);
            EXPECT_NEAR(p.longitude, c.longitudes[i], 1e-9);
        }
    }
}

// The sign offsets of the drekkana and chaturthamsa are counted from the sign itself and wrap from
// Pisces into Aries.
TEST(VargaPositions, DrekkanaAndChaturthamsaAtEveryBoundaryOfAriesAndPisces)
{
    struct Case {
        double longitude;
        int drekkana;
        int chaturthamsa;
    };
    // Drekkanas step by 4 signs for each 10° and chaturthamsas by 3 signs for each 7.5°. At 352.5,
    // Pisces 22.5°, these are parts 2 and 3: (11 + 8) % 12 = 7 and (11 + 9) % 12 = 8. A boundary
    // belongs to the part it opens.
    const Case cases[] = {
        {0.0, 0, 0},
        {7.4999, 0, 0},
        {7.5, 0, 3},
        {9.9999, 0, 3},
        {10.0, 4, 3},
        {15.0, 4, 6},
        {19.9999, 4, 6},
        {20.0, 8, 6},
        {22.5, 8, 9},
        {29.9999, 8, 9},
        {330.0, 11, 11},
        {337.4999, 11, 11},
        {337.5, 11, 2},
        {340.0, 3, 2},
        {345.0, 3, 5},
        {350.0, 7, 5},
        {352.5, 7, 8},
        {359.9999, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(drekkanaPosition(c.longitude).sign, c.drekkana);
        EXPECT_EQ(chaturthamsaPosition(c.longitude).sign, c.chaturthamsa);
    }
}

// Parts are counted by dividing by the double nearest to 30 / N; a longitude on a part boundary
// goes where that division puts it, which for these values is one part later than exact
// arithmetic would say.
TEST(VargaPositions, PartBoundariesFollowTheDoubleWidths)
{
    struct Case {
        Varga varga;
        double longitude;
        int sign;
    };
    // For D9, 56.666666666666664 lies just below 17 × 10/3, yet its quotient rounds to 17, so the
    // sign is 17 % 12 = 5 and not 4. The pair around 3.3333333333333335 shows that the double just
    // below the width still falls in part 0. Multiplying by N instead of dividing by the width
    // could move these results.
    const Case cases[] = {
        {Varga::d7, 4.285714285714286, 1}, // 30/7 = 4.285714285714286
        {Varga::d9, 56.666666666666664, 5}, // 10/3 = 3.3333333333333335
        {Varga::d9, 3.3333333333333335, 1}, {Varga::d9, 3.333333333333333, 0},
        {Varga::d11, 2.727272727272727, 1}, // 30/11 = 2.727272727272727
        {Varga::d27, 5.555555555555555, 5}, // 10/9 = 1.1111111111111112
        {Varga::d45, 1.9999999999999998, 3}, // 2/3 = 0.6666666666666666
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "D" << vargaDivision(c.varga) << " at " << c.longitude);
        EXPECT_EQ(vargaSign(c.varga, c.longitude), c.sign);
    }
}

TEST(VargaPositions, NadiamsaNumbersByMobility)
{
    struct Case {
        double longitude;
        int number;
    };
    // Parts are 0.2° wide, so 29.9° into a sign is part 149. That gives 149 in a movable sign, 150
    // - 149 = 1 in a fixed one and (75 + 149) % 150 = 74 in a dual one. Numbers 0 and 150 are not
    // interchangeable: modulo 12 they give signs 0 and 6.
    const Case cases[] = {
        {0.0, 0},
        {29.9, 149}, // movable: forward from 0
        {30.0, 150},
        {59.9, 1}, // fixed: 150 down to 1
        {60.0, 75},
        {74.9, 149}, // dual: from 75, wrapping to 0
        {75.0, 0},
        {89.9, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const VargaPosition p = nadiamsaPosition(c.longitude);
        EXPECT_EQ(p.sign, c.number);
        EXPECT_GE(p.longitude, 0.0);
        EXPECT_LT(p.longitude, 360.0);
        EXPECT_EQ(vargaSign(Varga::d150, c.longitude), c.number % 12);
    }
}

TEST(VargaPositions, RandomLongitudesStayInRangeAndMatchTheNavamshaRule)
{
    // The constant seed repeats the same longitudes on every run with a given standard library, so
    // a failure can be reproduced. The ASSERT macros stop at the first bad longitude, which is
    // printed, instead of reporting up to 10000 of them.
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> longitudes(0.0, 360.0);
    for (int i = 0; i < 10000; ++i) {
        const double x = longitudes(random);
        for (Varga varga : allVargas) {
            const int sign = vargaSign(varga, x);
            ASSERT_GE(sign, 0) << x;
            ASSERT_LE(sign, 11) << x;
            const VargaPosition p = vargaPosition(varga, x);
            ASSERT_GE(p.longitude, 0.0) << x;
            ASSERT_LT(p.longitude, 360.0) << x;
            if (varga != Varga::d150) {
                ASSERT_EQ(std::floor(p.longitude / 30.0), sign) << x;
            }
        }
        // A second way to the navamsha, counting signs from 1 to 12, where a remainder of 0 stands
        // for Pisces. For x = 39, trunc(11.7) + 1 = 12, the remainder 0 becomes 12, and s - 1
        // gives sign 11.
        long long s = (static_cast<long long>(std::trunc(x / 3.3333333333333335)) + 1) % 12;
        if (s == 0) {
            s = 12;
        }
        ASSERT_EQ(navamshaPosition(x).sign, s - 1) << x;
        // Compared bit for bit, so the code under test has to reduce to the sign, multiply by 9
        // and reduce again with the same roundings. An algebraically equal formula may fail here.
        ASSERT_EQ(navamshaPosition(x).longitude, (s - 1) * 30.0 + std::fmod(std::fmod(x, 30.0) * 9.0, 30.0)) << x;
    }
}

TEST(VargaPositions, RecordWrappersReadTheLongitude)
{
    // The expected signs are those of the 101.0 column in the table of all vargas.
    const LongitudeOnly cancer11 {101.0};
    EXPECT_EQ(planetNavamshaSign(cancer11), 6);
    EXPECT_EQ(planetDashamshaSign(cancer11), 2);
    EXPECT_EQ(planetShashtiamsaSign(cancer11), 1);
    EXPECT_EQ(planetHoraSign(cancer11), 3);
}

TEST(SignIndex, IsNotRangeChecked)
{
    EXPECT_EQ(signIndexOfLongitude(0.0), 0);
    EXPECT_EQ(signIndexOfLongitude(29.999999), 0);
    EXPECT_EQ(signIndexOfLongitude(30.0), 1);
    EXPECT_EQ(signIndexOfLongitude(359.9), 11);
    EXPECT_EQ(signIndexOfLongitude(360.0), 12);
    // The quotient is floored, not truncated: -0.5 / 30 would truncate to 0. Since 360.0 gives 12,
    // a caller that indexes a table of twelve signs must bring the longitude into 0 to 360 first.
    EXPECT_EQ(signIndexOfLongitude(-0.5), -1);
    EXPECT_EQ(signIndexOfLongitude(LongitudeOnly {95.0}), 3);
}

namespace {

// Builds houses in the order given, so the list index is the house index that the lookup returns.
// Only kpCusp is filled in; a test that wants bhava starts sets them itself.
std::vector<HouseCusp> housesFrom(std::initializer_list<double> cusps)
{
    std::vector<HouseCusp> houses;
    for (double c : cusps) {
        HouseCusp house;
        house.kpCusp = c;
        houses.push_back(house);
    }
    return houses;
}

} // namespace

TEST(ChalitHouse, HousesAcrossAriesAndTheLastHouse)
{
    // House 3 runs from 350 over 0° Aries to 20.
    const auto houses = housesFrom({290, 320, 350, 20, 50, 80, 110, 140, 170, 200, 230, 260});
    struct Case {
        double longitude;
        int house;
    };
    // A house includes its own cusp and excludes the next one, so 319.99 is still house index 0
    // and 320.0 is index 1. The last house, index 11, ends at the first cusp: it runs from 260 to
    // 290.
    const Case cases[] = {
        {290.0, 0},
        {319.99, 0},
        {320.0, 1},
        {350.0, 2},
        {355.0, 2},
        {0.0, 2},
        {5.0, 2},
        {19.99, 2},
        {20.0, 3},
        {259.99, 10},
        {260.0, 11},
        {280.0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(chalitHouseOfLongitude(houses, false, c.longitude), c.house);
    }
}

TEST(ChalitHouse, BhavaStartsAreUsedWhenAsked)
{
    auto houses = housesFrom({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    for (std::size_t i = 0; i < houses.size(); ++i) {
        // The starts lie 15° after the cusps, at 15, 45, 75 and so on up to 345. Longitude 10 is
        // then before the first start and belongs to the last house, 345 to 15, while by cusps it
        // is in house index 0.
        houses[i].bhavaStart = houses[i].kpCusp + 15.0;
    }
    EXPECT_EQ(chalitHouseOfLongitude(houses, false, 20.0), 0);
    EXPECT_EQ(chalitHouseOfLongitude(houses, true, 20.0), 0);
    EXPECT_EQ(chalitHouseOfLongitude(houses, true, 10.0), 11);
    EXPECT_EQ(chalitHouseOfLongitude(houses, true, 50.0), 1);

    // One absent start is enough to refuse the lookup, even though house index 4 is far from
    // longitude 10. The cusp lookup does not need the starts and still answers. A list of eleven
    // houses is refused as well.
    houses[4].bhavaStart.reset();
    EXPECT_THROW(chalitHouseOfLongitude(houses, true, 10.0), ArgumentError);
    EXPECT_EQ(chalitHouseOfLongitude(houses, false, 10.0), 0);
    EXPECT_THROW(chalitHouseOfLongitude(std::span(houses).first(11), false, 10.0), ArgumentError);
}

TEST(VargaPositions, NonFiniteLongitudesAreRefused)
{
    // Converting NaN or an infinity to an integer is undefined in C++, so the refusal has to come
    // before a sign index is computed.
    for (double x : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_THROW(signIndexOfLongitude(x), ArgumentError);
        for (Varga varga : allVargas) {
            EXPECT_THROW(vargaPosition(varga, x), ArgumentError);
        }
    }
}

TEST(VargaPositions, HouseRecordsAreReadAtTheirCusp)
{
    // It has no longitude member, so the same functions must pick kpCusp for it.
    struct HouseLike {
        double kpCusp;
    };
    EXPECT_EQ(signIndexOfLongitude(HouseLike {95.0}), 3);
    EXPECT_EQ(planetNavamshaSign(HouseLike {101.0}), 6);
    EXPECT_EQ(planetNadiamsaSign(HouseLike {30.0}), 6);
}
