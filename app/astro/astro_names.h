#pragma once

#include <concepts>

#include <QString>

#include "common/key_translator.h"

namespace kelvora {

// Translation keys and indices of signs, bodies and the Moon's koota classes. A key function
// given an index outside its table returns "". Longitudes are sidereal degrees; a longitude is
// not reduced before its sign is taken, so 360 and above or below 0 give the "other" row.
// Functions that floor a longitude raise ArgumentError for NaN or infinities.

QString signAbbreviation(int sign); // "ari" .. "pis" ("leo" for Leo)
QString signNameKey(int sign); // "aries" .. "pisces"
int signIndexOfValue(double value); // floor(value / 30)
int signLordOfLongitude(double longitude); // body index; 0 (Sun) outside 0 to 11

template <typename Record>
requires requires(const Record& r)
{
    {
        r.longitude
        } -> std::convertible_to<double>;
}
int planetSignLord(const Record& point)
{
    return signLordOfLongitude(point.longitude);
}

template <typename Record>
requires requires(const Record& r)
{
    {
        r.kpCusp
        } -> std::convertible_to<double>;
}
int planetSignLord(const Record& cusp)
{
    return signLordOfLongitude(cusp.kpCusp);
}

QString bodyFullNameKey(int body); // "sun" .. "ascendant", bodies 0 to 13
QString vimshottariLordKey(int position); // "ketu", "venus", .. "mercury"

// Koota classes of the Moon's sign (varna, vashya) and nakshatra (yoni, gana, nadi).
int moonVarna(double moonLongitude); // 0 to 3
QString varnaKey(int varna);
int moonVashya(double moonLongitude); // 0 to 4
QString vashyaKey(int vashya);
int moonNakshatraIndex(double moonLongitude); // 0 to 26

struct YoniClass {
    int yoni = 0; // 0 to 13
    int flag = 0; // 0 or 1

    friend bool operator==(const YoniClass&, const YoniClass&) = default;
};
YoniClass moonYoni(double moonLongitude);
QString yoniKey(int yoni);
int moonGana(double moonLongitude); // 0 to 2
QString ganaKey(int gana);
int moonNadi(double moonLongitude); // 0 to 2
QString nadiKey(int nadi);

// Yoga 0 to 26 of the sum of the longitudes; karana 0 to 10 of the Moon's elongation
// (10 kimstughna for the first half-tithi, 7 to 9 for the last three, else the seven movable).
int yogaIndexOf(double sunLongitude, double moonLongitude);
QString yogaKey(int yoga);
int karanaIndexOf(double sunLongitude, double moonLongitude);
QString karanaKey(int karana);

// Yoga point: Sun + Moon + 93°20', its star lord (the yogi) and its sign lord.
double yogaPointLongitude(double sunLongitude, double moonLongitude);
int yogiLord(double sunLongitude, double moonLongitude);
int yogaPointSignLord(double sunLongitude, double moonLongitude);
int avayogiLord(int yogiLord); // the lord six nakshatras on; 0 (Sun) for other indices

// The translated zero-rashi signs of a tithi (0 to 29), joined by " - "; "" for the 15th.
QString zeroRashiText(int tithi, const KeyTranslator& translate);

QString ayanaKey(int ayana); // 0 "dakshinayan", 1 "uttarayan"
QString golaKey(int gola); // 0 "dakshin", 1 "uttar"

} // namespace kelvora
