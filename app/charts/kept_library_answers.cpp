#include "charts/kept_library_answers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits>

#include <swephexp.h>

// The functions below take the place of the library's exports of the same names for every caller
// in the process: the library calls them through its symbol table, which finds a program's (or its
// earlier library's) definition first. Each asks the library's own, found next in the lookup order,
// for a moment it has not kept. Where the lookup finds the library's first, it answers unkept,
// which is slower and the same.

namespace kelvora {

namespace {

// A table of the last answers by their arguments (a few 64-bit words, the bits of each number),
// one entry per slot. Arguments are compared bit for bit: the library answers the same bits
// alike.
template <std::size_t kWords, typename Value, std::size_t kSize = 64> struct KeptAnswers {
    static_assert(std::has_single_bit(kSize));
    using Key = std::array<std::uint64_t, kWords>;
    struct Entry {
        Key key {};
        bool used = false;
        Value value {};
    };
    std::array<Entry, kSize> entries;

    void clear() { entries.fill(Entry {}); }
    Entry& slotOf(const Key& key)
    {
        std::uint64_t hash = 0;
        for (const std::uint64_t word : key) {
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        }
        return entries[hash >> (64 - std::countr_zero(kSize))];
    }
    const Value* find(const Key& key)
    {
        const Entry& entry = slotOf(key);
        return entry.used && entry.key == key ? &entry.value : nullptr;
    }
    void keep(const Key& key, const Value& value) { slotOf(key) = {key, true, value}; }
};

std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

std::uint64_t bitsOf(int32 value)
{
    return static_cast<std::uint32_t>(value);
}

using Vector = std::array<double, 3>;

struct KeptLibraryAnswers {
    KeptAnswers<2, double> deltaTs;
    KeptAnswers<1, std::array<double, 2>> nutations;
    KeptAnswers<1, double> meanObliquities;
    KeptAnswers<1, std::array<double, 2>> precessionAngles;
    KeptAnswers<3, double> siderealTimes;
    KeptAnswers<5, Vector> precessedVectors;
    KeptAnswers<2, Vector> analyticPlanets;
};
thread_local KeptLibraryAnswers t_kept;

// Set while the library's own sidereal time runs with an obliquity given. Outside 1850–2050 its
// long-term formula works out a nutation and, when the caller gives one (every caller does), adds
// the caller's instead: the nutation it asks for meanwhile is thrown away, so it is not worked out.
thread_local bool t_nutationDiscarded = false;

// The library versions whose sidereal time is read as above.
bool siderealTimeDiscardsItsNutation()
{
    static const bool discards = [] {
        char version[AS_MAXCH] = {};
        swe_version(version);
        return std::strncmp(version, "2.10.", 5) == 0;
    }();
    return discards;
}

// Of the flags, the nutation and the mean obliquity depend only on the JPL Horizons modes (their
// corrections read from files); with either set the library is asked each time.
constexpr int32 kHorizonsModes = SEFLG_JPLHOR | SEFLG_JPLHOR_APPROX;

template <typename Function> Function libraryOwn(const char* name)
{
    auto* const found = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (found == nullptr) {
        std::abort(); // the program is linked with the library: its export is always there
    }
    return found;
}

} // namespace

void clearKeptLibraryAnswers()
{
    t_kept.deltaTs.clear();
    t_kept.nutations.clear();
    t_kept.meanObliquities.clear();
    t_kept.precessionAngles.clear();
    t_kept.siderealTimes.clear();
    t_kept.precessedVectors.clear();
    t_kept.analyticPlanets.clear();
}

} // namespace kelvora

using kelvora::bitsOf;
using kelvora::KeptAnswers;
using kelvora::t_kept;
using kelvora::Vector;

extern "C" {

// Like the library, this empties the message on success. An answer that came with a message is
// not kept, nor one of the JPL files, whose tidal acceleration follows the file last opened (this
// program opens none).
double swe_deltat_ex(double tjd, int32 iflag, char* serr)
{
    static const auto own = kelvora::libraryOwn<double (*)(double, int32, char*)>("swe_deltat_ex");
    if (const double* kept = t_kept.deltaTs.find({bitsOf(tjd), bitsOf(iflag)})) {
        if (serr != nullptr) {
            *serr = '\0';
        }
        return *kept;
    }
    char buffer[AS_MAXCH] = {};
    char* message = serr != nullptr ? serr : buffer;
    const double deltaT = own(tjd, iflag, message);
    if (message[0] == '\0' && (iflag == -1 || (iflag & SEFLG_JPLEPH) == 0)) {
        t_kept.deltaTs.keep({bitsOf(tjd), bitsOf(iflag)}, deltaT);
    }
    return deltaT;
}

// The nutation in longitude and obliquity (radians) of a moment of ephemeris time.
int swi_nutation(double tjd, int32 iflag, double* nutlo)
{
    static const auto own = kelvora::libraryOwn<int (*)(double, int32, double*)>("swi_nutation");
    if ((iflag & kelvora::kHorizonsModes) != 0) {
        return own(tjd, iflag, nutlo);
    }
    if (kelvora::t_nutationDiscarded && iflag == 0) {
        nutlo[0] = nutlo[1] = std::numeric_limits<double>::quiet_NaN(); // shows if ever read
        return OK;
    }
    if (const auto* kept = t_kept.nutations.find({bitsOf(tjd)})) {
        nutlo[0] = (*kept)[0];
        nutlo[1] = (*kept)[1];
        return OK;
    }
    const int code = own(tjd, iflag, nutlo);
    if (code == OK) {
        t_kept.nutations.keep({bitsOf(tjd)}, {nutlo[0], nutlo[1]});
    }
    return code;
}

// The mean obliquity of the ecliptic (radians) of a moment of ephemeris time.
double swi_epsiln(double tjd, int32 iflag)
{
    static const auto own = kelvora::libraryOwn<double (*)(double, int32)>("swi_epsiln");
    if ((iflag & kelvora::kHorizonsModes) != 0) {
        return own(tjd, iflag);
    }
    if (const double* kept = t_kept.meanObliquities.find({bitsOf(tjd)})) {
        return *kept;
    }
    const double obliquity = own(tjd, iflag);
    t_kept.meanObliquities.keep({bitsOf(tjd)}, obliquity);
    return obliquity;
}

// The long-term precession in longitude and obliquity of a moment, which the library's precession
// and obliquity models of many centuries take from a series of periodic terms.
void swi_ldp_peps(double tjd, double* dpre, double* deps)
{
    static const auto own = kelvora::libraryOwn<void (*)(double, double*, double*)>("swi_ldp_peps");
    std::array<double, 2> angles {};
    if (const auto* kept = t_kept.precessionAngles.find({bitsOf(tjd)})) {
        angles = *kept;
    } else {
        own(tjd, &angles[0], &angles[1]);
        t_kept.precessionAngles.keep({bitsOf(tjd)}, angles);
    }
    if (dpre != nullptr) {
        *dpre = angles[0];
    }
    if (deps != nullptr) {
        *deps = angles[1];
    }
}

// The Greenwich sidereal time (hours) of a moment of universal time, given the obliquity and the
// nutation in longitude (degrees): a horizon position and the observer of a topocentric position
// of the same step ask it alike.
double swe_sidtime0(double tjd_ut, double eps, double nut)
{
    static const auto own = kelvora::libraryOwn<double (*)(double, double, double)>("swe_sidtime0");
    const KeptAnswers<3, double>::Key key {bitsOf(tjd_ut), bitsOf(eps), bitsOf(nut)};
    if (const double* kept = t_kept.siderealTimes.find(key)) {
        return *kept;
    }
    const bool wasDiscarded = kelvora::t_nutationDiscarded;
    kelvora::t_nutationDiscarded = eps != 0 && kelvora::siderealTimeDiscardsItsNutation();
    const double hours = own(tjd_ut, eps, nut);
    kelvora::t_nutationDiscarded = wasDiscarded;
    t_kept.siderealTimes.keep(key, hours);
    return hours;
}

// Precesses the vector `R` (three numbers, in place) between J2000 and `J`: the library precesses
// a position and its steps of light time and speed back and forth, often the same vector again.
int swi_precess(double* R, double J, int32 iflag, int direction)
{
    static const auto own = kelvora::libraryOwn<int (*)(double*, double, int32, int)>("swi_precess");
    if ((iflag & kelvora::kHorizonsModes) != 0) {
        return own(R, J, iflag, direction);
    }
    const KeptAnswers<5, Vector>::Key key {bitsOf(R[0]), bitsOf(R[1]), bitsOf(R[2]), bitsOf(J),
        bitsOf(iflag) << 32 | static_cast<std::uint32_t>(direction)};
    if (const Vector* kept = t_kept.precessedVectors.find(key)) {
        std::copy(kept->begin(), kept->end(), R);
        return OK;
    }
    const int code = own(R, J, iflag, direction);
    if (code == OK) {
        t_kept.precessedVectors.keep(key, {R[0], R[1], R[2]});
    }
    return code;
}

// The heliocentric longitude, latitude and distance of a planet of the analytic ephemeris
// (Moshier's), a series of some thousand terms: the Earth of a moment serves every body seen then.
int swi_moshplan2(double J, int iplm, double* pobj)
{
    static const auto own = kelvora::libraryOwn<int (*)(double, int, double*)>("swi_moshplan2");
    const KeptAnswers<2, Vector>::Key key {bitsOf(J), bitsOf(iplm)};
    if (const Vector* kept = t_kept.analyticPlanets.find(key)) {
        std::copy(kept->begin(), kept->end(), pobj);
        return OK;
    }
    const int code = own(J, iplm, pobj);
    if (code == OK) {
        t_kept.analyticPlanets.keep(key, {pobj[0], pobj[1], pobj[2]});
    }
    return code;
}

} // extern "C"
