/*
 * Turns a longitude into a nakshatra index and pada by plain arithmetic, then into display text by
 * looking up the index's key and passing it to the caller's translator.
 */
#include "astro/nakshatra.h"

#include <array>

#include "common/angle_index.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// The position is the nakshatra index, so the order must not change.
const std::array<const char*, kNakshatraCount> kNakshatraKeys = {
    "ashwini",
    "bharani",
    "krittika",
    "rohini",
    "mrigashira",
    "ardra",
    "punarvasu",
    "pushya",
    "ashlesha",
    "magha",
    "purvaPhalguni",
    "uttaraPhalguni",
    "hasta",
    "chitra",
    "swati",
    "vishaka",
    "anurada",
    "jyeshta",
    "mula",
    "purvaAshadha",
    "uttaraAshadha",
    "shravana",
    "dhanishta",
    "shatabhishak",
    "purvaBhadrapada",
    "uttaraBhadrapada",
    "revati",
};

} // namespace

NakshatraPada nakshatraPadaOfLongitude(double longitude)
{
    // 108 padas of 10/3 degrees each.
    const int i = floorIndex(posMod(longitude, 360.0) * 3.0 / 10.0);
    return {i / 4, i % 4 + 1};
}

QString nakshatraKey(int nakshatra)
{
    if (nakshatra < 0 || nakshatra >= kNakshatraCount) {
        return {};
    }
    return QString::fromLatin1(kNakshatraKeys[static_cast<std::size_t>(nakshatra)]);
}

QString nakshatraPadaText(double longitude, const KeyTranslator& translate)
{
    const NakshatraPada p = nakshatraPadaOfLongitude(longitude);
    return translate(nakshatraKey(p.nakshatra)) + QLatin1Char(' ') + QString::number(p.pada);
}

} // namespace kelvora
