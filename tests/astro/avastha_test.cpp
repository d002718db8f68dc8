#include <vector>

#include <gtest/gtest.h>

#include "astro/avastha.h"
#include "support/chart_point_fixture.h"

using namespace kelvora;
using kelvora::test::bodiesAt;

TEST(Avastha, FiveStatesBySixDegreeSteps)
{
    struct Case {
        double longitude;
        int av5;
    };
    const Case cases[] = {
        {0.0, 4}, {5.99, 4}, {6.0, 3}, {12.0, 2}, {18.0, 1}, {24.0, 0}, {29.999, 0}, // Aries
        {30.0, 0}, {36.0, 1}, {42.0, 2}, {48.0, 3}, {54.0, 4}, {59.99, 4}, // Taurus
        {60.0, 4}, {335.0, 0}, {359.9, 4}, // Gemini, Pisces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        ChartPoint point;
        point.index = 4;
        point.longitude = c.longitude;
        EXPECT_EQ(avasthaAv5(point), c.av5);
    }
}

TEST(Avastha, ThreeAndEightStatesFromDignityAndCompany)
{
    struct Case {
        const char* name;
        std::vector<double> longitudes; // Sun to Ketu
        int body;
        int av3;
        int av9;
    };
    const Case cases[] = {
        // Moon in its own sign Cancer.
        {"own sign", {200, 100, 250, 70, 130, 310, 250, 10, 190}, 1, 0, 1},
        // Mars deep debilitated in Cancer; the Moon, its natural friend in the same sign, is a
        // compound neutral; the Sun elsewhere.
        {"deep debilitation", {200, 110, 118.5, 70, 130, 310, 250, 10, 190}, 2, 2, 7},
        {"deep exaltation", {200, 100, 298.5, 70, 130, 310, 250, 10, 190}, 2, 0, 0},
        // The Sun in Gemini with Mercury three signs on (compound friend) or beside it (enemy).
        {"sign lord a friend", {65, 100, 250, 125, 130, 310, 250, 10, 190}, 0, 1, 3},
        {"sign lord an enemy", {65, 100, 250, 75, 130, 310, 250, 10, 190}, 0, 2, 6},
        // Mars in Leo with the Sun two signs on: great friend.
        {"sign lord a great friend", {185, 100, 125, 70, 130, 310, 250, 10, 190}, 2, 1, 2},
        // The Sun in Taurus beside Venus: extreme enemy; the Sun always stands with itself.
        {"sign lord an extreme enemy", {35, 100, 250, 70, 130, 45, 250, 10, 190}, 0, 2, 7},
        // The Sun in Aries beside Mars (neutral): with itself before the malefic Mars counts.
        {"the Sun with itself", {5, 100, 15, 70, 130, 310, 250, 10, 190}, 0, 1, 7},
        // Mercury in Libra beside Venus (compound neutral) and the Moon, waning or waxing.
        {"waning Moon", {10, 200, 300, 190, 90, 195, 240, 15, 195}, 3, 1, 5},
        {"waxing Moon", {60, 200, 300, 190, 90, 195, 240, 15, 195}, 3, 1, 4},
        {"with the Sun", {200, 100, 300, 190, 90, 195, 240, 15, 195}, 3, 1, 7},
        // Nodes rule no sign: awake only at deep exaltation.
        {"Rahu exalted", {70, 160, 250, 280, 130, 310, 220, 45.5, 225.5}, 7, 0, 0},
        {"Rahu in Aquarius", {70, 160, 250, 280, 130, 310, 335, 305, 125}, 7, 1, 2},
        {"Ketu exalted", {70, 160, 250, 280, 130, 310, 220, 45.5, 225.5}, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ChartPoint> chart = bodiesAt(c.longitudes);
        const ChartPoint& point = chart[c.body];
        EXPECT_EQ(avasthaAv3(point, chart), c.av3);
        EXPECT_EQ(avasthaAv9(point, chart), c.av9);
    }
}
