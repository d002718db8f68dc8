/*
 * Maps longitudes to signs, and signs to lords, dignities, relations and aspects, keeping no
 * state. planetDignity puts the body and its reference points through readSign with one flag, then
 * falls back on the sign's lord and naturalRelation.
 */
#include "kp/jamakol_signs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/planet_relations.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr std::array<int, 12> kSignLords = {2, 5, 3, 1, 0, 3, 5, 2, 4, 6, 6, 4};
// Degrees by body id 0 to 6; only the sign they read in is used, so 298 stands for sign 9.
constexpr std::array<double, 7> kExaltationPoints = {10, 33, 298, 165, 95, 357, 200};

bool isPlanet(int body)
{
    return body >= 0 && body <= 6;
}

bool contains(const std::vector<int>& list, int body)
{
    return std::find(list.begin(), list.end(), body) != list.end();
}

} // namespace

int jamakolWholeSign(double longitude)
{
    // The cap keeps a remainder that rounds up to 360 from giving sign 12, which would overrun the
    // lord table.
    return std::min(11, static_cast<int>(std::floor(posMod(longitude, 360.0) / 30.0)));
}

int jamakolSignLord(int sign)
{
    return kSignLords[static_cast<size_t>(posMod(sign, 12))];
}

int readSign(bool useFixedSignSubstitution, double longitude)
{
    if (!std::isfinite(longitude)) {
        throw ArgumentError(QStringLiteral("Invalid longitude"));
    }
    const double x = posMod(longitude, 360.0);
    const int sign = std::min(11, static_cast<int>(std::floor(x / 30.0)));
    if (!useFixedSignSubstitution || sign % 3 != 1) {
        return sign;
    }
    // 40 degrees is sign 1 at offset 10 and reads as 0; 50 is at offset 20 and reads as 2. Adding
    // 11 steps back without going negative.
    return std::fmod(x, 30.0) < 15.0 ? (sign + 11) % 12 : (sign + 1) % 12;
}

QString planetDignity(int body, bool useFixedSignSubstitution, double longitude)
{
    if (!isPlanet(body)) {
        return QStringLiteral("jamakolUndefined");
    }
    const int sign = readSign(useFixedSignSubstitution, longitude);
    const double exaltation = kExaltationPoints[static_cast<size_t>(body)];
    // Exaltation is tested before ownership, so body 3 in sign 5, which it also rules, is
    // "exalted" and not "own".
    if (sign == readSign(useFixedSignSubstitution, exaltation)) {
        return QStringLiteral("exalted");
    }
    if (sign == readSign(useFixedSignSubstitution, exaltation + 180.0)) {
        return QStringLiteral("deblitated");
    }
    const int lord = kSignLords[static_cast<size_t>(sign)];
    return lord == body ? QStringLiteral("own") : naturalRelation(body, lord);
}

QString naturalRelation(int body, int other)
{
    if (!isPlanet(body) || !isPlanet(other)) {
        return QStringLiteral("jamakolUndefined");
    }
    if (body == other) {
        return QStringLiteral("own");
    }
    if (contains(naturalFriends(body), other)) {
        return QStringLiteral("friend");
    }
    if (contains(naturalEnemies(body), other)) {
        return QStringLiteral("enemy");
    }
    return QStringLiteral("neutral");
}

bool castsAspect(int body, int fromSign, int toSign)
{
    // The distance is one less than the inclusive count: from sign 10 to sign 1 is 3, the fourth
    // sign.
    const int d = posMod(toSign - fromSign, 12);
    switch (body) {
    case 2:
        return d == 6 || d == 3 || d == 7;
    case 4:
        return d == 6 || d == 4 || d == 8;
    case 6:
        return d == 6 || d == 2 || d == 9;
    default:
        return d == 6;
    }
}

} // namespace kelvora
