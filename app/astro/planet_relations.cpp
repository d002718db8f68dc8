/*
 * Sorts the planets into friends, neutrals and enemies of a chart point and answers two sign-based
 * questions about it. Natural relations come from a fixed table looked up by body index, temporal
 * ones from counting signs between the point and the bodies in the chart. The compound lists are
 * intersections of the two. No state is kept between calls apart from the constant table, but the
 * chart's body list must be ordered by body index, since entries are read by position.
 */
#include "astro/planet_relations.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using namespace body;

struct NaturalTable {
    std::vector<int> friends;
    std::vector<int> neutrals;
    std::vector<int> enemies;
};

// The rows are indexed by body, so their order must follow the body indexes. The reference points
// to static storage and stays valid after the call, also for the empty lists given to an index out
// of range.
const NaturalTable& naturalTable(int body)
{
    // Ketu's classical list names Saturn both friend and enemy, Mercury both friend and neutral,
    // and Mars and Jupiter nowhere. Each now stands in the list that the first compound test to
    // consult it (friend, through the neutrals; then great friend, through the friends) gives it:
    // Mercury neutral, Saturn friend; Mars and Jupiter, named as neither friend nor enemy, neutral.
    static const NaturalTable tables[] = {
        {{moon, mars, jupiter}, {mercury}, {venus, saturn}}, // Sun
        {{sun, mercury}, {mars, jupiter, venus, saturn}, {}}, // Moon
        {{sun, moon, jupiter}, {venus, saturn}, {mercury}}, // Mars
        {{sun, venus}, {mars, jupiter, saturn}, {moon}}, // Mercury
        {{sun, moon, mars}, {saturn}, {mercury, venus}}, // Jupiter
        {{mercury, saturn}, {mars, jupiter}, {sun, moon}}, // Venus
        {{mercury, venus}, {jupiter}, {sun, moon, mars}}, // Saturn
        {{jupiter, venus, saturn}, {mercury}, {sun, moon, mars, ketu}}, // Rahu
        {{saturn}, {mars, mercury, jupiter, venus}, {sun, moon, rahu}}, // Ketu
    };
    static const NaturalTable none;
    return body >= sun && body <= ketu ? tables[body] : none;
}

bool contains(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

// Half-open, so a longitude on the upper limit is already outside: 140.0 is not in the window 120
// to 140.
bool inWindow(double longitude, double lower, double upper)
{
    return longitude >= lower && longitude < upper;
}

// Must run before `bodies` is indexed by planet, as a span does not check its bounds. Entries
// after the seventh are accepted and not read here.
void requirePlanets(std::span<const ChartPoint> bodies)
{
    if (bodies.size() < 7) {
        throw ArgumentError(QStringLiteral("The chart's body list must hold Sun to Saturn"));
    }
}

// Signs counted from the point's own sign: 0 for the same sign, 1 for the 2nd and so on.
int signCount(const ChartPoint& point, const ChartPoint& other)
{
    // The difference can be negative when the count passes Pisces: from sign 10 to sign 1 it is
    // -9, which becomes 3, the 4th sign.
    return posMod(signIndexOfLongitude(other.longitude) - signIndexOfLongitude(point.longitude), 12);
}

// Counts start at 0, so 1 to 3 are the 2nd to 4th signs and 9 to 11 the 10th to 12th. The upper
// test needs no limit because signCount stays below 12.
bool isTemporalFriendCount(int count)
{
    return (count >= 1 && count <= 3) || count >= 9;
}

// One pass serves both lists: a planet is kept when its friend test equals `friends`, so the two
// calls split the planets between them without overlap. A node as the point leaves out none of the
// seven.
std::vector<int> temporalList(const ChartPoint& point, std::span<const ChartPoint> bodies, bool friends)
{
    requirePlanets(bodies);
    std::vector<int> result;
    for (int j = sun; j <= saturn; ++j) {
        if (j != point.index && isTemporalFriendCount(signCount(point, bodies[j])) == friends) {
            result.push_back(j);
        }
    }
    return result;
}

// The result follows the order of `temporal`; the order of the natural table has no effect.
std::vector<int> membersIn(const std::vector<int>& temporal, const std::vector<int>& natural)
{
    std::vector<int> result;
    for (int body : temporal) {
        if (contains(natural, body)) {
            result.push_back(body);
        }
    }
    return result;
}

} // namespace

std::vector<int> naturalFriends(int body)
{
    return naturalTable(body).friends;
}

std::vector<int> naturalEnemies(int body)
{
    return naturalTable(body).enemies;
}

std::vector<int> naturalNeutrals(int body)
{
    return naturalTable(body).neutrals;
}

bool isInOwnSign(const ChartPoint& point, double longitude, bool excludeMoolatrikona)
{
    switch (point.index) {
    case sun:
    case mars:
    case mercury:
        if (excludeMoolatrikona) {
            // The Sun at 130° is refused here although it rules the sign, while at 145° it passes
            // on to the lord test and counts as own sign.
            const bool inStretch = (point.index == sun && inWindow(longitude, 120.0, 140.0))
                || (point.index == mars && inWindow(longitude, 0.0, 12.0))
                || (point.index == mercury && inWindow(longitude, 166.0, 170.0));
            if (inStretch) {
                return false;
            }
        }
        return signLordOfLongitude(longitude) == point.index;
    case moon:
    case jupiter:
    case venus:
    case saturn:
        return signLordOfLongitude(longitude) == point.index;
    case rahu:
        return signIndexOfLongitude(point.longitude) == 10;
    case ketu:
        return signIndexOfLongitude(longitude) == 10;
    default:
        return false;
    }
}

std::vector<int> tatkalikFriends(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return temporalList(point, bodies, true);
}

std::vector<int> tatkalikEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return temporalList(point, bodies, false);
}

// Take the Sun at 10° with Venus at 40° and Saturn at 190°. Venus is one sign on, a temporal
// friend but natural enemy, hence neutral; Saturn is six signs on, an enemy on both counts, hence
// an extreme enemy.
CompoundRelations compoundRelations(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    const NaturalTable& natural = naturalTable(point.index);
    const std::vector<int> temporalFriends = tatkalikFriends(point, bodies);
    const std::vector<int> temporalEnemies = tatkalikEnemies(point, bodies);

    CompoundRelations relations;
    relations.greatFriends = membersIn(temporalFriends, natural.friends);
    relations.friends = membersIn(temporalFriends, natural.neutrals);
    relations.neutrals = membersIn(temporalFriends, natural.enemies);
    // Appended after the first group, so this list can leave ascending order: for the Sun, Venus
    // as temporal friend and the Moon as temporal enemy give 5, 1.
    for (int body : membersIn(temporalEnemies, natural.friends)) {
        relations.neutrals.push_back(body);
    }
    relations.enemies = membersIn(temporalEnemies, natural.neutrals);
    relations.extremeEnemies = membersIn(temporalEnemies, natural.enemies);
    return relations;
}

// This and the four accessors below build all five lists and keep one, so a caller needing several
// should call compoundRelations once.
std::vector<int> compoundGreatFriends(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return compoundRelations(point, bodies).greatFriends;
}

std::vector<int> compoundFriends(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return compoundRelations(point, bodies).friends;
}

std::vector<int> compoundNeutrals(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return compoundRelations(point, bodies).neutrals;
}

std::vector<int> compoundEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return compoundRelations(point, bodies).enemies;
}

std::vector<int> compoundExtremeEnemies(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return compoundRelations(point, bodies).extremeEnemies;
}

bool sharesSignWithMalefic(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    requirePlanets(bodies);
    const int sign = signIndexOfLongitude(point.longitude);
    for (int j = sun; j <= saturn; ++j) {
        if (j == point.index || signIndexOfLongitude(bodies[j].longitude) != sign) {
            continue;
        }
        if (j == sun || j == mars || j == saturn) {
            return true;
        }
        // The Sun may stand in any sign for this test. With the Sun at 200°, a Moon at 30° gives
        // -170, reduced to 190, and counts; a Moon at 10° gives 170 and does not.
        if (j == moon && posMod(bodies[moon].longitude - bodies[sun].longitude, 360.0) >= 180.0) {
            return true;
        }
    }
    return false;
}

} // namespace kelvora
