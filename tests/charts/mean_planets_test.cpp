#include <gtest/gtest.h>

#include "charts/mean_planets.h"
#include "common/math_util.h"
#include "vedic/aspect_strength.h"

namespace kelvora {
namespace {

TEST(MeanPlanets, DayCountStartsAt1900WithTheFixedOffset)
{
    const MeanPlanets epoch = meanPlanets(momentOfUtc(1900, 1, 1), 1900);
    const double d = 0.2111111111111111;
    EXPECT_DOUBLE_EQ(epoch.meanSun, 0.98560265 * d + 257.4568);
    EXPECT_DOUBLE_EQ(epoch.meanLongitude[2], 0.524019 * d + 270.22);
    EXPECT_DOUBLE_EQ(epoch.meanLongitude[4], 0.083096 * d + 220.04 - 3.33);
    EXPECT_DOUBLE_EQ(epoch.meanLongitude[6], 0.033439 * d + 236.74 + 5.0);
    EXPECT_DOUBLE_EQ(epoch.sighraLongitude[3], 4.092318 * d + 164.0 + 6.67);
    EXPECT_DOUBLE_EQ(epoch.sighraLongitude[5], 1.602146 * d + 328.51 - 5.0);
    EXPECT_EQ(epoch.meanLongitude[0], 0.0);
    EXPECT_EQ(epoch.sighraLongitude[1], 0.0);
}

TEST(MeanPlanets, RolesOfMeanSunAndRanges)
{
    const MeanPlanets m = meanPlanets(momentOfUtc(1985, 7, 15, 1), 1985);
    for (int p : {2, 4, 6}) {
        EXPECT_EQ(m.sighraLongitude[static_cast<std::size_t>(p)], m.meanSun);
        EXPECT_GT(m.meanLongitude[static_cast<std::size_t>(p)], 360.0); // left unreduced
    }
    for (int p : {3, 5}) {
        EXPECT_EQ(m.meanLongitude[static_cast<std::size_t>(p)], m.meanSun);
        EXPECT_GE(m.sighraLongitude[static_cast<std::size_t>(p)], 0.0);
        EXPECT_LT(m.sighraLongitude[static_cast<std::size_t>(p)], 360.0);
    }
    // Before 1900 the reduced values still lie in 0..360.
    const MeanPlanets early = meanPlanets(momentOfUtc(1850, 3, 1), 1850);
    EXPECT_GE(early.meanSun, 0.0);
    EXPECT_LT(early.meanSun, 360.0);
}

// The mean motions follow the true sidereal planets within the greatest equation of each orbit:
// the mean Sun the geocentric Sun, the other means and apexes the heliocentric planets. The
// traditional Venus apex runs about 3 degrees from the modern mean, hence its wider bound.
// swetest -b<date> -ut1:00:00 -sid1 -p0 -fPl -head
// swetest -b<date> -ut1:00:00 -sid1 -hel -p23456 -fPl -head
TEST(MeanPlanets, FollowTheTruePlanetsWithinTheirEquationOfCentre)
{
    struct Case {
        int year;
        int month;
        int day;
        double sun, mercury, venus, mars, jupiter, saturn; // helio for Mercury to Saturn
    };
    const Case cases[] = {
        {1985, 7, 15, 88.8457601, 215.2342044, 332.7885606, 90.3748594, 286.5984111, 213.0363263},
        {1900, 1, 1, 257.7304780, 179.0514861, 320.7324387, 264.0059665, 212.0765636, 244.0529921},
        {2030, 3, 20, 335.1834170, 17.2017407, 199.3130403, 2.4239899, 204.2868662, 31.8558887},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const MeanPlanets m = meanPlanets(momentOfUtc(c.year, c.month, c.day, 1), c.year);
        EXPECT_LT(angularDistance(m.meanSun, c.sun), 2.5);
        EXPECT_LT(angularDistance(m.sighraLongitude[3], c.mercury), 25.0);
        EXPECT_LT(angularDistance(m.sighraLongitude[5], c.venus), 4.5);
        EXPECT_LT(angularDistance(m.meanLongitude[2], c.mars), 12.0);
        EXPECT_LT(angularDistance(m.meanLongitude[4], c.jupiter), 6.5);
        EXPECT_LT(angularDistance(m.meanLongitude[6], c.saturn), 7.5);
    }
}

} // namespace
} // namespace kelvora
