#include "charts/kept_library_answers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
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

// A table of the last answers by moment and flags, one entry per slot.
template <typename Value, std::size_t kSize = 64> struct KeptAnswers {
    static_assert(std::has_single_bit(kSize));
    struct Entry {
        double julianDay = std::numeric_limits<double>::quiet_NaN();
        int32 flags = 0;
        Value value {};
    };
    std::array<Entry, kSize> entries;

    void clear() { entries.fill(Entry {}); }
    Entry& slotOf(double julianDay, int32 flags)
    {
        const auto bits = std::bit_cast<std::uint64_t>(julianDay) ^ static_cast<std::uint32_t>(flags);
        return entries[(bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(kSize))];
    }
    const Value* find(double julianDay, int32 flags)
    {
        const Entry& entry = slotOf(julianDay, flags);
        return entry.julianDay == julianDay && entry.flags == flags ? &entry.value : nullptr;
    }
    void keep(double julianDay, int32 flags, const Value& value)
    {
        slotOf(julianDay, flags) = {julianDay, flags, value};
    }
};

struct KeptLibraryAnswers {
    KeptAnswers<double> deltaTs;
    KeptAnswers<std::array<double, 2>> nutations;
    KeptAnswers<double> meanObliquities;
    KeptAnswers<std::array<double, 2>> precessionAngles;
};
thread_local KeptLibraryAnswers t_kept;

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
}

} // namespace kelvora

using kelvora::t_kept;

extern "C" {

// Like the library, this empties the message on success. An answer that came with a message is
// not kept, nor one of the JPL files, whose tidal acceleration follows the file last opened (this
// program opens none).
double swe_deltat_ex(double tjd, int32 iflag, char* serr)
{
    static const auto own = kelvora::libraryOwn<double (*)(double, int32, char*)>("swe_deltat_ex");
    if (const double* kept = t_kept.deltaTs.find(tjd, iflag)) {
        if (serr != nullptr) {
            *serr = '\0';
        }
        return *kept;
    }
    char buffer[AS_MAXCH] = {};
    char* message = serr != nullptr ? serr : buffer;
    const double deltaT = own(tjd, iflag, message);
    if (message[0] == '\0' && (iflag == -1 || (iflag & SEFLG_JPLEPH) == 0)) {
        t_kept.deltaTs.keep(tjd, iflag, deltaT);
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
    if (const auto* kept = t_kept.nutations.find(tjd, 0)) {
        nutlo[0] = (*kept)[0];
        nutlo[1] = (*kept)[1];
        return OK;
    }
    const int code = own(tjd, iflag, nutlo);
    if (code == OK) {
        t_kept.nutations.keep(tjd, 0, {nutlo[0], nutlo[1]});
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
    if (const double* kept = t_kept.meanObliquities.find(tjd, 0)) {
        return *kept;
    }
    const double obliquity = own(tjd, iflag);
    t_kept.meanObliquities.keep(tjd, 0, obliquity);
    return obliquity;
}

// The long-term precession in longitude and obliquity of a moment, which the library's precession
// and obliquity models of many centuries take from a series of periodic terms.
void swi_ldp_peps(double tjd, double* dpre, double* deps)
{
    static const auto own = kelvora::libraryOwn<void (*)(double, double*, double*)>("swi_ldp_peps");
    std::array<double, 2> angles {};
    if (const auto* kept = t_kept.precessionAngles.find(tjd, 0)) {
        angles = *kept;
    } else {
        own(tjd, &angles[0], &angles[1]);
        t_kept.precessionAngles.keep(tjd, 0, angles);
    }
    if (dpre != nullptr) {
        *dpre = angles[0];
    }
    if (deps != nullptr) {
        *deps = angles[1];
    }
}

} // extern "C"
