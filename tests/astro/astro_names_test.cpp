/*
 * Checks the lookups that turn longitudes and indices into text keys, lords and classes. A
 * longitude is cut into equal parts, such as signs of 30°, nakshatras of 13°20' or karanas of 6°,
 * and the part's index selects the answer. Values outside the circle are treated differently: sign
 * lookups do not reduce them, while the nakshatra, yoga and karana lookups wrap them round.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "common/errors.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

TEST(SignFunctions, KeysAndLordsBySign)
{
    struct Case {
        double longitude;
        const char* abbreviation;
        const char* name;
        int lord;
    };
    // Lords are body numbers here, with the Sun as 0 and Saturn as 6. They must not be passed to
    // vimshottariLordKey, which counts in another order from Ketu as 0.
    const Case cases[] = {
        {0.0, "ari", "aries", 2},
        {45.0, "tau", "taurus", 5},
        {89.9, "gem", "gemini", 3},
        {90.0, "can", "cancer", 1},
        {135.0, "leo", "leo", 0},
        {170.0, "vir", "virgo", 3},
        {200.0, "lib", "libra", 5},
        {225.0, "sco", "scorpio", 2},
        {255.0, "sag", "sagittarius", 4},
        {285.0, "cap", "capricorn", 6},
        {315.0, "aqu", "aquarius", 6},
        {359.99, "pis", "pisces", 4},
        // Not reduced first: the "other" row.
        {360.0, "", "", 0},
        {-0.5, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const int sign = signIndexOfValue(c.longitude);
        EXPECT_EQ(signAbbreviation(sign), QString::fromLatin1(c.abbreviation));
        EXPECT_EQ(signNameKey(sign), QString::fromLatin1(c.name));
        EXPECT_EQ(signLordOfLongitude(c.longitude), c.lord);
    }
    // Rounding is downward: cutting -0.5 / 30 toward zero would give 0 and pass for Aries.
    EXPECT_EQ(signIndexOfValue(-0.5), -1);
    // NaN belongs to no sign and cannot be turned into an index, so it fails instead of reaching
    // the "other" row.
    EXPECT_THROW(signLordOfLongitude(std::nan("")), ArgumentError);
}

TEST(SignFunctions, RecordSignLordReadsTheRightLongitude)
{
    struct Point {
        double longitude;
    };
    struct Cusp {
        double kpCusp;
    };
    // The function reads longitude from one type and kpCusp from the other. 100° is in Cancer,
    // ruled by the Moon (1), and 300° is in Aquarius, ruled by Saturn (6).
    EXPECT_EQ(planetSignLord(Point {100.0}), 1);
    EXPECT_EQ(planetSignLord(Cusp {300.0}), 6);
}

TEST(NameKeys, EveryKeyHasAnEnglishTextAndOutsideIndicesAreEmpty)
{
    struct Table {
        const char* name;
        QString (*key)(int);
        int size;
    };
    const Table tables[] = {
        {"sign abbreviation", signAbbreviation, 12},
        {"sign", signNameKey, 12},
        {"body", bodyFullNameKey, 14},
        {"vimshottari lord", vimshottariLordKey, 9},
        {"varna", varnaKey, 4},
        {"vashya", vashyaKey, 5},
        {"yoni", yoniKey, 14},
        {"gana", ganaKey, 3},
        {"nadi", nadiKey, 3},
        {"yoga", yogaKey, 27},
        {"karana", karanaKey, 11},
        {"ayana", ayanaKey, 2},
        {"gola", golaKey, 2},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        for (int i = 0; i < t.size; ++i) {
            SCOPED_TRACE(i);
            // A key without an entry in the English table would leave the user without a text, so
            // each index in range is looked up.
            EXPECT_TRUE(test::builtInEnglishTexts().contains(t.key(i)));
        }
        // The indices just below and just above the range catch a bounds check that is off by one.
        EXPECT_EQ(t.key(-1), QString());
        EXPECT_EQ(t.key(t.size), QString());
    }
    EXPECT_EQ(bodyFullNameKey(13), QStringLiteral("ascendant"));
    EXPECT_EQ(vimshottariLordKey(0), QStringLiteral("ketu"));
    EXPECT_EQ(vimshottariLordKey(8), QStringLiteral("mercury"));
    EXPECT_EQ(yogaKey(26), QStringLiteral("vaidhriti"));
    EXPECT_EQ(karanaKey(7), QStringLiteral("sakuna"));
}

TEST(MoonClasses, VarnaAndVashyaBySignAndHalfSign)
{
    struct Case {
        double moon;
        int varna;
        int vashya;
    };
    // Vashya changes in mid-sign at 255° and 285°, so both sides of each are tried. A Moon at 360°
    // is not taken as Aries: its varna is 3, not 1.
    const Case cases[] = {
        {10.0, 1, 0},
        {40.0, 2, 0},
        {70.0, 3, 1},
        {100.0, 0, 4},
        {130.0, 1, 3},
        {160.0, 2, 1},
        {190.0, 3, 1},
        {220.0, 0, 4},
        {254.999, 1, 1},
        {255.0, 1, 0},
        {284.9, 2, 0},
        {285.0, 2, 2},
        {310.0, 3, 1},
        {340.0, 0, 3},
        {360.0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moon);
        EXPECT_EQ(moonVarna(c.moon), c.varna);
        EXPECT_EQ(moonVashya(c.moon), c.vashya);
    }
}

TEST(MoonClasses, NakshatraClasses)
{
    struct Case {
        double moon;
        int nakshatra;
        YoniClass yoni;
        int gana;
        int nadi;
    };
    // For example, 45 / 13.333 is 3.375, so nakshatra 3. Nakshatras 0 and 23 share the first yoni
    // number and differ in the second. -0.5 wraps to 359.5°, in the last nakshatra.
    const Case cases[] = {
        {1.0, 0, {0, 0}, 0, 0},
        {30.0, 2, {2, 1}, 2, 2},
        {45.0, 3, {3, 0}, 1, 2},
        {140.0, 10, {6, 1}, 1, 1},
        {300.0, 22, {13, 1}, 2, 1},
        {315.0, 23, {0, 1}, 2, 0},
        {359.0, 26, {1, 1}, 0, 2},
        {-0.5, 26, {1, 1}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moon);
        EXPECT_EQ(moonNakshatraIndex(c.moon), c.nakshatra);
        EXPECT_EQ(moonYoni(c.moon), c.yoni);
        EXPECT_EQ(moonGana(c.moon), c.gana);
        EXPECT_EQ(moonNadi(c.moon), c.nadi);
    }
}

TEST(Panchanga, YogaAndKaranaIndices)
{
    // The yoga comes from the sum of both longitudes in steps of 13°20': 359.99 is still in the
    // last, 360 starts again at 0, and 13.3 and 13.4 lie either side of the first step.
    EXPECT_EQ(yogaIndexOf(100.0, 259.99), 26);
    EXPECT_EQ(yogaIndexOf(100.0, 260.0), 0);
    EXPECT_EQ(yogaIndexOf(10.0, 3.3), 0);
    EXPECT_EQ(yogaIndexOf(10.0, 3.4), 1);

    struct Case {
        double elongation;
        int karana;
    };
    // The first 6° give karana 10, the next 56 parts repeat 0 to 6, and the last three give 7, 8
    // and 9. So 50° is part 8, and (8 - 1) mod 7 is 0.
    const Case cases[] = {
        {3.0, 10},
        {9.0, 0},
        {15.0, 1},
        {45.0, 6},
        {50.0, 0},
        {340.0, 6},
        {345.0, 7},
        {351.0, 8},
        {359.0, 9},
    };
    // With the Sun at 200° the Moon passes 360°, so the difference has to be taken round the
    // circle.
    for (const double sun : {0.0, 200.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.elongation);
            EXPECT_EQ(karanaIndexOf(sun, sun + c.elongation), c.karana);
        }
    }
}

TEST(Panchanga, YogaPointYogiAndAvayogi)
{
    // 10 + 20 + 93°20' = 123°20': Magha (Ketu's star) in Leo.
    EXPECT_DOUBLE_EQ(yogaPointLongitude(10.0, 20.0), 123.333333333333);
    // Ketu is body 8 here, although it is 0 in the Vimshottari order.
    EXPECT_EQ(yogiLord(10.0, 20.0), 8);
    EXPECT_EQ(yogaPointSignLord(10.0, 20.0), 0);
    // 200 + 100 + 93°20' is 393°20', brought back by one full circle.
    EXPECT_DOUBLE_EQ(yogaPointLongitude(200.0, 100.0), 33.333333333333);

    const int avayogi[] = {6, 3, 8, 2, 0, 4, 1, 5, 7};
    for (int lord = 0; lord < 9; ++lord) {
        EXPECT_EQ(avayogiLord(lord), avayogi[lord]) << lord;
    }
    // A lord outside 0 to 8 gives 0, which is also the answer for lord 4, so the result alone does
    // not reveal a bad index.
    EXPECT_EQ(avayogiLord(9), 0);
}

TEST(Panchanga, ZeroRashisOfATithi)
{
    EXPECT_EQ(zeroRashiText(0, test::englishText), QStringLiteral("Libra - Capricorn"));
    EXPECT_EQ(zeroRashiText(13, test::englishText), QStringLiteral("Gemini - Libra - Sagittarius - Pisces"));
    // The list repeats after 15 tithis, so 16 reads as 1. Indices 14 and 29, the last of each
    // half, have no zero rashis.
    EXPECT_EQ(zeroRashiText(16, test::englishText), zeroRashiText(1, test::englishText));
    EXPECT_EQ(zeroRashiText(1, test::englishText), QStringLiteral("Sagittarius - Pisces"));
    EXPECT_EQ(zeroRashiText(14, test::englishText), QString());
    EXPECT_EQ(zeroRashiText(29, test::englishText), QString());
}

} // namespace
} // namespace kelvora
