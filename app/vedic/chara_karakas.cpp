/*
 * Ranks planets by their degree within the sign to find the Jaimini karakas, and scores Sun to
 * Saturn by rank, dignity and distance from the first karaka. The scoring takes the karaka record
 * as input, so the ranking has to run first. Both check the natal list before reading it and use
 * degree order, but the scoring sorts only the seven planets and leaves Rahu out.
 */
#include "vedic/chara_karakas.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/dignity.h"
#include "astro/planet_relations.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using namespace body;

double degreeInSign(const ChartPoint& point)
{
    return posMod(point.longitude, 30.0);
}

bool contains(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

double dignityPoints(const ChartPoint& planet)
{
    const double longitude = planet.longitude;
    const int sign = signIndexOfLongitude(longitude);
    const double debilitation = debilitationPoints[static_cast<std::size_t>(planet.index)];
    // The exaltation point lies opposite the debilitation point, so 190° gives 10°, in Aries.
    // Whole signs are compared, not degrees. The tests run in order of precedence: the Moon's
    // exaltation sign also holds its moolatrikona, and must score 60 rather than 45.
    if (sign == signIndexOfLongitude(posMod(debilitation + 180.0, 360.0))) {
        return 60.0;
    }
    if (sign == signIndexOfLongitude(debilitation)) {
        return 3.75;
    }
    if (isInMoolatrikona(planet, longitude)) {
        return 45.0;
    }
    if (isInOwnSign(planet, longitude, false)) {
        return 30.0;
    }
    const int lord = signLordOfLongitude(longitude);
    if (contains(naturalFriends(planet), lord)) {
        return 22.5;
    }
    if (contains(naturalEnemies(planet), lord)) {
        return 7.5;
    }
    // The sign's lord is neither friend nor enemy, hence neutral.
    return 15.0;
}

// Kendras (1st, 4th, 7th, 10th) 60, panapharas 30, apoklimas 15.
double positionPoints(int signsFromFirstKaraka)
{
    // Takes a zero-based distance, so 0, 3, 6 and 9 are the kendras. It must not be negative, as a
    // negative remainder would land in the default case; the caller reduces it to 0 to 11.
    switch (signsFromFirstKaraka % 3) {
    case 0:
        return 60.0;
    case 1:
        return 30.0;
    default:
        return 15.0;
    }
}

} // namespace

void requireNineNatalPositions(std::span<const ChartPoint> planets)
{
    // The size test comes first, because begin() + 9 is valid only with nine entries. A NaN
    // longitude would also break the comparisons that rank the planets.
    const bool valid = planets.size() >= 9
        && std::all_of(
            planets.begin(), planets.begin() + 9, [](const ChartPoint& p) { return std::isfinite(p.longitude); });
    if (!valid) {
        throw ArgumentError(QStringLiteral("Nine finite natal planetary positions are required."));
    }
}

CharaKarakas charaKarakas(std::span<const ChartPoint> planets, KarakaScheme scheme)
{
    requireNineNatalPositions(planets);
    std::array<double, 8> degrees {};
    for (int i = 0; i < rahu; ++i) {
        degrees[static_cast<std::size_t>(i)] = degreeInSign(planets[static_cast<std::size_t>(i)]);
    }
    // At 2° of its sign Rahu counts as 28, and at exactly 0° as 30, ahead of any other planet.
    degrees[rahu] = 30.0 - degreeInSign(planets[rahu]);
    // With seven candidates Rahu's degree is computed but never considered.
    const std::size_t count = scheme == KarakaScheme::karaka7NoRahu ? 7 : 8;

    // A planet at 0° of its sign must still be ranked once, so the picked ones are marked apart
    // from the values instead of being overwritten with a value that a 0° entry could tie.
    std::array<bool, 8> picked {};
    const auto pickGreatest = [&] {
        std::size_t best = count;
        for (std::size_t i = 0; i < count; ++i) {
            // The strict comparison keeps the earlier planet on equal degrees; `best` equal to
            // `count` means nothing has been chosen yet.
            if (!picked[i] && (best == count || degrees[i] > degrees[best])) {
                best = i;
            }
        }
        if (best == count) {
            return -1;
        }
        picked[best] = true;
        return static_cast<int>(best);
    };

    CharaKarakas karakas;
    for (std::size_t rank = 0; rank < 5; ++rank) {
        karakas.ranks[rank] = pickGreatest();
    }
    // Skipping this pick leaves the sixth rank at −1 and passes the next planet on to the seventh,
    // so the last two ranks keep their places under every scheme.
    if (scheme == KarakaScheme::karaka8) {
        karakas.ranks[5] = pickGreatest();
    }
    karakas.ranks[6] = pickGreatest();
    karakas.ranks[7] = pickGreatest();
    return karakas;
}

bool degreeOrder(const ChartPoint& a, const ChartPoint& b)
{
    const double da = degreeInSign(a);
    const double db = degreeInSign(b);
    // The index breaks ties, which makes the sorted order definite as long as the indexes differ.
    return da != db ? da > db : a.index < b.index;
}

std::array<double, 9> dignityPositionStrengths(std::span<const ChartPoint> planets, const CharaKarakas& karakas)
{
    requireNineNatalPositions(planets);
    static constexpr std::array<double, 7> rankPoints {60.0, 45.0, 30.0, 22.5, 15.0, 7.5, 3.75};

    // A default record holds −1 here, which must not reach the array access below.
    if (karakas.first() < 0 || karakas.first() > 8) {
        throw ArgumentError(QStringLiteral("The chara karaka record has no first karaka."));
    }
    // Entry i of the list is planet i, whatever its record says.
    std::array<ChartPoint, 7> ranked;
    for (int i = 0; i < 7; ++i) {
        ranked[static_cast<std::size_t>(i)].index = i;
        ranked[static_cast<std::size_t>(i)].longitude = planets[static_cast<std::size_t>(i)].longitude;
    }
    std::sort(ranked.begin(), ranked.end(), degreeOrder);

    const int firstKarakaSign = signIndexOfLongitude(planets[static_cast<std::size_t>(karakas.first())].longitude);
    std::array<double, 9> result {};
    for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
        const ChartPoint& planet = ranked[rank];
        const int fromFirstKaraka = posMod(signIndexOfLongitude(planet.longitude) - firstKarakaSign, 12);
        // The top planet in its exaltation sign and in a kendra gets 60 + 60 + 60 = 180. Results
        // go back under the planet's number, not its rank.
        result[static_cast<std::size_t>(planet.index)]
            = rankPoints[rank] + dignityPoints(planet) + positionPoints(fromFirstKaraka);
    }
    return result;
}

} // namespace kelvora
