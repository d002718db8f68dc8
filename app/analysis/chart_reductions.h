#pragma once

#include <array>
#include <vector>

#include "analysis/chart_positions.h"
#include "astro/chart_point.h"
#include "common/moment.h"
#include "settings/app_settings.h"

// Values derived from the natal layer: the trikona and ekadhipatiya reductions of the ashtakavarga
// rows with their pindas, the planetary eighth-parts of the birth day or night, and the five
// shadow points (aprakasha grahas) of the Sun.

namespace kelvora {

struct SunriseDayDetails;

// Bindu counts of one ashtakavarga row by sign, Aries first.
struct SignPointsRow {
    std::array<int, 12> points {};

    friend bool operator==(const SignPointsRow&, const SignPointsRow&) = default;
};

// Each triplicity (fire, earth, air, water) loses its least count from all three signs.
std::vector<SignPointsRow> trikonaReduction(const std::vector<SignPointsRow>& rows);

// The reduction of the five pairs of signs that share a lord (Mars, Venus, Mercury, Jupiter,
// Saturn), by which of the pair Sun .. Saturn occupy; Cancer and Leo keep their counts.
std::vector<SignPointsRow> ekadhipatiyaReduction(
    const std::vector<SignPointsRow>& rows, const std::vector<ChartPoint>& natalPoints);

struct Pindas {
    std::vector<int> rashiPinda;
    std::vector<int> grahaPinda;
};

// Rashi pinda (counts x sign multipliers, Virgo 5 or 6 by "virgoRashiPinda") and graha pinda
// (count of each planet's sign x planet multiplier) of every row.
Pindas computePindas(
    const std::vector<SignPointsRow>& rows, const std::vector<ChartPoint>& natalPoints, const AppSettings& settings);

// One planet's eighth of the birth day (or night). Moments are wall times of the chart's place.
struct PlanetDayPart {
    int planet = 0; // 0 Sun .. 6 Saturn
    double ascendantAtStart = 0; // first KP cusp
    double ascendantAtEnd = 0;
    Moment start;
    Moment end;

    friend bool operator==(const PlanetDayPart&, const PlanetDayPart&) = default;
};

// The parts of Sun .. Saturn from the day details of the birth: by day from the local sunrise, the
// first part ruled by the weekday's lord; by night from the sunset, the first part ruled by the
// lord of the fifth weekday from it. Ascendants at the birth place, whose clock is `utcOffset`
// (zone and daylight saving) ahead of UTC.
std::vector<PlanetDayPart> computePlanetDayParts(const SunriseDayDetails& natalDetails, Microseconds utcOffset,
    const GeoPosition& place, const AppSettings& settings);

// Keys of the shadow points, in the order of `computeShadowPoints`.
inline constexpr std::array<const char*, 5> kShadowPointKeys = {"dhooma", "vyatipata", "parivesha", "chapa", "upaketu"};

// Dhooma = Sun + 133°20′, vyatipata = 360° − dhooma, parivesha = vyatipata + 180°,
// chapa = 360° − parivesha, upaketu = chapa + 16°40′ (Brihat Parashara Hora Shastra, ch. 3); all
// in [0, 360). Upaketu then lies 30° before the Sun.
std::array<double, 5> computeShadowPoints(double sunLongitude);

} // namespace kelvora
