/*
 * Checks the 28-part nakshatra division with Abhijit and the two chart models built from natal
 * positions. Longitudes are first turned into nakshatra and pada, then the vedha labels are
 * counted from a reference longitude over the 27 nakshatras and mapped to 28-part indexes, and
 * finally the Sarvatobhadra and chakra models are compared with placements worked out by hand.
 * Both models put the ascendant first as body 13, take it from the first house's bhavaMiddle, and
 * throw StateError when positions are missing.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/chart_point_fixture.h"
#include "vedic/chakra_model.h"
#include "vedic/sarvatobhadra_model.h"

namespace kelvora {
namespace {

// Marks the points as grahas explicitly, because the Sarvatobhadra model leaves out a point
// without that flag.
std::vector<ChartPoint> grahas(const std::vector<double>& longitudes)
{
    auto bodies = test::bodiesAt(longitudes);
    for (auto& body : bodies) {
        body.isGraha = true;
    }
    return bodies;
}

// Gives -1 for a missing label, which matches no expected index, so the comparison in the test
// fails visibly.
int indexOfLabel(const std::map<int, QString>& labels, const char* key)
{
    for (const auto& [index, label] : labels) {
        if (label == QLatin1String(key)) {
            return index;
        }
    }
    return -1;
}

TEST(Nakshatra28, BoundariesAbhijitAndErrors)
{
    struct Case {
        double longitude;
        int nakshatra;
        int pada;
    };
    // Padas are quarters of the actual span, which is shorter around Abhijit. Uttarashadha runs
    // from 266.67 to 276.67, so its quarter is 2.5° and 276.6, 9.93° in, is pada 4; quarters of
    // 3.33° would give pada 3. Longitudes outside the circle are reduced first: -0.5 counts as
    // 359.5.
    const Case cases[] = {{0.0, 0, 1}, {359.999, 27, 4}, {276.7, 21, 1}, {280.5, 21, 4}, {281.0, 22, 1}, {276.6, 20, 4},
        {-0.5, 27, 4}, {360.0, 0, 1}, {13.34, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(nakshatra28Of(c.longitude), std::make_pair(c.nakshatra, c.pada));
    }
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        // The message is checked as well as the type, so the call sits in a try block, and
        // ADD_FAILURE reports a call that returns normally.
        try {
            nakshatra28Of(bad);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Finite longitude required."));
        }
    }
    const auto& b = nakshatra28Boundaries();
    // Abhijit takes the last quarter of Uttarashadha and the first fifteenth of Shravana: 280 -
    // 3.33 = 276.67 and 280 + 13.33 / 15 = 280.89. Entry 28 closes the circle, so the last
    // nakshatra has an upper bound too.
    EXPECT_DOUBLE_EQ(b[21], 276.6666666666667);
    EXPECT_DOUBLE_EQ(b[22], 280.8888888888889);
    EXPECT_DOUBLE_EQ(b[28], 360.0);
}

TEST(VedhaLabels, CountFromTheReferenceSkippingAbhijit)
{
    EXPECT_EQ(indexOfLabel(vedhaLabelsFrom(sunVedhaTable(), 0.0), "sbcVidhunmukh"), 4);
    // Uttarashadha (n = 20): count 5 is 27-index 24, past Abhijit 25.
    EXPECT_EQ(indexOfLabel(vedhaLabelsFrom(sunVedhaTable(), 20 * 360.0 / 27 + 1), "sbcVidhunmukh"), 25);
    // Count 27 is the nakshatra before the Moon's: Rohini (3) gives Krittika (2); Shravana (27-index 21,
    // 28-index 22) gives Uttarashadha (20), never Abhijit.
    EXPECT_EQ(indexOfLabel(vedhaLabelsFrom(moonVedhaTable(), 3 * 360.0 / 27 + 1), "sbcAbhishek"), 2);
    EXPECT_EQ(indexOfLabel(vedhaLabelsFrom(moonVedhaTable(), 21 * 360.0 / 27 + 1), "sbcAbhishek"), 20);
    // Steps of 7.3° are shorter than a nakshatra of 13.33°, so each of the 27 serves as the
    // reference at least once. Index 21 is Abhijit, which must never carry a label.
    for (double longitude = 0; longitude < 360; longitude += 7.3) {
        EXPECT_FALSE(vedhaLabelsFrom(sunVedhaTable(), longitude).contains(21));
        EXPECT_FALSE(vedhaLabelsFrom(moonVedhaTable(), longitude).contains(21));
    }
}

TEST(SarvatobhadraModel, MarkersSignsAndFailures)
{
    // Sun 10°, Moon 100°, Mars … Ketu; every point retrograde, the fourth not a graha.
    auto bodies = grahas({10, 100, 150, 200, 250, 300, 350, 277, 97});
    // With the flag set everywhere, a false in the markers of Rahu and Ketu must come from the
    // model itself.
    for (auto& body : bodies) {
        body.retrograde = true;
    }
    bodies[3].isGraha = false;
    auto houses = test::cuspsAt({40});
    // The cusp at 40° would be Rohini pada 1, so pada 2 in the first marker shows that the middle
    // is used.
    houses[0].bhavaMiddle = 45.0;
    const SarvatobhadraModel model = sarvatobhadraVedhaLabels(bodies, houses, 10);
    // The ascendant plus eight grahas. Leaving out body 3 cancels the shift caused by the
    // ascendant, so from marker 4 on the position equals the body index again.
    ASSERT_EQ(model.markers.size(), 9u);
    EXPECT_EQ(model.markers[0], (SarvatobhadraMarker {13, 3, 2, false})); // 45° is Rohini 2
    EXPECT_EQ(model.markers[1].body, 0);
    EXPECT_TRUE(model.markers[1].retrograde);
    EXPECT_EQ(model.markers[3].body, 2); // Mercury left out
    EXPECT_EQ(model.markers[7], (SarvatobhadraMarker {7, 21, 1, false})); // Rahu in Abhijit, never retrograde
    EXPECT_FALSE(model.markers[8].retrograde);
    EXPECT_EQ(model.moonSign, 3);
    EXPECT_EQ(model.ascendantSign, 1);
    EXPECT_EQ(model.tithi, 8); // 90° apart: the seventh whole step, tithi 8
    EXPECT_EQ(model.weekday, 3);

    // Either lack is enough to fail: eight points with a house, or nine points with no houses.
    bodies.pop_back();
    for (const auto& [points, cusps] :
        {std::pair {bodies, houses}, std::pair {grahas(std::vector<double>(9, 1.0)), std::vector<HouseCusp> {}}}) {
        try {
            sarvatobhadraVedhaLabels(points, cusps, std::nullopt);
            ADD_FAILURE() << "no error";
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Natal positions unavailable."));
        }
    }
}

TEST(ChakraModel, PlacementsPointsAndFailures)
{
    // Ten points go in, but the model holds ten entries including the ascendant, so the point at
    // 5° is not placed.
    auto bodies = grahas({10, 100, 150, 200, 250, 300, 350, 277, 97, 5});
    bodies[6].retrograde = bodies[7].retrograde = true;
    auto houses = test::cuspsAt({59});
    houses[0].bhavaMiddle = 61.0;
    ChakraPoints points;
    // The complete shape: seven rows of 12 signs, and seven tables of 8 rows by 12 signs. The
    // failure cases below each shorten one part of it.
    points.rows.assign(7, std::vector<int>(12, 4));
    points.tables.assign(7, std::vector<std::vector<int>>(8, std::vector<int>(12, 1)));

    const ChakraModel model = buildChakraModel(bodies, houses, true, &points);
    EXPECT_EQ(model.ascendantSign, 2); // the bhava middle, not the cusp
    EXPECT_EQ(model.sunSign, 0);
    EXPECT_EQ(model.moonSign, 3);
    ASSERT_EQ(model.bodies.size(), 10u);
    EXPECT_EQ(model.bodies[0], (ChakraBody {13, 2, false}));
    EXPECT_EQ(model.bodies[7], (ChakraBody {6, 11, true}));
    EXPECT_EQ(model.bodies[8], (ChakraBody {7, 9, false})); // Rahu never retrograde
    EXPECT_EQ(model.binduTable, points.rows);
    // Without the request for bindus a null pointer is accepted and the table stays empty; with
    // it, null is an error.
    EXPECT_TRUE(buildChakraModel(bodies, houses, false, nullptr).binduTable.empty());

    auto expectError = [&](const ChakraPoints* p, std::span<const ChartPoint> b, const char* message) {
        try {
            buildChakraModel(b, houses, true, p);
            ADD_FAILURE() << message;
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(message));
        }
    };
    expectError(&points, std::span(bodies).first(8), "Natal positions are unavailable.");
    expectError(nullptr, bodies, "Incomplete Ashtakavarga data.");
    // Copied from the intact points so that only one row, with 11 entries, is at fault; the same
    // is done for the table below.
    ChakraPoints shortRow = points;
    shortRow.rows[3].pop_back();
    expectError(&shortRow, bodies, "Incomplete Ashtakavarga data.");
    ChakraPoints shortTable = points;
    shortTable.tables[6].pop_back();
    expectError(&shortTable, bodies, "Incomplete Ashtakavarga data.");
}

} // namespace
} // namespace kelvora
