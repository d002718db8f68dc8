#include "charts/ephemeris.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <swephexp.h>

// The library's own conversions between ecliptic rectangular and polar coordinates with speeds
// (radians), exported by it though not in its header: a sidereal position with speeds is made of
// the same steps as the library's, so it is the library's to the last bit.
extern "C" {
void swi_cartpol_sp(double* x, double* l);
void swi_polcart_sp(double* l, double* x);
// Its nutation of a moment (ephemeris time) and the turn of a rectangular position with speeds by it.
void swi_check_nutation(double tjd, int iflag);
void swi_nutate(double* xx, int iflag, int backward);
// The mean obliquity and the nutation in longitude and obliquity (radians) of a moment.
double swi_epsiln(double tjd, int iflag);
int swi_nutation(double tjd, int iflag, double* nutlo);
}

#include "charts/kept_library_answers.h"
#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr int kErrorBufferSize = 256;

std::mutex g_folderMutex;
QString g_folder;
// Bumped by every change of the folder; each thread compares it with the one it last applied.
std::atomic<quint64> g_folderGeneration {1};

// The last few answers of a calculation that depends only on the moment and on state whose change
// clears them: a chart asks the ayanamsa and the obliquity of its moment in several places.
template <typename T, std::size_t kSize = 4> struct KeptByMoment {
    std::array<double, kSize> days;
    std::array<T, kSize> values {};
    std::size_t next = 0;

    KeptByMoment() { clear(); }
    void clear() { days.fill(std::numeric_limits<double>::quiet_NaN()); }
    const T* find(double julianDayUt) const
    {
        for (std::size_t k = 0; k < kSize; ++k) {
            if (days[k] == julianDayUt) {
                return &values[k];
            }
        }
        return nullptr;
    }
    void keep(double julianDayUt, const T& value)
    {
        days[next] = julianDayUt;
        values[next] = value;
        next = (next + 1) % kSize;
    }
};

// What the library of this thread was last told. The library keeps the same state per thread.
struct ThreadState {
    SiderealMode siderealMode;
    GeoPosition topocentricPlace;
    quint64 pathGeneration = 0;
    // The ayanamsa without nutation of the last sidereal position, with the ephemeris that gave it.
    double ayanamsaJulianDay = std::numeric_limits<double>::quiet_NaN();
    int ayanamsaEphemeris = 0;
    double meanAyanamsa = 0;
    // The same with its speed, as the library's sidereal positions with speeds subtract it.
    double ayanamsaSpeedJulianDay = std::numeric_limits<double>::quiet_NaN();
    int ayanamsaSpeedEphemeris = 0;
    double ayanamsaWithSpeed[2] = {};
    // Whether a mode was given to the library on this thread: until then it has none of its own.
    bool siderealModeSet = false;
    // The body and moment of the last position taken without nutation (a sidereal one with speeds),
    // which the library keeps in every frame.
    int meanPositionBody = -1;
    double meanPositionJulianDay = std::numeric_limits<double>::quiet_NaN();
    // `ayanamsaAt` of the current mode, and the obliquity and nutation (body -1) and the sidereal
    // time in hours of the data files: a chart converts all its bodies to the horizon at one moment,
    // and the library would work the sidereal time out again for each.
    KeptByMoment<double> trueAyanamsas;
    KeptByMoment<BodyPosition> obliquities;
    KeptByMoment<double> siderealHours;
    // The Sun's sidereal positions with speeds of the current mode: the solar return starts from
    // the natal Sun, asked after the day's sunrise and sunset and the transit moment's.
    KeptByMoment<BodyPosition, 8> siderealSuns;
    // The ayanamsa without nutation of the current mode by ephemeris day (of the data files): the
    // sidereal cusps and the sidereal positions with speeds of a moment both start from it.
    KeptByMoment<double> meanAyanamsas;
    // The UT Julian days the data files of the thread's folder cover (none when it has none).
    double filesFirstDay = std::numeric_limits<double>::quiet_NaN();
    double filesLastDay = std::numeric_limits<double>::quiet_NaN();
};
thread_local ThreadState t_state;
thread_local Ephemeris* t_override = nullptr;

int calendarFlag(Calendar calendar)
{
    return calendar == Calendar::gregorian ? SE_GREG_CAL : SE_JUL_CAL;
}

// The days the library computes at all: past its data files it falls back to its analytical
// theory, which ends in 3000 BC and AD 3000.
constexpr double kFirstComputedDay = 625000.5;
constexpr double kLastComputedDay = 2818000.5;

// The library's texts name its data folder (a temporary one at times) and its file names; they go
// to the log, and the user reads one message of ours.
[[noreturn]] void failWithLibraryText(const char* text, double julianDayUt)
{
    qWarning("Swiss Ephemeris failed at Julian day %f: %s", julianDayUt, text);
    if (!(julianDayUt >= kFirstComputedDay && julianDayUt <= kLastComputedDay)) {
        throw StateError(QLatin1String(kOutsideEphemerisRangeMessage));
    }
    throw StateError(QStringLiteral("Swiss Ephemeris calculation failed"));
}

// The days that the data files of a folder cover, found by the first thread that uses the folder.
struct FilesSpan {
    quint64 generation = 0;
    double first = std::numeric_limits<double>::quiet_NaN();
    double last = std::numeric_limits<double>::quiet_NaN();
};

std::mutex g_filesSpanMutex;
FilesSpan g_filesSpan;
std::atomic<bool> g_analyticEphemerisLogged {false};

// The span of the planets' and the Moon's files holding J2000 (the program ships those of 1800 to
// 2400), as the library reports them once it has read each; none when either is missing. Asked of
// this thread's library right after its path was set, before anything of it is kept.
FilesSpan probeFilesSpan(quint64 generation)
{
    constexpr double kJ2000 = 2451545.0;
    FilesSpan span {generation, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    const std::pair<int, int> fileOfBody[] = {{SE_SUN, 0}, {SE_MOON, 1}};
    for (const auto& [body, file] : fileOfBody) {
        double position[6] = {};
        char error[kErrorBufferSize] = {};
        double start = 0;
        double end = 0;
        int32 number = 0;
        if ((swe_calc_ut(kJ2000, body, SEFLG_SWIEPH, position, error) & SEFLG_SWIEPH) == 0
            || swe_get_current_file_data(file, &start, &end, &number) == nullptr) {
            return {generation};
        }
        span.first = std::max(span.first, start);
        span.last = std::min(span.last, end);
    }
    return span;
}

void useFilesSpan(quint64 generation)
{
    const std::lock_guard lock(g_filesSpanMutex);
    if (g_filesSpan.generation != generation) {
        g_filesSpan = probeFilesSpan(generation);
    }
    t_state.filesFirstDay = g_filesSpan.first;
    t_state.filesLastDay = g_filesSpan.last;
}

QString dateOfJulianDay(double julianDay)
{
    return isoUtcText(julianDayToMoment(Calendar::gregorian, julianDay)).left(10);
}

// The flags to hand the library for a day. Outside the data files' days the library would look for
// the missing file on every call before falling back to its analytic ephemeris (Moshier's), with
// the files' delta T kept for the nodes, ayanamsa and houses: that ephemeris is asked at once, and
// for all of them.
int libraryFlags(int flags, double julianDayUt)
{
    // A day that is not a number stays with the files, which refuse it (the analytic ephemeris
    // answers one without a word).
    if ((flags & (SEFLG_MOSEPH | SEFLG_JPLEPH)) != 0 || std::isnan(julianDayUt)
        || (julianDayUt >= t_state.filesFirstDay && julianDayUt <= t_state.filesLastDay)) {
        return flags;
    }
    if (!g_analyticEphemerisLogged.exchange(true)) {
        if (std::isnan(t_state.filesFirstDay)) {
            qInfo("Swiss Ephemeris: no data files found; every day takes the analytic ephemeris");
        } else {
            qInfo("Swiss Ephemeris: the data files cover %s to %s; days outside take the analytic ephemeris",
                qPrintable(dateOfJulianDay(t_state.filesFirstDay)), qPrintable(dateOfJulianDay(t_state.filesLastDay)));
        }
    }
    return (flags & ~SEFLG_SWIEPH) | SEFLG_MOSEPH;
}

} // namespace

int ephemerisBodyOf(Body body, bool trueNode)
{
    switch (body) {
    case body::sun:
        return ephemeris_body::sun;
    case body::moon:
        return ephemeris_body::moon;
    case body::mars:
        return ephemeris_body::mars;
    case body::mercury:
        return ephemeris_body::mercury;
    case body::jupiter:
        return ephemeris_body::jupiter;
    case body::venus:
        return ephemeris_body::venus;
    case body::saturn:
        return ephemeris_body::saturn;
    case body::rahu:
    case body::ketu:
        return trueNode ? ephemeris_body::trueNode : ephemeris_body::meanNode;
    case body::uranus:
        return ephemeris_body::uranus;
    case body::neptune:
        return ephemeris_body::neptune;
    case body::pluto:
        return ephemeris_body::pluto;
    default:
        return ephemeris_body::sun;
    }
}

SwissEphemeris::SwissEphemeris() = default;

void SwissEphemeris::usePath()
{
    const quint64 generation = g_folderGeneration.load(std::memory_order_acquire);
    if (t_state.pathGeneration == generation) {
        return;
    }
    const QString folder = ephemerisDataFolder();
    if (folder.isEmpty()) {
        swe_set_ephe_path(nullptr);
    } else {
        swe_set_ephe_path(folder.toUtf8().constData());
    }
    t_state.pathGeneration = generation;
    useFilesSpan(generation);
    clearKeptLibraryAnswers();
    // Opening other files may reset the library's state: the next mode is given to it again.
    t_state.siderealModeSet = false;
    // Delta T, and so the sidereal time and the ayanamsa, follows the data files.
    t_state.siderealHours.clear();
    t_state.ayanamsaJulianDay = std::numeric_limits<double>::quiet_NaN();
    t_state.ayanamsaSpeedJulianDay = std::numeric_limits<double>::quiet_NaN();
    t_state.meanPositionJulianDay = std::numeric_limits<double>::quiet_NaN();
    t_state.trueAyanamsas.clear();
    t_state.obliquities.clear();
    t_state.siderealSuns.clear();
    t_state.meanAyanamsas.clear();
}

namespace {

// The library's sidereal longitude in a mode of a fixed precession offset is its tropical
// longitude without nutation less the ayanamsa without nutation; latitude and distance are the
// tropical ones. Each sidereal call works the ayanamsa out again with precession, so a position
// without speeds is made here from one ayanamsa per moment. The speeds are not a plain
// difference (the library also turns their frame), so those calls stay with the library.
bool subtractableMode(const SiderealMode& mode)
{
    if ((mode.options & ~sidereal_mode::optionUserReferenceInUt) != 0) {
        return false;
    }
    switch (mode.mode) {
    case sidereal_mode::faganBradley:
    case sidereal_mode::lahiri:
    case sidereal_mode::raman:
    case sidereal_mode::krishnamurti:
    case sidereal_mode::yukteshwar:
    case sidereal_mode::bhasin:
    case sidereal_mode::iau2006:
    case sidereal_mode::userDefined:
        return true;
    default:
        return false;
    }
}

bool siderealBySubtraction(int body, int flags, const SiderealMode& mode)
{
    constexpr int kSubtractableFlags = SEFLG_SWIEPH | SEFLG_SIDEREAL | SEFLG_TOPOCTR;
    return (flags & SEFLG_SIDEREAL) && (flags & ~kSubtractableFlags) == 0 && body >= ephemeris_body::sun
        && body <= ephemeris_body::trueNode && subtractableMode(mode);
}

// With speeds the library takes the ecliptic of date without nutation, turns it to polar
// coordinates, subtracts the ayanamsa and its speed of the moment, and turns the result to
// rectangular and back. The nodes take another path in the library and stay with it.
bool siderealWithSpeedBySubtraction(int body, int flags, const SiderealMode& mode)
{
    return flags == (SEFLG_SWIEPH | SEFLG_SIDEREAL | SEFLG_SPEED) && body >= ephemeris_body::sun
        && body <= ephemeris_body::pluto && subtractableMode(mode);
}

// The ayanamsa without nutation at a moment of ephemeris time (`swe_get_ayanamsa_ex` with
// `SEFLG_NONUT`); kept for the data files, whose positions and cusps of a moment share it.
double meanAyanamsaAtEphemerisDay(double ephemerisDay, int ephemerisFlags, double julianDayUt)
{
    const bool keep = ephemerisFlags == SEFLG_SWIEPH;
    if (keep) {
        if (const double* kept = t_state.meanAyanamsas.find(ephemerisDay)) {
            return *kept;
        }
    }
    double ayanamsa = 0;
    char error[kErrorBufferSize] = {};
    if (swe_get_ayanamsa_ex(ephemerisDay, ephemerisFlags | SEFLG_NONUT, &ayanamsa, error) < 0) {
        failWithLibraryText(error, julianDayUt);
    }
    if (keep) {
        t_state.meanAyanamsas.keep(ephemerisDay, ayanamsa);
    }
    return ayanamsa;
}

// The ayanamsa without nutation and its speed at the moment's ephemeris time, as the library's
// sidereal positions with speeds take them: the speed is the change over the last thousandth of a
// day.
const double* ayanamsaWithSpeedAt(double julianDayUt, int ephemerisFlags)
{
    if (!(t_state.ayanamsaSpeedJulianDay == julianDayUt && t_state.ayanamsaSpeedEphemeris == ephemerisFlags)) {
        char error[kErrorBufferSize] = {};
        const double ephemerisDay = julianDayUt + swe_deltat_ex(julianDayUt, ephemerisFlags, error);
        const double now = meanAyanamsaAtEphemerisDay(ephemerisDay, ephemerisFlags, julianDayUt);
        double before = 0;
        if (swe_get_ayanamsa_ex(ephemerisDay - 0.001, ephemerisFlags | SEFLG_NONUT, &before, error) < 0) {
            failWithLibraryText(error, julianDayUt);
        }
        t_state.ayanamsaWithSpeed[0] = now;
        t_state.ayanamsaWithSpeed[1] = (now - before) / 0.001;
        t_state.ayanamsaSpeedJulianDay = julianDayUt;
        t_state.ayanamsaSpeedEphemeris = ephemerisFlags;
    }
    return t_state.ayanamsaWithSpeed;
}

// The library answers a call that differs from the last of a body at the same moment only in the
// frame (equatorial, rectangular, radians) from what it kept, and works anything else out afresh.
// Its true equator of date is its mean equator turned by the nutation of the moment: the mean
// equator kept from the position without nutation, turned by the library's own step, is its
// equatorial position with speeds to the last bit, at the cost of the turn.
BodyPosition trueEquatorialFromKeptMeanEquator(int body, double julianDayUt)
{
    double x[6] = {};
    char error[kErrorBufferSize] = {};
    const int code = swe_calc_ut(julianDayUt, body,
        libraryFlags(
            SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NONUT | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_RADIANS, julianDayUt),
        x, error);
    if (code < 0) {
        failWithLibraryText(error, julianDayUt);
    }
    const int ephemerisFlags = code & (SEFLG_SWIEPH | SEFLG_MOSEPH | SEFLG_JPLEPH);
    const int nutationFlags = ephemerisFlags | SEFLG_SPEED | SEFLG_EQUATORIAL;
    swi_check_nutation(julianDayUt + swe_deltat_ex(julianDayUt, ephemerisFlags, error), nutationFlags);
    swi_nutate(x, nutationFlags, 0);
    double polar[6] = {};
    swi_cartpol_sp(x, polar);
    return {polar[0] * RADTODEG, polar[1] * RADTODEG, polar[2], polar[3] * RADTODEG, polar[4] * RADTODEG, polar[5]};
}

// Body -1 of the library at a moment of ephemeris time: the true and mean obliquity and the
// nutation in longitude and obliquity, in degrees, the true obliquity summed in radians, as
// `swe_calc_ut` gives them, to the last bit.
BodyPosition obliquityAndNutationAt(double ephemerisDay)
{
    const double meanObliquity = swi_epsiln(ephemerisDay, 0);
    double nutation[2] = {};
    swi_nutation(ephemerisDay, 0, nutation);
    return {(meanObliquity + nutation[1]) * RADTODEG, meanObliquity * RADTODEG, nutation[0] * RADTODEG,
        nutation[1] * RADTODEG, 0, 0};
}

double keptMeanAyanamsaAt(double julianDayUt, int ephemerisFlags)
{
    if (!(t_state.ayanamsaJulianDay == julianDayUt && t_state.ayanamsaEphemeris == ephemerisFlags)) {
        double ayanamsa = 0;
        char error[kErrorBufferSize] = {};
        if (swe_get_ayanamsa_ex_ut(julianDayUt, ephemerisFlags | SEFLG_NONUT, &ayanamsa, error) < 0) {
            failWithLibraryText(error, julianDayUt);
        }
        t_state.meanAyanamsa = ayanamsa;
        t_state.ayanamsaJulianDay = julianDayUt;
        t_state.ayanamsaEphemeris = ephemerisFlags;
    }
    return t_state.meanAyanamsa;
}

} // namespace

BodyPosition SwissEphemeris::calcBody(int body, int flags, double julianDayUt)
{
    usePath();
    double result[6] = {};
    char error[kErrorBufferSize] = {};
    const bool obliquity = body == SE_ECL_NUT && flags == SEFLG_SWIEPH;
    if (obliquity) {
        if (const BodyPosition* kept = t_state.obliquities.find(julianDayUt)) {
            return *kept;
        }
        // Asked of the analytic ephemeris, the library (2.10.03) marks its planets' file damaged
        // for every later call of the thread: that day's values are made of its own steps here.
        if (const int analytic = libraryFlags(flags, julianDayUt); analytic != flags) {
            const BodyPosition position
                = obliquityAndNutationAt(julianDayUt + swe_deltat_ex(julianDayUt, analytic, error));
            t_state.obliquities.keep(julianDayUt, position);
            return position;
        }
    }
    if (flags == (SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_EQUATORIAL) && body == t_state.meanPositionBody
        && julianDayUt == t_state.meanPositionJulianDay) {
        return trueEquatorialFromKeptMeanEquator(body, julianDayUt);
    }
    if (siderealWithSpeedBySubtraction(body, flags, t_state.siderealMode)) {
        if (body == SE_SUN) {
            if (const BodyPosition* kept = t_state.siderealSuns.find(julianDayUt)) {
                return *kept;
            }
        }
        double rectangular[6] = {};
        const int code = swe_calc_ut(julianDayUt, body,
            libraryFlags(SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_NONUT | SEFLG_XYZ | SEFLG_RADIANS, julianDayUt),
            rectangular, error);
        if (code < 0) {
            failWithLibraryText(error, julianDayUt);
        }
        t_state.meanPositionBody = body;
        t_state.meanPositionJulianDay = julianDayUt;
        const double* ayanamsa = ayanamsaWithSpeedAt(julianDayUt, code & (SEFLG_SWIEPH | SEFLG_MOSEPH | SEFLG_JPLEPH));
        swi_cartpol_sp(rectangular, result);
        result[0] -= ayanamsa[0] * DEGTORAD;
        result[3] -= ayanamsa[1] * DEGTORAD;
        swi_polcart_sp(result, rectangular);
        swi_cartpol_sp(rectangular, result);
        const BodyPosition position {result[0] * RADTODEG, result[1] * RADTODEG, result[2], result[3] * RADTODEG,
            result[4] * RADTODEG, result[5]};
        if (body == SE_SUN) {
            t_state.siderealSuns.keep(julianDayUt, position);
        }
        return position;
    }
    if (siderealBySubtraction(body, flags, t_state.siderealMode)) {
        const int code = swe_calc_ut(
            julianDayUt, body, libraryFlags((flags & ~SEFLG_SIDEREAL) | SEFLG_NONUT, julianDayUt), result, error);
        if (code < 0) {
            failWithLibraryText(error, julianDayUt);
        }
        // Past its data files the library falls back to another ephemeris, whose delta T the
        // ayanamsa must share.
        const int ephemerisFlags = code & (SEFLG_SWIEPH | SEFLG_MOSEPH | SEFLG_JPLEPH);
        result[0] = swe_degnorm(result[0] - keptMeanAyanamsaAt(julianDayUt, ephemerisFlags));
        return {result[0], result[1], result[2], result[3], result[4], result[5]};
    }
    if (swe_calc_ut(julianDayUt, body, libraryFlags(flags, julianDayUt), result, error) < 0) {
        failWithLibraryText(error, julianDayUt);
    }
    const BodyPosition position {result[0], result[1], result[2], result[3], result[4], result[5]};
    if (obliquity) {
        t_state.obliquities.keep(julianDayUt, position);
    }
    return position;
}

void SwissEphemeris::setSiderealMode(const SiderealMode& mode)
{
    usePath();
    // Each setting makes the library drop its last position of every body, so the mode is given
    // again only when it changes.
    if (t_state.siderealModeSet && t_state.siderealMode == mode) {
        return;
    }
    swe_set_sid_mode(mode.mode + mode.options, mode.referenceJulianDay, mode.ayanamsaAtReference);
    t_state.siderealMode = mode;
    t_state.siderealModeSet = true;
    t_state.ayanamsaJulianDay = std::numeric_limits<double>::quiet_NaN();
    t_state.ayanamsaSpeedJulianDay = std::numeric_limits<double>::quiet_NaN();
    t_state.trueAyanamsas.clear();
    t_state.siderealSuns.clear();
    t_state.meanAyanamsas.clear();
}

SiderealMode SwissEphemeris::siderealMode() const
{
    return t_state.siderealMode;
}

double SwissEphemeris::ayanamsaAt(double julianDayUt)
{
    usePath();
    if (const double* kept = t_state.trueAyanamsas.find(julianDayUt)) {
        return *kept;
    }
    double ayanamsa = 0;
    char error[kErrorBufferSize] = {};
    if (swe_get_ayanamsa_ex_ut(julianDayUt, libraryFlags(SEFLG_SWIEPH, julianDayUt), &ayanamsa, error) < 0) {
        failWithLibraryText(error, julianDayUt);
    }
    t_state.trueAyanamsas.keep(julianDayUt, ayanamsa);
    return ayanamsa;
}

double SwissEphemeris::meanAyanamsaAt(double julianDayUt)
{
    usePath();
    // The plain call has no error text: a value that is not a number is its only failure.
    const double ayanamsa = swe_get_ayanamsa_ut(julianDayUt);
    if (!std::isfinite(ayanamsa)) {
        failWithLibraryText("swe_get_ayanamsa_ut gave no number", julianDayUt);
    }
    return ayanamsa;
}

void SwissEphemeris::setTopocentricPlace(const GeoPosition& place)
{
    usePath();
    swe_set_topo(place.longitude, place.latitude, place.altitude);
    t_state.topocentricPlace = place;
}

GeoPosition SwissEphemeris::topocentricPlace() const
{
    return t_state.topocentricPlace;
}

namespace {

[[noreturn]] void failNotProvided(const char* call)
{
    throw StateError(QStringLiteral("This ephemeris does not provide %1").arg(QLatin1String(call)));
}

HouseCusps emptyCusps(char houseSystem)
{
    HouseCusps result;
    const std::size_t entries = houseSystem == 'G' ? 37 : 13;
    result.cusps.assign(entries, 0.0);
    result.cuspSpeeds.assign(entries, 0.0);
    return result;
}

} // namespace

std::optional<double> Ephemeris::riseTransit(double, int, int, int, const GeoPosition&, double, double)
{
    failNotProvided("swe_rise_trans");
}

HouseCusps Ephemeris::housesFromArmc(double, double, double, char)
{
    failNotProvided("swe_houses_armc");
}

HouseCusps Ephemeris::housesAtPlace(double, int, double, double, char)
{
    failNotProvided("swe_houses_ex2");
}

std::array<std::vector<double>, 2> Ephemeris::cuspsOfTwoSystemsAtPlace(
    double julianDayUt, int flags, double latitude, double longitude, char first, char second)
{
    std::vector<double> cusps = housesAtPlace(julianDayUt, flags, latitude, longitude, first).cusps;
    if (first == second) {
        return {cusps, cusps};
    }
    return {std::move(cusps), housesAtPlace(julianDayUt, flags, latitude, longitude, second).cusps};
}

double Ephemeris::sunCrossing(double, double, int)
{
    failNotProvided("swe_solcross_ut");
}

double Ephemeris::moonCrossing(double, double, int)
{
    failNotProvided("swe_mooncross_ut");
}

HorizontalCoordinates Ephemeris::equatorialToHorizontal(double, const GeoPosition&, double, double)
{
    failNotProvided("swe_azalt");
}

std::optional<LocalEclipse> Ephemeris::solarEclipseAt(double, int, const GeoPosition&)
{
    failNotProvided("swe_sol_eclipse_when_loc");
}

std::optional<LocalEclipse> Ephemeris::lunarEclipseAt(double, int, const GeoPosition&)
{
    failNotProvided("swe_lun_eclipse_when_loc");
}

std::optional<GlobalEclipse> Ephemeris::globalSolarEclipse(double, int, int)
{
    failNotProvided("swe_sol_eclipse_when_glob");
}

std::optional<GlobalEclipse> Ephemeris::globalLunarEclipse(double, int, int)
{
    failNotProvided("swe_lun_eclipse_when");
}

double Ephemeris::meanAyanamsaAt(double)
{
    failNotProvided("swe_get_ayanamsa_ut");
}

std::optional<double> SwissEphemeris::riseTransit(
    double julianDayUt, int body, int flags, int event, const GeoPosition& place, double pressure, double temperature)
{
    usePath();
    double position[3] = {place.longitude, place.latitude, place.altitude};
    double result = 0;
    char error[kErrorBufferSize] = {};
    const int code = swe_rise_trans(julianDayUt, body, nullptr, libraryFlags(flags, julianDayUt), event, position,
        pressure, temperature, &result, error);
    if (code == -2) {
        return std::nullopt;
    }
    if (code < 0) {
        failWithLibraryText(error, julianDayUt);
    }
    return result;
}

HouseCusps SwissEphemeris::housesFromArmc(double armc, double latitude, double obliquity, char houseSystem)
{
    usePath();
    HouseCusps result = emptyCusps(houseSystem);
    // Where a system has no cusps (Placidus beyond the polar circles) the library falls back to
    // Porphyry and says so only by its return code; those cusps are what the chart shows.
    swe_houses_armc(armc, latitude, obliquity, houseSystem, result.cusps.data(), result.angles.data());
    result.cuspSpeeds.clear();
    return result;
}

HouseCusps SwissEphemeris::housesAtPlace(
    double julianDayUt, int flags, double latitude, double longitude, char houseSystem)
{
    usePath();
    HouseCusps result = emptyCusps(houseSystem);
    char error[kErrorBufferSize] = {};
    if (swe_houses_ex2(julianDayUt, libraryFlags(flags, julianDayUt), latitude, longitude, houseSystem,
            result.cusps.data(), result.angles.data(), result.cuspSpeeds.data(), result.angleSpeeds.data(), error)
        < 0) {
        // Beyond the polar circles Placidus and Koch have no cusps: the library gives Porphyry's
        // instead, as `housesFromArmc` shows them; any other failure is reported.
        if (!QByteArray(error).contains("Porphyry")) {
            failWithLibraryText(error, julianDayUt);
        }
    }
    return result;
}

namespace {

// The systems whose cusps `swe_houses_ex2` takes from `swe_houses_armc_ex2` alone.
bool cuspsFromArmc(char houseSystem)
{
    return QByteArrayView("PKSECRVXH").contains(houseSystem);
}

} // namespace

// `swe_houses_ex2` works out the moment's delta T, obliquity, nutation, sidereal time and, for
// sidereal cusps, ayanamsa, then the cusps of the ARMC, less the ayanamsa; the moment's part is the
// larger, so two systems share it here, in the library's own steps, which gives its cusps to the
// last bit. Other flags and sidereal modes take the library's call for each system.
std::array<std::vector<double>, 2> SwissEphemeris::cuspsOfTwoSystemsAtPlace(
    double julianDayUt, int flags, double latitude, double longitude, char first, char second)
{
    usePath();
    const bool sidereal = flags == SEFLG_SIDEREAL && subtractableMode(t_state.siderealMode);
    if (!(sidereal || flags == SEFLG_SWIEPH) || !cuspsFromArmc(first) || !cuspsFromArmc(second)) {
        return Ephemeris::cuspsOfTwoSystemsAtPlace(julianDayUt, flags, latitude, longitude, first, second);
    }
    char error[kErrorBufferSize] = {};
    const int ephemerisFlags = libraryFlags(flags, julianDayUt);
    const double ephemerisDay = julianDayUt + swe_deltat_ex(julianDayUt, ephemerisFlags, error);
    const BodyPosition obliquityAndNutation = obliquityAndNutationAt(ephemerisDay);
    if (t_state.obliquities.find(julianDayUt) == nullptr) {
        t_state.obliquities.keep(julianDayUt, obliquityAndNutation);
    }
    const double meanObliquity = obliquityAndNutation.latitude;
    double nutation[2] = {obliquityAndNutation.distance, obliquityAndNutation.longitudeSpeed};
    const double obliquity = meanObliquity + nutation[1];
    // `swe_sidtime` takes the same delta T, obliquity and nutation: this is `greenwichSiderealTime`,
    // but outside the data files' days, where `swe_sidtime` keeps the files' delta T.
    const double siderealHours = swe_sidtime0(julianDayUt, obliquity, nutation[0]);
    if (ephemerisFlags == flags && t_state.siderealHours.find(julianDayUt) == nullptr) {
        t_state.siderealHours.keep(julianDayUt, siderealHours);
    }
    const double armc = swe_degnorm(siderealHours * 15 + longitude);
    double ayanamsa = 0;
    if (sidereal) {
        // `swe_get_ayanamsa_ex_ut` takes the same delta T: this is `ayanamsaAt` of the moment. The
        // library's true ayanamsa is the one without nutation plus the nutation in longitude, the
        // nutation it has just given.
        if (const double* kept = t_state.trueAyanamsas.find(julianDayUt)) {
            ayanamsa = *kept;
        } else {
            ayanamsa = meanAyanamsaAtEphemerisDay(
                           ephemerisDay, ephemerisFlags == flags ? SEFLG_SWIEPH : SEFLG_MOSEPH, julianDayUt)
                + nutation[0];
            t_state.trueAyanamsas.keep(julianDayUt, ayanamsa);
        }
    }
    // One system asked twice is worked out once.
    const std::size_t systems = first == second ? 1 : 2;
    std::array<std::vector<double>, 2> cusps;
    for (std::size_t k = 0; k < systems; ++k) {
        cusps[k].assign(13, 0.0);
        double angles[10] = {};
        // Placidus and Koch beyond the polar circles give Porphyry's cusps, as `housesAtPlace` does.
        swe_houses_armc_ex2(
            armc, latitude, obliquity, k == 0 ? first : second, cusps[k].data(), angles, nullptr, nullptr, error);
        if (sidereal) {
            for (std::size_t i = 1; i < 13; ++i) {
                cusps[k][i] = swe_degnorm(cusps[k][i] - ayanamsa);
            }
        }
    }
    if (systems == 1) {
        cusps[1] = cusps[0];
    }
    return cusps;
}

namespace {

// `swe_solcross_ut` and `swe_mooncross_ut` answer a day before the start on failure, with a text.
double crossing(decltype(&swe_solcross_ut) call, double longitude, double julianDayUt, int flags)
{
    char error[kErrorBufferSize] = {};
    const double result = call(longitude, julianDayUt, libraryFlags(flags, julianDayUt), error);
    if (error[0] != '\0' && !(result >= julianDayUt)) {
        failWithLibraryText(error, julianDayUt);
    }
    return result;
}

} // namespace

double SwissEphemeris::sunCrossing(double longitude, double julianDayUt, int flags)
{
    usePath();
    return crossing(&swe_solcross_ut, longitude, julianDayUt, flags);
}

double SwissEphemeris::moonCrossing(double longitude, double julianDayUt, int flags)
{
    usePath();
    return crossing(&swe_mooncross_ut, longitude, julianDayUt, flags);
}

std::optional<LocalEclipse> SwissEphemeris::solarEclipseAt(double julianDayUt, int flags, const GeoPosition& place)
{
    usePath();
    double position[3] = {place.longitude, place.latitude, place.altitude};
    LocalEclipse eclipse;
    char error[kErrorBufferSize] = {};
    const int code = swe_sol_eclipse_when_loc(julianDayUt, libraryFlags(flags, julianDayUt), position,
        eclipse.times.data(), eclipse.attributes.data(), 0, error);
    if (code < 0) {
        if (error[0] == 0) {
            return std::nullopt;
        }
        failWithLibraryText(error, julianDayUt);
    }
    eclipse.flags = code;
    return eclipse;
}

std::optional<LocalEclipse> SwissEphemeris::lunarEclipseAt(double julianDayUt, int flags, const GeoPosition& place)
{
    usePath();
    double position[3] = {place.longitude, place.latitude, place.altitude};
    LocalEclipse eclipse;
    char error[kErrorBufferSize] = {};
    const int code = swe_lun_eclipse_when_loc(julianDayUt, libraryFlags(flags, julianDayUt), position,
        eclipse.times.data(), eclipse.attributes.data(), 0, error);
    if (code < 0) {
        if (error[0] == 0) {
            return std::nullopt;
        }
        failWithLibraryText(error, julianDayUt);
    }
    eclipse.flags = code;
    return eclipse;
}

namespace {

// A global search's answer: none for a search that ends without an eclipse and without a word.
std::optional<GlobalEclipse> globalEclipseOf(
    int code, const GlobalEclipse& eclipse, const char* error, double julianDayUt)
{
    if (code < 0 && error[0] != 0) {
        failWithLibraryText(error, julianDayUt);
    }
    if (code <= 0 || eclipse.times[0] == 0) {
        return std::nullopt;
    }
    GlobalEclipse found = eclipse;
    found.flags = code;
    return found;
}

} // namespace

std::optional<GlobalEclipse> SwissEphemeris::globalSolarEclipse(double julianDayUt, int flags, int types)
{
    usePath();
    GlobalEclipse eclipse;
    char error[kErrorBufferSize] = {};
    const int code = swe_sol_eclipse_when_glob(
        julianDayUt, libraryFlags(flags, julianDayUt), types, eclipse.times.data(), 0, error);
    return globalEclipseOf(code, eclipse, error, julianDayUt);
}

std::optional<GlobalEclipse> SwissEphemeris::globalLunarEclipse(double julianDayUt, int flags, int types)
{
    usePath();
    GlobalEclipse eclipse;
    char error[kErrorBufferSize] = {};
    const int code
        = swe_lun_eclipse_when(julianDayUt, libraryFlags(flags, julianDayUt), types, eclipse.times.data(), 0, error);
    return globalEclipseOf(code, eclipse, error, julianDayUt);
}

HorizontalCoordinates SwissEphemeris::equatorialToHorizontal(
    double julianDayUt, const GeoPosition& place, double rightAscension, double declination)
{
    usePath();
    // The rotation of `swe_azalt` (equatorial input, true altitude), with its sidereal time taken
    // once per moment; the results are bit for bit the library's.
    const double armc = swe_degnorm(greenwichSiderealTime(julianDayUt) * 15.0 + place.longitude);
    double x[3] = {swe_degnorm(swe_degnorm(rightAscension - armc) - 90.0), declination, 1.0};
    swe_cotrans(x, x, 90.0 - place.latitude);
    return {360.0 - swe_degnorm(x[0] + 90.0), x[1]};
}

Ephemeris& ephemeris()
{
    if (t_override != nullptr) {
        return *t_override;
    }
    thread_local SwissEphemeris own;
    return own;
}

bool ephemerisOverridden()
{
    return t_override != nullptr;
}

EphemerisOverride::EphemerisOverride(Ephemeris& replacement)
    : m_previous(t_override)
{
    t_override = &replacement;
}

EphemerisOverride::~EphemerisOverride()
{
    t_override = m_previous;
}

SiderealModeGuard::SiderealModeGuard(const SiderealMode& mode, Ephemeris& target)
    : m_target(target)
    , m_previous(target.siderealMode())
{
    m_target.setSiderealMode(mode);
}

SiderealModeGuard::~SiderealModeGuard()
{
    try {
        m_target.setSiderealMode(m_previous);
    } catch (...) {
        // A destructor must not throw; the library's own setter cannot fail.
    }
}

TopocentricPlaceGuard::TopocentricPlaceGuard(const GeoPosition& place, Ephemeris& target)
    : m_target(target)
    , m_previous(target.topocentricPlace())
{
    m_target.setTopocentricPlace(place);
}

TopocentricPlaceGuard::~TopocentricPlaceGuard()
{
    try {
        m_target.setTopocentricPlace(m_previous);
    } catch (...) {
        // As above.
    }
}

QString ephemerisDataFolder()
{
    const std::lock_guard lock(g_folderMutex);
    return g_folder;
}

void setEphemerisDataFolder(const QString& folder)
{
    const std::lock_guard lock(g_folderMutex);
    if (g_folder != folder) {
        g_folder = folder;
        g_folderGeneration.fetch_add(1, std::memory_order_acq_rel);
    }
}

double julianDayOfDate(int year, int month, int day, double hour, Calendar calendar)
{
    return swe_julday(year, month, day, hour, calendarFlag(calendar));
}

double greenwichSiderealTime(double julianDayUt)
{
    // What is kept holds for the data files the library of this thread was last given.
    const bool current = t_state.pathGeneration == g_folderGeneration.load(std::memory_order_acquire);
    if (const double* kept = t_state.siderealHours.find(julianDayUt); kept != nullptr && current) {
        return *kept;
    }
    const double hours = swe_sidtime(julianDayUt);
    if (current) {
        t_state.siderealHours.keep(julianDayUt, hours);
    }
    return hours;
}

double julianDayOf(Moment moment)
{
    const LocalDateTime t = localDateTime(moment, 0);
    const int millisecond = t.microsecond / 1000;
    const int microsecond = t.microsecond % 1000;
    const double hour = t.hour + t.minute / 60.0 + (t.second + millisecond / 1000.0 + microsecond / 1000000.0) / 3600.0;
    return julianDayOfDate(static_cast<int>(t.date.year()), static_cast<int>(static_cast<unsigned>(t.date.month())),
        static_cast<int>(static_cast<unsigned>(t.date.day())), hour);
}

Moment julianDayToMoment(Calendar calendar, double julianDayUt)
{
    int year = 0;
    int month = 0;
    int day = 0;
    double hour = 0;
    swe_revjul(julianDayUt, calendarFlag(calendar), &year, &month, &day, &hour);
    // The start of that day in the same calendar, so that a Julian-calendar date is not read as a
    // Gregorian one; the day start is an exact half day and converts without loss.
    const Moment dayStart = momentOfJulianDay(swe_julday(year, month, day, 0.0, calendarFlag(calendar)));
    return dayStart + Microseconds(std::llround(hour * 3'600'000'000.0));
}

namespace {

// A time of day from its hour as a fraction, each part cut: what a clock shows, never ahead.
Microseconds cutTimeOfDay(int hour, int minute, double seconds)
{
    const double second = std::floor(seconds);
    const double millis = (seconds - second) * 1000.0;
    const double millisecond = std::floor(millis);
    const double microsecond = std::floor((millis - millisecond) * 1000.0);
    return std::chrono::hours(hour) + std::chrono::minutes(minute)
        + Microseconds(static_cast<std::int64_t>(second) * 1'000'000 + static_cast<std::int64_t>(millisecond) * 1000
            + static_cast<std::int64_t>(microsecond));
}

} // namespace

Moment julianDayToUtcDateTime(Calendar calendar, double julianDayUt)
{
    int year = 0;
    int month = 0;
    int day = 0;
    double hours = 0;
    swe_revjul(julianDayUt, calendarFlag(calendar), &year, &month, &day, &hours);
    const double hour = std::floor(hours);
    const double minutes = (hours - hour) * 60.0;
    const double minute = std::floor(minutes);
    const Moment dayStart = momentOfJulianDay(swe_julday(year, month, day, 0.0, calendarFlag(calendar)));
    return dayStart + cutTimeOfDay(static_cast<int>(hour), static_cast<int>(minute), (minutes - minute) * 60.0);
}

Moment utcDateTimeFromJulianDay(double julianDayUt)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double seconds = 0;
    swe_jdut1_to_utc(julianDayUt, SE_GREG_CAL, &year, &month, &day, &hour, &minute, &seconds);
    const std::chrono::year_month_day date {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day))};
    return Moment(std::chrono::sys_days(date)) + cutTimeOfDay(hour, minute, seconds);
}

Calendar calendarOfCivilDate(int year, int month, int day)
{
    return year * 10000 + month * 100 + day > 15821014 ? Calendar::gregorian : Calendar::julian;
}

bool isValidCivilDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    const int flag = calendarFlag(calendarOfCivilDate(year, month, day));
    int y = 0;
    int m = 0;
    int d = 0;
    double hour = 0;
    swe_revjul(swe_julday(year, month, day, 12.0, flag), flag, &y, &m, &d, &hour);
    return y == year && m == month && d == day;
}

Moment momentOfCivilDate(int year, int month, int day, Microseconds timeOfDay, int offsetMinutes)
{
    // A day start is an exact half day, so the Julian day converts without loss.
    const Moment dayStart
        = momentOfJulianDay(swe_julday(year, month, day, 0.0, calendarFlag(calendarOfCivilDate(year, month, day))));
    return dayStart + timeOfDay - std::chrono::minutes(offsetMinutes);
}

LocalDateTime civilDateTimeOf(Moment moment, int offsetMinutes)
{
    LocalDateTime local = localDateTime(moment, offsetMinutes);
    const auto& date = local.date;
    if (calendarOfCivilDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())))
        == Calendar::julian) {
        const double noon
            = swe_julday(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())), 12.0, SE_GREG_CAL);
        int y = 0;
        int m = 0;
        int d = 0;
        double hour = 0;
        swe_revjul(noon, SE_JUL_CAL, &y, &m, &d, &hour);
        local.date = std::chrono::year_month_day {std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
            std::chrono::day(static_cast<unsigned>(d))};
    }
    return local;
}

Moment sunMoonCrossingHint(int body, int flags, double ayanamsaCorrection, Moment instant, double boundaryLongitude)
{
    if (body != ephemeris_body::sun && body != ephemeris_body::moon) {
        return instant;
    }
    const double julianDay = julianDayOf(instant);
    const double target = posMod(boundaryLongitude + ayanamsaCorrection, 360.0);
    try {
        Ephemeris& e = ephemeris();
        const double answer = body == ephemeris_body::sun ? e.sunCrossing(target, julianDay, flags)
                                                          : e.moonCrossing(target, julianDay, flags);
        if (std::isfinite(answer) && answer > julianDay) {
            return instant
                + Microseconds(std::llround((answer - julianDay) * static_cast<double>(kMicrosecondsPerDay)));
        }
    } catch (const std::exception&) {
        // A failed hint only costs the search its head start.
    }
    return instant;
}

QString ephemerisLibraryVersion()
{
    char version[kErrorBufferSize] = {};
    return QString::fromUtf8(swe_version(version));
}

void initEphemeris(const QString& dataFolder, const QStringList& dataAssets, const QString& assetRoot)
{
    FileWriteSteps steps;
    initEphemeris(dataFolder, dataAssets, assetRoot, steps);
}

void initEphemeris(
    const QString& dataFolder, const QStringList& dataAssets, const QString& assetRoot, FileWriteSteps& steps)
{
    if (dataFolder.isEmpty()) {
        return;
    }
    if (!dataAssets.isEmpty()) {
        if (!QDir().mkpath(dataFolder)) {
            throw IoError(QStringLiteral("Cannot create folder %1").arg(dataFolder));
        }
        for (const QString& asset : dataAssets) {
            QFile source(QDir(assetRoot).filePath(asset));
            const QString target = QDir(dataFolder).filePath(QFileInfo(asset).fileName());
            const QFileInfo present(target);
            // A file of another size is the remains of an interrupted copy (or of other data).
            if (present.isFile() && source.exists() && present.size() == source.size()) {
                continue;
            }
            if (!source.open(QIODevice::ReadOnly)) {
                throw IoError(QStringLiteral("Cannot read %1").arg(asset));
            }
            writeFileAtomically(target, source.readAll(), steps, NewFileAccess::everyone);
        }
    }
    setEphemerisDataFolder(dataFolder);
}

QStringList ephemerisLibraryCandidates(
    const QString& workingFolder, const std::function<bool(const QString&)>& folderExists)
{
    static const char* const kPlaces[] = {
        "build/windows/x64/runner/Debug/sweph.dll",
        "build/windows/x64/runner/Release/sweph.dll",
        "sweph.dll",
        "native/sweph.dll",
    };
    QStringList candidates;
    const QString bases[] = {QDir::cleanPath(workingFolder), QDir::cleanPath(workingFolder + QStringLiteral("/.."))};
    for (const QString& base : bases) {
        if (!folderExists(base)) {
            continue;
        }
        for (const char* place : kPlaces) {
            candidates << QDir::toNativeSeparators(base + QLatin1Char('/') + QLatin1String(place));
        }
    }
    return candidates;
}

} // namespace kelvora
