#include <vector>

#include <gtest/gtest.h>

#include "support/english_texts_fixture.h"
#include "vedic/sputa.h"

namespace kelvora {
namespace {

// Natal longitudes in body order: Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn, Rahu, Ketu.
std::vector<double> natal(double sun, double moon, double mars, double jupiter, double venus)
{
    return {sun, moon, mars, 0.0, jupiter, venus, 0.0, 0.0, 180.0};
}

TEST(SputaTexts, KshetraSumsMoonMarsAndJupiter)
{
    const auto chart = natal(0.0, 10.0, 100.0, 261.5, 0.0);
    EXPECT_EQ(kshetraSputaText(chart, false, test::englishText), QStringLiteral("11°30'00\" Aries"));
    // Navamsha of 11.5: the fourth navamsha, from Aries, is Cancer; 11.5 × 9 mod 30 = 13.5.
    EXPECT_EQ(kshetraSputaNavamshaText(chart, false, test::englishText), QStringLiteral("13°30'00\" Cancer"));
    EXPECT_EQ(kshetraSputaText(chart, true, test::englishText), QStringLiteral("11°30'00.000\" Aries"));
}

TEST(SputaTexts, BeejaSumsNavamshaLongitudesBeforeItsNavamsha)
{
    // Navamshas: Sun 10 → 90 (Cancer 0°), Jupiter 41 → 9 (Aries 9°), Venus 5 → 45 (Taurus 15°).
    const auto chart = natal(10.0, 0.0, 0.0, 41.0, 5.0);
    EXPECT_DOUBLE_EQ(planetNavamshaLongitude(10.0), 90.0);
    EXPECT_DOUBLE_EQ(planetNavamshaLongitude(41.0), 9.0);
    EXPECT_DOUBLE_EQ(planetNavamshaLongitude(5.0), 45.0);
    EXPECT_EQ(beejaSputaText(chart, false, test::englishText), QStringLiteral("26°00'00\" Taurus"));
    // Navamsha of 90 + 9 + 45 = 144 is Scorpio 6°; the navamsha of the natal sum 56 would be Leo 24°.
    EXPECT_EQ(beejaSputaNavamshaText(chart, false, test::englishText), QStringLiteral("06°00'00\" Scorpio"));
    EXPECT_EQ(kshetraSputaNavamshaText(natal(0.0, 10.0, 41.0, 5.0, 0.0), false, test::englishText),
        QStringLiteral("24°00'00\" Leo"));
}

TEST(SputaTexts, SignFollowsTheRoundedPosition)
{
    // 29°59'59.9" of Aries shows as the start of Taurus, not of Aries.
    const auto chart = natal(0.0, 29.0 + 59.0 / 60.0 + 59.9 / 3600.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(kshetraSputaText(chart, false, test::englishText), QStringLiteral("00°00'00\" Taurus"));
    EXPECT_EQ(kshetraSputaText(chart, true, test::englishText), QStringLiteral("29°59'59.900\" Aries"));
}

TEST(SputaTexts, NavamshaLongitudeOfARecordAndItsSignEdges)
{
    struct Point {
        double longitude;
    };
    EXPECT_EQ(planetNavamshaLongitude(Point {0.0}), 0.0);
    EXPECT_GE(planetNavamshaLongitude(Point {3.3333333333333335}), 30.0); // Taurus navamsha
    EXPECT_LT(planetNavamshaLongitude(Point {3.3333333333333335}), 60.0);
}

TEST(SputaTexts, EmptyWithoutNatalBodies)
{
    EXPECT_EQ(kshetraSputaText({}, false, test::englishText), QString());
    EXPECT_EQ(beejaSputaNavamshaText(std::vector<double> {1.0, 2.0}, false, test::englishText), QString());
}

} // namespace
} // namespace kelvora
