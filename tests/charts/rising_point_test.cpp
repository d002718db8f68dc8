#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"
#include "charts/rising_point.h"
#include "common/errors.h"

using namespace kelvora;

namespace {

constexpr double kObliquity = 23.4392911;

double angularDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

void expectDoesNotRise(double longitude, double latitude)
{
    try {
        armcOfRisingLongitude(longitude, kObliquity, latitude);
        ADD_FAILURE() << longitude << " rises at " << latitude;
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The requested Ascendant does not rise at this latitude"));
    }
}

} // namespace

TEST(ArmcOfRisingLongitude, AtTheEquatorItIsTheRightAscensionLessNinety)
{
    // Right ascension of the ecliptic points: the equinoxes and solstices are exact.
    struct Case {
        double longitude;
        double armc;
    };
    const Case cases[] = {{0, 270}, {90, 0}, {180, 90}, {270, 180}, {360, 270}, {-90, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        EXPECT_NEAR(armcOfRisingLongitude(c.longitude, kObliquity, 0), c.armc, 1e-9);
    }
    // 45°: α = atan(cos ε).
    const double alpha = std::atan(std::cos(kObliquity * M_PI / 180)) * 180 / M_PI;
    EXPECT_NEAR(armcOfRisingLongitude(45, kObliquity, 0), alpha - 90 + 360, 1e-9);
}

TEST(ArmcOfRisingLongitude, TheLibrarysAscendantAtThatArmcIsTheRequestedPoint)
{
    for (const double latitude : {-60.0, -33.87, 0.0, 13.08, 28.61, 51.5, 65.0}) {
        for (double longitude = 1.5; longitude < 360; longitude += 23.75) {
            SCOPED_TRACE(testing::Message() << longitude << " at " << latitude);
            const double armc = armcOfRisingLongitude(longitude, kObliquity, latitude);
            EXPECT_GE(armc, 0);
            EXPECT_LT(armc, 360);
            const HouseCusps houses = ephemeris().housesFromArmc(armc, latitude, kObliquity, 'P');
            EXPECT_LT(angularDistance(houses.angles[0], longitude), 1e-7);
        }
    }
}

TEST(ArmcOfRisingLongitude, CircumpolarPointsFailAndTheLimitIsClamped)
{
    expectDoesNotRise(90, 70);
    expectDoesNotRise(270, 70);
    expectDoesNotRise(90, -70);
    expectDoesNotRise(45, 90);
    // The equinoxes (declination 0) rise everywhere short of the poles.
    EXPECT_NO_THROW(armcOfRisingLongitude(0, kObliquity, 89.9));
    EXPECT_NO_THROW(armcOfRisingLongitude(180, kObliquity, -89.9));
    // On the polar circle the solstice grazes the horizon: tan φ tan δ is 1 up to rounding.
    EXPECT_NO_THROW(armcOfRisingLongitude(90, kObliquity, 90 - kObliquity));
    EXPECT_NO_THROW(armcOfRisingLongitude(270, kObliquity, 90 - kObliquity));
}

TEST(HouseCuspsForRisingLongitude, TheFirstKpCuspIsTheRequestedSiderealAscendant)
{
    const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
    const double julianDay = julianDayOf(momentOfUtc(2024, 3, 21, 6, 30));
    const double ayanamsa = ephemeris().ayanamsaAt(julianDay);
    for (const double target : {0.0, 33.3, 123.45, 250.0, 359.9}) {
        SCOPED_TRACE(target);
        RisingHouseRequest request;
        request.targetLongitude = target;
        request.julianDayUt = julianDay;
        request.latitude = 13.0827;
        request.ayanamsa = ayanamsa;
        request.vedicHouseSystem = 'E';
        const RisingHouseCusps cusps = houseCuspsForRisingLongitude(request);
        ASSERT_EQ(cusps.kp.size(), 13U);
        ASSERT_EQ(cusps.vedic.size(), 13U);
        EXPECT_LT(angularDistance(cusps.kp[1], target), 1e-7);
        EXPECT_LT(angularDistance(cusps.vedic[1], target), 1e-7); // equal houses start at the ascendant
        EXPECT_LT(angularDistance(cusps.vedic[4], target + 90), 1e-7);
        for (std::size_t i = 1; i < 13; ++i) {
            EXPECT_GE(cusps.kp[i], 0);
            EXPECT_LT(cusps.kp[i], 360);
        }
    }
    // The settings' correction is added back before the point is raised.
    RisingHouseRequest corrected;
    corrected.targetLongitude = 100;
    corrected.ayanamsaCorrection = 1.5;
    corrected.julianDayUt = julianDay;
    corrected.latitude = 13.0827;
    corrected.ayanamsa = ayanamsa;
    EXPECT_LT(angularDistance(houseCuspsForRisingLongitude(corrected).kp[1], 101.5), 1e-7);

    RisingHouseRequest polar = corrected;
    polar.latitude = 75;
    polar.targetLongitude = 90 - ayanamsa;
    EXPECT_THROW(houseCuspsForRisingLongitude(polar), ArgumentError);
}

// The fitted Ascendant against the library's own house calculation at many moments of day-long
// spans, across two millennia and at latitudes up to 66°: it must stay far inside the margin the
// panchang's crossing searches trust it within (1e-6°); they confirm it to 1e-8° at each crossing.
TEST(AscendantCurve, AgreesWithTheLibrarysAscendantThroughItsSpan)
{
    struct Case {
        double fromJulianDay;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {julianDayOfDate(2024, 3, 1, 0.9), 23.1765, 75.7683},
        {julianDayOfDate(1950, 7, 14, 18.2), -33.87, 151.21},
        {julianDayOfDate(2099, 12, 21, 7.5), 59.9, 10.75},
        {julianDayOfDate(1003, 6, 20, 5.0), 66.0, -18.1},
        {julianDayOfDate(1990, 9, 23, 0.0), 0.0, 0.0},
    };
    double worst = 0;
    for (const Case& c : cases) {
        const double until = c.fromJulianDay + 1.003;
        const AscendantCurve curve(c.fromJulianDay, until, c.latitude, c.longitude);
        for (int k = -20; k <= 520; ++k) {
            const double jd = c.fromJulianDay + (until - c.fromJulianDay) * k / 500.0 + 1e-5 * (k % 7);
            SCOPED_TRACE(testing::Message() << "jd " << jd << " latitude " << c.latitude);
            const double library
                = ephemeris().housesAtPlace(jd, ephemeris_flag::swissEphemeris, c.latitude, c.longitude, 'A').angles[0];
            const double apart = angularDistance(curve.at(jd), library);
            worst = std::max(worst, apart);
            EXPECT_LE(apart, 1e-8);
        }
    }
    RecordProperty("worstDegrees", std::to_string(worst));
}

// The bound the panchang's crossing searches rely on: through a year of sunrise-to-sunrise spans
// (starting at any hour, 0.98 to 1.02 days long) at latitudes up to the steady Ascendant's limit,
// the fit stays within 1e-8° of the library's Ascendant at its ends, its middle and random moments,
// a hundredth of the margin (1e-6°) within which a reading near a compared degree is the library's.
TEST(AscendantCurve, StaysWithinItsBoundThroughAYearOfDaysAndLatitudes)
{
    const double latitudes[] = {-60.0, -45.5, -23.4, -8.0, 0.0, 13.08, 23.1765, 40.7, 51.5, 60.0};
    const double longitudes[] = {-122.4, -43.2, 0.0, 18.1, 75.7885, 88.4, 139.7, 151.2, -0.13, 24.9};
    const double yearStart = julianDayOfDate(2024, 1, 1, 0.0);
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
    };
    double worst = 0;
    for (int day = 0; day < 365; ++day) {
        for (std::size_t p = 0; p < std::size(latitudes); ++p) {
            const double from = yearStart + day + uniform();
            const double until = from + 0.98 + 0.04 * uniform();
            const AscendantCurve curve(from, until, latitudes[p], longitudes[p]);
            for (int k = 0; k < 11; ++k) {
                const double jd = k == 0 ? from
                    : k == 1             ? until
                    : k == 2             ? (from + until) / 2
                                         : from + (until - from) * uniform();
                const double library
                    = ephemeris()
                          .housesAtPlace(jd, ephemeris_flag::swissEphemeris, latitudes[p], longitudes[p], 'A')
                          .angles[0];
                const double apart = angularDistance(curve.at(jd), library);
                worst = std::max(worst, apart);
                if (apart > 1e-8) {
                    ADD_FAILURE() << "jd " << jd << " latitude " << latitudes[p] << " apart " << apart;
                }
            }
        }
    }
    RecordProperty("worstDegrees", QString::number(worst, 'g', 3).toStdString());
}
