#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "charts/ephemeris.h"
#include "charts/kept_library_answers.h"

extern "C" {
int swi_nutation(double tjd, int32 iflag, double* nutlo);
double swi_epsiln(double tjd, int32 iflag);
void swi_ldp_peps(double tjd, double* dpre, double* deps);
int swi_precess(double* R, double J, int32 iflag, int direction);
int swi_moshplan2(double J, int iplm, double* pobj);
}

using namespace kelvora;

namespace {

// The library's own definition of an export, past the kept ones.
template <typename Function> Function libraryOwn(const char* name)
{
    void* library = dlopen("libswe.so.2.0", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    return reinterpret_cast<Function>(dlsym(library, name));
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Moments over five centuries, each asked several times in a shuffled order, so that answers are
// kept, found, and pushed out of their slots by others; and flags that differ only where the answer
// does not depend on them.
struct Ask {
    double julianDay;
    int32 flags;
};
std::vector<Ask> shuffledAsks()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> day(2305447.5, 2488069.5);
    const int32 flags[] = {0, SEFLG_SWIEPH, SEFLG_SWIEPH | SEFLG_SPEED, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_TOPOCTR,
        SEFLG_MOSEPH | SEFLG_SIDEREAL, SEFLG_SWIEPH | SEFLG_NONUT | SEFLG_XYZ | SEFLG_RADIANS, -1};
    std::vector<Ask> asks;
    for (int k = 0; k < 400; ++k) {
        const double moment = day(random);
        for (const int32 flag : flags) {
            asks.push_back({moment, flag});
            asks.push_back({moment + 1e-9 * k, flag});
        }
    }
    std::shuffle(asks.begin(), asks.end(), random);
    return asks;
}

TEST(KeptLibraryAnswers, AreTheLibrarysOwnToTheLastBit)
{
    setEphemerisDataFolder(QStringLiteral(KELVORA_EPHE_DIR));
    ephemeris().calcBody(ephemeris_body::sun, ephemeris_flag::swissEphemeris, 2460384.5); // files opened
    clearKeptLibraryAnswers();
    const auto ownDeltaT = libraryOwn<double (*)(double, int32, char*)>("swe_deltat_ex");
    const auto ownNutation = libraryOwn<int (*)(double, int32, double*)>("swi_nutation");
    const auto ownObliquity = libraryOwn<double (*)(double, int32)>("swi_epsiln");
    const auto ownPrecession = libraryOwn<void (*)(double, double*, double*)>("swi_ldp_peps");
    const auto ownSiderealTime = libraryOwn<double (*)(double, double, double)>("swe_sidtime0");
    const auto ownPrecess = libraryOwn<int (*)(double*, double, int32, int)>("swi_precess");
    const auto ownAnalyticPlanet = libraryOwn<int (*)(double, int, double*)>("swi_moshplan2");
    ASSERT_NE(ownDeltaT, &swe_deltat_ex);
    ASSERT_NE(ownNutation, &swi_nutation);
    int mismatches = 0;
    int count = 0;
    for (const Ask& ask : shuffledAsks()) {
        ++count;
        char message[AS_MAXCH] = "left from before";
        const double deltaT = swe_deltat_ex(ask.julianDay, ask.flags, message);
        mismatches += !sameBits(deltaT, ownDeltaT(ask.julianDay, ask.flags, nullptr)) || message[0] != '\0';
        if (ask.flags == -1) {
            continue;
        }
        std::array<double, 2> nutation {};
        std::array<double, 2> ownNutationValue {};
        EXPECT_EQ(swi_nutation(ask.julianDay, ask.flags, nutation.data()), OK);
        ownNutation(ask.julianDay, ask.flags, ownNutationValue.data());
        mismatches += !sameBits(nutation[0], ownNutationValue[0]) || !sameBits(nutation[1], ownNutationValue[1]);
        mismatches += !sameBits(swi_epsiln(ask.julianDay, ask.flags), ownObliquity(ask.julianDay, ask.flags));
        std::array<double, 2> precession {};
        std::array<double, 2> ownPrecessionValue {};
        swi_ldp_peps(ask.julianDay, &precession[0], &precession[1]);
        ownPrecession(ask.julianDay, &ownPrecessionValue[0], &ownPrecessionValue[1]);
        mismatches
            += !sameBits(precession[0], ownPrecessionValue[0]) || !sameBits(precession[1], ownPrecessionValue[1]);
        // The sidereal time, the precessed vector and the analytic planet take arguments made of
        // the moment, so that the seven asks of a moment find the answers kept by the others;
        // the nutation argument, the direction and the planet change among them.
        const double eps = 23.44 + 1e-3 * (ask.julianDay - 2451545.0) / 36525.0;
        const double nut = (ask.flags & SEFLG_NONUT) != 0 ? 0.0 : 4e-3 * std::sin(ask.julianDay);
        mismatches += !sameBits(swe_sidtime0(ask.julianDay, eps, nut), ownSiderealTime(ask.julianDay, eps, nut));
        const std::array<double, 3> vector {
            std::cos(ask.julianDay), std::sin(ask.julianDay), 0.4 * std::cos(ask.julianDay)};
        const int32 precessFlags = ask.flags & SEFLG_SPEED;
        const int direction = count % 2 == 0 ? -1 : 1;
        std::array<double, 3> precessed = vector;
        std::array<double, 3> ownPrecessed = vector;
        EXPECT_EQ(swi_precess(precessed.data(), ask.julianDay, precessFlags, direction), OK);
        ownPrecess(ownPrecessed.data(), ask.julianDay, precessFlags, direction);
        mismatches += !sameBits(precessed, ownPrecessed);
        const int planet = count % 3 == 0 ? 2 : 3; // the Earth and Moon's barycentre, or Mars
        std::array<double, 3> analytic {};
        std::array<double, 3> ownAnalytic {};
        EXPECT_EQ(swi_moshplan2(ask.julianDay, planet, analytic.data()), OK);
        ownAnalyticPlanet(ask.julianDay, planet, ownAnalytic.data());
        mismatches += !sameBits(analytic, ownAnalytic);
    }
    EXPECT_EQ(mismatches, 0);
}

// Outside 1850–2050 the library's sidereal time works out a nutation that it uses only when the
// caller gives no obliquity, and that one is left out: the times stay the library's, with an
// obliquity given or not, and a nutation asked afterwards is whole.
TEST(KeptLibraryAnswers, SiderealTimesOutsideTheModernYearsAreTheLibrarysOwn)
{
    clearKeptLibraryAnswers();
    const auto ownSiderealTime = libraryOwn<double (*)(double, double, double)>("swe_sidtime0");
    const auto ownNutation = libraryOwn<int (*)(double, int32, double*)>("swi_nutation");
    struct Case {
        double julianDay;
        double eps;
        double nut;
    };
    const Case cases[] = {{2086302.25, 23.57, 4.1e-3}, {2086302.25, 0, 0}, {2086302.75, 23.57, 0},
        {2342031.6, 23.52, -3e-3}, {2342031.6, 0, 0}, {2396758.4, 23.45, 1e-3}, {2433282.5, 23.44, 2e-3},
        {2469807.6, 23.43, -2e-3}, {2469807.6, 0, 0}, {2634166.0, 23.38, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.julianDay);
        SCOPED_TRACE(c.eps);
        EXPECT_TRUE(sameBits(swe_sidtime0(c.julianDay, c.eps, c.nut), ownSiderealTime(c.julianDay, c.eps, c.nut)));
        std::array<double, 2> nutation {};
        std::array<double, 2> ownNutationValue {};
        EXPECT_EQ(swi_nutation(c.julianDay, 0, nutation.data()), OK);
        ownNutation(c.julianDay, 0, ownNutationValue.data());
        EXPECT_TRUE(sameBits(nutation[0], ownNutationValue[0]) && sameBits(nutation[1], ownNutationValue[1]));
    }
}

// The library looks its own calls up in the process's symbol table: the kept answers serve them
// only if that lookup finds them before the library's.
TEST(KeptLibraryAnswers, ServeTheLibrarysOwnCalls)
{
    for (const char* name : {"swe_deltat_ex", "swi_nutation", "swi_epsiln", "swi_ldp_peps", "swe_sidtime0",
             "swi_precess", "swi_moshplan2"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), libraryOwn<void*>(name));
    }
}

} // namespace
