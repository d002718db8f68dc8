/*
 * Turns sign counts, natal longitudes and the bounds of a birth day or night into derived figures.
 * Both reductions leave their input rows alone and return new ones in the same order, so the
 * result of one can be passed to the other and on to the pindas; nothing is stored between calls.
 * Points are matched to planets by position alone: the first seven entries are read as Sun to
 * Saturn.
 */
#include "analysis/chart_reductions.h"

#include <algorithm>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr double kDegreesPerSign = 30.0;

// Signs that one of Sun .. Saturn stands in.
std::array<bool, 12> occupiedSigns(const std::vector<ChartPoint>& natalPoints)
{
    std::array<bool, 12> occupied {};
    // A list shorter than seven marks fewer signs, and points after the seventh are ignored.
    for (std::size_t j = 0; j < 7 && j < natalPoints.size(); ++j) {
        occupied[static_cast<std::size_t>(posMod(natalPoints[j].longitude, 360.0) / kDegreesPerSign)] = true;
    }
    return occupied;
}

int signOf(double longitude)
{
    return static_cast<int>(posMod(longitude, 360.0) / kDegreesPerSign);
}

// Reads only `in` and writes only `out`. An empty sign beside an occupied one keeps just its
// surplus: 2 in the occupied sign and 5 in the empty one leave 2 and 3, while 5 and 2 leave 5 and
// 0.
void reducePair(std::array<int, 12>& out, const std::array<int, 12>& in, int first, int second,
    const std::array<bool, 12>& occupied)
{
    const auto f = static_cast<std::size_t>(first);
    const auto s = static_cast<std::size_t>(second);
    const int a = in[f];
    const int b = in[s];
    out[f] = a;
    out[s] = b;
    if ((occupied[f] && occupied[s]) || a < 1 || b < 1) {
        return;
    }
    if (!occupied[f] && !occupied[s]) {
        // With both signs empty, unequal counts drop to the smaller (3 and 5 become 3 and 3) and
        // equal ones vanish (4 and 4 become 0 and 0).
        const int least = a == b ? 0 : std::min(a, b);
        out[f] = least;
        out[s] = least;
        return;
    }
    const std::size_t held = occupied[f] ? f : s;
    const std::size_t empty = occupied[f] ? s : f;
    const int o = in[held];
    const int u = in[empty];
    out[empty] = o < u ? u - o : 0;
}

Moment plusSeconds(Moment base, double seconds)
{
    return base + std::chrono::seconds(static_cast<std::int64_t>(seconds));
}

} // namespace

std::vector<SignPointsRow> trikonaReduction(const std::vector<SignPointsRow>& rows)
{
    std::vector<SignPointsRow> reduced = rows;
    for (SignPointsRow& row : reduced) {
        for (std::size_t first = 0; first < 4; ++first) {
            // Taken before the inner loop changes the row. Signs four apart form one group: counts
            // 5, 3 and 4 become 2, 0 and 1.
            const int least = std::min({row.points[first], row.points[first + 4], row.points[first + 8]});
            for (std::size_t sign = first; sign < 12; sign += 4) {
                row.points[sign] -= least;
            }
        }
    }
    return reduced;
}

std::vector<SignPointsRow> ekadhipatiyaReduction(
    const std::vector<SignPointsRow>& rows, const std::vector<ChartPoint>& natalPoints)
{
    // Pairs of signs with one lord: Mars, Venus, Mercury, Jupiter, Saturn.
    static constexpr int kPairs[5][2] = {{0, 7}, {1, 6}, {2, 5}, {8, 11}, {9, 10}};
    const std::array<bool, 12> occupied = occupiedSigns(natalPoints);
    std::vector<SignPointsRow> reduced;
    reduced.reserve(rows.size());
    for (const SignPointsRow& row : rows) {
        SignPointsRow out;
        // Signs 3 and 4 are in none of the pairs; without these copies they would stay at the
        // zeros a new row starts with.
        out.points[3] = row.points[3];
        out.points[4] = row.points[4];
        for (const auto& pair : kPairs) {
            reducePair(out.points, row.points, pair[0], pair[1], occupied);
        }
        reduced.push_back(out);
    }
    return reduced;
}

Pindas computePindas(
    const std::vector<SignPointsRow>& rows, const std::vector<ChartPoint>& natalPoints, const AppSettings& settings)
{
    std::array<int, 12> signFactors = {7, 10, 8, 4, 10, 5, 7, 8, 9, 5, 11, 12};
    if (settings.virgoRashiPinda == VirgoRashiPinda::points6) {
        signFactors[5] = 6;
    }
    static constexpr std::array<int, 7> kPlanetFactors = {5, 5, 8, 5, 10, 7, 5};
    Pindas pindas;
    for (const SignPointsRow& row : rows) {
        int rashi = 0;
        for (std::size_t sign = 0; sign < 12; ++sign) {
            rashi += row.points[sign] * signFactors[sign];
        }
        int graha = 0;
        for (std::size_t j = 0; j < 7; ++j) {
            // `at` throws when there are fewer than seven points, where `occupiedSigns` accepts
            // them. Two planets in one sign each add that sign's count, times their own factor.
            graha += row.points[static_cast<std::size_t>(signOf(natalPoints.at(j).longitude))] * kPlanetFactors[j];
        }
        pindas.rashiPinda.push_back(rashi);
        pindas.grahaPinda.push_back(graha);
    }
    return pindas;
}

std::vector<PlanetDayPart> computePlanetDayParts(const SunriseDayDetails& natalDetails, Microseconds utcOffset,
    const GeoPosition& place, const AppSettings& settings)
{
    const Moment base = natalDetails.isDayBirth ? natalDetails.localSunrise : natalDetails.localSunset;
    const Moment until = natalDetails.isDayBirth ? natalDetails.localSunset : natalDetails.nextLocalSunrise;
    const double part = static_cast<double>(std::chrono::floor<std::chrono::seconds>(until - base).count()) / 8.0;
    const int weekday = weekdayOfLocal(natalDetails.localSunrise);
    // The weekday is that of the sunrise for a night birth too, so the hours after midnight still
    // belong to the day before. By night weekday 3 gives (3 + 4) % 7 = 0.
    const int first = natalDetails.isDayBirth ? weekday : (weekday + 4) % 7;

    const SiderealModeGuard mode(siderealModeOf(settings));
    std::vector<PlanetDayPart> parts;
    parts.reserve(7);
    // A part mostly ends at the second the next one starts: each second's ascendant is asked once.
    std::vector<std::pair<Moment, double>> asked;
    asked.reserve(14);
    const auto ascendantAt = [&](Moment wallTime) {
        // Whole seconds make the exact comparison with the moments already asked work.
        const Moment universal = std::chrono::floor<std::chrono::seconds>(wallTime) - utcOffset;
        const auto known = std::find_if(
            asked.begin(), asked.end(), [&](const std::pair<Moment, double>& a) { return a.first == universal; });
        if (known != asked.end()) {
            return known->second;
        }
        const double ascendant = kpAscendantAt(julianDayOf(universal), place.latitude, place.longitude, settings);
        asked.emplace_back(universal, ascendant);
        return ascendant;
    };
    for (int j = 0; j < 7; ++j) {
        // Place of planet j's part counted from `base`: with `first` 3, planet 3 gets part 0 and
        // planet 2 gets part 6. The result is therefore in planet order, not in time order, and
        // the eighth part goes to no planet.
        const int k = posMod(j - first, 7);
        PlanetDayPart day;
        day.planet = j;
        // Start and end drop their fractions separately. With parts of 5400.625 s, part 1 runs
        // from 5400 to 10800 but part 2 starts at 10801, so those two moments need an ascendant
        // each.
        day.start = plusSeconds(base, k * part);
        day.end = plusSeconds(day.start, part);
        day.ascendantAtStart = ascendantAt(day.start);
        day.ascendantAtEnd = ascendantAt(day.end);
        parts.push_back(day);
    }
    return parts;
}

std::array<double, 5> computeShadowPoints(double sunLongitude)
{
    // Each point builds on the one before. A Sun at 0° gives about 133.33, 226.67, 46.67, 313.33
    // and 330.
    const double dhooma = posMod(sunLongitude + 400.0 / 3.0, 360.0);
    const double vyatipata = posMod(360.0 - dhooma, 360.0);
    const double parivesha = posMod(vyatipata + 180.0, 360.0);
    const double chapa = posMod(360.0 - parivesha, 360.0);
    const double upaketu = posMod(chapa + 50.0 / 3.0, 360.0);
    return {dhooma, vyatipata, parivesha, chapa, upaketu};
}

} // namespace kelvora
