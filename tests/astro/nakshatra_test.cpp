/*
 * Checks how a sidereal longitude is turned into a nakshatra and pada, named in text, and turned
 * back into degrees. Nakshatras are numbered from 0 to 26 and padas from 1 to 4. The name tests
 * look up keys in the English texts of the shared fixture, while the longitude tests compare plain
 * numbers.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "astro/nakshatra.h"
#include "common/errors.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

TEST(NakshatraPada, BoundariesAndWrapAround)
{
    struct Case {
        double longitude;
        int nakshatra;
        int pada;
    };
    // Dividing by the pada width of 10/3 counts padas from 0° Aries: 45 / (10/3) = 13.5, so pada
    // 13, which is nakshatra 13 / 4 = 3 and pada 13 % 4 + 1 = 2. Adding 360 to -1e-20 rounds to
    // exactly 360.0, which must still fold to nakshatra 0 and not give 27.
    const Case cases[] = {
        {0.0, 0, 1},
        {3.3333, 0, 1},
        {10.0 / 3.0, 0, 2},
        {13.3334, 1, 1},
        {45.0, 3, 2},
        {359.999, 26, 4},
        {-0.5, 26, 4},
        {360.0, 0, 1},
        {-1e-20, 0, 1},
        {725.0, 0, 2},
        {200.0, 15, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(nakshatraPadaOfLongitude(c.longitude), (NakshatraPada {c.nakshatra, c.pada}));
    }
}

TEST(NakshatraPada, NonFiniteLongitudeHasNoNakshatra)
{
    for (const double bad :
        {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(nakshatraPadaOfLongitude(bad), ArgumentError);
    }
}

TEST(NakshatraPada, TextNamesTheNakshatraInEnglishWithItsPada)
{
    EXPECT_EQ(nakshatraPadaText(45.0, test::englishText), QStringLiteral("Rohini 2"));
    EXPECT_EQ(nakshatraPadaText(359.0, test::englishText), QStringLiteral("Revati 4"));
    EXPECT_EQ(nakshatraPadaText(150.0, test::englishText), QStringLiteral("Uttara Phalguni 2"));
}

TEST(NakshatraPada, EveryNakshatraHasAKeyWithAnEnglishText)
{
    for (int n = 0; n < kNakshatraCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(test::builtInEnglishTexts().contains(nakshatraKey(n)));
    }
    // Indexes just outside 0 to 26 give an empty key instead of throwing.
    EXPECT_EQ(nakshatraKey(-1), QString());
    EXPECT_EQ(nakshatraKey(27), QString());
}

TEST(NakshatraLongitude, MultiplesAreTheNearestDoubles)
{
    struct Case {
        double nakshatras;
        double longitude;
    };
    // The doubles nearest n × 40/3; n × kNakshatraWidth is one bit above for 7, 11, 18.5 and 22.
    const Case cases[] = {
        {0, 0.0},
        {1, 13.333333333333334},
        {2, 26.666666666666668},
        {7, 93.333333333333329},
        {11, 146.66666666666666},
        {18.5, 246.66666666666666},
        {22, 293.33333333333331},
        {27, 360.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nakshatras);
        EXPECT_EQ(nakshatraLongitude(c.nakshatras), c.longitude);
    }
    EXPECT_EQ(kNakshatraWidth, nakshatraLongitude(1));
}

} // namespace
} // namespace kelvora
