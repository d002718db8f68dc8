#pragma once

#include <optional>
#include <span>

#include "astro/chart_point.h"

namespace kelvora {

// Divisional charts (vargas) of the sidereal zodiac, D2 to D150, the sign of a longitude and the
// bhava chalit house of a longitude. Pure functions of plain numbers; every varga table, strength
// and chart diagram of the program places longitudes through this one engine.
//
// Conventions: longitudes are sidereal degrees; signs are 0-based (0 Aries … 11 Pisces). Inside a
// sign, `deg` is the longitude modulo 30 (floored) and `rasi` its sign; "odd" signs are Aries,
// Gemini, Leo … (even `rasi`), movable signs are rasi 0, 3, 6, 9, fixed 1, 4, 7, 10, dual 2, 5, 8, 11.
//
// The varga position functions first take the longitude modulo 360, so every varga sign they give
// lies in 0..11 whatever the input; inside 0 ≤ longitude < 360 this changes nothing.

// A longitude placed in a divisional chart.
struct VargaPosition {
    // Varga sign 0..11; for the nadiamsa (D150) the nadiamsa number 0..150 instead.
    int sign = 0;
    // Longitude inside the varga chart, 0 up to 360: 30 × varga sign + the degree reached inside it.
    double longitude = 0.0;

    friend bool operator==(const VargaPosition&, const VargaPosition&) = default;
};

// The twenty divisional charts, in the order of their division number.
enum class Varga { d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d16, d20, d24, d27, d30, d40, d45, d60, d150 };

// Every member of `Varga`, in order, for tables that walk the divisions.
inline constexpr Varga allVargas[] = {Varga::d2, Varga::d3, Varga::d4, Varga::d5, Varga::d6, Varga::d7, Varga::d8,
    Varga::d9, Varga::d10, Varga::d11, Varga::d12, Varga::d16, Varga::d20, Varga::d24, Varga::d27, Varga::d30,
    Varga::d40, Varga::d45, Varga::d60, Varga::d150};

// The division number N of a varga (2 for D2 … 150 for D150).
int vargaDivision(Varga varga);

// The position of a longitude in a varga, through the matching function below.
VargaPosition vargaPosition(Varga varga, double longitude);

// The varga sign 0..11 of a longitude. For D150 this is floor(varga longitude / 30), not the
// nadiamsa number, so that every varga answers with a sign.
int vargaSign(Varga varga, double longitude);

// floor(longitude / 30). Not range-checked: 360 or more gives 12 or more, a negative longitude a
// negative sign. A NaN or infinite longitude throws ArgumentError, here and in every varga.
int signIndexOfLongitude(double longitude);

// Any record with a longitude: a body or point (`longitude`), or a house cusp (`kpCusp`, its cusp
// longitude).
template <class Record>
concept LongitudeRecord = requires(const Record& r)
{
    static_cast<double>(r.longitude);
}
|| requires(const Record& r)
{
    static_cast<double>(r.kpCusp);
};

template <LongitudeRecord R> double recordLongitude(const R& record)
{
    if constexpr (requires { record.longitude; }) {
        return static_cast<double>(record.longitude);
    } else {
        return static_cast<double>(record.kpCusp);
    }
}

template <LongitudeRecord R> int signIndexOfLongitude(const R& record)
{
    return signIndexOfLongitude(recordLongitude(record));
}

// One varga per function: the varga sign and the longitude inside the varga chart.
VargaPosition horaPosition(double longitude); // D2: Leo or Cancer by half sign
VargaPosition drekkanaPosition(double longitude); // D3: 1st, 5th, 9th sign
VargaPosition chaturthamsaPosition(double longitude); // D4: 1st, 4th, 7th, 10th sign
VargaPosition panchamshaPosition(double longitude); // D5
VargaPosition shashthamsaPosition(double longitude); // D6
VargaPosition saptamsaPosition(double longitude); // D7
VargaPosition ashtamshaPosition(double longitude); // D8
VargaPosition navamshaPosition(double longitude); // D9
VargaPosition dashamshaPosition(double longitude); // D10
VargaPosition ekadashamshaPosition(double longitude); // D11
VargaPosition dwadashamsaPosition(double longitude); // D12
VargaPosition shodasamsaPosition(double longitude); // D16
VargaPosition vimsamsaPosition(double longitude); // D20
VargaPosition chaturvimsamsaPosition(double longitude); // D24
VargaPosition saptavimsamsaPosition(double longitude); // D27
VargaPosition trimsamsaPosition(double longitude); // D30: unequal spans of each sign
VargaPosition khavedamsaPosition(double longitude); // D40
VargaPosition akshavedamsaPosition(double longitude); // D45
VargaPosition shashtiamsaPosition(double longitude); // D60
// D150: `sign` holds the nadiamsa number (0..149 movable, 150 down to 1 fixed, 75.. dual), and the
// varga sign is floor(longitude / 30) of the result.
VargaPosition nadiamsaPosition(double longitude);

// Varga sign of a record's longitude (a body or a house cusp), for every varga. Each is the sign
// of the matching position function; `planetNadiamsaSign` gives floor(nadiamsa longitude / 30).
template <LongitudeRecord R> int planetHoraSign(const R& r)
{
    return vargaSign(Varga::d2, recordLongitude(r));
}
template <LongitudeRecord R> int planetDrekkanaSign(const R& r)
{
    return vargaSign(Varga::d3, recordLongitude(r));
}
template <LongitudeRecord R> int planetChaturthamsaSign(const R& r)
{
    return vargaSign(Varga::d4, recordLongitude(r));
}
template <LongitudeRecord R> int planetPanchamshaSign(const R& r)
{
    return vargaSign(Varga::d5, recordLongitude(r));
}
template <LongitudeRecord R> int planetShashthamsaSign(const R& r)
{
    return vargaSign(Varga::d6, recordLongitude(r));
}
template <LongitudeRecord R> int planetSaptamsaSign(const R& r)
{
    return vargaSign(Varga::d7, recordLongitude(r));
}
template <LongitudeRecord R> int planetAshtamshaSign(const R& r)
{
    return vargaSign(Varga::d8, recordLongitude(r));
}
template <LongitudeRecord R> int planetNavamshaSign(const R& r)
{
    return vargaSign(Varga::d9, recordLongitude(r));
}
template <LongitudeRecord R> int planetDashamshaSign(const R& r)
{
    return vargaSign(Varga::d10, recordLongitude(r));
}
template <LongitudeRecord R> int planetEkadashamshaSign(const R& r)
{
    return vargaSign(Varga::d11, recordLongitude(r));
}
template <LongitudeRecord R> int planetDwadashamsaSign(const R& r)
{
    return vargaSign(Varga::d12, recordLongitude(r));
}
template <LongitudeRecord R> int planetShodasamsaSign(const R& r)
{
    return vargaSign(Varga::d16, recordLongitude(r));
}
template <LongitudeRecord R> int planetVimsamsaSign(const R& r)
{
    return vargaSign(Varga::d20, recordLongitude(r));
}
template <LongitudeRecord R> int planetChaturvimsamsaSign(const R& r)
{
    return vargaSign(Varga::d24, recordLongitude(r));
}
template <LongitudeRecord R> int planetSaptavimsamsaSign(const R& r)
{
    return vargaSign(Varga::d27, recordLongitude(r));
}
template <LongitudeRecord R> int planetTrimsamsaSign(const R& r)
{
    return vargaSign(Varga::d30, recordLongitude(r));
}
template <LongitudeRecord R> int planetKhavedamsaSign(const R& r)
{
    return vargaSign(Varga::d40, recordLongitude(r));
}
template <LongitudeRecord R> int planetAkshavedamsaSign(const R& r)
{
    return vargaSign(Varga::d45, recordLongitude(r));
}
template <LongitudeRecord R> int planetShashtiamsaSign(const R& r)
{
    return vargaSign(Varga::d60, recordLongitude(r));
}
template <LongitudeRecord R> int planetNadiamsaSign(const R& r)
{
    return vargaSign(Varga::d150, recordLongitude(r));
}

// The 0-based house (0..11) in which `longitude` lies between the twelve houses of a chart
// (house 1 first), bounded by the KP cusps, or by the bhava starts (sandhis) when
// `useBhavaStarts` is set. A house whose boundary pair runs over 0° Aries (the first boundary more
// than 60° above the next) holds the longitudes below both boundaries and those at or above its
// own. A longitude that none of the first eleven houses claims is in house 11.
// Throws ArgumentError unless there are twelve houses, and when a bhava start is needed but absent.
int chalitHouseOfLongitude(std::span<const HouseCusp> houses, bool useBhavaStarts, double longitude);

} // namespace kelvora
