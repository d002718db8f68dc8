/*
 * Scores the twelve signs and picks the planet from which the Sthira dasa starts. Longitudes are
 * first reduced to sign indexes, and these feed the occupant counts behind both the sign strengths
 * and the occupancy flags. The starting rule does not call those two calculations: it reads their
 * results, and the planet strengths, from its input, so the caller has to fill them beforehand
 * from the same natal positions. Nothing is kept between calls.
 */
#include "vedic/sign_strengths.h"

#include <QString>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using namespace body;

int signLord(int sign)
{
    return signLordOfLongitude(sign * 30.0);
}

int signOf(std::span<const ChartPoint> planets, int planet)
{
    return signIndexOfLongitude(planets[static_cast<std::size_t>(planet)].longitude);
}

std::array<int, 12> occupantCounts(std::span<const ChartPoint> planets)
{
    std::array<int, 12> counts {};
    for (int planet = 0; planet < 9; ++planet) {
        const int sign = signOf(planets, planet);
        if (sign >= 0 && sign < 12) {
            ++counts[static_cast<std::size_t>(sign)];
        }
    }
    return counts;
}

} // namespace

int signModality(int sign)
{
    return posMod(sign, 12) % 3;
}

// The relation is symmetric: Aries (0) aspects 4, 7 and 10 but not its neighbour 1, and Taurus (1)
// likewise leaves out 0. `toSign` must already be 0 to 11, since it is compared unreduced.
bool jaiminiSignAspects(int fromSign, int toSign)
{
    switch (signModality(fromSign)) {
    case 0:
        return signModality(toSign) == 1 && toSign != posMod(fromSign + 1, 12);
    case 1:
        return signModality(toSign) == 0 && toSign != posMod(fromSign - 1, 12);
    default:
        return signModality(toSign) == 2 && toSign != fromSign;
    }
}

std::array<double, 12> signStrengths(std::span<const ChartPoint> planets, const CharaKarakas& karakas)
{
    const std::array<double, 9> planetStrengths = dignityPositionStrengths(planets, karakas);
    const std::array<int, 12> counts = occupantCounts(planets);
    const int firstKarakaSign = signOf(planets, karakas.first());

    std::array<double, 12> strengths {};
    for (int sign = 0; sign < 12; ++sign) {
        static constexpr double base[] = {15.0, 30.0, 60.0};
        double strength = base[signModality(sign)];
        const int occupants = counts[static_cast<std::size_t>(sign)];
        // One occupant adds 60 and two add 75, so a movable sign with two planets stands at 90
        // before the aspects. An empty sign gets nothing, not even the 45.
        if (occupants >= 1) {
            strength += occupants * 15.0 + 45.0;
        }
        const int lord = signLord(sign);
        const int aspecting[] = {jupiter, mercury, lord};
        for (int planet : aspecting) {
            const int from = signOf(planets, planet);
            // The sign a planet stands in needs its own test, because jaiminiSignAspects is false
            // for a sign and itself.
            if (from == sign || jaiminiSignAspects(from, sign)) {
                strength += 60.0;
            }
        }
        strength += planetStrengths[static_cast<std::size_t>(lord)];
        if (sign == firstKarakaSign) {
            strength += 60.0;
        }
        strengths[static_cast<std::size_t>(sign)] = strength;
    }
    return strengths;
}

std::array<int, 12> signOccupancyFlags(std::span<const ChartPoint> planets)
{
    requireNineNatalPositions(planets);
    const std::array<int, 12> counts = occupantCounts(planets);
    std::array<int, 12> flags {};
    // Even indexes are the odd-numbered signs; the skipped ones keep their initial 0. The
    // neighbours wrap, so Aries looks at Taurus and Pisces.
    for (int sign = 0; sign < 12; sign += 2) {
        const bool after = counts[static_cast<std::size_t>(posMod(sign + 1, 12))] > 0;
        const bool before = counts[static_cast<std::size_t>(posMod(sign - 1, 12))] > 0;
        flags[static_cast<std::size_t>(sign)] = after && before ? 2 : 1;
    }
    return flags;
}

int sthiraStartPlanet(const SthiraStartInput& input)
{
    const std::span<const ChartPoint> planets = input.planets;
    requireNineNatalPositions(planets);
    // Checked before the first use below, where the karaka serves as an index into the planets.
    if (input.karakas.first() < 0 || input.karakas.first() > 8) {
        throw ArgumentError(QStringLiteral("The chara karaka record has no first karaka."));
    }
    const auto S = [&](int sign) { return input.signStrengths[static_cast<std::size_t>(posMod(sign, 12))]; };
    const auto T = [&](int sign) { return input.occupancyFlags[static_cast<std::size_t>(posMod(sign, 12))]; };
    const auto P = [&](int planet) { return input.planetStrengths[static_cast<std::size_t>(planet)]; };

    // Counting includes the starting sign, so the eighth is seven further on: a karaka in sign 8
    // gives 15, reduced to 3.
    const int eighthFromKaraka = posMod(signOf(planets, input.karakas.first()) + 7, 12);
    int candidate = signLord(eighthFromKaraka);

    const int rising = signIndexOfLongitude(input.risingLongitude);
    const int descending = signIndexOfLongitude(input.descendingLongitude);
    int stronger = rising;
    // The occupancy flag decides only between equal strengths; if both are equal the rising sign
    // stays.
    if (S(rising) < S(descending) || (S(rising) == S(descending) && T(rising) < T(descending))) {
        stronger = descending;
    }

    const int u = signLord(posMod(stronger + 5, 12));
    const int v = signLord(posMod(stronger + 6, 12));
    const int w = signLord(posMod(stronger + 7, 12));
    int best = w;
    if (P(u) > P(v) && P(u) > P(w)) {
        best = u;
    } else if (P(v) > P(u)) {
        best = P(u) > P(w) ? v : w;
    }
    const int bestSign = signOf(planets, best);
    // The distance runs from the rising sign even when the descending one was stronger. With
    // rising 10 and bestSign 2, -8 reduces to 4, which passes.
    if (bestSign % 2 == 0 && posMod(bestSign - rising, 12) <= 6 && P(best) > P(candidate)) {
        candidate = best;
    }

    // The candidate changes during the loop, so a later occupant must beat the strongest so far;
    // on a tie the earlier choice stays.
    for (int planet = 0; planet < 9; ++planet) {
        if (signOf(planets, planet) == eighthFromKaraka && P(planet) > P(candidate)) {
            candidate = planet;
        }
    }

    switch (candidate) {
    case 6:
        return 2;
    case 7:
        return 3;
    case 8:
        return 4;
    default:
        return candidate;
    }
}

} // namespace kelvora
