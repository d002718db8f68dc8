#pragma once

#include <array>
#include <optional>

#include "charts/mean_planets.h"
#include "common/moment.h"
#include "settings/settings_enums.h"
#include "vedic/aspect_strength.h"
#include "vedic/time_lord_points.h"

namespace kelvora {

struct AppSettings;

// Six-fold strength (shadbala) of the seven planets Sun to Saturn after Parashara, in virupas
// (60 virupas make one rupa). Every component is computed on demand from a `ChartStrengthInput`;
// nothing is cached between calls. Planet indexes are 0 Sun, 1 Moon, 2 Mars, 3 Mercury,
// 4 Jupiter, 5 Venus, 6 Saturn; a component asked for another index throws ArgumentError.

// The user's choices that shape the strengths (the settings record's fields of the same names).
struct StrengthSettings {
    HouseInDigbala houseInDigbala = HouseInDigbala::useCusp; // directional strength point
    MercuryNature mercInDrigbala = MercuryNature::maleficIfWithMalefic; // sign of Mercury's aspects
    MercuryNature mercInPakshabala = MercuryNature::maleficIfWithMalefic; // Mercury in paksha bala
    JupiterDrikBala jupiterDrikBala = JupiterDrikBala::fullWeight; // weight of Jupiter's and Mercury's aspects
};

StrengthSettings strengthSettingsOf(const AppSettings& settings);

// Everything the strengths of one chart are computed from. The chart calculation fills it from
// a computed chart; tests fill it by hand.
//  - `planetLongitudes`: sidereal longitudes of Sun to Saturn.
//  - `cuspLongitudes`: the twelve house longitudes, house 1 first; the first one places the
//    planets in angles (kendradi bala), the others give directional strength under `useCusp`, the
//    house lords and the aspects on the houses.
//  - `kendraLongitudes`: the second longitude of each house that directional strength reads
//    under `useKendra`; may be absent otherwise (asking for it then throws StateError).
//  - `ayanamsa`: added to a sidereal longitude it gives the tropical one (the settings'
//    correction included).
//  - `birth` and the solar events of the birth day: the sunrise at or before the birth, the
//    solar noon, the sunset after that sunrise and the sunrise after that sunset. All instants;
//    only their differences are read, so local or UTC does not matter.
//  - `solarDayKnown`: false where the Sun neither rises nor sets on the birth day (polar day or
//    night); the solar events and the weekday and hora lord points are then unknown, and every
//    component that needs them throws SolarEventUnavailableError.
//  - `timeLords`: the year, month, weekday and hora lord points (`kalaBalaLordPoints`).
//  - `meanPlanets`: the mean and apex longitudes of the birth instant (`meanPlanets`).
//  - `settings`: the strength settings.
struct ChartStrengthInput {
    PlanetLongitudes planetLongitudes {};
    std::array<double, 12> cuspLongitudes {};
    std::optional<std::array<double, 12>> kendraLongitudes;
    double ayanamsa = 0.0;
    Moment birth {};
    Moment sunrise {};
    Moment solarNoon {};
    Moment sunset {};
    Moment nextSunrise {};
    bool solarDayKnown = true;
    TimeLordPoints timeLords;
    MeanPlanets meanPlanets;
    StrengthSettings settings;
};

// Constant tables by planet index, in virupas: natural strength, the minimum total strength a
// planet needs, and the minimums of the positional, directional, temporal, motional and ayana
// strengths that the strength table divides by (the Sun and Moon have no motional minimum).
inline constexpr std::array<double, 7> naisargikaStrengths = {60.0, 51.42, 17.16, 25.74, 34.26, 42.84, 8.58};
inline constexpr std::array<double, 7> shadbalaMinimums = {390.0, 360.0, 300.0, 420.0, 390.0, 330.0, 300.0};
inline constexpr std::array<double, 7> sthanaBalaDivisors = {165.0, 133.0, 96.0, 165.0, 165.0, 133.0, 96.0};
inline constexpr std::array<double, 7> digBalaDivisors = {35.0, 50.0, 30.0, 35.0, 35.0, 50.0, 30.0};
inline constexpr std::array<double, 7> kaalaBalaDivisors = {112.0, 100.0, 67.0, 112.0, 112.0, 100.0, 67.0};
inline constexpr std::array<std::optional<double>, 7> cheshtaBalaDivisors
    = {std::nullopt, std::nullopt, 40.0, 50.0, 50.0, 30.0, 40.0};
inline constexpr std::array<double, 7> ayanaBalaDivisors = {30.0, 40.0, 20.0, 30.0, 30.0, 40.0, 20.0};

// Positional strength (sthana bala) and its five parts.
double uchchaBala(const ChartStrengthInput& chart, int planet); // 0 at debilitation, 60 at exaltation
// The scores of the seven vargas D1, D2, D3, D7, D9, D12, D30 (45 moolatrikona in D1 only, 30
// own sign, then 22.5 … 1.875 by the compound relation with the varga sign's lord).
std::array<double, 7> saptavargajaScores(const ChartStrengthInput& chart, int planet);
double saptavargajaBala(const ChartStrengthInput& chart, int planet); // sum of the seven scores
double ojaYugmaBala(const ChartStrengthInput& chart, int planet); // odd or even sign and navamsha
double kendradiBala(const ChartStrengthInput& chart, int planet); // 60 angle, 30 succedent, 15 cadent
double drekkanaBala(const ChartStrengthInput& chart, int planet);
double sthanaBala(const ChartStrengthInput& chart, int planet);

// Directional strength: 60 opposite the planet's zero-strength house, 0 on it.
double digBala(const ChartStrengthInput& chart, int planet);

// Temporal strength (kaala bala) and its nine parts. The day and night strength (Mercury's
// excepted), the thirds of the day (Jupiter's excepted), the weekday and hora lords, the war
// between planets and the sum need the birth day's solar events; the lunar phase, the year and
// month lords (counted to the civil date) and the ayana strength do not.
double natonnataBala(const ChartStrengthInput& chart, int planet); // day and night strength
double pakshaBala(const ChartStrengthInput& chart, int planet); // lunar-phase strength
// 60 for the lord of the birth's third of the day or night; Jupiter always. A day or night span
// shorter than 1 µs throws StateError "Invalid solar-event interval".
double tribhagaBala(const ChartStrengthInput& chart, int planet);
double varshaBala(const ChartStrengthInput& chart, int planet); // the stored time-lord points
double masaBala(const ChartStrengthInput& chart, int planet);
double dinaBala(const ChartStrengthInput& chart, int planet);
double horaBala(const ChartStrengthInput& chart, int planet);
// The declination from the kranti khandas (signed degrees, 0 to 24) and the ayana strength.
struct AyanaValues {
    double declination = 0.0;
    double ayanaBala = 0.0;
};
AyanaValues ayanaValues(const ChartStrengthInput& chart, int planet);
double ayanaBala(const ChartStrengthInput& chart, int planet);
// Planetary war among Mars to Saturn within one degree: the planet of smaller longitude gains.
double yuddhaBala(const ChartStrengthInput& chart, int planet);
double kaalaBala(const ChartStrengthInput& chart, int planet);

// Motional strength: the cheshta kendra (0 to 180 degrees), its third for all seven (the ishta
// and kashta phalas read it) and the motional strength, 0 for the Sun and the Moon.
double cheshtaKendra(const ChartStrengthInput& chart, int planet);
double cheshtaValue(const ChartStrengthInput& chart, int planet);
double cheshtaBala(const ChartStrengthInput& chart, int planet);

// Natural strength by index; 0 for an index outside 0 to 6.
double naisargikaBala(int planet);

// Aspect strength: the drishti term of the aspects on the planet.
double drikBala(const ChartStrengthInput& chart, int planet);

// sthana + dig + kaala + cheshta + naisargika + drik.
double totalShadbala(const ChartStrengthInput& chart, int planet);

// Every component of one planet at once, equal to the single functions above: `double` for a
// complete shadbala, `std::optional<double>` where a value may need a sunrise the day lacks.
template <typename V> struct ShadbalaValues {
    V uchchaBala {};
    V saptavargajaBala {};
    V ojaYugmaBala {};
    V kendradiBala {};
    V drekkanaBala {};
    V sthanaBala {};
    V digBala {};
    V natonnataBala {};
    V pakshaBala {};
    V tribhagaBala {};
    V varshaBala {};
    V masaBala {};
    V dinaBala {};
    V horaBala {};
    V declination {};
    V ayanaBala {};
    V yuddhaBala {};
    V kaalaBala {};
    V cheshtaKendra {};
    V cheshtaValue {};
    V cheshtaBala {};
    V naisargikaBala {};
    V drikBala {};
    V totalShadbala {};
};
using ShadbalaComponents = ShadbalaValues<double>;
// None where the value needs the birth day's sunrise or sunset and the day has none.
using KnownShadbalaComponents = ShadbalaValues<std::optional<double>>;

// The shadbala of Sun to Saturn, by index. A birth day without sunrise or sunset throws
// SolarEventUnavailableError.
std::array<ShadbalaComponents, 7> shadbalaOfChart(const ChartStrengthInput& chart);
// The same for any birth day: equal to `shadbalaOfChart` where the day has its solar events;
// without them (polar day or night) every value that needs them, and every sum, ratio or war share
// over such a value, is none.
std::array<KnownShadbalaComponents, 7> shadbalaWhereKnown(const ChartStrengthInput& chart);

} // namespace kelvora
