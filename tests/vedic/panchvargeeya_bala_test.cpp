#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "vedic/panchvargeeya_bala.h"

using namespace kelvora;

TEST(PanchvargeeyaBala, UchchaGrowsAwayFromTheDebilitationPoint)
{
    struct Case {
        int planet;
        double longitude;
        double uchcha;
    };
    const Case cases[] = {
        {body::sun, 10.0, 20.0}, // opposite the debilitation point at 190
        {body::sun, 190.0, 0.0}, // on it
        {body::sun, 100.0, 10.0}, // a quarter circle away
        {body::sun, 280.0, 10.0}, // the other way round
        {body::saturn, 20.0, 0.0}, // Saturn's debilitation point
        {body::moon, 33.0, 20.0}, // 213 - 180
        {body::mercury, 0.0, 15.0 / 9.0}, // 15 degrees past 345, across Aries 0
        {7, 100.0, 0.0}, // Rahu and later bodies take no part
        {8, 280.0, 0.0},
        {12, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "planet " << c.planet << " at " << c.longitude);
        EXPECT_DOUBLE_EQ(panchvargeeyaUchchaBala({c.planet, c.longitude}), c.uchcha);
    }
}

TEST(PanchvargeeyaBala, ChaldeanDecanateLords)
{
    struct Case {
        double longitude;
        int lord;
    };
    const Case cases[] = {
        {0.0, body::mars}, {9.999, body::mars}, {10.0, body::sun}, {15.0, body::sun}, {20.0, body::venus}, // Aries
        {30.0, body::mercury}, {45.0, body::moon}, {55.0, body::saturn}, // Taurus
        {60.0, body::jupiter}, {70.0, body::mars}, {80.0, body::sun}, // Gemini
        {285.0, body::mars}, {295.0, body::sun}, // Capricorn
        {330.0, body::saturn}, {340.0, body::jupiter}, {359.9, body::mars}, // Pisces
        {360.0, body::mars}, {-5.0, body::mars}, // reduced first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(chaldeanDrekkanaLord(c.longitude), c.lord);
    }
}

TEST(PanchvargeeyaBala, HuddaBandsIncludeTheirLowerBound)
{
    struct Case {
        int sign;
        double degree;
        int lord;
    };
    const Case cases[] = {
        {0, 0.0, body::jupiter},
        {0, 5.999, body::jupiter},
        {0, 6.0, body::venus},
        {0, 29.99, body::saturn},
        {2, 6.0, body::venus},
        {2, 12.0, body::jupiter}, // Gemini: Venus before Jupiter
        {8, 21.0, body::mars},
        {8, 26.0, body::saturn}, // Sagittarius: Mars before Saturn
        {9, 24.99, body::mars},
        {9, 25.0, body::saturn}, // Capricorn as Aquarius
        {10, 25.0, body::saturn},
        {10, 7.0, body::venus},
        {11, 28.0, body::saturn},
        {11, 11.9, body::venus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sign " << c.sign << " degree " << c.degree);
        EXPECT_EQ(huddaLord(c.sign, c.degree), c.lord);
    }

    // Venus at 6 degrees of Aries is in her own band; Jupiter just below it in his.
    std::array<double, 7> planets {100, 200, 300, 40, 5.99, 6.0, 250};
    EXPECT_EQ(panchvargeeyaHuddaBala({body::venus, 6.0}, planets), 15.0);
    EXPECT_EQ(panchvargeeyaHuddaBala({body::jupiter, 5.99}, planets), 15.0);
}

TEST(PanchvargeeyaBala, LordRelationByTheLordsSignFromThePlanets)
{
    // The Sun in Aries judged by Jupiter in each sign from Aries.
    const double expectedShare[12] = {0.25, 0.5, 0.75, 0.25, 0.75, 0.5, 0.25, 0.5, 0.75, 0.25, 0.75, 0.5};
    for (int d = 0; d < 12; ++d) {
        SCOPED_TRACE(d);
        std::array<double, 7> planets {5.0, 100, 200, 300, 30.0 * d + 15.0, 50, 150};
        EXPECT_EQ(lordRelationPoints({body::sun, 5.0}, body::jupiter, planets, 20.0), expectedShare[d] * 20.0);
    }
    // Signs come from the list, so the planet's own entry counts, not the record's longitude.
    // (Jupiter in Aries is 11th from the listed Sun in Gemini, not in the same sign.)
    std::array<double, 7> planets {65.0, 100, 200, 300, 15.0, 50, 150};
    EXPECT_EQ(lordRelationPoints({body::sun, 5.0}, body::jupiter, planets, 20.0), 0.75 * 20.0);
    // A planet ruling its own division gets the maximum wherever the others are.
    EXPECT_EQ(lordRelationPoints({body::sun, 5.0}, body::sun, planets, 20.0), 20.0);
}

TEST(PanchvargeeyaBala, OwnDivisionsGiveTheirMaxima)
{
    // Mars at 2 degrees of Aries: own sign, own decanate, navamsha in Aries; the hudda is Jupiter's.
    const std::array<double, 7> planets {250, 100, 2.0, 40, 160, 70, 320};
    const PlanetRecord mars {body::mars, 2.0};
    EXPECT_EQ(panchvargeeyaKshetraBala(mars, planets), 30.0);
    EXPECT_EQ(panchvargeeyaDrekkanaBala(mars, planets), 10.0);
    EXPECT_EQ(panchvargeeyaNavamshaBala(mars, planets), 5.0);
    // Jupiter in Virgo is 6th from Aries: half the hudda maximum.
    EXPECT_EQ(panchvargeeyaHuddaBala(mars, planets), 7.5);

    // The Sun in Aries with Mars in Aries too: the same sign is the weakest relation.
    const std::array<double, 7> sameSign {5.0, 100, 20.0, 40, 160, 70, 320};
    EXPECT_EQ(panchvargeeyaKshetraBala({body::sun, 5.0}, sameSign), 7.5);
}

TEST(PanchvargeeyaBala, TotalAndVishwasOfAWorkedChart)
{
    // Sun at 10 Aries: kshetra Mars in Libra (7th) 7.5; uchcha 20; hudda Venus in Aquarius (11th)
    // 11.25; drekkana its own 10; navamsha Cancer, Moon in Cancer (4th) 1.25. Mercury sits in
    // Cancer as well, so the navamsha boundary at exactly 10 degrees does not matter.
    const std::array<double, 7> planets {10.0, 100.0, 200.0, 95.0, 250.0, 300.0, 130.0};
    const PlanetRecord sun {body::sun, 10.0};
    EXPECT_EQ(panchvargeeyaKshetraBala(sun, planets), 7.5);
    EXPECT_EQ(panchvargeeyaUchchaBala(sun), 20.0);
    EXPECT_EQ(panchvargeeyaHuddaBala(sun, planets), 11.25);
    EXPECT_EQ(panchvargeeyaDrekkanaBala(sun, planets), 10.0);
    EXPECT_EQ(panchvargeeyaNavamshaBala(sun, planets), 1.25);
    EXPECT_EQ(panchvargeeyaBala(sun, planets), 50.0);
    EXPECT_EQ(vishwaBala(sun, planets), 12.5);

    // The same chart as a chart's point list.
    std::vector<ChartPoint> points(planets.size());
    for (int i = 0; i < 7; ++i) {
        points[i].index = i;
        points[i].longitude = planets[i];
    }
    EXPECT_EQ(panchvargeeyaBala(points[body::sun], points), 50.0);
    EXPECT_EQ(vishwaBala(points[body::sun], points), 12.5);
}
