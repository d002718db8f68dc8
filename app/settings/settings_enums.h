/*
 * Ties each settings enumeration to the texts it is stored by. A macro specialises EnumMembers for
 * each type with an array of names, and the conversions use the enumerator's value as an index
 * into that array, in both directions. This works because no enumerator has an explicit value, so
 * they count from 0 just as the array does. A type without a specialisation fails to compile when
 * converted.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include <QString>

// The enumerations of the settings record. Every engine reads them; each is stored by the name of
// its member, exactly as spelled here, so the member lists below are also the stored texts.
namespace kelvora {

// An enumeration and its name list further down must be changed together and in the same order.
// The compiler does not compare them, and a swap in one alone would store a member under another's
// name.
enum class ChartStyle { southIndian, northIndian };
enum class NodeType { trueNode, meanNode };
enum class DasaYearLength { days360, days365, days327 };
enum class HouseSystem {
    sripati,
    equalhouse,
    horizon,
    campanus,
    koch,
    placidus,
    ragioMontanus,
    equalVehlow,
    meridianHouses
};
enum class DasaPoortham { points40, points12 };
enum class LagnaInTransit { lagnaFromBirthChart, lagnaAtTimeOfEvent, moonAtTimeOfEvent };
enum class AyanamsaType { krishnamurtiRefined, custom, lahiri, raman, sayana, yukteshwar, bhasin, fagan, iau2006 };
enum class JamakolRingMethod { fixedSixClock, solarHalf };
enum class JamakolUdayamMethod { equalSolarHalf, fixedHour, roundedTamilMonth, roundedVakyaMonth };
enum class JamakolArudamMethod { clockMinutes, number108 };
enum class JamakolMaandiMethod { sunOffset, chartAscendant };
enum class HouseInDigbala { useCusp, useKendra };
enum class MercuryNature { maleficIfWithMalefic, alwaysBenefic };
enum class KarakaScheme { karaka7NoRahu, karaka7WithRahu, karaka8 };
enum class JupiterDrikBala { fullWeight, quarterWeight };
enum class VirgoRashiPinda { points5, points6 };
enum class AshtakavargaType { parashara, varahamihira };
// trueVal has the value 0 and falseVal the value 1, the reverse of bool, so a plain cast to or
// from bool would turn the meaning round.
enum class ExpForPadas { trueVal, falseVal };

// The stored names of an enumeration's members, in declaration order.
template <typename E> struct EnumMembers;

// The array's length is deduced from the texts, and the literals decay to const char*, so names of
// different lengths fit into one array.
#define KELVORA_ENUM_MEMBERS(Type, ...)                                                                                \
    template <> struct EnumMembers<Type> {                                                                             \
        static constexpr std::array names = {__VA_ARGS__};                                                             \
    };

KELVORA_ENUM_MEMBERS(ChartStyle, "southIndian", "northIndian")
KELVORA_ENUM_MEMBERS(NodeType, "trueNode", "meanNode")
KELVORA_ENUM_MEMBERS(DasaYearLength, "days360", "days365", "days327")
KELVORA_ENUM_MEMBERS(HouseSystem, "sripati", "equalhouse", "horizon", "campanus", "koch", "placidus", "ragioMontanus",
    "equalVehlow", "meridianHouses")
KELVORA_ENUM_MEMBERS(DasaPoortham, "points40", "points12")
KELVORA_ENUM_MEMBERS(LagnaInTransit, "lagnaFromBirthChart", "lagnaAtTimeOfEvent", "moonAtTimeOfEvent")
KELVORA_ENUM_MEMBERS(AyanamsaType, "krishnamurtiRefined", "custom", "lahiri", "raman", "sayana", "yukteshwar", "bhasin",
    "fagan", "iau2006")
KELVORA_ENUM_MEMBERS(JamakolRingMethod, "fixedSixClock", "solarHalf")
KELVORA_ENUM_MEMBERS(JamakolUdayamMethod, "equalSolarHalf", "fixedHour", "roundedTamilMonth", "roundedVakyaMonth")
KELVORA_ENUM_MEMBERS(JamakolArudamMethod, "clockMinutes", "number108")
KELVORA_ENUM_MEMBERS(JamakolMaandiMethod, "sunOffset", "chartAscendant")
KELVORA_ENUM_MEMBERS(HouseInDigbala, "useCusp", "useKendra")
KELVORA_ENUM_MEMBERS(MercuryNature, "maleficIfWithMalefic", "alwaysBenefic")
KELVORA_ENUM_MEMBERS(KarakaScheme, "karaka7NoRahu", "karaka7WithRahu", "karaka8")
KELVORA_ENUM_MEMBERS(JupiterDrikBala, "fullWeight", "quarterWeight")
KELVORA_ENUM_MEMBERS(VirgoRashiPinda, "points5", "points6")
KELVORA_ENUM_MEMBERS(AshtakavargaType, "parashara", "varahamihira")
KELVORA_ENUM_MEMBERS(ExpForPadas, "trueVal", "falseVal")

#undef KELVORA_ENUM_MEMBERS

template <typename E> constexpr std::size_t enumMemberCount = EnumMembers<E>::names.size();

// The stored name of a member ("placidus").
template <typename E> constexpr std::string_view enumMemberName(E value)
{
    // There is no range check, so the value must be a declared enumerator: 2 cast to ChartStyle
    // would index past its two names.
    return EnumMembers<E>::names[static_cast<std::size_t>(value)];
}

template <typename E> QString enumMemberText(E value)
{
    // The names are plain ASCII, so reading them as Latin-1 is exact.
    const std::string_view name = enumMemberName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The member whose stored name equals `name` exactly (case-sensitive), else none.
template <typename E> constexpr std::optional<E> enumFromMemberName(std::string_view name)
{
    const auto& names = EnumMembers<E>::names;
    // The index of the match is the enumerator itself: "placidus" is found at i = 5 and becomes
    // HouseSystem::placidus, while "Placidus" matches nothing.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == names[i]) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

} // namespace kelvora
