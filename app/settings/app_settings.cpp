/*
 * Converts the settings record to and from a JSON map and owns the process-wide record. Reading
 * passes each field through a small helper, and the helper chosen decides whether a missing or
 * unusable value throws or falls back. The fields are gathered in a local record that is returned
 * only at the end, so a throw hands the caller nothing half read. Writing emits each key that the
 * reader asks for, with enumerations as the names the reader looks up.
 */
#include "settings/app_settings.h"

#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"

namespace kelvora {

namespace {

QString keyText(const char* key)
{
    return QLatin1String(key);
}

// Being noreturn lets the helpers below go straight on to read the value after a failed type test:
// past the test, the type is known to be right.
[[noreturn]] void wrongType(const char* key)
{
    throw TypeError(QStringLiteral("Invalid type for %1").arg(keyText(key)));
}

// The entry of a key, or null when it is missing or stored as null.
const Json* entry(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return nullptr;
    }
    // Points into the map itself, so the result holds only while the map lives and is not changed.
    return &*it;
}

// The strict reader of enumerations. A number or null fails as a TypeError, while text that
// matches no member fails as an ArgumentError naming the key and the text, so a caller can tell a
// wrong type from an unknown name.
template <typename E> E requiredMember(const Json& map, const char* key)
{
    const Json& value = requireKey(map, key);
    if (!value.is_string()) {
        wrongType(key);
    }
    const auto& name = value.get_ref<const std::string&>();
    if (const auto member = enumFromMemberName<E>(name)) {
        return *member;
    }
    throw ArgumentError(QStringLiteral("Unknown %1: %2").arg(keyText(key), QString::fromStdString(name)));
}

// A member by name when one matches, else the fallback; never fails.
template <typename E> E lenientMember(const Json& map, const char* key, E fallback)
{
    const Json* value = entry(map, key);
    if (!value || !value->is_string()) {
        return fallback;
    }
    return enumFromMemberName<E>(value->get_ref<const std::string&>()).value_or(fallback);
}

// Never throws: a missing key, null, the number 1 and the text "true" all read as false. Use
// optionalBool where a wrong type has to be reported.
bool onlyTrue(const Json& map, const char* key)
{
    const Json* value = entry(map, key);
    return value && value->is_boolean() && value->get<bool>();
}

// Only a missing or null entry gets the fallback; a present value of another type, such as 1 or
// "true", throws.
bool optionalBool(const Json& map, const char* key, bool fallback)
{
    const Json* value = entry(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_boolean()) {
        wrongType(key);
    }
    return value->get<bool>();
}

QString optionalText(const Json& map, const char* key, const QString& fallback)
{
    const Json* value = entry(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        wrongType(key);
    }
    return toQString(*value);
}

// Missing or null gives the fallback. A number written with a fraction part, even 5.0, is not an
// integer to the JSON library and throws.
int optionalInt(const Json& map, const char* key, int fallback)
{
    const Json* value = entry(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_number_integer()) {
        wrongType(key);
    }
    // Reads the number by its own signedness, so one above the signed 64-bit range does not turn
    // negative. A long double holds each int exactly, which keeps the comparison with the limits
    // exact.
    const auto n = value->is_number_unsigned() ? static_cast<long double>(value->get<unsigned long long>())
                                               : static_cast<long double>(value->get<long long>());
    // Must come before the cast: 4294967297 would otherwise narrow to 1 on common platforms and
    // pass for a real setting, whereas here it throws.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        wrongType(key);
    }
    return static_cast<int>(n);
}

// Whole numbers are accepted too, so a stored 10 reads as 10.0. The range is left to the caller,
// as optionalAngle does.
double optionalReal(const Json& map, const char* key, double fallback)
{
    const Json* value = entry(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_number()) {
        wrongType(key);
    }
    return value->get<double>();
}

// A missing angle becomes 0, which passes the test. 360 and -360 are accepted, 360.5 throws. It
// uses the same predicate that the header offers to others, so both sides agree on the limits.
double optionalAngle(const Json& map, const char* key)
{
    const double degrees = optionalReal(map, key, 0.0);
    if (!isSettingsAngle(degrees)) {
        wrongType(key);
    }
    return degrees;
}

// Lenient on purpose of display sizes: a missing, non-numeric, zero, negative or infinite value
// yields the fallback instead of failing the whole record.
double positiveSize(const Json& map, const char* key, double fallback)
{
    const Json* value = entry(map, key);
    if (!value || !value->is_number()) {
        return fallback;
    }
    const double size = value->get<double>();
    return std::isfinite(size) && size > 0 ? size : fallback;
}

// Keeps the rule that this field is never custom: a stored "custom" reads as lahiri, just as a
// missing or unknown name does.
AyanamsaType panchangAyanamsa(const Json& map)
{
    const auto type = lenientMember(map, "panchangAyanamsaType", AyanamsaType::lahiri);
    return type == AyanamsaType::custom ? AyanamsaType::lahiri : type;
}

// The stored text is the member's name, so renaming a member breaks stored maps: requiredMember
// would throw on the old name and lenientMember would silently fall back.
template <typename E> std::string memberJson(E value)
{
    return std::string(enumMemberName(value));
}

} // namespace

// The values come from the initialisers in the struct. This is not the same as reading a map
// without optional keys, since there useMeanSolarReturn becomes true, while here it is false.
AppSettings newSettings()
{
    return AppSettings {};
}

// The finite test comes first and turns away NaN and both infinities; the limits themselves are
// allowed.
bool isSettingsAngle(double degrees)
{
    return std::isfinite(degrees) && std::fabs(degrees) <= 360.0;
}

AppSettings settingsFromJson(const Json& map)
{
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    // A default record supplies most fallbacks, so changing an initialiser in the struct also
    // changes what a missing key reads as. The font sizes and the two angles have their fallbacks
    // written out separately.
    const AppSettings d;
    AppSettings s;
    s.chartType = requiredMember<ChartStyle>(map, "chartType");
    s.language = optionalText(map, "language", d.language);
    s.monthFirstDate = onlyTrue(map, "monthFirstDate");
    s.showDateTimePickers = onlyTrue(map, "showDateTimePickers");
    s.documentFontFamily = optionalText(map, "documentFontFamily", d.documentFontFamily);
    s.minimumFontSize = positiveSize(map, "minimumFontSize", 10);
    s.maximumFontSize = positiveSize(map, "maximumFontSize", 20);
    // Each size was checked alone, so the pair may still be crossed. A stored minimum of 24 with
    // no maximum gives 24 and 20, and the maximum is then raised to 24.
    if (s.maximumFontSize < s.minimumFontSize) {
        s.maximumFontSize = s.minimumFontSize;
    }
    s.allowDifferentFontSizes = optionalBool(map, "allowDifferentFontSizes", d.allowDifferentFontSizes);
    s.printFooter = optionalText(map, "printFooter", d.printFooter);
    s.printHeader = optionalText(map, "printHeader", d.printHeader);
    s.showMilliSeconds = optionalBool(map, "showMilliSeconds", d.showMilliSeconds);
    s.rahuKetu = requiredMember<NodeType>(map, "rahuKetu");
    s.daysInDasa = requiredMember<DasaYearLength>(map, "daysInDasa");
    s.houseSystemVedic = requiredMember<HouseSystem>(map, "houseSystemVedic");
    s.houseSystemKP = requiredMember<HouseSystem>(map, "houseSystemKP");
    s.calcOnDiskCenter = optionalBool(map, "calcOnDiskCenter", d.calcOnDiskCenter);
    s.allowForRefraction = optionalBool(map, "allowForRefraction", d.allowForRefraction);
    s.dasaPoortham = requiredMember<DasaPoortham>(map, "dasaPoortham");
    s.lagnaInTransit = requiredMember<LagnaInTransit>(map, "lagnaInTransit");
    s.ayanamsaType = requiredMember<AyanamsaType>(map, "ayanamsaType");
    s.panchangAyanamsaType = panchangAyanamsa(map);
    // These four accept an unknown or missing name and take the default, so such a map still
    // loads; the enumerations read with requiredMember would reject it.
    s.jamakolRingMethod = lenientMember(map, "jamakolRingMethod", d.jamakolRingMethod);
    s.jamakolUdayamMethod = lenientMember(map, "jamakolUdayamMethod", d.jamakolUdayamMethod);
    s.jamakolArudamMethod = lenientMember(map, "jamakolArudamMethod", d.jamakolArudamMethod);
    s.jamakolMaandiMethod = lenientMember(map, "jamakolMaandiMethod", d.jamakolMaandiMethod);
    s.jamakolFunctionalSigns = optionalBool(map, "jamakolFunctionalSigns", d.jamakolFunctionalSigns);
    s.geocentricLatitude = optionalBool(map, "geocentricLatitude", d.geocentricLatitude);
    s.houseInDigbala = requiredMember<HouseInDigbala>(map, "houseInDigbala");
    s.mercInDrigbala = requiredMember<MercuryNature>(map, "mercInDrigbala");
    s.mercInPakshabala = requiredMember<MercuryNature>(map, "mercInPakshabala");
    s.karakas = requiredMember<KarakaScheme>(map, "karakas");
    s.varshaPhala = requiredMember<NodeType>(map, "varshaPhala");
    s.jupiterDrikBala = requiredMember<JupiterDrikBala>(map, "jupiterDrikBala");
    s.virgoRashiPinda = requiredMember<VirgoRashiPinda>(map, "virgoRashiPinda");
    s.ashtakVargaType = requiredMember<AshtakavargaType>(map, "ashtakVargaType");
    s.expForPadas = requiredMember<ExpForPadas>(map, "expForPadas");
    s.cityId = optionalInt(map, "cityId", d.cityId);
    s.cuspalOrder1 = optionalInt(map, "cuspalOrder1", d.cuspalOrder1);
    s.cuspalOrder2 = optionalInt(map, "cuspalOrder2", d.cuspalOrder2);
    s.cuspalOrder3 = optionalInt(map, "cuspalOrder3", d.cuspalOrder3);
    s.cuspalOrder4 = optionalInt(map, "cuspalOrder4", d.cuspalOrder4);
    s.cuspalElimination = optionalBool(map, "cuspalElimination", d.cuspalElimination);
    s.userDefinedStartYear = optionalInt(map, "userDefinedStartYear", d.userDefinedStartYear);
    s.userDefinedStartMonth = optionalInt(map, "userDefinedStartMonth", d.userDefinedStartMonth);
    s.userDefinedStartDay = optionalInt(map, "userDefinedStartDay", d.userDefinedStartDay);
    // Unlike the font sizes, an angle out of range is not replaced: it throws and the whole read
    // fails.
    s.userDefinedStartAyan = optionalAngle(map, "userDefinedStartAyan");
    s.ayanDiffOffset = optionalAngle(map, "ayanDiffOffset");
    // Records stored before the option existed used the mean solar return.
    s.useMeanSolarReturn = optionalBool(map, "useMeanSolarReturn", true);
    return s;
}

// Writes each field even when it equals its default. A new field needs a line both here and in
// settingsFromJson; without one of them its value is lost between saving and loading.
Json settingsToJson(const AppSettings& s)
{
    Json map = Json::object();
    map["chartType"] = memberJson(s.chartType);
    map["showMilliSeconds"] = s.showMilliSeconds;
    map["rahuKetu"] = memberJson(s.rahuKetu);
    map["daysInDasa"] = memberJson(s.daysInDasa);
    map["houseSystemVedic"] = memberJson(s.houseSystemVedic);
    map["houseSystemKP"] = memberJson(s.houseSystemKP);
    map["calcOnDiskCenter"] = s.calcOnDiskCenter;
    map["allowForRefraction"] = s.allowForRefraction;
    map["dasaPoortham"] = memberJson(s.dasaPoortham);
    map["lagnaInTransit"] = memberJson(s.lagnaInTransit);
    map["ayanamsaType"] = memberJson(s.ayanamsaType);
    map["panchangAyanamsaType"] = memberJson(s.panchangAyanamsaType);
    map["jamakolRingMethod"] = memberJson(s.jamakolRingMethod);
    map["jamakolUdayamMethod"] = memberJson(s.jamakolUdayamMethod);
    map["jamakolArudamMethod"] = memberJson(s.jamakolArudamMethod);
    map["jamakolMaandiMethod"] = memberJson(s.jamakolMaandiMethod);
    map["jamakolFunctionalSigns"] = s.jamakolFunctionalSigns;
    map["geocentricLatitude"] = s.geocentricLatitude;
    map["houseInDigbala"] = memberJson(s.houseInDigbala);
    map["mercInDrigbala"] = memberJson(s.mercInDrigbala);
    map["mercInPakshabala"] = memberJson(s.mercInPakshabala);
    map["karakas"] = memberJson(s.karakas);
    map["varshaPhala"] = memberJson(s.varshaPhala);
    map["jupiterDrikBala"] = memberJson(s.jupiterDrikBala);
    map["virgoRashiPinda"] = memberJson(s.virgoRashiPinda);
    map["ashtakVargaType"] = memberJson(s.ashtakVargaType);
    map["expForPadas"] = memberJson(s.expForPadas);
    map["cityId"] = s.cityId;
    map["language"] = s.language;
    map["monthFirstDate"] = s.monthFirstDate;
    map["showDateTimePickers"] = s.showDateTimePickers;
    map["documentFontFamily"] = s.documentFontFamily;
    map["minimumFontSize"] = s.minimumFontSize;
    map["maximumFontSize"] = s.maximumFontSize;
    map["allowDifferentFontSizes"] = s.allowDifferentFontSizes;
    map["cuspalOrder1"] = s.cuspalOrder1;
    map["cuspalOrder2"] = s.cuspalOrder2;
    map["cuspalOrder3"] = s.cuspalOrder3;
    map["cuspalOrder4"] = s.cuspalOrder4;
    map["cuspalElimination"] = s.cuspalElimination;
    map["userDefinedStartYear"] = s.userDefinedStartYear;
    map["userDefinedStartMonth"] = s.userDefinedStartMonth;
    map["userDefinedStartDay"] = s.userDefinedStartDay;
    map["userDefinedStartAyan"] = s.userDefinedStartAyan;
    map["ayanDiffOffset"] = s.ayanDiffOffset;
    // Has to be written even when false, because the reader takes a missing key as true.
    map["useMeanSolarReturn"] = s.useMeanSolarReturn;
    map["printHeader"] = s.printHeader;
    map["printFooter"] = s.printFooter;
    return map;
}

// Built with default values on the first call. It returns a reference, so assigning through it
// replaces the settings for every holder at once. The language guards the first construction
// against concurrent callers, but not later reads and writes.
AppSettings& globalSettings()
{
    static AppSettings settings;
    return settings;
}

} // namespace kelvora
