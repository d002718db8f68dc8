#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/chart_positions.h"
#include "objects/sky/sky_astronomy.h"
#include "support/delhi_analysis.h"

namespace kelvora {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

double angleGap(double a, double b)
{
    return std::abs(std::remainder(a - b, 360.0));
}

TEST(ApparentDiameter, FollowsTheDiameterTableAndTheNearerDistance)
{
    SkyDetails oneAu;
    oneAu.distanceAu = 1.0;
    ASSERT_TRUE(apparentDiameter(0, oneAu));
    EXPECT_NEAR(*apparentDiameter(0, oneAu), 0.533, 0.0005);
    EXPECT_NEAR(*apparentDiameter(0, oneAu), 2 * std::asin(1391400.0 / (2 * 149597870.7)) / kRadians, 1e-12);
    for (const int body : {7, 8, 12, 13}) {
        EXPECT_FALSE(apparentDiameter(body, oneAu)) << body;
    }
    EXPECT_FALSE(apparentDiameter(0, std::nullopt));

    // The topocentric distance wins: the Moon from the ground looks larger.
    SkyDetails moon;
    moon.distanceAu = 0.00257;
    const double geocentric = *apparentDiameter(1, moon);
    moon.topocentricDistanceAu = 0.00255;
    EXPECT_GT(*apparentDiameter(1, moon), geocentric);

    for (const double distance : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY), 1e-12}) {
        SkyDetails odd;
        odd.distanceAu = distance;
        EXPECT_FALSE(apparentDiameter(0, odd)) << distance; // 1e-12 AU: inside the Sun
    }
}

TEST(ProjectToView, CentresTheViewAndDropsWhatIsNinetyDegreesAway)
{
    const SkyView view {180, 0, 90};
    const auto centre = projectToView(view, 180, 0, 800, 600);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 400, 1e-9);
    EXPECT_NEAR(centre->y, 300, 1e-9);
    EXPECT_NEAR(centre->depth, 1, 1e-12);
    // With a field of 90°, 45° to the right is the canvas' right edge; up is up.
    EXPECT_NEAR(projectToView(view, 225, 0, 800, 600)->x, 800, 1e-9);
    EXPECT_LT(projectToView(view, 180, 10, 800, 600)->y, 300);

    EXPECT_FALSE(projectToView(view, 90, 0, 800, 600)); // depth 0
    EXPECT_FALSE(projectToView(view, 0, 0, 800, 600)); // behind
    EXPECT_FALSE(projectToView(view, 180, 90, 800, 600)); // the zenith
    // Depth is the cosine of the distance from the centre: 0.001 and less is not visible.
    const SkyView zenith {0, 90, 90};
    EXPECT_FALSE(projectToView(zenith, 0, std::asin(0.0009999999) / kRadians, 800, 600));
    EXPECT_FALSE(projectToView(zenith, 0, std::asin(0.0005) / kRadians, 800, 600));
    const auto justVisible = projectToView(zenith, 0, std::asin(0.0010000001) / kRadians, 800, 600);
    ASSERT_TRUE(justVisible);
    EXPECT_NEAR(justVisible->depth, 0.001, 1e-9);
}

TEST(SkyPolyline, BreaksBehindTheViewerAndDropsWrapArounds)
{
    const SkyView view {180, 0, 110};
    std::vector<SkyDirection> horizon;
    for (int a = 0; a <= 360; a += 2) {
        horizon.push_back({static_cast<double>(a), 0});
    }
    const auto pieces = skyPolyline(view, horizon, 800, 600);
    ASSERT_EQ(pieces.size(), 1u); // only the half in front of the viewer
    for (const QPointF& p : pieces.front()) {
        EXPECT_NEAR(p.y(), 300, 1e-9);
    }
    // Azimuths 94 … 266: 92 and 268 stand 88° off the centre, thousands of units out, and their
    // steps inwards are dropped as wrap-arounds, leaving them alone.
    EXPECT_EQ(pieces.front().size(), 87u);

    // Out towards the edge of visibility and back: the two long steps are dropped.
    const auto split = skyPolyline(view, {{250, 0}, {260, 0}, {268, 0}, {260, 0}, {250, 0}}, 800, 600);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].size(), 2u);
    EXPECT_EQ(split[1].size(), 2u);
}

// Horizontal coordinates of the Delhi chart's bodies (15 July 1985 10:30:15 UT) from
//   swetest -b15.7.1985 -ut10:30:15 -p0123456789m -fPih -geopos77.209,28.6139,0 -head -eswe
//   swetest -b15.7.1985 -ut10:30:15 -p0123456789m -fPih -geopos-0.1278,51.5074,0 -head -eswe
// (Swiss Ephemeris of Debian's swetest, seen from the place; its azimuth counts from the south, 180
// is added here). Rows by body index 0 Sun … 11 Pluto; Ketu is the mean node's opposite direction.
struct SwetestHorizontal {
    double azimuthFromSouth;
    double altitude;
};
constexpr SwetestHorizontal kDelhi[12]
    = {{94.2528972, 41.5811249}, {111.9584271, 14.2610551}, {94.9309498, 42.7949301}, {65.2201843, 61.5859265},
        {254.8058912, -59.5850873}, {111.4473763, 1.4122548}, {298.5422968, 15.5043941}, {123.3893307, -20.9145208},
        {303.3893307, 20.9145208}, {292.1074236, -6.7038350}, {284.1732885, -22.0555406}, {289.9723300, 38.4821657}};
constexpr SwetestHorizontal kLondon[12]
    = {{319.0572915, 54.6605079}, {18.6243957, 63.4001099}, {316.8575486, 55.0048336}, {293.4145473, 34.9841824},
        {115.4014030, -39.8474721}, {36.5429921, 53.5638088}, {237.8053532, -41.9209849}, {65.6068339, 38.0750775},
        {245.6068339, -38.0750775}, {211.5277624, -58.0936017}, {177.8189546, -60.7539543}, {239.3457690, -17.7728232}};

TEST(EquatorialToHorizontal, AgreesWithSwetestForTheDelhiChart)
{
    const auto analysis = test::delhiAnalysis();
    const std::vector<ChartPoint>& points = *analysis->natalPoints;
    for (int body = 0; body < 12; ++body) {
        SCOPED_TRACE(body);
        const std::optional<SkyDetails> details = skyDetailsOf(points[static_cast<std::size_t>(body)]);
        ASSERT_TRUE(details);
        // At the chart's own place: the ephemeris' position, seen from the ground as swetest's.
        const SkyDirection delhi = equatorialToHorizontal(*details, 28.6139, 77.209);
        EXPECT_LT(angleGap(delhi.azimuth, kDelhi[body].azimuthFromSouth + 180.0), 0.01);
        EXPECT_NEAR(delhi.altitude, kDelhi[body].altitude, 0.01);

        // Elsewhere: from the geocentric right ascension and declination. Only the Moon is near
        // enough for the observer's offset from the Earth's centre to show: its parallax lifts it
        // by about a degree times the cosine of its altitude.
        const SkyDirection london = equatorialToHorizontal(*details, 51.5074, -0.1278);
        EXPECT_GE(london.azimuth, 0.0);
        EXPECT_LT(london.azimuth, 360.0);
        if (body == 1) {
            const double lift = london.altitude - kLondon[body].altitude;
            EXPECT_NEAR(lift, 0.95 * std::cos(london.altitude * kRadians), 0.03);
            EXPECT_LT(angleGap(london.azimuth, kLondon[body].azimuthFromSouth + 180.0), 0.2);
            continue;
        }
        EXPECT_LT(angleGap(london.azimuth, kLondon[body].azimuthFromSouth + 180.0), 0.01);
        EXPECT_NEAR(london.altitude, kLondon[body].altitude, 0.01);
    }
}

TEST(EquatorialToHorizontal, TheChartsOwnPlaceReturnsTheStoredPosition)
{
    const auto analysis = test::delhiAnalysis();
    const ChartPoint& moon = (*analysis->natalPoints)[1];
    const std::optional<SkyDetails> details = skyDetailsOf(moon);
    ASSERT_TRUE(details && details->horizontalAzimuth && details->horizontalLatitude);
    const SkyDirection own
        = equatorialToHorizontal(*details, *details->horizontalLatitude, *details->horizontalLongitude);
    EXPECT_EQ(own.azimuth, *details->horizontalAzimuth);
    EXPECT_EQ(own.altitude, *details->horizontalAltitude);
    // A hair away the geocentric formula takes over: the Moon's parallax shows.
    const SkyDirection near
        = equatorialToHorizontal(*details, *details->horizontalLatitude + 1e-9, *details->horizontalLongitude);
    EXPECT_NEAR(near.altitude - own.altitude, 0.95 * std::cos(own.altitude * kRadians), 0.03);
}

TEST(SkyDetails, ComeFromTheBodysAstronomicalDetails)
{
    ChartPoint bare;
    EXPECT_FALSE(skyDetailsOf(bare));
    const auto analysis = test::delhiAnalysis();
    const ChartPoint& rahu = (*analysis->natalPoints)[7];
    const std::optional<SkyDetails> details = skyDetailsOf(rahu);
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->distanceAu);
    EXPECT_EQ(details->rightAscension, rahu.details->rightAscension);
    EXPECT_EQ(details->siderealDegrees, rahu.details->siderealTimeDegrees);
}

} // namespace
} // namespace kelvora
