#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "astro/body_index.h"
#include "common/moment.h"

// The one door to the Swiss Ephemeris: only ephemeris.cpp calls the library.
//
// The library (Debian's libswe) keeps its state per thread: the data path, the sidereal mode and
// the topocentric place set on one thread are unknown to every other. `ephemeris()` gives the
// calling thread its own instance, which sets the data path before its first calculation (and
// again after `setEphemerisDataFolder` named another folder), so a worker needs no set-up.
//
// Calculations get their positions like this:
//
//     SiderealModeGuard guard(siderealModeOf(settings));   // charts/sidereal_mode.h; restored on every exit
//     const BodyPosition moon = ephemeris().calcBody(ephemeris_body::moon, positionFlags(settings), jd);
//
// To add a library call (houses, rising and setting, crossings, eclipses), add a virtual function
// to `Ephemeris`, implement it in `SwissEphemeris` and forward it in `CountingEphemeris`
// (tests/support/counting_ephemeris.h, the ephemeris double of the tests).

namespace kelvora {

class FileWriteSteps;

// Body numbers of the library. Not the program's body indexes: here Mercury is 2 and Mars 4.
namespace ephemeris_body {
inline constexpr int sun = 0;
inline constexpr int moon = 1;
inline constexpr int mercury = 2;
inline constexpr int venus = 3;
inline constexpr int mars = 4;
inline constexpr int jupiter = 5;
inline constexpr int saturn = 6;
inline constexpr int uranus = 7;
inline constexpr int neptune = 8;
inline constexpr int pluto = 9;
inline constexpr int meanNode = 10;
inline constexpr int trueNode = 11;
} // namespace ephemeris_body

// The library's body number of a body (Rahu and Ketu the mean or the true node); the Sun's 0 for
// a point without a body of its own (Fortuna, the ascendant, any other number).
int ephemerisBodyOf(Body body, bool trueNode);

// Calculation flags of the library, joined bit by bit.
namespace ephemeris_flag {
inline constexpr int swissEphemeris = 2; // positions from the data files
inline constexpr int speed = 256; // also the speeds
inline constexpr int topocentric = 32768; // seen from the place set with `setTopocentricPlace`
inline constexpr int sidereal = 65536; // sidereal longitudes in the current sidereal mode
inline constexpr int equatorial = 2048; // right ascension and declination instead of ecliptic
} // namespace ephemeris_flag

// Sidereal mode numbers and options of the library.
namespace sidereal_mode {
inline constexpr int faganBradley = 0;
inline constexpr int lahiri = 1;
inline constexpr int raman = 3;
inline constexpr int krishnamurti = 5;
inline constexpr int yukteshwar = 7;
inline constexpr int bhasin = 8;
inline constexpr int iau2006 = 45; // the library names this number Krishnamurti VP291
inline constexpr int userDefined = 255;
inline constexpr int optionUserReferenceInUt = 1024; // the user-defined reference moment is UT
} // namespace sidereal_mode

// Position of one body: degrees, astronomical units, and their changes per day.
struct BodyPosition {
    double longitude = 0;
    double latitude = 0;
    double distance = 0;
    double longitudeSpeed = 0;
    double latitudeSpeed = 0;
    double distanceSpeed = 0;

    friend bool operator==(const BodyPosition&, const BodyPosition&) = default;
};

// Arguments of `swe_set_sid_mode`; mode and options are passed joined (mode + options). The
// reference moment and its ayanamsa count only for the user-defined mode. The library starts in
// Fagan/Bradley, which is what a default value holds.
struct SiderealMode {
    int mode = sidereal_mode::faganBradley;
    int options = 0;
    double referenceJulianDay = 0;
    double ayanamsaAtReference = 0;

    friend bool operator==(const SiderealMode&, const SiderealMode&) = default;
};

// A place on the Earth: degrees east and north, metres above sea level. Also the observer of
// topocentric positions.
struct GeoPosition {
    double longitude = 0;
    double latitude = 0;
    double altitude = 0;

    friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// Events of `Ephemeris::riseTransit`, joined bit by bit with the options.
namespace rise_event {
inline constexpr int rise = 1;
inline constexpr int set = 2;
inline constexpr int upperTransit = 4; // upper meridian transit (local noon of the Sun)
inline constexpr int lowerTransit = 8; // lower meridian transit (local midnight)
inline constexpr int discCenter = 256; // the centre of the disc, not its upper limb
inline constexpr int noRefraction = 512;
} // namespace rise_event

// House cusps as the library gives them: `cusps[1]` to `cusps[12]` (to `cusps[36]` for the
// Gauquelin sectors, house system 'G'), entry 0 unused; `angles` are ascendant, MC, ARMC, vertex,
// equatorial ascendant and the rest of the library's ten; the speeds in degrees a day, filled only
// where the call gives them.
struct HouseCusps {
    std::vector<double> cusps;
    std::array<double, 10> angles {};
    std::vector<double> cuspSpeeds;
    std::array<double, 10> angleSpeeds {};
};

// A direction seen from a place: azimuth from the south through the west, true altitude (degrees).
struct HorizontalCoordinates {
    double azimuth = 0;
    double altitude = 0;
};

// A local eclipse as `swe_sol_eclipse_when_loc` / `swe_lun_eclipse_when_loc` give it: the UT Julian
// days of the library's `tret` array (0 maximum; solar 1 to 4 the contacts, 5 and 6 sunrise and
// sunset; lunar 2 and 3 the partial phase, 8 and 9 moonrise and moonset), 0 where a time is absent;
// the `attr` array (solar: 0 magnitude, 1 ratio of the diameters, 2 obscuration, 3 core shadow in
// km, 5 true altitude of the Sun, 7 elongation of the Moon, degrees) and the returned
// `eclipse_type` flags.
struct LocalEclipse {
    std::array<double, 10> times {};
    std::array<double, 20> attributes {};
    int flags = 0;
};

// An eclipse anywhere on the Earth as `swe_sol_eclipse_when_glob` / `swe_lun_eclipse_when` give it:
// the returned `eclipse_type` flags and the UT Julian days of `tret` (0 maximum; 2 to 7 the begin
// and end of three phases), 0 where a time is absent.
struct GlobalEclipse {
    int flags = 0;
    std::array<double, 10> times {};
};

// Eclipse kinds of the library: asked for in a search, and returned joined with `visible`.
namespace eclipse_type {
inline constexpr int central = 1;
inline constexpr int noncentral = 2;
inline constexpr int total = 4;
inline constexpr int annular = 8;
inline constexpr int partial = 16;
inline constexpr int annularTotal = 32;
inline constexpr int penumbral = 64;
inline constexpr int visible = 128;
} // namespace eclipse_type

// What a failed library call at a day outside the years it computes throws, as StateError.
inline constexpr char kOutsideEphemerisRangeMessage[] = "Date is outside the ephemeris range (3000 BC to AD 3000)";

// The calculations of the library that depend on its state. All failures throw StateError: at a
// day outside the years the library computes with kOutsideEphemerisRangeMessage, else with
// "Swiss Ephemeris calculation failed"; the library's own text (which names its data folder) goes
// to the log only. Implementations are used by one thread only.
class Ephemeris {
public:
    virtual ~Ephemeris() = default;

    // `swe_calc_ut`: position (and, with `ephemeris_flag::speed`, speeds) of `body` at a UT
    // Julian day. A negative return code throws.
    virtual BodyPosition calcBody(int body, int flags, double julianDayUt) = 0;

    // `swe_set_sid_mode`; later sidereal positions and `ayanamsaAt` use this mode.
    virtual void setSiderealMode(const SiderealMode& mode) = 0;
    // The mode set last on this thread (the library's starting mode before any was set).
    virtual SiderealMode siderealMode() const = 0;

    // `swe_get_ayanamsa_ex_ut` with the data files: the ayanamsa of the current sidereal mode.
    virtual double ayanamsaAt(double julianDayUt) = 0;
    // `swe_get_ayanamsa_ut`: the same without nutation (some 15" apart), as the ayanamsa
    // calculator shows it. By default it fails with StateError.
    virtual double meanAyanamsaAt(double julianDayUt);

    // `swe_set_topo`: the observer of positions calculated with `ephemeris_flag::topocentric`.
    virtual void setTopocentricPlace(const GeoPosition& place) = 0;
    virtual GeoPosition topocentricPlace() const = 0;

    // The calls below have a default that fails with StateError, so that a test double needs to
    // implement only what its test reaches.

    // `swe_rise_trans` of a body from a UT Julian day: the UT Julian day of the next `event`
    // (`rise_event`). None when the event does not happen that day (circumpolar Sun); a library
    // error throws.
    virtual std::optional<double> riseTransit(double julianDayUt, int body, int flags, int event,
        const GeoPosition& place, double pressure, double temperature);

    // `swe_houses_armc`: cusps from a sidereal time (ARMC), latitude and obliquity, in degrees.
    virtual HouseCusps housesFromArmc(double armc, double latitude, double obliquity, char houseSystem);

    // `swe_houses_ex2`: cusps and their speeds at a UT Julian day and a place, with position flags
    // (sidereal cusps under `ephemeris_flag::sidereal`).
    virtual HouseCusps housesAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char houseSystem);
    // The cusps alone (`HouseCusps::cusps`) of two house systems at one moment and place, as
    // `housesAtPlace` gives them; by default such calls, one for a system asked as both.
    virtual std::array<std::vector<double>, 2> cuspsOfTwoSystemsAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char first, char second);

    // `swe_solcross_ut` and `swe_mooncross_ut`: the UT Julian day at which the Sun (the Moon) next
    // reaches a longitude after a UT Julian day. The answer may be before the start or not finite
    // when the library fails without saying so; a reported error throws.
    virtual double sunCrossing(double longitude, double julianDayUt, int flags);
    virtual double moonCrossing(double longitude, double julianDayUt, int flags);

    // `swe_azalt` from true equatorial coordinates (degrees, distance 1) for an observer at a UT
    // Julian day: the azimuth as the library counts it (from the south, through the west) and the
    // true altitude.
    virtual HorizontalCoordinates equatorialToHorizontal(
        double julianDayUt, const GeoPosition& place, double rightAscension, double declination);

    // `swe_sol_eclipse_when_loc` and `swe_lun_eclipse_when_loc`, searching forward from a UT Julian
    // day with `flags`: the next eclipse visible at the place, or none when the library finds none;
    // an error throws.
    virtual std::optional<LocalEclipse> solarEclipseAt(double julianDayUt, int flags, const GeoPosition& place);
    virtual std::optional<LocalEclipse> lunarEclipseAt(double julianDayUt, int flags, const GeoPosition& place);

    // `swe_sol_eclipse_when_glob` and `swe_lun_eclipse_when`, searching forward from a UT Julian day
    // for an eclipse of the `eclipse_type` kinds in `types`: the next one anywhere, or none when the
    // library finds none; an error throws.
    virtual std::optional<GlobalEclipse> globalSolarEclipse(double julianDayUt, int flags, int types);
    virtual std::optional<GlobalEclipse> globalLunarEclipse(double julianDayUt, int flags, int types);

    // The eclipses seen at the place (lunar or solar) with their maximum by `untilJulianDay`: the
    // search from `fromJulianDay`, each next one a day after the previous maximum, at most
    // `maxSearches` of them, ending at a search that finds none or one past `untilJulianDay`. With
    // `umbralOnly`, the run may end before lunar eclipses whose partial or total phase is not seen.
    std::vector<LocalEclipse> eclipsesUntil(bool lunar, double fromJulianDay, double untilJulianDay, int flags,
        const GeoPosition& place, int maxSearches, bool umbralOnly = false);

protected:
    // UT Julian days near which (within `kEclipseNearMoment`) the maximum of every eclipse seen at
    // the place between two Julian days lies (with `umbralOnly`, of every lunar one seen in its
    // umbral phases); none when not known, and every search is made.
    virtual std::optional<std::vector<double>> eclipseMomentsBetween(
        bool lunar, double fromJulianDay, double untilJulianDay, const GeoPosition& place, bool umbralOnly);
    static constexpr double kEclipseNearMoment = 0.5; // days
};

// The Swiss Ephemeris of the calling thread. Sets the data path (`ephemerisDataFolder`) before its
// first call and whenever the folder changed since.
class SwissEphemeris final : public Ephemeris {
public:
    SwissEphemeris();

    BodyPosition calcBody(int body, int flags, double julianDayUt) override;
    void setSiderealMode(const SiderealMode& mode) override;
    SiderealMode siderealMode() const override;
    double ayanamsaAt(double julianDayUt) override;
    double meanAyanamsaAt(double julianDayUt) override;
    void setTopocentricPlace(const GeoPosition& place) override;
    GeoPosition topocentricPlace() const override;
    std::optional<double> riseTransit(double julianDayUt, int body, int flags, int event, const GeoPosition& place,
        double pressure, double temperature) override;
    HouseCusps housesFromArmc(double armc, double latitude, double obliquity, char houseSystem) override;
    HouseCusps housesAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char houseSystem) override;
    std::array<std::vector<double>, 2> cuspsOfTwoSystemsAtPlace(
        double julianDayUt, int flags, double latitude, double longitude, char first, char second) override;
    double sunCrossing(double longitude, double julianDayUt, int flags) override;
    double moonCrossing(double longitude, double julianDayUt, int flags) override;
    HorizontalCoordinates equatorialToHorizontal(
        double julianDayUt, const GeoPosition& place, double rightAscension, double declination) override;
    std::optional<LocalEclipse> solarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override;
    std::optional<LocalEclipse> lunarEclipseAt(double julianDayUt, int flags, const GeoPosition& place) override;
    std::optional<GlobalEclipse> globalSolarEclipse(double julianDayUt, int flags, int types) override;
    std::optional<GlobalEclipse> globalLunarEclipse(double julianDayUt, int flags, int types) override;

protected:
    // The library's local search runs on through every eclipse not seen at the place, years ahead
    // at times; the syzygies at which one can be seen there tell when it would find none in time.
    std::optional<std::vector<double>> eclipseMomentsBetween(
        bool lunar, double fromJulianDay, double untilJulianDay, const GeoPosition& place, bool umbralOnly) override;

private:
    void usePath();

    SiderealMode m_siderealMode;
    GeoPosition m_topocentricPlace;
    quint64 m_pathGeneration = 0;
};

// The ephemeris of the calling thread: the innermost `EphemerisOverride` of this thread, else the
// thread's own `SwissEphemeris`.
Ephemeris& ephemeris();

// Whether an `EphemerisOverride` serves the calling thread (work spread to other threads would
// reach their own library instead).
bool ephemerisOverridden();

// Replaces `ephemeris()` on the calling thread for its lifetime (tests install a counting or fake
// ephemeris). Overrides nest.
class EphemerisOverride {
public:
    explicit EphemerisOverride(Ephemeris& replacement);
    ~EphemerisOverride();
    EphemerisOverride(const EphemerisOverride&) = delete;
    EphemerisOverride& operator=(const EphemerisOverride&) = delete;

private:
    Ephemeris* m_previous;
};

// Sets a sidereal mode for a scope and restores the one before on every exit, also by exception.
class SiderealModeGuard {
public:
    explicit SiderealModeGuard(const SiderealMode& mode, Ephemeris& target = ephemeris());
    ~SiderealModeGuard();
    SiderealModeGuard(const SiderealModeGuard&) = delete;
    SiderealModeGuard& operator=(const SiderealModeGuard&) = delete;

private:
    Ephemeris& m_target;
    SiderealMode m_previous;
};

// Sets the topocentric observer for a scope and restores the one before on every exit.
class TopocentricPlaceGuard {
public:
    explicit TopocentricPlaceGuard(const GeoPosition& place, Ephemeris& target = ephemeris());
    ~TopocentricPlaceGuard();
    TopocentricPlaceGuard(const TopocentricPlaceGuard&) = delete;
    TopocentricPlaceGuard& operator=(const TopocentricPlaceGuard&) = delete;

private:
    Ephemeris& m_target;
    GeoPosition m_previous;
};

// The process-wide folder of the data files, handed to the library of every thread. Empty until
// set: the library then uses its own default folder (Debian's data folder).
QString ephemerisDataFolder();
void setEphemerisDataFolder(const QString& folder);

// Calendar of `swe_julday` and `swe_revjul`.
enum class Calendar { julian = 0, gregorian = 1 };

// `swe_julday` of a date and an hour of the day (fraction of hours).
double julianDayOfDate(int year, int month, int day, double hour, Calendar calendar = Calendar::gregorian);

// Apparent Greenwich sidereal time in hours of a UT Julian day (`swe_sidtime`). Reads no data
// file and no sidereal mode.
double greenwichSiderealTime(double julianDayUt);

// Julian day (UT) of a moment: `swe_julday` over its UTC fields, the hour being
// hour + minute/60 + (second + millisecond/1000 + microsecond/1000000)/3600, Gregorian.
double julianDayOf(Moment moment);

// The moment of a UT Julian day through `swe_revjul`, its hours split down to the microsecond. The
// calendar only chooses how the library reads the day; the moment is the same instant either way.
Moment julianDayToMoment(Calendar calendar, double julianDayUt);
// The same with every part of the hours (hour, minute, second, millisecond, microsecond) cut, never
// rounded: the clock times the tools show, which must not run a second ahead.
Moment julianDayToUtcDateTime(Calendar calendar, double julianDayUt);

// The UTC instant of a UT Julian day through `swe_jdut1_to_utc` (Gregorian; leap seconds from
// 1972): its seconds cut to the millisecond and the rest cut to the microsecond.
Moment utcDateTimeFromJulianDay(double julianDayUt);

// The calendar of a civil date under the program's one rule: Gregorian from 15 October 1582, Julian
// before (so the ten dates that the reform skipped, 5 to 14 October 1582, read as Julian). Every
// reading of date fields as an instant and back goes through the three functions below.
Calendar calendarOfCivilDate(int year, int month, int day);

// Whether the date exists in its calendar (29 February 1500 does: 1500 is a Julian leap year).
bool isValidCivilDate(int year, int month, int day);

// The instant of a clock reading (date in `calendarOfCivilDate`, time of day from midnight) at a
// fixed offset east of Greenwich. Exact to the microsecond.
Moment momentOfCivilDate(int year, int month, int day, Microseconds timeOfDay, int offsetMinutes);

// The clock reading of an instant at a fixed offset, its date in the calendar of the rule. Before
// 15 October 1582 the date fields are Julian, so `date.ok()` may be false for 29 February.
LocalDateTime civilDateTimeOf(Moment moment, int offsetMinutes);

// Where the transit search of the Sun (body 0) or the Moon (body 1) should look first: the instant
// at which the body next reaches `boundaryLongitude + ayanamsaCorrection` (normalised; the
// search's longitudes have the correction subtracted) after `instant`, by `swe_solcross_ut` or
// `swe_mooncross_ut` with `flags`. When the library fails or answers nothing later than the start,
// and for any other body, the instant itself: a hint only shapes the first step.
Moment sunMoonCrossingHint(int body, int flags, double ayanamsaCorrection, Moment instant, double boundaryLongitude);

// The library's version text ("2.10.03-deb1").
QString ephemerisLibraryVersion();

// Makes the library ready for a data folder: when `dataFolder` is not empty and `dataAssets` is
// not empty, copies each asset (a path under `assetRoot`, ":/" for the program's resources) into
// the folder under its file name unless a file of the same size is there already, each through
// a temporary file, so that an interrupted copy is repaired at the next start; then makes the folder
// the data path of every thread. Fails with IoError when the folder cannot be made or a file
// cannot be read or written.
void initEphemeris(
    const QString& dataFolder, const QStringList& dataAssets, const QString& assetRoot = QStringLiteral(":/"));
void initEphemeris(
    const QString& dataFolder, const QStringList& dataAssets, const QString& assetRoot, FileWriteSteps& steps);

// Where a Windows build that opens "sweph.dll" at run time looks for it after the program's own
// folder: for the working folder and then its parent, when that folder exists, its
// build/windows/x64/runner/Debug, build/windows/x64/runner/Release, the folder itself and its
// "native" folder. This build links the library, so nothing here opens it.
QStringList ephemerisLibraryCandidates(
    const QString& workingFolder, const std::function<bool(const QString&)>& folderExists);

} // namespace kelvora
