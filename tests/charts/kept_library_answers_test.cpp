#include <array>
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
    ASSERT_NE(ownDeltaT, &swe_deltat_ex);
    ASSERT_NE(ownNutation, &swi_nutation);
    int mismatches = 0;
    for (const Ask& ask : shuffledAsks()) {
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
    }
    EXPECT_EQ(mismatches, 0);
}

// The library looks its own calls up in the process's symbol table: the kept answers serve them
// only if that lookup finds them before the library's.
TEST(KeptLibraryAnswers, ServeTheLibrarysOwnCalls)
{
    for (const char* name : {"swe_deltat_ex", "swi_nutation", "swi_epsiln", "swi_ldp_peps"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), libraryOwn<void*>(name));
    }
}

} // namespace
