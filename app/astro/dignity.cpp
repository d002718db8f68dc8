/*
 * Answers how well a body is placed at a longitude, by two kinds of test. Window tests compare the
 * longitude with fixed degree ranges of the body; relation tests find the ruler of the longitude's
 * sign and look it up in the compound lists built from the point and its chart. The functions
 * without a longitude argument apply the same tests to the point's own, and `dignityKey` runs them
 * all in order of rank to give one word.
 */
#include "astro/dignity.h"

#include <algorithm>
#include <vector>

#include "astro/astro_names.h"
#include "astro/planet_relations.h"

namespace kelvora {

namespace {

// Absolute zodiac degrees, not degrees within a sign: the Moon's 33.0 is 3 degrees of Taurus. Its
// exaltation covers 33 up to 34 and its moolatrikona starts at 34, so the two ranges meet without
// overlapping.
struct DignityWindows {
    double exaltation; // deep exaltation from this degree for one degree
    double debilitation; // deep debilitation from this degree for one degree
    double moolatrikonaStart;
    double moolatrikonaEnd;
};

// Sun to Ketu, absolute degrees.
constexpr DignityWindows windows[] = {
    {10.0, 190.0, 120.0, 140.0}, // Sun
    {33.0, 213.0, 34.0, 50.0}, // Moon
    {298.0, 118.0, 0.0, 12.0}, // Mars
    {165.0, 345.0, 166.0, 170.0}, // Mercury
    {95.0, 275.0, 240.0, 250.0}, // Jupiter
    {357.0, 177.0, 180.0, 195.0}, // Venus
    {200.0, 20.0, 300.0, 320.0}, // Saturn
    {45.0, 225.0, 165.0, 166.0}, // Rahu
    {225.0, 45.0, 345.0, 346.0}, // Ketu
};

const DignityWindows* windowsOf(const ChartPoint& point)
{
    // The row number is the body index, so the rows must keep that order. The bound also keeps
    // other indexes, such as 12 for Fortuna, from reading past the table; they get null, which the
    // window tests turn into false.
    return point.index >= 0 && point.index <= 8 ? &windows[point.index] : nullptr;
}

bool inWindow(double longitude, double lower, double upper)
{
    // No wrap at 360 is needed, since the highest window ends at 358. The longitude must already
    // be reduced: 370 would not match the Sun's window at 10.
    return longitude >= lower && longitude < upper;
}

bool contains(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

} // namespace

bool isAtDeepExaltation(const ChartPoint& point, double longitude)
{
    const DignityWindows* w = windowsOf(point);
    // For the Sun, 10.0 and 10.99 pass and 11.0 does not.
    return w != nullptr && inWindow(longitude, w->exaltation, w->exaltation + 1.0);
}

bool isAtDeepDebilitation(const ChartPoint& point, double longitude)
{
    const DignityWindows* w = windowsOf(point);
    return w != nullptr && inWindow(longitude, w->debilitation, w->debilitation + 1.0);
}

bool isInMoolatrikona(const ChartPoint& point, double longitude)
{
    const DignityWindows* w = windowsOf(point);
    return w != nullptr && inWindow(longitude, w->moolatrikonaStart, w->moolatrikonaEnd);
}

bool signTableHit5(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    // The list comes from the point as it stands in its chart, the ruler from the `longitude`
    // argument. For a divisional longitude the two therefore refer to different positions. Each of
    // these five tests builds its list anew, which is why `dignityKey` fetches all the lists in
    // one call instead.
    return contains(compoundFriends(point, bodies), signLordOfLongitude(longitude));
}

bool signTableHit4(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    return contains(compoundGreatFriends(point, bodies), signLordOfLongitude(longitude));
}

bool signTableHit3(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    return contains(compoundNeutrals(point, bodies), signLordOfLongitude(longitude));
}

bool signTableHit2(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    return contains(compoundEnemies(point, bodies), signLordOfLongitude(longitude));
}

bool signTableHit(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    return contains(compoundExtremeEnemies(point, bodies), signLordOfLongitude(longitude));
}

bool standsInOwnSign(const ChartPoint& point)
{
    // Compares indexes only, so it needs no body list and does not depend on the compound
    // relations.
    return point.index == planetSignLord(point);
}

bool signLordIsGreatFriend(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return signTableHit4(point, point.longitude, bodies);
}

bool signLordIsFriend(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return signTableHit5(point, point.longitude, bodies);
}

bool signLordIsEnemy(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return signTableHit2(point, point.longitude, bodies);
}

bool signLordIsExtremeEnemy(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return signTableHit(point, point.longitude, bodies);
}

QString dignityKey(const ChartPoint& point, double longitude, std::span<const ChartPoint> bodies)
{
    // Must come before the own-sign test: the Sun at 125 degrees is in Leo, which it rules, and
    // also in its stretch from 120 to 140, and it is to give "moolTrikon".
    if (isInMoolatrikona(point, longitude)) {
        return QStringLiteral("moolTrikon");
    }
    if (isInOwnSign(point, longitude, true)) {
        return QStringLiteral("own");
    }
    // The window tests precede the relation tests, so the Moon at 33.5 degrees gives "exalted"
    // whatever its relation to the ruler of Taurus.
    if (isAtDeepExaltation(point, longitude)) {
        return QStringLiteral("exalted");
    }
    if (isAtDeepDebilitation(point, longitude)) {
        return QStringLiteral("deblitated");
    }
    // One computation of the compound lists for the five relation tests.
    const CompoundRelations relations = compoundRelations(point, bodies);
    // One ruler is looked up in all five lists; the first list that holds it decides.
    const int lord = signLordOfLongitude(longitude);
    if (contains(relations.friends, lord)) {
        return QStringLiteral("friend");
    }
    if (contains(relations.greatFriends, lord)) {
        return QStringLiteral("grtfriend");
    }
    if (contains(relations.neutrals, lord)) {
        return QStringLiteral("neutral");
    }
    if (contains(relations.enemies, lord)) {
        return QStringLiteral("enemy");
    }
    if (contains(relations.extremeEnemies, lord)) {
        return QStringLiteral("extenemy");
    }
    return {};
}

} // namespace kelvora
