/*
 * Checks the positions of bodies and house cusps for natal, horary, rotated, progressed and place
 * layers. Expected values come from three sources: the swetest program run with matching
 * arguments, a fake ephemeris with simple answers, and geometric rules such as opposite nodes.
 * Sidereal results depend on the global mode of the ephemeris, so tests that call the lower-level
 * functions hold a mode guard while they compute. Point lists keep a fixed order, with Rahu at 7,
 * Ketu at 8 and Fortuna, where present, at 12, and the loops below rely on those indices.
 */
#include <cmath>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/chart_positions.h"
#include "astro/kp_horary_tables.h"
#include "charts/chart_moment.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "support/chart_fixtures.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

// Shortest distance between two directions, from 0 to 180, so that values on either side of 0°
// Aries compare as close. For 359 and 1: 358 + 180 = 538, wrapped to 178, minus 180 is -2, so the
// gap is 2.
double angleGap(double a, double b)
{
    return std::abs(posMod(a - b + 180.0, 360.0) - 180.0);
}

// The natal layer of a fixture chart, which stands at New Delhi.
LayerPositions natalLayerOf(const ChartRecord& record, const AppSettings& settings)
{
    // GeoPosition takes the longitude first, while the house functions take the latitude first;
    // swapping them compiles without complaint.
    return computeNatalPositions(record, chartUniversalMoment(record), GeoPosition {77.209, 28.6139}, settings);
}

// Every body stands at 10° per library number and moves 1° a day, except one that is stationary.
void answerStationary(CountingEphemeris& fake, int stationaryBody)
{
    // The body number is captured by value because the lambda is called after this function has
    // returned. The fourth field is the daily speed: 0 for the chosen body, 1 for the others.
    fake.calcBodyAnswer = [stationaryBody](int body, int, double) {
        return BodyPosition {10.0 * body, 0.5, 1.0, body == stationaryBody ? 0.0 : 1.0, 0.0, 0.0};
    };
    fake.ayanamsaAnswer = [](double) { return 0.0; };
}

} // namespace

TEST(BodyPositions, KetuMirrorsRahuForBothNodeTypes)
{
    for (const NodeType nodes : {NodeType::meanNode, NodeType::trueNode}) {
        SCOPED_TRACE(static_cast<int>(nodes));
        AppSettings settings = newSettings();
        settings.rahuKetu = nodes;
        const SiderealModeGuard mode(siderealModeOf(settings));
        // Twelve points come back here; Fortuna needs an Ascendant and is present only in whole
        // layers, which have thirteen.
        const auto points = computeBodyPositions(2446262.1, settings, GeoPosition {77.2, 28.6});
        ASSERT_EQ(points.size(), 12u);
        const ChartPoint& rahu = points[7];
        const ChartPoint& ketu = points[8];
        EXPECT_NEAR(angleGap(ketu.longitude, rahu.longitude + 180.0), 0.0, 1e-12);
        // Exact equality holds because a sign flip loses no bits. The angles around it go through
        // a half turn and a wrap, so they get a tolerance.
        EXPECT_EQ(ketu.details->eclipticLatitude, -rahu.details->eclipticLatitude);
        EXPECT_EQ(ketu.details->declination, -rahu.details->declination);
        EXPECT_NEAR(angleGap(ketu.details->rightAscension, rahu.details->rightAscension + 180.0), 0.0, 1e-12);
        // Ketu is only a direction opposite Rahu, so it carries no distance of either kind.
        EXPECT_FALSE(ketu.details->distance.has_value());
        EXPECT_FALSE(ketu.details->topocentricDistance.has_value());
        EXPECT_TRUE(points[0].details->topocentricDistance.has_value());
        // Opposite points of the sky: their altitudes are opposite too.
        EXPECT_NEAR(ketu.details->horizontal->altitude, -rahu.details->horizontal->altitude, 1e-6);
        EXPECT_TRUE(ketu.isGraha);
        // From index 9 on stand Uranus, Neptune and Pluto, which are not counted as grahas in this
        // list.
        EXPECT_FALSE(points[9].isGraha);
    }
}

TEST(BodyPositions, StationaryBodyIsRetrograde)
{
    CountingEphemeris fake(nullptr);
    answerStationary(fake, ephemeris_body::saturn);
    const EphemerisOverride use(fake);
    // No place is given, so the horizontal position and the observer's latitude must stay empty
    // instead of being filled with zeros.
    const auto points = computeBodyPositions(2451545.0, newSettings());
    // Saturn is at index 6 and has speed 0, so the limit for retrograde includes zero. Index 4 is
    // Jupiter, moving forward at 1° a day. Point indices are not library body numbers: Jupiter is
    // body 5 there.
    EXPECT_TRUE(points[6].retrograde);
    EXPECT_FALSE(points[4].retrograde);
    EXPECT_FALSE(points[6].details->horizontal.has_value());
    EXPECT_FALSE(points[6].details->observerLatitude.has_value());
}

TEST(BodyPositions, AyanDiffOffsetLowersEveryLongitudeAndCusp)
{
    loadKpHoraryTables();
    ChartRecord horary = test::delhiChart();
    horary.chartType = ChartKind::horary249;
    horary.number = QStringLiteral("100");
    // A horary chart keeps its table degree rising; only its bodies move.
    for (const ChartRecord& record : {test::delhiChart(), horary}) {
        const bool natal = record.chartType == ChartKind::natal;
        SCOPED_TRACE(chartKindName(record.chartType).toStdString());
        AppSettings settings = newSettings();
        const LayerPositions plain = natalLayerOf(record, settings);
        settings.ayanDiffOffset = 1.5;
        const LayerPositions lowered = natalLayerOf(record, settings);
        for (std::size_t j = 0; j < 13; ++j) {
            // Index 12 is Fortuna, Ascendant + Moon - Sun. In a natal chart all three fall by 1.5,
            // which leaves a net fall of 1.5. With a fixed horary Ascendant the shifts of Moon and
            // Sun cancel, so Fortuna stays and is left out.
            if (natal || j < 12) {
                // Plain minus lowered, wrapped to 0..360, gives 1.5 even if the lowered longitude
                // has passed below 0°; a shift the wrong way would give 358.5.
                EXPECT_NEAR(posMod(plain.points[j].longitude - lowered.points[j].longitude, 360.0), 1.5, 1e-9) << j;
            }
        }
        // The natal condition sits in the loop header, so the cusps of the horary chart are not
        // compared at all.
        for (std::size_t j = 0; j < 12 && natal; ++j) {
            EXPECT_NEAR(posMod(plain.cusps[j].kpCusp - lowered.cusps[j].kpCusp, 360.0), 1.5, 1e-9) << j;
            EXPECT_NEAR(posMod(*plain.cusps[j].bhavaMiddle - *lowered.cusps[j].bhavaMiddle, 360.0), 1.5, 1e-9);
            EXPECT_NEAR(posMod(*plain.cusps[j].bhavaStart - *lowered.cusps[j].bhavaStart, 360.0), 1.5, 1e-9);
        }
    }
}

namespace {

struct OracleChart {
    int year, month, day, hour, minute, second;
    double latitude, longitude;
    AyanamsaType ayanamsa;
};

// Thirty charts over 1900..2100, latitudes -60..+65, all longitudes, KP and Lahiri.
std::vector<OracleChart> oracleCharts()
{
    std::vector<OracleChart> charts;
    for (int i = 0; i < 30; ++i) {
        // Plain arithmetic on the index makes the charts the same in each run. Chart 1 is 8 June
        // 1906, 13:13:29, at about 55.7° S and 167.2° W, with Lahiri. The days come out as 1, 8,
        // 15 or 22, which exist in every month. Latitudes end at 65°, short of the polar circle,
        // because Placidus and Koch cusps are not defined beyond it.
        charts.push_back({1900 + i * 200 / 29, 1 + (i * 5) % 12, 1 + (i * 7) % 28, (i * 37) % 24, (i * 13) % 60,
            (i * 29) % 60, -60.0 + i * 125.0 / 29.0, -179.5 + i * 12.3,
            i % 2 == 0 ? AyanamsaType::krishnamurtiRefined : AyanamsaType::lahiri});
    }
    return charts;
}

} // namespace

TEST(BodyPositions, NatalBodiesAndCuspsAgreeWithSwetest)
{
    // Names as swetest prints them, in the order of the point list, so that an index serves both.
    // The blank at 8 is Ketu, for which swetest has no line.
    const char* const kNames[] = {
        "Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn", "mean Node", "", "Uranus", "Neptune", "Pluto"};
    for (const OracleChart& c : oracleCharts()) {
        AppSettings settings = newSettings();
        settings.ayanamsaType = c.ayanamsa;
        // Set for each chart because the ayanamsa alternates; the previous guard has already been
        // released at the end of its loop pass.
        const SiderealModeGuard mode(siderealModeOf(settings));
        const double jd = julianDayOf(momentOfUtc(c.year, c.month, c.day, c.hour, c.minute, c.second));
        // The same Julian day for both, so that fast Koch cusps at high latitudes compare exactly.
        const QString date = QStringLiteral("-bj%1").arg(jd, 0, 'f', 10);
        const QString time = QStringLiteral("-ut");
        // Only two ayanamsas are told apart. A third one added to the charts would be compared
        // with -sid5 unless it gets its own branch.
        const QString sid = c.ayanamsa == AyanamsaType::lahiri ? QStringLiteral("-sid1") : QStringLiteral("-sid5");
        SCOPED_TRACE((date + QLatin1Char(' ') + sid).toStdString());

        const auto points = computeBodyPositions(jd, settings, GeoPosition {c.longitude, c.latitude});

        // swetest -bj<jd> -ut -p0123456789 -topo<lon>,<lat>,0 -geopos<lon>,<lat>,0 -fPih -head -eswe
        // (azimuth from the south, true altitude)
        const QString place = QStringLiteral("%1,%2,0").arg(c.longitude, 0, 'f', 12).arg(c.latitude, 0, 'f', 12);
        const auto horizontal = test::swetestValues(test::runSwetest({date, time, QStringLiteral("-p0123456789"),
            QStringLiteral("-topo") + place, QStringLiteral("-geopos") + place, QStringLiteral("-fPih"),
            QStringLiteral("-head"), QStringLiteral("-eswe")}));
        for (std::size_t j = 0; j < 12; ++j) {
            // The body list of this swetest call holds no node, and Ketu has no line at all, so
            // looking either up would throw.
            if (j == 7 || j == 8) {
                continue;
            }
            const auto& [azimuth, altitude] = horizontal.at(kNames[j]);
            // Adding 180° turns an azimuth counted from the south into one counted from the north:
            // west is 90° in the first and 270° in the second.
            EXPECT_LT(angleGap(points[j].details->horizontal->azimuth, azimuth + 180.0), 1e-6) << kNames[j];
            EXPECT_NEAR(points[j].details->horizontal->altitude, altitude, 1e-6) << kNames[j];
        }

        for (const char letter : {'P', 'K', 'E', 'W'}) {
            SCOPED_TRACE(letter);
            // swetest -bj<jd> -ut -sid<n> -p0123456789m -fPls -house<lon>,<lat>,<letter> -head -eswe
            const auto expected = test::swetestValues(test::runSwetest({date, time, sid,
                QStringLiteral("-p0123456789m"), QStringLiteral("-fPls"),
                QStringLiteral("-house%1,%2,%3").arg(c.longitude, 0, 'f', 12).arg(c.latitude, 0, 'f', 12).arg(letter),
                QStringLiteral("-head"), QStringLiteral("-eswe")}));
            // Stops with a clear message if the output held no houses; otherwise the lookups below
            // would end the test with an out-of-range exception.
            ASSERT_EQ(expected.count("house12"), 1u);
            const auto cusps = siderealHouseCusps(jd, c.latitude, c.longitude, letter, settings);
            for (int h = 0; h < 12; ++h) {
                // Cusps are stored from 0 while swetest names its houses from 1, hence h + 1.
                EXPECT_LT(
                    angleGap(cusps[static_cast<std::size_t>(h)], expected.at("house" + std::to_string(h + 1)).first),
                    1e-6)
                    << "house " << h + 1;
            }
            // Bodies do not depend on the house system, so one pass is enough for them. It is the
            // Placidus pass because the first cusp from computeHouses is compared as well, using
            // the default KP system of the settings.
            if (letter != 'P') {
                continue;
            }
            EXPECT_LT(
                angleGap(computeHouses(jd, c.latitude, c.longitude, settings)[0].kpCusp, expected.at("house1").first),
                1e-6);
            for (std::size_t j = 0; j < 12; ++j) {
                // The "m" in the body list adds the mean node, so Rahu is compared here and only
                // Ketu is skipped.
                if (j == 8) {
                    continue;
                }
                const auto& [longitude, speed] = expected.at(kNames[j]);
                EXPECT_LT(angleGap(points[j].longitude, longitude), 1e-6) << kNames[j];
                EXPECT_NEAR(points[j].details->longitudeSpeed, speed, 1e-6) << kNames[j];
            }
        }
    }
}

TEST(HoraryHouses, FirstCuspIsTheAscendantWhereverItRises)
{
    for (const AyanamsaType ayanamsa : {AyanamsaType::krishnamurtiRefined, AyanamsaType::sayana}) {
        AppSettings settings = newSettings();
        settings.ayanamsaType = ayanamsa;
        // A nonzero offset shows that the requested Ascendant is the final value: the first cusp
        // must equal it and not lie 0.25° lower.
        settings.ayanDiffOffset = 0.25;
        const SiderealModeGuard mode(siderealModeOf(settings));
        // Within 65° of the equator each degree of the ecliptic rises at some time of the day, so
        // none of these combinations may be refused.
        for (const double latitude : {-60.0, -23.0, 0.0, 13.08, 51.5, 65.0}) {
            for (const double ascendant : {0.0, 45.5, 123.456, 200.0, 359.9}) {
                SCOPED_TRACE(testing::Message() << latitude << " " << ascendant);
                const auto houses = computeHoraryHouses(2451545.25, latitude, ascendant, settings);
                EXPECT_NEAR(angleGap(houses[0].kpCusp, ascendant), 0.0, 1e-9);
            }
        }
    }
    // In the tropical zodiac 90° is exactly the solstice point, with a declination of about 23.4°
    // N. At 70° N anything above 90 - 70 = 20° of declination never sets, and so never rises
    // either.
    AppSettings tropical = newSettings();
    tropical.ayanamsaType = AyanamsaType::sayana;
    try {
        computeHoraryHouses(2451545.25, 70.0, 90.0, tropical);
        FAIL() << "Cancer 0° rises at 70° N";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The requested Ascendant does not rise at this latitude"));
    }
}

TEST(RotatedHouses, HouseAndBodyReferences)
{
    const AppSettings settings = newSettings();
    const ChartRecord record = test::delhiChart();
    const LayerPositions natal = natalLayerOf(record, settings);
    const double jd = julianDayOf(chartUniversalMoment(record));

    const auto fromFourth
        = computeRotatedHouses(QStringLiteral("iv"), natal.points, 28.6139, natal.cusps, jd, settings);
    for (int j = 0; j < 12; ++j) {
        // "iv" is the fourth house, index 3, so new house 0 takes natal house 3. The remainder
        // wraps the end: new house 9 takes (3 + 9) % 12 = 0, the natal first house.
        const HouseCusp& natalHouse = natal.cusps[static_cast<std::size_t>((3 + j) % 12)];
        // The index is renumbered from the new first house, while the longitudes are taken over
        // unchanged and therefore compare exactly.
        EXPECT_EQ(fromFourth[static_cast<std::size_t>(j)].index, j);
        EXPECT_EQ(fromFourth[static_cast<std::size_t>(j)].kpCusp, natalHouse.kpCusp);
        EXPECT_EQ(fromFourth[static_cast<std::size_t>(j)].bhavaEnd, natalHouse.bhavaEnd);
    }

    const SiderealModeGuard mode(siderealModeOf(settings));
    const auto moonRising
        = computeRotatedHouses(QStringLiteral("moon"), natal.points, 28.6139, natal.cusps, jd, settings);
    // For a body the houses are not merely renumbered: they are cast anew with the body's
    // longitude as the Ascendant, so the first cusp falls on the Moon itself.
    EXPECT_NEAR(angleGap(moonRising[0].kpCusp, natal.points[1].longitude), 0.0, 1e-9);

    // The first house is refused as a reference for a rotation.
    EXPECT_THROW(rotateHousesFrom(QStringLiteral("i"), natal.cusps), ArgumentError);
}

TEST(ProgressedLayer, NodesGoBackFortunaForwardAndCuspsHaveNoBhava)
{
    const AppSettings settings = newSettings();
    const ChartRecord record = test::delhiChart();
    const LayerPositions natal = natalLayerOf(record, settings);
    const Moment birth = chartUniversalMoment(record);
    const Moment later = birth + std::chrono::days(3 * 365);

    // With no time elapsed the progression must return the natal longitudes, apart from rounding.
    const auto same = computeProgressedPoints(birth, birth, natal.points);
    const auto points = computeProgressedPoints(birth, later, natal.points);
    ASSERT_EQ(points.size(), 13u);
    for (std::size_t j = 0; j < 13; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(angleGap(same[j].longitude, natal.points[j].longitude), 0.0, 1e-9);
        // Signed movement between -180 and 180, so that a step over 0° Aries keeps its direction:
        // from 359° to 2° gives -357 + 180 = -177, wrapped to 183, minus 180 is +3.
        const double moved = posMod(points[j].longitude - natal.points[j].longitude + 180.0, 360.0) - 180.0;
        if (j == 7 || j == 8) {
            EXPECT_LT(moved, 0.0);
        } else {
            EXPECT_GT(moved, 0.0);
        }
        // All thirteen points count as grahas here, the outer planets included, unlike in the list
        // from computeBodyPositions. The retrograde flag is carried over from birth, not worked
        // out again.
        EXPECT_TRUE(points[j].isGraha);
        EXPECT_EQ(points[j].retrograde, natal.points[j].retrograde);
        EXPECT_EQ(points[j].details, nullptr);
    }
    for (const HouseCusp& house : computeProgressedHouses(birth, later, natal.cusps)) {
        // Fails if any one of the three bounds is present.
        EXPECT_FALSE(house.bhavaMiddle || house.bhavaStart || house.bhavaEnd);
    }
}

TEST(PlaceLayer, TransitAndAnnualBodiesHaveNoHorizontalPosition)
{
    const AppSettings settings = newSettings();
    const LayerPositions layer = computePlacePositions(2460000.5, 13.08, 80.27, settings);
    ASSERT_EQ(layer.points.size(), 13u);
    ASSERT_EQ(layer.cusps.size(), 12u);
    // Covers the twelve bodies; Fortuna is a computed point and is checked by its formula below.
    for (std::size_t j = 0; j < 12; ++j) {
        EXPECT_FALSE(layer.points[j].details->horizontal.has_value());
    }
    const ChartPoint& fortuna = layer.points[12];
    EXPECT_EQ(fortuna.index, 12);
    // Fortuna is Ascendant + Moon - Sun, wrapped into 0..360. With an Ascendant of 350°, the Moon
    // at 40° and the Sun at 100° it would stand at 290°.
    EXPECT_NEAR(fortuna.longitude,
        posMod(layer.cusps[0].kpCusp + layer.points[1].longitude - layer.points[0].longitude, 360.0), 1e-12);
    // Sripati houses: each starts where the one before ends and is centred between its bounds.
    for (std::size_t j = 0; j < 12; ++j) {
        // The remainder closes the circle, so the twelfth house must end exactly where the first
        // begins. Equality without tolerance leaves no gap in which a body would belong to no
        // house.
        EXPECT_EQ(layer.cusps[j].bhavaEnd, layer.cusps[(j + 1) % 12].bhavaStart);
    }
}

TEST(NatalLayer, HoraryNumbersOutsideTheTableFail)
{
    loadKpHoraryTables();
    ChartRecord record = test::delhiChart();
    record.chartType = ChartKind::horary249;
    // The nearest numbers outside 1 to 249, a number followed by a letter, and an empty text.
    // "12a" must not be read as 12.
    for (const char* number : {"0", "250", "12a", ""}) {
        SCOPED_TRACE(number);
        record.number = QString::fromLatin1(number);
        EXPECT_THROW(natalLayerOf(record, newSettings()), ArgumentError);
    }
}

TEST(Houses, EveryHouseSystemOfTheSettingsAgreesWithSwetest)
{
    const double jd = 2451545.3;
    const struct {
        HouseSystem system;
        char letter;
    } systems[] = {{HouseSystem::sripati, 'S'}, {HouseSystem::equalhouse, 'E'}, {HouseSystem::horizon, 'H'},
        {HouseSystem::campanus, 'C'}, {HouseSystem::koch, 'K'}, {HouseSystem::placidus, 'P'},
        {HouseSystem::ragioMontanus, 'R'}, {HouseSystem::equalVehlow, 'V'}, {HouseSystem::meridianHouses, 'X'}};
    for (const auto& s : systems) {
        SCOPED_TRACE(s.letter);
        // The letter is checked apart from the cusps, so a wrong mapping is reported as such and
        // not just as twelve wrong angles.
        EXPECT_EQ(houseSystemLetter(s.system), s.letter);
        AppSettings settings = newSettings();
        settings.houseSystemKP = s.system;
        const SiderealModeGuard mode(siderealModeOf(settings));
        // Latitude comes first here, but swetest's -house argument takes the longitude first,
        // hence -0.12,51.5 in the text below.
        const auto houses = computeHouses(jd, 51.5, -0.12, settings);
        // swetest -bj2451545.3 -ut -sid5 -p0 -house-0.12,51.5,<letter> -head -eswe
        const auto expected = test::swetestValues(test::runSwetest({QStringLiteral("-bj2451545.3"),
            QStringLiteral("-ut"), QStringLiteral("-sid5"), QStringLiteral("-p0"), QStringLiteral("-fPls"),
            QStringLiteral("-house-0.12,51.5,%1").arg(s.letter), QStringLiteral("-head"), QStringLiteral("-eswe")}));
        for (int h = 0; h < 12; ++h) {
            EXPECT_LT(angleGap(houses[static_cast<std::size_t>(h)].kpCusp,
                          expected.at("house" + std::to_string(h + 1)).first),
                1e-6)
                << "house " << h + 1;
        }
    }
}

// The KP ascendant is the first cusp of the KP system to the last bit, for every system of the
// settings, in and beyond the polar circles, sidereal and tropical, with an ayanamsa offset.
TEST(Houses, KpAscendantIsTheFirstCuspOfEverySystem)
{
    const HouseSystem systems[] = {HouseSystem::sripati, HouseSystem::equalhouse, HouseSystem::horizon,
        HouseSystem::campanus, HouseSystem::koch, HouseSystem::placidus, HouseSystem::ragioMontanus,
        HouseSystem::equalVehlow, HouseSystem::meridianHouses};
    // The remainders of k mix systems, zodiacs and offsets without nested loops, and consecutive
    // steps of about 203 days spread the moments over nearly 200 years.
    for (int k = 0; k < 360; ++k) {
        AppSettings settings = newSettings();
        settings.houseSystemKP = systems[k % 9];
        settings.ayanamsaType = k % 5 == 0 ? AyanamsaType::sayana : AyanamsaType::krishnamurtiRefined;
        settings.ayanDiffOffset = k % 3 == 0 ? 0.0 : 0.25;
        const double jd = 2415020.5 + k * 203.123457;
        // Runs through whole degrees from -89 to 89, as the remainder lies between 0 and 178: k =
        // 1 gives -89 + 37 = -52. The poles themselves are not reached.
        const double latitude = -89.0 + (k * 37 % 179);
        const double longitude = -180.0 + (k * 53 % 360);
        SCOPED_TRACE(testing::Message() << "jd " << jd << " latitude " << latitude << " system " << k % 9);
        const SiderealModeGuard mode(siderealModeOf(settings));
        // The tropical zodiac must be asked for without the sidereal flag; otherwise the library
        // would subtract an ayanamsa.
        const int flags
            = settings.ayanamsaType == AyanamsaType::sayana ? ephemeris_flag::swissEphemeris : ephemeris_flag::sidereal;
        // The library numbers its cusps from 1, so element 1 is the first house and element 0 is
        // not a cusp.
        const double first
            = ephemeris()
                  .housesAtPlace(jd, flags, latitude, longitude, houseSystemLetter(settings.houseSystemKP))
                  .cusps[1];
        // Compared without tolerance, so kpAscendantAt has to subtract the offset and wrap in a
        // way that rounds the same. The wrap matters near Aries: 0.1 - 0.25 becomes 359.85.
        EXPECT_EQ(kpAscendantAt(jd, latitude, longitude, settings), posMod(first - settings.ayanDiffOffset, 360.0));
    }
}

TEST(Houses, BhavaBoundsOfSripatiStartsAndOfMiddlesAcrossAries)
{
    std::vector<double> cusps;
    for (int j = 0; j < 12; ++j) {
        // Gives 350, 20, 50 and so on up to 320, so that the first house spans 0° Aries.
        cusps.push_back(posMod(350.0 + 30.0 * j, 360.0));
    }
    AppSettings settings = newSettings();
    settings.houseSystemVedic = HouseSystem::sripati;
    // For Sripati the given cusps are the starts of houses. The first runs from 350 to 20, and its
    // middle is 350 + 30 / 2 = 365, that is 5; a plain average of 350 and 20 would land on the
    // opposite side, at 185.
    const auto starts = buildHouseCusps(cusps, cusps, settings);
    EXPECT_EQ(starts[0].bhavaStart, 350.0);
    EXPECT_EQ(starts[0].bhavaMiddle, 5.0);
    EXPECT_EQ(starts[0].bhavaEnd, 20.0);
    EXPECT_EQ(starts[11].bhavaEnd, 350.0);

    settings.houseSystemVedic = HouseSystem::placidus;
    // For the other system the same numbers are the middles, and each bound lies halfway to the
    // neighbour: between 320 and 350 is 335, between 350 and 20 is 5. The end of one house is
    // again the start of the next.
    const auto middles = buildHouseCusps(cusps, cusps, settings);
    EXPECT_EQ(middles[0].bhavaMiddle, 350.0);
    EXPECT_EQ(middles[0].bhavaStart, 335.0);
    EXPECT_EQ(middles[0].bhavaEnd, 5.0);
    EXPECT_EQ(middles[1].bhavaStart, 5.0);
}

TEST(BodyPositions, HorizontalAzimuthCountsFromTheNorth)
{
    AppSettings settings = newSettings();
    const SiderealModeGuard mode(siderealModeOf(settings));
    // New Delhi near its local noon (06:50 UT) on 20 March 2024: the Sun high in the south.
    const double noon = julianDayOf(momentOfUtc(2024, 3, 20, 6, 50, 0));
    const auto points = computeBodyPositions(noon, settings, GeoPosition {77.209, 28.6139});
    const HorizontalPosition& sun = *points[0].details->horizontal;
    // With the Sun about 61° high, its azimuth changes roughly 2° for each degree of hour angle,
    // so a few minutes off true noon need this wide margin.
    EXPECT_NEAR(sun.azimuth, 180.0, 5.0);
    // Near the equinox the Sun's declination is almost 0, so its noon altitude is 90° minus the
    // latitude, about 61.4°.
    EXPECT_NEAR(sun.altitude, 90.0 - 28.6139, 1.0);
    // Seven hours later it has set in the west.
    const auto evening
        = computeBodyPositions(noon + 7.0 / 24.0, settings, GeoPosition {77.209, 28.6139})[0].details->horizontal;
    // West is 270° when counted from the north through the east. The position was copied out of
    // the temporary list of points, so it is still valid here.
    EXPECT_NEAR(evening->azimuth, 270.0, 10.0);
    EXPECT_LT(evening->altitude, 0.0);
}
