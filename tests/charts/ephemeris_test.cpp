#include <cmath>
#include <random>
#include <sstream>
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

constexpr int kTropicalFlags = ephemeris_flag::swissEphemeris | ephemeris_flag::speed;
constexpr int kSiderealFlags = kTropicalFlags | ephemeris_flag::sidereal;

// The flags of the library's own call to compare with: on a day its data files do not reach (it
// falls back for the Sun or the Moon), the analytic ephemeris, which the wrapper asks for at once.
int oracleFlags(int flags, double julianDay)
{
    double x[6] = {};
    char error[256] = {};
    const bool files = (swe_calc_ut(julianDay, SE_SUN, SEFLG_SWIEPH, x, error) & SEFLG_SWIEPH) != 0
        && (swe_calc_ut(julianDay, SE_MOON, SEFLG_SWIEPH, x, error) & SEFLG_SWIEPH) != 0;
    return files ? flags : (flags & ~SEFLG_SWIEPH) | SEFLG_MOSEPH;
}

// The library's obliquity and nutation (body -1) with the flags of `oracleFlags`. Asked of its
// analytic ephemeris, the library marks its files damaged for the rest of its thread, so that call
// is made on a thread of its own.
BodyPosition libraryObliquity(double julianDay)
{
    const int flags = oracleFlags(SEFLG_SWIEPH, julianDay);
    double x[6] = {};
    char error[256] = {};
    const auto call = [&] { swe_calc_ut(julianDay, -1, flags, x, error); };
    if (flags == SEFLG_SWIEPH) {
        call();
    } else {
        std::thread(call).join();
    }
    return {x[0], x[1], x[2], x[3], x[4], x[5]};
}

// Twenty moments from 1900 to 2100 at uneven times of day, down to the microsecond.
std::vector<Moment> oracleMoments()
{
    std::vector<Moment> moments;
    for (int k = 0; k < 20; ++k) {
        moments.push_back(momentOfUtc(1900 + k * 200 / 19, 1 + 7 * k % 12, 1 + 11 * k % 28, 5 * k % 24, 13 * k % 60,
            29 * k % 60, 123457 * k % 1000000));
    }
    return moments;
}

// Longitude and speed of Sun to Pluto, mean node and true node, one line each.
std::vector<std::pair<double, double>> swetestPositions(double julianDayUt, bool lahiri)
{
    QStringList args = {QStringLiteral("-j") + QString::number(julianDayUt, 'g', 17), QStringLiteral("-ut"),
        QStringLiteral("-p0123456789mt"), QStringLiteral("-fls"), QStringLiteral("-head"), QStringLiteral("-eswe")};
    if (lahiri) {
        args << QStringLiteral("-sid1");
    }
    std::istringstream out(test::runSwetest(args));
    std::vector<std::pair<double, double>> rows;
    double longitude = 0;
    double speed = 0;
    while (out >> longitude >> speed) {
        rows.emplace_back(longitude, speed);
    }
    return rows;
}

} // namespace

TEST(EphemerisOracle, PositionsAgreeWithSwetestFrom1900To2100)
{
    const int bodies[] = {ephemeris_body::sun, ephemeris_body::moon, ephemeris_body::mercury, ephemeris_body::venus,
        ephemeris_body::mars, ephemeris_body::jupiter, ephemeris_body::saturn, ephemeris_body::uranus,
        ephemeris_body::neptune, ephemeris_body::pluto, ephemeris_body::meanNode, ephemeris_body::trueNode};
    for (const AyanamsaType type : {AyanamsaType::lahiri, AyanamsaType::sayana}) {
        AppSettings settings = newSettings();
        settings.ayanamsaType = type;
        const SiderealModeGuard guard(siderealModeOf(settings));
        const int flags = positionFlags(settings) | ephemeris_flag::speed;
        const bool sidereal = type == AyanamsaType::lahiri;
        for (const Moment moment : oracleMoments()) {
            const double jd = julianDayOf(moment);
            SCOPED_TRACE(isoUtcText(moment).toStdString() + (sidereal ? " lahiri" : " tropical"));
            // swetest -j<jd> -ut -p0123456789mt -fls -head -eswe [-sid1]
            const auto expected = swetestPositions(jd, sidereal);
            ASSERT_EQ(expected.size(), std::size(bodies));
            for (std::size_t i = 0; i < std::size(bodies); ++i) {
                SCOPED_TRACE(bodies[i]);
                const BodyPosition p = ephemeris().calcBody(bodies[i], flags, jd);
                EXPECT_NEAR(p.longitude, expected[i].first, 1e-6);
                EXPECT_NEAR(p.longitudeSpeed, expected[i].second, 1e-6);
            }
        }
    }
}

TEST(EphemerisOracle, AyanamsaOfTheCurrentMode)
{
    const double jd = julianDayOf(momentOfUtc(1985, 7, 15, 1));
    // swetest -b15.7.1985 -ut1:00:00 -p0 -fl -head -eswe: tropical minus Lahiri sidereal Sun.
    const double tropical = ephemeris().calcBody(ephemeris_body::sun, kTropicalFlags, jd).longitude;
    const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
    const double sidereal = ephemeris().calcBody(ephemeris_body::sun, kSiderealFlags, jd).longitude;
    EXPECT_NEAR(ephemeris().ayanamsaAt(jd), tropical - sidereal, 1e-9);
    EXPECT_NEAR(ephemeris().ayanamsaAt(jd), 23.65, 0.01);
}

// Sidereal positions are made from one ayanamsa per moment; the library's own sidereal call is
// the oracle. The moments change kind by kind at the same instant, so an ayanamsa
// kept from another mode or another ephemeris (the far dates fall back to the analytical one)
// would show.
TEST(EphemerisOracle, SiderealPositionsOfEveryAyanamsaMatchTheLibrary)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> modern(julianDayOfDate(1900, 1, 1, 0), julianDayOfDate(2100, 1, 1, 0));
    std::uniform_real_distribution<double> far(julianDayOfDate(-2900, 1, 1, 0), julianDayOfDate(2900, 1, 1, 0));
    std::vector<SiderealMode> modes;
    for (const AyanamsaType type : {AyanamsaType::krishnamurtiRefined, AyanamsaType::custom, AyanamsaType::lahiri,
             AyanamsaType::raman, AyanamsaType::sayana, AyanamsaType::yukteshwar, AyanamsaType::bhasin,
             AyanamsaType::fagan, AyanamsaType::iau2006}) {
        modes.push_back(siderealModeOf(type, 1950, 3, 21, 23.1));
    }
    const GeoPosition ujjain {75.7683, 23.1765, 490};
    const TopocentricPlaceGuard observer(ujjain);
    const SiderealModeGuard restore(SiderealMode {});
    constexpr int kSidereal = ephemeris_flag::swissEphemeris | ephemeris_flag::sidereal;
    double worst = 0;
    for (int k = 0; k < 400; ++k) {
        const double jd = k < 360 ? modern(random) : far(random);
        for (const SiderealMode& mode : modes) {
            ephemeris().setSiderealMode(mode);
            for (int body = ephemeris_body::sun; body <= ephemeris_body::trueNode; ++body) {
                for (const int flags : {kSidereal, kSidereal | ephemeris_flag::topocentric}) {
                    if ((flags & ephemeris_flag::topocentric) && k % 8 != 0) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message()
                        << "jd " << jd << " mode " << mode.mode << " body " << body << " flags " << flags);
                    const int libraryFlags = oracleFlags(flags, jd);
                    const BodyPosition fast = ephemeris().calcBody(body, flags, jd);
                    double library[6] = {};
                    char error[256] = {};
                    ASSERT_GE(swe_calc_ut(jd, body, libraryFlags, library, error), 0) << error;
                    const double apart = std::abs(std::remainder(fast.longitude - library[0], 360.0));
                    worst = std::max(worst, apart);
                    EXPECT_LE(apart, 1e-9);
                    EXPECT_GE(fast.longitude, 0.0);
                    EXPECT_LT(fast.longitude, 360.0);
                    EXPECT_NEAR(fast.latitude, library[1], 1e-9);
                    EXPECT_NEAR(fast.distance, library[2], 1e-12);
                }
            }
            // With speeds the positions are the library's to the last bit, the far dates (the
            // analytical ephemeris) and the nodes included.
            for (int body = ephemeris_body::sun; body <= ephemeris_body::trueNode; ++body) {
                SCOPED_TRACE(testing::Message() << "jd " << jd << " mode " << mode.mode << " body " << body);
                const int libraryFlags = oracleFlags(kSidereal | ephemeris_flag::speed, jd);
                const BodyPosition fast = ephemeris().calcBody(body, kSidereal | ephemeris_flag::speed, jd);
                double library[6] = {};
                char error[256] = {};
                swe_calc_ut(jd, body, libraryFlags, library, error);
                EXPECT_EQ(
                    fast, (BodyPosition {library[0], library[1], library[2], library[3], library[4], library[5]}));
            }
        }
    }
    RecordProperty("worstDegrees", std::to_string(worst));
}

// A chart asks each body's equatorial position with speeds right after its ecliptic one; after a
// sidereal one it is turned from the mean equator the library kept. The library's own call is the
// oracle, to the last bit, on modern and far dates (the analytical ephemeris) and for every body.
TEST(EphemerisOracle, EquatorialPositionsAfterEclipticOnesMatchTheLibraryToTheLastBit)
{
    std::mt19937 random(20250105);
    std::uniform_real_distribution<double> modern(julianDayOfDate(1800, 1, 1, 0), julianDayOfDate(2200, 1, 1, 0));
    std::uniform_real_distribution<double> far(julianDayOfDate(-2900, 1, 1, 0), julianDayOfDate(2900, 1, 1, 0));
    const SiderealModeGuard restore(SiderealMode {});
    constexpr int kEquatorial = kTropicalFlags | ephemeris_flag::equatorial;
    for (int k = 0; k < 400; ++k) {
        const double jd = k < 360 ? modern(random) : far(random);
        const AyanamsaType type = k % 4 == 0 ? AyanamsaType::sayana
            : k % 4 == 1                     ? AyanamsaType::lahiri
            : k % 4 == 2                     ? AyanamsaType::krishnamurtiRefined
                                             : AyanamsaType::custom;
        ephemeris().setSiderealMode(siderealModeOf(type, 1950, 3, 21, 23.1));
        for (int body = ephemeris_body::sun; body <= ephemeris_body::trueNode; ++body) {
            SCOPED_TRACE(testing::Message() << "jd " << jd << " kind " << static_cast<int>(type) << " body " << body);
            double library[6] = {};
            char error[256] = {};
            ASSERT_GE(swe_calc_ut(jd, body, oracleFlags(kEquatorial, jd), library, error), 0) << error;
            ephemeris().calcBody(body, positionFlags(type) | ephemeris_flag::speed, jd);
            EXPECT_EQ(ephemeris().calcBody(body, kEquatorial, jd),
                (BodyPosition {library[0], library[1], library[2], library[3], library[4], library[5]}));
        }
    }
}

// The cusps of two systems (or of one system asked twice) share the moment's sidereal time,
// obliquity, nutation and ayanamsa; the library's call for each system is the oracle, to the last
// bit, also beyond the polar circles (Porphyry for Placidus and Koch) and for every kind of ayanamsa.
TEST(EphemerisOracle, CuspsOfTwoSystemsMatchTheLibraryToTheLastBit)
{
    std::mt19937 random(20250106);
    std::uniform_real_distribution<double> moment(julianDayOfDate(1600, 1, 1, 0), julianDayOfDate(2400, 1, 1, 0));
    std::uniform_real_distribution<double> latitude(-80, 80);
    std::uniform_real_distribution<double> longitude(-180, 180);
    const char systems[] = "PKSECRVXH";
    const SiderealModeGuard restore(SiderealMode {});
    for (int k = 0; k < 400; ++k) {
        const double jd = moment(random);
        const double lat = latitude(random);
        const double lon = longitude(random);
        const AyanamsaType type = static_cast<AyanamsaType>(k % 9);
        ephemeris().setSiderealMode(siderealModeOf(type, 1950, 3, 21, 23.1));
        const int flags = type == AyanamsaType::sayana ? ephemeris_flag::swissEphemeris : ephemeris_flag::sidereal;
        const char first = systems[k % 9];
        const char second = systems[(k / 9 + k) % 9];
        SCOPED_TRACE(testing::Message() << "jd " << jd << " lat " << lat << " lon " << lon << " kind "
                                        << static_cast<int>(type) << " " << first << second);
        // The ayanamsa without nutation is shared by the cusps and the sidereal positions with speeds
        // of the moment, whichever comes first.
        const auto libraryPosition = [&](int body) {
            double library[6] = {};
            char error[256] = {};
            swe_calc_ut(jd, body, oracleFlags(positionFlags(type) | ephemeris_flag::speed, jd), library, error);
            return BodyPosition {library[0], library[1], library[2], library[3], library[4], library[5]};
        };
        if (k % 2 == 0) {
            EXPECT_EQ(ephemeris().calcBody(ephemeris_body::sun, positionFlags(type) | ephemeris_flag::speed, jd),
                libraryPosition(ephemeris_body::sun));
        }
        const auto both = ephemeris().cuspsOfTwoSystemsAtPlace(jd, flags, lat, lon, first, second);
        EXPECT_EQ(both[0], ephemeris().housesAtPlace(jd, flags, lat, lon, first).cusps);
        EXPECT_EQ(both[1], ephemeris().housesAtPlace(jd, flags, lat, lon, second).cusps);
        EXPECT_EQ(ephemeris().calcBody(ephemeris_body::mars, positionFlags(type) | ephemeris_flag::speed, jd),
            libraryPosition(ephemeris_body::mars));
        // The moment's sidereal time and ayanamsa are kept for `greenwichSiderealTime` and
        // `ayanamsaAt`, and the obliquity for body -1.
        EXPECT_EQ(greenwichSiderealTime(jd), swe_sidtime(jd));
        double ayanamsa = 0;
        char error[256] = {};
        swe_get_ayanamsa_ex_ut(jd, oracleFlags(ephemeris_flag::swissEphemeris, jd), &ayanamsa, error);
        EXPECT_EQ(ephemeris().ayanamsaAt(jd), ayanamsa);
        const BodyPosition obliquity = libraryObliquity(jd);
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(ephemeris().calcBody(-1, ephemeris_flag::swissEphemeris, jd), obliquity);
        }
    }
}

// The library's texts name its data folder; a failure gives one of our messages instead.
TEST(EphemerisCalls, FailuresGiveOurMessageAndNeverTheLibraryText)
{
    QTemporaryDir empty; // without files the library names the folder in its text
    setEphemerisDataFolder(empty.path());
    const QString outside = QLatin1String(kOutsideEphemerisRangeMessage);
    const struct {
        const char* name;
        int body;
        double julianDay;
        QString message;
    } cases[] = {
        {"unknown body", 99999, 2451545.0, QStringLiteral("Swiss Ephemeris calculation failed")},
        {"AD 3100", ephemeris_body::sun, julianDayOfDate(3100, 1, 1, 0), outside},
        {"5000 BC", ephemeris_body::moon, julianDayOfDate(-4999, 1, 1, 0), outside},
        {"far future", ephemeris_body::sun, 1e12, outside},
        {"not a day", ephemeris_body::sun, std::nan(""), outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ephemeris().calcBody(c.body, kTropicalFlags, c.julianDay);
            ADD_FAILURE() << "no error";
        } catch (const StateError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_FALSE(e.message().contains(empty.path()));
        }
    }
    setEphemerisDataFolder(QString());
}

TEST(EphemerisBodies, ProgramBodiesMapToTheLibraryNumbers)
{
    struct Case {
        Body body;
        int meanNode; // the library's number with mean nodes
        int trueNode; // and with true nodes
    };
    // Library numbers: swephexp.h, SE_SUN 0 … SE_PLUTO 9, SE_MEAN_NODE 10, SE_TRUE_NODE 11.
    const Case cases[] = {
        {body::sun, 0, 0},
        {body::moon, 1, 1},
        {body::mars, 4, 4},
        {body::mercury, 2, 2},
        {body::jupiter, 5, 5},
        {body::venus, 3, 3},
        {body::saturn, 6, 6},
        {body::rahu, 10, 11},
        {body::ketu, 10, 11},
        {body::uranus, 7, 7},
        {body::neptune, 8, 8},
        {body::pluto, 9, 9},
        // No body of their own: calculated as the Sun.
        {body::fortuna, 0, 0},
        {body::ascendant, 0, 0},
        {static_cast<Body>(20), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.body));
        EXPECT_EQ(ephemerisBodyOf(c.body, false), c.meanNode);
        EXPECT_EQ(ephemerisBodyOf(c.body, true), c.trueNode);
    }
}

TEST(EphemerisCalls, PlacidusBeyondThePolarCircleGivesPorphyrysCusps)
{
    // Tromsø (69.65 N): Placidus has no cusps there in summer; the chart shows Porphyry's.
    const double jd = julianDayOfDate(2020, 6, 21, 12.0);
    const HouseCusps placidus = ephemeris().housesAtPlace(jd, 0, 69.65, 18.96, 'P');
    const HouseCusps porphyry = ephemeris().housesAtPlace(jd, 0, 69.65, 18.96, 'O');
    ASSERT_EQ(placidus.cusps.size(), porphyry.cusps.size());
    for (size_t i = 1; i < placidus.cusps.size(); ++i) {
        EXPECT_DOUBLE_EQ(placidus.cusps[i], porphyry.cusps[i]) << i;
    }
}

TEST(SiderealModeGuard, RestoresTheLibraryModeAlsoOnAnException)
{
    const double jd = 2451545.0;
    ephemeris().setSiderealMode(SiderealMode {sidereal_mode::raman});
    const double ramanAyanamsa = ephemeris().ayanamsaAt(jd);
    try {
        const SiderealModeGuard guard(SiderealMode {sidereal_mode::lahiri});
        EXPECT_NE(ephemeris().ayanamsaAt(jd), ramanAyanamsa);
        ephemeris().calcBody(99999, kSiderealFlags, jd);
    } catch (const StateError&) {
    }
    EXPECT_EQ(ephemeris().siderealMode(), SiderealMode {sidereal_mode::raman});
    EXPECT_EQ(ephemeris().ayanamsaAt(jd), ramanAyanamsa);
    ephemeris().setSiderealMode(SiderealMode {});
}

TEST(SiderealModeGuard, NestedGuardsUnwindInOrderOnAFake)
{
    CountingEphemeris fake(nullptr); // notes every mode and place it is told
    const EphemerisOverride use(fake);
    const SiderealMode custom {sidereal_mode::userDefined, sidereal_mode::optionUserReferenceInUt, 2427500.5, 22.5};
    {
        const SiderealModeGuard outer(SiderealMode {sidereal_mode::lahiri});
        const SiderealModeGuard inner(custom);
        const TopocentricPlaceGuard place(GeoPosition {77.2, 28.6, 216});
        EXPECT_EQ(ephemeris().siderealMode(), custom);
    }
    ASSERT_EQ(fake.modesSet.size(), 4u);
    EXPECT_EQ(fake.modesSet[2], SiderealMode {sidereal_mode::lahiri});
    EXPECT_EQ(fake.modesSet[3], SiderealMode {});
    EXPECT_EQ(fake.placesSet.back(), GeoPosition {});
}

TEST(CountingEphemeris, CountsWhatReachesTheLibrary)
{
    CountingEphemeris counting;
    {
        const EphemerisOverride use(counting);
        const SiderealModeGuard guard(SiderealMode {sidereal_mode::lahiri});
        ephemeris().calcBody(ephemeris_body::moon, kSiderealFlags, 2451545.0);
        ephemeris().ayanamsaAt(2451545.0);
    }
    EXPECT_EQ(counting.calcBodyCalls(), 1);
    EXPECT_EQ(counting.ayanamsaCalls(), 1);
    EXPECT_EQ(counting.calculations(), 2);
    EXPECT_EQ(counting.setSiderealModeCalls(), 2);
    // Outside the override the thread's own ephemeris answers again.
    EXPECT_NE(&ephemeris(), static_cast<Ephemeris*>(&counting));
}

TEST(EphemerisThreads, EachThreadKeepsItsOwnModeAndFindsTheDataFiles)
{
    const double jd = 2451545.0;
    const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
    const BodyPosition here = ephemeris().calcBody(ephemeris_body::moon, kSiderealFlags, jd);
    BodyPosition there;
    SiderealMode modeThere {-1};
    std::thread worker([&] {
        modeThere = ephemeris().siderealMode();
        const SiderealModeGuard guard(SiderealMode {sidereal_mode::lahiri});
        there = ephemeris().calcBody(ephemeris_body::moon, kSiderealFlags, jd);
    });
    worker.join();
    EXPECT_EQ(modeThere, SiderealMode {});
    EXPECT_EQ(there, here);
}

TEST(JulianDay, OfMomentsAndBack)
{
    EXPECT_EQ(julianDayOf(momentOfUtc(2000, 1, 1, 12)), 2451545.0);
    EXPECT_DOUBLE_EQ(julianDayOf(momentOfUtc(1999, 12, 31, 18, 40)), 2451543.5 + (18 + 40 / 60.0) / 24.0);
    // swetest -b14.4.291g -ut0:00 (Gregorian and Julian dates agree in that century)
    EXPECT_EQ(julianDayOfDate(291, 4, 14, 0.0), 1827448.5);

    for (const Moment moment : oracleMoments()) {
        const Moment back = julianDayToMoment(Calendar::gregorian, julianDayOf(moment));
        // A Julian day near 2.4 million holds about 40 microseconds.
        EXPECT_LE(std::chrono::abs(back - moment), Microseconds(50)) << isoUtcText(moment).toStdString();
    }
    EXPECT_EQ(julianDayToMoment(Calendar::gregorian, 2451545.0), momentOfUtc(2000, 1, 1, 12));
    // The calendar only changes how the day is read, never the instant.
    EXPECT_EQ(julianDayToMoment(Calendar::julian, 2299160.75), julianDayToMoment(Calendar::gregorian, 2299160.75));
    EXPECT_EQ(isoUtcText(julianDayToMoment(Calendar::gregorian, 2299160.75)), QStringLiteral("1582-10-15T06:00:00Z"));
}

TEST(EphemerisLibraryCandidates, WorkingFolderThenParentWhenTheyExist)
{
    const auto all = [](const QString&) { return true; };
    const QStringList candidates = ephemerisLibraryCandidates(QStringLiteral("/p/app"), all);
    const QStringList expected = {
        QStringLiteral("/p/app/build/windows/x64/runner/Debug/sweph.dll"),
        QStringLiteral("/p/app/build/windows/x64/runner/Release/sweph.dll"),
        QStringLiteral("/p/app/sweph.dll"),
        QStringLiteral("/p/app/native/sweph.dll"),
        QStringLiteral("/p/build/windows/x64/runner/Debug/sweph.dll"),
        QStringLiteral("/p/build/windows/x64/runner/Release/sweph.dll"),
        QStringLiteral("/p/sweph.dll"),
        QStringLiteral("/p/native/sweph.dll"),
    };
    EXPECT_EQ(candidates, expected);
    const auto onlyParent = [](const QString& folder) { return folder == QLatin1String("/p"); };
    EXPECT_EQ(ephemerisLibraryCandidates(QStringLiteral("/p/app"), onlyParent), expected.mid(4));
    EXPECT_FALSE(ephemerisLibraryVersion().isEmpty());
}

namespace {

// Counts the files written and can fail the write of one name.
class CountingWrites final : public FileWriteSteps {
public:
    QString writeAndFlush(const QString& path, const QByteArray& bytes) override
    {
        ++writes;
        if (!failName.isEmpty() && path.contains(failName)) {
            return QStringLiteral("disk full");
        }
        return FileWriteSteps::writeAndFlush(path, bytes);
    }
    int writes = 0;
    QString failName;
};

void writeFixture(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(InitEphemeris, CopiesOnceAndRepairsATruncatedFile)
{
    QTemporaryDir root;
    const QString assets = root.filePath(QStringLiteral("bundle"));
    writeFixture(assets + QStringLiteral("/assets/sepl_18.se1"), QByteArray(1000, 'p'));
    writeFixture(assets + QStringLiteral("/assets/semo_18.se1"), QByteArray(700, 'm'));
    const QString folder = root.filePath(QStringLiteral("support/ephe_files"));
    const QStringList names = {QStringLiteral("assets/sepl_18.se1"), QStringLiteral("assets/semo_18.se1")};

    CountingWrites first;
    initEphemeris(folder, names, assets, first);
    EXPECT_EQ(first.writes, 2);
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/sepl_18.se1")), QByteArray(1000, 'p'));
    EXPECT_EQ(ephemerisDataFolder(), folder);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());

    CountingWrites second;
    initEphemeris(folder, names, assets, second);
    EXPECT_EQ(second.writes, 0);

    // What an interrupted copy leaves behind is replaced at the next start.
    QFile::resize(folder + QStringLiteral("/sepl_18.se1"), 300);
    CountingWrites third;
    initEphemeris(folder, names, assets, third);
    EXPECT_EQ(third.writes, 1);
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/sepl_18.se1")), QByteArray(1000, 'p'));

    QFile::remove(folder + QStringLiteral("/semo_18.se1"));
    CountingWrites failing;
    failing.failName = QStringLiteral("semo_18");
    EXPECT_THROW(initEphemeris(folder, names, assets, failing), IoError);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/semo_18.se1")));
    EXPECT_THROW(initEphemeris(folder, {QStringLiteral("assets/missing.se1")}, assets), IoError);
    setEphemerisDataFolder(QString());
}

TEST(InitEphemeris, AWorkerUsesTheNewFolder)
{
    QTemporaryDir empty;
    setEphemerisDataFolder(empty.path());
    // Without data files the library falls back to its analytic model: the error text says so,
    // but the call still succeeds; with the data folder back the positions come from the files.
    const double jd = 2451545.0;
    BodyPosition fallback;
    std::thread([&] { fallback = ephemeris().calcBody(ephemeris_body::moon, kTropicalFlags, jd); }).join();
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const BodyPosition files = ephemeris().calcBody(ephemeris_body::moon, kTropicalFlags, jd);
    EXPECT_NE(fallback.longitude, files.longitude);
    EXPECT_NEAR(fallback.longitude, files.longitude, 0.01);
    setEphemerisDataFolder(QString());
}
