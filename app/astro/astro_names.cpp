/*
 * Maps sidereal longitudes to class indices and indices to translation keys. The index functions
 * floor a longitude into a sign, nakshatra, yoga or karana and look up its class; the key
 * functions then read a name table through keyAt, which checks the range. Signs are taken from the
 * longitude as given, while sums and differences of Sun and Moon are first reduced to one circle.
 * The tables are tied together by position, so reordering one changes what the others mean.
 */
#include "astro/astro_names.h"

#include <array>

#include <QStringList>

#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "common/angle_index.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// The bound comes from the array's own size, so a table and its check can't drift apart.
template <std::size_t N> QString keyAt(const std::array<const char*, N>& keys, int index)
{
    if (index < 0 || index >= static_cast<int>(N)) {
        return {};
    }
    return QString::fromLatin1(keys[static_cast<std::size_t>(index)]);
}

const std::array<const char*, 12> kSignAbbreviations
    = {"ari", "tau", "gem", "can", "leo", "vir", "lib", "sco", "sag", "cap", "aqu", "pis"};
const std::array<const char*, 12> kSignNames = {"aries", "taurus", "gemini", "cancer", "leo", "virgo", "libra",
    "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};
// Body indices in the order of kBodyKeys: Aries has 2, mars.
constexpr std::array<int, 12> kSignLords = {2, 5, 3, 1, 0, 3, 5, 2, 4, 6, 6, 4};
// Indices into kVarnaKeys; the run 1, 2, 3, 0 repeats every four signs.
constexpr std::array<int, 12> kSignVarnas = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0};

const std::array<const char*, 14> kBodyKeys = {"sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu",
    "ketu", "uranus", "neptune", "pluto", "fortuna", "ascendant"};
// Ordered by vimshottari position, not by body index: ketu is 0 here but 8 in kBodyKeys.
const std::array<const char*, 9> kVimshottariLordKeys
    = {"ketu", "venus", "sun", "moon", "mars", "rahu", "jupiter", "saturn", "mercury"};

const std::array<const char*, 4> kVarnaKeys = {"brahmin", "kshatriya", "vaisya", "sudra"};
const std::array<const char*, 5> kVashyaKeys = {"chatushpaad", "manava", "jalchar", "vanchar", "keet"};
const std::array<const char*, 3> kGanaKeys = {"devagana", "manusha", "rakshasagana"};
const std::array<const char*, 3> kNadiKeys = {"adya", "madhya", "anta"};
const std::array<const char*, 14> kYoniKeys = {"ashwa", "gaja", "mesha", "sarpa", "shawana", "marjara", "mooshaka",
    "gau", "mahisha", "vyaghra", "miriga", "vanara", "nakula", "simha"};

// Indices into kYoniKeys, kGanaKeys and kNadiKeys, with one row per nakshatra. A Moon at 45
// degrees is in nakshatra 3, whose row {3, 0, 1, 2} reads sarpa, flag 0, manusha, anta.
struct NakshatraClasses {
    int yoni;
    int yoniFlag;
    int gana;
    int nadi;
};
constexpr std::array<NakshatraClasses, 27> kNakshatraClasses = {{
    {0, 0, 0, 0},
    {1, 0, 1, 1},
    {2, 1, 2, 2},
    {3, 0, 1, 2},
    {3, 1, 0, 1},
    {4, 1, 1, 0},
    {5, 0, 0, 0},
    {2, 0, 0, 1},
    {5, 0, 2, 2},
    {6, 0, 2, 2},
    {6, 1, 1, 1},
    {7, 0, 1, 0},
    {8, 1, 0, 0},
    {9, 1, 2, 1},
    {8, 0, 0, 2},
    {9, 0, 2, 2},
    {10, 1, 0, 1},
    {10, 0, 2, 0},
    {4, 0, 2, 0},
    {11, 0, 1, 1},
    {12, 0, 1, 2},
    {11, 1, 0, 2},
    {13, 1, 2, 1},
    {0, 1, 2, 0},
    {13, 0, 1, 0},
    {7, 1, 1, 1},
    {1, 1, 0, 2},
}};
// Used for an index without a row; it reads ashwa, rakshasagana and anta.
constexpr NakshatraClasses kOutsideNakshatra = {0, 0, 2, 2};

const std::array<const char*, 27> kYogaKeys = {
    "vishakumbha",
    "preeti",
    "aayushman",
    "saubhagya",
    "shobhana",
    "atiganda",
    "sukarma",
    "dhriti",
    "shoola",
    "ganda",
    "vriddhi",
    "dhruva",
    "vyaghaata",
    "harshana",
    "vajra",
    "siddhi",
    "vyatipaata",
    "variyaana",
    "parigha",
    "shiva",
    "siddha",
    "saaddhya",
    "shubha",
    "shukla",
    "brahma",
    "indra",
    "vaidhriti",
};
// The first seven repeat through the month; the last four each take one fixed half-tithi, as
// karanaIndexOf assigns them.
const std::array<const char*, 11> kKaranaKeys = {
    "bava", "balava", "kaulava", "taitila", "gara", "vanija", "vishti", "sakuna", "chatushpada", "naga", "kimstughna"};

// By yogi lord (body index): the avayogi, six nakshatras further in the vimshottari order.
constexpr std::array<int, 9> kAvayogiLords = {6, 3, 8, 2, 0, 4, 1, 5, 7};

// Zero-rashi signs (indices into kSignNames) by tithi within its half, 0 to 14.
const std::array<std::vector<int>, 15> kZeroRashis = {{
    {6, 9},
    {8, 11},
    {9, 4},
    {10, 1},
    {2, 6},
    {0, 4},
    {8, 3},
    {2, 6},
    {4, 7},
    {4, 7},
    {8, 11},
    {6, 9},
    {1, 4},
    {2, 6, 8, 11},
    {},
}};

bool isSign(int sign)
{
    return sign >= 0 && sign < 12;
}

const NakshatraClasses& nakshatraClassesOf(double moonLongitude)
{
    const int n = moonNakshatraIndex(moonLongitude);
    return n >= 0 && n < kNakshatraCount ? kNakshatraClasses[static_cast<std::size_t>(n)] : kOutsideNakshatra;
}

} // namespace

QString signAbbreviation(int sign)
{
    return keyAt(kSignAbbreviations, sign);
}

QString signNameKey(int sign)
{
    return keyAt(kSignNames, sign);
}

int signIndexOfValue(double value)
{
    return floorIndex(value / 30.0);
}

int signLordOfLongitude(double longitude)
{
    const int sign = signIndexOfValue(longitude);
    // 360 gives sign 12, which has no lord in the table and so falls back to 0.
    return isSign(sign) ? kSignLords[static_cast<std::size_t>(sign)] : 0;
}

QString bodyFullNameKey(int body)
{
    return keyAt(kBodyKeys, body);
}

QString vimshottariLordKey(int position)
{
    return keyAt(kVimshottariLordKeys, position);
}

int moonVarna(double moonLongitude)
{
    const int sign = signIndexOfValue(moonLongitude);
    return isSign(sign) ? kSignVarnas[static_cast<std::size_t>(sign)] : 3;
}

QString varnaKey(int varna)
{
    return keyAt(kVarnaKeys, varna);
}

int moonVashya(double moonLongitude)
{
    // Only signs 8 and 9 are split at 15 degrees: 250 is 10 degrees into sign 8 and gives 1, while
    // 260 is 20 degrees in and gives 0.
    const bool firstHalf = posMod(moonLongitude, 30.0) < 15.0;
    switch (signIndexOfValue(moonLongitude)) {
    case 2:
    case 5:
    case 6:
    case 10:
        return 1;
    case 3:
    case 7:
        return 4;
    case 4:
    case 11:
        return 3;
    case 8:
        return firstHalf ? 1 : 0;
    case 9:
        return firstHalf ? 0 : 2;
    default:
        return 0;
    }
}

QString vashyaKey(int vashya)
{
    return keyAt(kVashyaKeys, vashya);
}

int moonNakshatraIndex(double moonLongitude)
{
    return nakshatraPadaOfLongitude(moonLongitude).nakshatra;
}

YoniClass moonYoni(double moonLongitude)
{
    const NakshatraClasses& c = nakshatraClassesOf(moonLongitude);
    return {c.yoni, c.yoniFlag};
}

QString yoniKey(int yoni)
{
    return keyAt(kYoniKeys, yoni);
}

int moonGana(double moonLongitude)
{
    return nakshatraClassesOf(moonLongitude).gana;
}

QString ganaKey(int gana)
{
    return keyAt(kGanaKeys, gana);
}

int moonNadi(double moonLongitude)
{
    return nakshatraClassesOf(moonLongitude).nadi;
}

QString nadiKey(int nadi)
{
    return keyAt(kNadiKeys, nadi);
}

int yogaIndexOf(double sunLongitude, double moonLongitude)
{
    // Multiplying by 3/40 divides by the 13°20' width without a rounded constant. Sun 100 and Moon
    // 50 give 150 * 3 / 40 = 11.25, so yoga 11.
    return floorIndex(posMod(sunLongitude + moonLongitude, 360.0) * 3.0 / 40.0);
}

QString yogaKey(int yoga)
{
    return keyAt(kYogaKeys, yoga);
}

int karanaIndexOf(double sunLongitude, double moonLongitude)
{
    // Half-tithis run from 0 to 59, six degrees each. The first gives 10, and 57 to 59 give 7 to
    // 9. The 56 between them make eight rounds of the seven movable karanas: an elongation of 50
    // degrees is half-tithi 8, and (8 - 1) % 7 = 0, bava.
    const int halfTithi = floorIndex(posMod(moonLongitude - sunLongitude, 360.0) / 6.0);
    if (halfTithi == 0) {
        return 10;
    }
    if (halfTithi >= 57) {
        return halfTithi - 50;
    }
    return (halfTithi - 1) % 7;
}

QString karanaKey(int karana)
{
    return keyAt(kKaranaKeys, karana);
}

double yogaPointLongitude(double sunLongitude, double moonLongitude)
{
    // Reduced to one circle, so the sign lookup on it finds a real sign: Sun 100 and Moon 50 give
    // 243.33, sign 8, lord 4.
    return posMod(sunLongitude + moonLongitude + 93.333333333333, 360.0);
}

int yogiLord(double sunLongitude, double moonLongitude)
{
    return kpLordChain(1, yogaPointLongitude(sunLongitude, moonLongitude)).lords.front();
}

int yogaPointSignLord(double sunLongitude, double moonLongitude)
{
    return signLordOfLongitude(yogaPointLongitude(sunLongitude, moonLongitude));
}

int avayogiLord(int yogiLord)
{
    // The Sun (0) gives Saturn (6), the sixth lord in vimshottari order when the Sun itself counts
    // as the first.
    return yogiLord >= 0 && yogiLord < 9 ? kAvayogiLords[static_cast<std::size_t>(yogiLord)] : 0;
}

QString zeroRashiText(int tithi, const KeyTranslator& translate)
{
    QStringList names;
    // Both halves of the month share the rows: tithi 16 uses row 1, sagittarius and pisces. Tithis
    // 14 and 29 meet the empty row, so the join gives "".
    for (const int sign : kZeroRashis[static_cast<std::size_t>(posMod(tithi, 15))]) {
        names.append(translate(signNameKey(sign)));
    }
    return names.join(QStringLiteral(" - "));
}

QString ayanaKey(int ayana)
{
    static const std::array<const char*, 2> keys = {"dakshinayan", "uttarayan"};
    return keyAt(keys, ayana);
}

QString golaKey(int gola)
{
    static const std::array<const char*, 2> keys = {"dakshin", "uttar"};
    return keyAt(keys, gola);
}

} // namespace kelvora
