// Days outside the years of the installed data files take the library's analytic ephemeris at
// once, for every call of the day.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

constexpr int kTropical = ephemeris_flag::swissEphemeris | ephemeris_flag::speed;
constexpr int kSidereal = kTropical | ephemeris_flag::sidereal;

BodyPosition libraryPosition(int body, int flags, double julianDay)
{
    double x[6] = {};
    char error[256] = {};
    EXPECT_GE(swe_calc_ut(julianDay, body, flags, x, error), 0) << error;
    return {x[0], x[1], x[2], x[3], x[4], x[5]};
}

int analytic(int flags)
{
    return (flags & ~SEFLG_SWIEPH) | SEFLG_MOSEPH;
}

} // namespace

// The mean node, the ayanamsa and the houses are where asking for the files gave another answer
// than the analytic ephemeris (the files' delta T), 1e-5° for the node in the year 1000.
TEST(AnalyticEphemeris, OutsideTheFilesEveryCallIsTheAnalyticOne)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const SiderealModeGuard lahiri(SiderealMode {sidereal_mode::lahiri});
    const double days[] = {julianDayOfDate(1000, 7, 15, 10.5), julianDayOfDate(1799, 12, 30, 0),
        julianDayOfDate(2600, 3, 1, 18), julianDayOfDate(-2500, 1, 1, 0, Calendar::julian)};
    for (const double jd : days) {
        SCOPED_TRACE(jd);
        for (int body = ephemeris_body::sun; body <= ephemeris_body::trueNode; ++body) {
            SCOPED_TRACE(body);
            for (const int flags :
                {kTropical, kSidereal, int(ephemeris_flag::swissEphemeris | ephemeris_flag::sidereal),
                    kTropical | ephemeris_flag::equatorial}) {
                SCOPED_TRACE(flags);
                // A sidereal position without speeds is made from one ayanamsa per moment, within
                // 1e-9° of the library's; the others are its own to the last bit.
                const BodyPosition wrapped = ephemeris().calcBody(body, flags, jd);
                const BodyPosition library = libraryPosition(body, analytic(flags), jd);
                EXPECT_NEAR(std::remainder(wrapped.longitude - library.longitude, 360.0), 0.0, 1e-9);
                EXPECT_NEAR(wrapped.latitude, library.latitude, 1e-9);
                EXPECT_EQ(wrapped.longitudeSpeed, library.longitudeSpeed);
            }
        }
        double ayanamsa = 0;
        char error[256] = {};
        swe_get_ayanamsa_ex_ut(jd, SEFLG_MOSEPH, &ayanamsa, error);
        EXPECT_EQ(ephemeris().ayanamsaAt(jd), ayanamsa);
        double cusps[13] = {};
        double angles[10] = {};
        swe_houses_ex(jd, analytic(ephemeris_flag::sidereal), 28.6139, 77.209, 'P', cusps, angles);
        EXPECT_EQ(ephemeris().housesAtPlace(jd, ephemeris_flag::sidereal, 28.6139, 77.209, 'P').cusps,
            std::vector<double>(std::begin(cusps), std::end(cusps)));
        EXPECT_EQ(ephemeris().cuspsOfTwoSystemsAtPlace(jd, ephemeris_flag::sidereal, 28.6139, 77.209, 'P', 'E')[0],
            std::vector<double>(std::begin(cusps), std::end(cusps)));
    }
    // Inside the files' years nothing changes.
    const double modern = julianDayOfDate(1985, 7, 15, 10.5);
    EXPECT_EQ(ephemeris().calcBody(ephemeris_body::meanNode, kSidereal, modern),
        libraryPosition(ephemeris_body::meanNode, kSidereal, modern));
}

// The obliquity and nutation of such a day are the analytic ephemeris' too, made of the library's
// steps: asked of it, the library marks its planets' file damaged for the rest of the thread, so
// that the oracle asks on a thread of its own and this thread still reads the files after.
TEST(AnalyticEphemeris, TheObliquityOfAFarDayLeavesTheFilesReadable)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const double far = julianDayOfDate(1003, 6, 20, 5.0, Calendar::julian);
    BodyPosition expected;
    std::thread([&] { expected = libraryPosition(-1, SEFLG_MOSEPH, far); }).join();
    EXPECT_EQ(ephemeris().calcBody(-1, ephemeris_flag::swissEphemeris, far), expected);
    const double modern = julianDayOfDate(1985, 7, 15, 1.0);
    EXPECT_EQ(ephemeris().calcBody(ephemeris_body::moon, kTropical, modern),
        libraryPosition(ephemeris_body::moon, kTropical, modern));
}

// Expected values: swetest -j<jd> -ut -p0123456789mt -fls -head -emos [-sid1] (Swiss Ephemeris
// 2.10.03), the analytic ephemeris asked by name.
TEST(AnalyticEphemeris, AChartOfTheYear1000AgreesWithSwetest)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const double jd = julianDayOfDate(1000, 7, 15, 10.5, Calendar::julian);
    for (const bool lahiri : {false, true}) {
        SCOPED_TRACE(lahiri ? "lahiri" : "tropical");
        QStringList args = {QStringLiteral("-j") + QString::number(jd, 'g', 17), QStringLiteral("-ut"),
            QStringLiteral("-p0123456789mt"), QStringLiteral("-fls"), QStringLiteral("-head"), QStringLiteral("-emos")};
        if (lahiri) {
            args << QStringLiteral("-sid1");
        }
        std::istringstream out(test::runSwetest(args));
        const SiderealModeGuard mode(SiderealMode {lahiri ? sidereal_mode::lahiri : sidereal_mode::faganBradley});
        int body = ephemeris_body::sun;
        for (double longitude = 0, speed = 0; out >> longitude >> speed; ++body) {
            SCOPED_TRACE(body);
            const BodyPosition p = ephemeris().calcBody(body, lahiri ? kSidereal : kTropical, jd);
            EXPECT_NEAR(std::remainder(p.longitude - longitude, 360.0), 0.0, 1e-7);
            EXPECT_NEAR(p.longitudeSpeed, speed, 1e-7);
        }
        EXPECT_EQ(body, ephemeris_body::trueNode + 1);
    }
}

// The first such day of the process names the files' years in the diagnostics, once, whichever
// thread meets it; run in a process of its own, so that no earlier test has met one.
TEST(AnalyticEphemeris, TheFirstDayOutsideLogsTheFilesYearsOnce)
{
    const QString output = test::programOutput(QStringLiteral("/proc/self/exe"),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=AnalyticEphemeris.DISABLED_DaysOutsideOnTwoThreads")});
    EXPECT_EQ(output.count(QStringLiteral("the data files cover 1800-01-01 to 2400-01-")), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(AnalyticEphemeris, DISABLED_DaysOutsideOnTwoThreads)
{
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { std::printf("%s\n", qPrintable(message)); });
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    const auto far = [] {
        for (int k = 0; k < 3; ++k) {
            ephemeris().calcBody(ephemeris_body::moon, kTropical, julianDayOfDate(1000 + k, 1, 1, 0));
        }
    };
    std::thread other(far);
    far();
    other.join();
    std::fflush(stdout);
}
