#include "astro/varga.h"

#include <cmath>

#include "astro/astro_names.h"
#include "common/angle_index.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// A longitude split into its sign and the degree inside it.
struct InSign {
    double longitude; // 0 up to 360
    int rasi; // 0..11
    double deg; // 0 up to 30
};

InSign splitLongitude(double longitude)
{
    // A NaN or infinite longitude fails here, before any part count is taken of it.
    const double x = posMod(longitude, 360.0);
    return {x, floorIndex(x / 30.0), posMod(x, 30.0)};
}

bool isOddSign(int rasi)
{
    return rasi % 2 == 0;
} // Aries, Gemini, Leo …

// 0 movable, 1 fixed, 2 dual.
int mobility(int rasi)
{
    return rasi % 3;
}

// The width of one part: the double nearest to 30 / N.
double partWidth(int division)
{
    return 30.0 / division;
}

// Running part: the 1-based part counted from 0° Aries over the whole zodiac.
long long runningPart(double longitude, int division)
{
    return static_cast<long long>(std::trunc(longitude / partWidth(division))) + 1;
}

// `value` modulo `n`, with 0 read as `n` (1..n).
int oneBasedMod(long long value, int n)
{
    const int r = static_cast<int>(posMod(value, static_cast<long long>(n)));
    return r == 0 ? n : r;
}

// 1-based sign number to 0-based sign: subtract 12 while above 12, then less one.
int reducedSign(long long signNumber)
{
    return oneBasedMod(signNumber, 12) - 1;
}

// The usual varga longitude: the degree spread N times over the varga sign.
VargaPosition spread(const InSign& p, int division, int sign)
{
    return {sign, posMod(p.deg * division, 30.0) + 30.0 * sign};
}

} // namespace

int signIndexOfLongitude(double longitude)
{
    return signIndexOfValue(longitude);
}

VargaPosition horaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const bool firstHalf = p.deg < 15.0;
    const int sign = isOddSign(p.rasi) == firstHalf ? 4 : 3;
    return spread(p, 2, sign);
}

// The first, fifth and ninth signs from the sign itself.
VargaPosition drekkanaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int offset = p.deg < 10.0 ? 0 : p.deg < 20.0 ? 4 : 8;
    return spread(p, 3, (p.rasi + offset) % 12);
}

// The first, fourth, seventh and tenth signs from the sign itself.
VargaPosition chaturthamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int offset = p.deg < 7.5 ? 0 : p.deg < 15.0 ? 3 : p.deg < 22.5 ? 6 : 9;
    return spread(p, 4, (p.rasi + offset) % 12);
}

VargaPosition panchamshaPosition(double longitude)
{
    static constexpr int oddSigns[] = {0, 10, 8, 2, 6}; // Aries, Aquarius, Sagittarius, Gemini, Libra
    static constexpr int evenSigns[] = {1, 5, 11, 9, 7}; // Taurus, Virgo, Pisces, Capricorn, Scorpio
    const InSign p = splitLongitude(longitude);
    const int part = p.deg < 6.0 ? 0 : p.deg < 12.0 ? 1 : p.deg < 18.0 ? 2 : p.deg < 24.0 ? 3 : 4;
    return spread(p, 5, isOddSign(p.rasi) ? oddSigns[part] : evenSigns[part]);
}

// Odd signs from Aries, even signs from Libra.
VargaPosition shashthamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(std::floor(p.deg / 5.0));
    return spread(p, 6, isOddSign(p.rasi) ? k : k + 6);
}

// Counted on from Aries over the whole zodiac: odd signs start from themselves, even signs from
// their seventh.
VargaPosition saptamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    return spread(p, 7, reducedSign(runningPart(p.longitude, 7)));
}

// Movable signs from Aries, fixed from Sagittarius, dual from Leo.
VargaPosition ashtamshaPosition(double longitude)
{
    static constexpr int offsets[] = {0, 8, 4};
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(std::floor(p.deg / 3.75));
    return spread(p, 8, (k + offsets[mobility(p.rasi)]) % 12);
}

// Continuous from Aries.
VargaPosition navamshaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    return spread(p, 9, reducedSign(runningPart(p.longitude, 9)));
}

// Odd signs from themselves, even signs from their ninth.
VargaPosition dashamshaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(runningPart(p.longitude, 10), 10);
    return spread(p, 10, reducedSign(r + p.rasi + (isOddSign(p.rasi) ? 0 : 8)));
}

// Continuous from Aries.
VargaPosition ekadashamshaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(std::floor(p.deg / partWidth(11)));
    return spread(p, 11, (k + 11 * p.rasi) % 12);
}

// From the sign itself.
VargaPosition dwadashamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(runningPart(p.longitude, 12), 12);
    return spread(p, 12, reducedSign(p.rasi + r));
}

// Movable signs from Aries, fixed from Leo, dual from Sagittarius.
VargaPosition shodasamsaPosition(double longitude)
{
    static constexpr int offsets[] = {0, 4, 8};
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(oneBasedMod(runningPart(p.longitude, 16), 16), 12);
    return spread(p, 16, reducedSign(r + offsets[mobility(p.rasi)]));
}

// Movable signs from Aries, fixed from Sagittarius, dual from Leo.
VargaPosition vimsamsaPosition(double longitude)
{
    static constexpr int offsets[] = {0, 8, 4};
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(oneBasedMod(runningPart(p.longitude, 20), 20), 12);
    return spread(p, 20, reducedSign(r + offsets[mobility(p.rasi)]));
}

// Odd signs from Leo, even signs from Cancer.
VargaPosition chaturvimsamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(static_cast<long long>(std::trunc(p.longitude / 1.25)) % 24);
    return spread(p, 24, reducedSign(k + (isOddSign(p.rasi) ? 5 : 4)));
}

// Continuous from Aries.
VargaPosition saptavimsamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    return spread(p, 27, reducedSign(runningPart(p.longitude, 27)));
}

// Unequal spans: each span [start, end) of the sign is spread over the whole varga sign.
VargaPosition trimsamsaPosition(double longitude)
{
    struct Span {
        double start;
        double end;
        int sign;
    };
    static constexpr Span oddSpans[] = {{0, 5, 0}, {5, 10, 10}, {10, 18, 8}, {18, 25, 2}, {25, 30, 6}};
    static constexpr Span evenSpans[] = {{0, 5, 1}, {5, 12, 5}, {12, 20, 11}, {20, 25, 9}, {25, 30, 7}};
    const InSign p = splitLongitude(longitude);
    const Span* spans = isOddSign(p.rasi) ? oddSpans : evenSpans;
    int i = 0;
    while (i < 4 && p.deg >= spans[i].end) {
        ++i;
    }
    const Span& span = spans[i];
    const double inside = posMod(30.0 * (p.deg - span.start) / (span.end - span.start), 30.0);
    return {span.sign, inside + 30.0 * span.sign};
}

// Odd signs from Aries, even signs from Libra.
VargaPosition khavedamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(oneBasedMod(runningPart(p.longitude, 40), 40), 12);
    return spread(p, 40, reducedSign(r + (isOddSign(p.rasi) ? 0 : 6)));
}

// Movable signs from Aries, fixed from Leo, dual from Sagittarius.
VargaPosition akshavedamsaPosition(double longitude)
{
    static constexpr int offsets[] = {0, 4, 8};
    const InSign p = splitLongitude(longitude);
    const int r = oneBasedMod(oneBasedMod(runningPart(p.longitude, 45), 45), 12);
    return spread(p, 45, reducedSign(r + offsets[mobility(p.rasi)]));
}

// From the sign itself.
VargaPosition shashtiamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(static_cast<long long>(std::trunc(p.longitude / 0.5)) % 60);
    return spread(p, 60, reducedSign(p.rasi + k + 1));
}

// Nadiamsa numbers run forward in movable signs, from 150 down to 1 in fixed signs, and from 75
// in dual signs.
VargaPosition nadiamsaPosition(double longitude)
{
    const InSign p = splitLongitude(longitude);
    const int k = static_cast<int>(std::floor(p.deg / 0.2));
    int number = k;
    switch (mobility(p.rasi)) {
    case 1:
        number = 150 - k;
        break;
    case 2:
        number = k + 75 >= 150 ? k + 75 - 150 : k + 75;
        break;
    default:
        break;
    }
    return {number, posMod(posMod(p.deg * 150.0, 30.0) + 30.0 * number, 360.0)};
}

int vargaDivision(Varga varga)
{
    switch (varga) {
    case Varga::d2:
        return 2;
    case Varga::d3:
        return 3;
    case Varga::d4:
        return 4;
    case Varga::d5:
        return 5;
    case Varga::d6:
        return 6;
    case Varga::d7:
        return 7;
    case Varga::d8:
        return 8;
    case Varga::d9:
        return 9;
    case Varga::d10:
        return 10;
    case Varga::d11:
        return 11;
    case Varga::d12:
        return 12;
    case Varga::d16:
        return 16;
    case Varga::d20:
        return 20;
    case Varga::d24:
        return 24;
    case Varga::d27:
        return 27;
    case Varga::d30:
        return 30;
    case Varga::d40:
        return 40;
    case Varga::d45:
        return 45;
    case Varga::d60:
        return 60;
    case Varga::d150:
        return 150;
    }
    throw ArgumentError(QStringLiteral("Invalid varga"));
}

VargaPosition vargaPosition(Varga varga, double longitude)
{
    switch (varga) {
    case Varga::d2:
        return horaPosition(longitude);
    case Varga::d3:
        return drekkanaPosition(longitude);
    case Varga::d4:
        return chaturthamsaPosition(longitude);
    case Varga::d5:
        return panchamshaPosition(longitude);
    case Varga::d6:
        return shashthamsaPosition(longitude);
    case Varga::d7:
        return saptamsaPosition(longitude);
    case Varga::d8:
        return ashtamshaPosition(longitude);
    case Varga::d9:
        return navamshaPosition(longitude);
    case Varga::d10:
        return dashamshaPosition(longitude);
    case Varga::d11:
        return ekadashamshaPosition(longitude);
    case Varga::d12:
        return dwadashamsaPosition(longitude);
    case Varga::d16:
        return shodasamsaPosition(longitude);
    case Varga::d20:
        return vimsamsaPosition(longitude);
    case Varga::d24:
        return chaturvimsamsaPosition(longitude);
    case Varga::d27:
        return saptavimsamsaPosition(longitude);
    case Varga::d30:
        return trimsamsaPosition(longitude);
    case Varga::d40:
        return khavedamsaPosition(longitude);
    case Varga::d45:
        return akshavedamsaPosition(longitude);
    case Varga::d60:
        return shashtiamsaPosition(longitude);
    case Varga::d150:
        return nadiamsaPosition(longitude);
    }
    throw ArgumentError(QStringLiteral("Invalid varga"));
}

int vargaSign(Varga varga, double longitude)
{
    const VargaPosition position = vargaPosition(varga, longitude);
    return varga == Varga::d150 ? static_cast<int>(std::floor(position.longitude / 30.0)) : position.sign;
}

int chalitHouseOfLongitude(std::span<const HouseCusp> houses, bool useBhavaStarts, double longitude)
{
    if (houses.size() != 12) {
        throw ArgumentError(QStringLiteral("Twelve houses are required"));
    }
    auto boundary = [&](std::size_t j) {
        if (!useBhavaStarts) {
            return houses[j].kpCusp;
        }
        if (!houses[j].bhavaStart) {
            throw ArgumentError(QStringLiteral("The bhava start of house %1 is missing").arg(j + 1));
        }
        return *houses[j].bhavaStart;
    };
    for (std::size_t j = 0; j < 11; ++j) {
        const double b = boundary(j);
        const double next = boundary(j + 1);
        if (longitude >= b && longitude < next) {
            return static_cast<int>(j);
        }
        if (b - next > 60.0 && ((longitude < b && longitude < next) || (longitude >= b && longitude > next))) {
            return static_cast<int>(j);
        }
    }
    return 11;
}

} // namespace kelvora
