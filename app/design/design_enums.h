/*
 * Builds the enumerations of the design model from member lists, so that enumerators and their
 * names cannot drift apart, and offers generic functions over them. Each list is expanded twice,
 * once into the enum class and once into the name array of EnumTraits; counting, lookup by index
 * and lookup by name all go through that array. This rests on enumerators counting up from 0
 * without gaps, so that value, array position and stored index are one number. EditCommand and
 * NumerologyElement specialise EnumTraits directly and have to keep that rule themselves.
 */
#pragma once

#include <iterator>
#include <optional>

#include <QString>
#include <QStringView>

#include "calculators/numerology_element.h"

namespace kelvora {

// Enumerations of the design model. Layout files store a member by its index, so the order of
// every member list below is part of the stored form and must never change.
template <typename E> struct EnumTraits;

// The trailing comma is legal after the last member of an enum and of an array initialiser, so a
// list needs no special last entry.
#define KELVORA_ENUM_IDENT(member) member,
// The text is exactly the identifier, so renaming a member also changes what memberName gives,
// what memberNamed accepts and the default label key, while its index stays the same.
#define KELVORA_ENUM_NAME(member) #member,
// LIST is the bare name of a list macro, called twice here with a different X, which yields both
// parts in the same order: KELVORA_CHARTING_STYLE gives the enumerators north, south, common and
// the strings "north", "south", "common". Use it inside namespace kelvora, because it specialises
// EnumTraits there.
#define KELVORA_DEFINE_ENUM(Name, LIST)                                                                                \
    enum class Name { LIST(KELVORA_ENUM_IDENT) };                                                                      \
    template <> struct EnumTraits<Name> {                                                                              \
        static constexpr const char* name = #Name;                                                                     \
        static constexpr const char* members[] = {LIST(KELVORA_ENUM_NAME)};                                            \
    };

// clang-format off
#define KELVORA_KP_CHART_SOURCE(X) X(natal) X(progression) X(rotated) X(transit) X(movement)
#define KELVORA_CHARTING_STYLE(X) X(north) X(south) X(common)
// The label keys of this type sit in a table in design_enums.cpp that runs parallel to this list,
// so a new member goes last in both.
#define KELVORA_KP_OBJECT(X) X(aspects) X(bhavaChalit) X(cuspalPositions) X(cuspalSignificators) \
    X(generalSignificators) X(generalSignificatorPlanets) X(natalChart) X(planetaryPositions)    \
    X(primeSiginificators) X(smallAspects) X(navamsha)
// With no labelKey overload for this type, the key is the member name itself: cuspalPoints2 is
// looked up as "cuspalPoints2".
#define KELVORA_CUSP_LINK_OBJECT(X) X(cuspalSignificance) X(cuspalSignificance1) X(cuspalSignificance2)       \
    X(cuspalPoints) X(cuspalPoints1) X(cuspalPoints2) X(cuspalSignificationCusp) X(cuspalSignificationPlanet)
#define KELVORA_DASA_OBJECT(X) X(vimsottariDasa) X(muddhaDasa) X(currentDasaTable) X(currentBhuktiTable) \
    X(currentAnthraTable) X(currentSookshmaTable)
#define KELVORA_NADI_OBJECT(X) X(nadiCoordinates) X(nadiAspects) X(nadiChart) X(nadiBhavaChalit) \
    X(nadiPlanetaryPositions) X(nadiCuspalPositions)
#define KELVORA_JAMAKOL_OBJECT(X) X(jamakolChart) X(jamakolPositions) X(jamakolCalculations) X(jamakolDignities) \
    X(jamakolRelationships) X(jamakolAspects) X(jamakolMotion) X(jamakolFindings)
#define KELVORA_MISC_OBJECT(X) X(planetarium) X(astronomicalData)
#define KELVORA_DASA_PRINT_RANGE_KIND(X) X(anthra) X(shooksma) X(pran)
// The order is not alphabetical throughout: suryaKundli stands last, at index 33. Sorting it in
// after shashthamsaTable would push triPatakiChakra from 29 to 30, and indices already stored
// would then mean other members.
#define KELVORA_VARSHPHALA_OBJECT(X) X(ashtamsha) X(ashtamshaTable) X(bhavaChalit) X(bhavaPositions)            \
    X(chandraKundli) X(chaturthamsa) X(chaturthamsaTable) X(dashamsha) X(dashamshaTable) X(drekkana)            \
    X(drekkanaTable) X(dwadashamsa) X(dwadashamsaTable) X(ekadashamsha) X(ekadashamshaTable) X(harshaBala)      \
    X(hora) X(horaTable) X(navamsha) X(navamshaTable) X(panchamsha) X(panchamshaTable) X(panchvargeeyaBala)     \
    X(planetaryPositionsVarshphala) X(sahams) X(sapthamsa) X(sapthamsaTable) X(shashthamsa) X(shashthamsaTable) \
    X(triPatakiChakra) X(varshphalaChart) X(vedhas) X(yearLord) X(suryaKundli)
// Types may share member names, since each enum class has its own scope, but an index means
// something only together with its type: bhavaChalit is 5 here, 2 in VarshPhalaObject and 1 in
// KPObject.
#define KELVORA_VEDIC_OBJECT(X) X(akshavedamsa) X(akshavedamsaTable) X(ashtakVargaGraph) X(ashtamsha)            \
    X(ashtamshaTable) X(bhavaChalit) X(bhavaLagna) X(bhavaLagnaTable) X(bhavaPadas) X(bhavaPositions)            \
    X(bhavabalaTable) X(binashtakVargaAcendant) X(binashtakVargaJupiter) X(binashtakVargaMars)                   \
    X(binashtakVargaMercury) X(binashtakVargaMoon) X(binashtakVargaSaturn) X(binashtakVargaSun)                  \
    X(binashtakVargaVenus) X(binashtakVargaTableAscendant) X(binashtakVargaTableJupiter)                         \
    X(binashtakVargaTableMars) X(binashtakVargaTableMercury) X(binashtakVargaTableMoon)                          \
    X(binashtakVargaTableSaturn) X(binashtakVargaTableSun) X(binashtakVargaTableVenus) X(birthChart)             \
    X(chandraKundli) X(gocharaBhavaChalit) X(chaturthamsa) X(chaturthamsaTable) X(chaturvimsamsa)                \
    X(chaturvimsamsaTable) X(cuspalAspects) X(dashamsha) X(dashamshaTable) X(dhoomaadiGroup) X(drekkana)         \
    X(drekkanaTable) X(dwadashamsa) X(dwadashamsaTable) X(ekadashamsha) X(ekadashamshaTable)                     \
    X(ekadhipatiyaReductionsAscendant) X(ekadhipatiyaReductionsJupiter) X(ekadhipatiyaReductionsMars)            \
    X(ekadhipatiyaReductionsMercury) X(ekadhipatiyaReductionsMoon) X(ekadhipatiyaReductionsSaturn)               \
    X(ekadhipatiyaReductionsSun) X(ekadhipatiyaReductionsVenus) X(ghatikaLagna) X(ghatikaLagnaTable)             \
    X(gulikaadiGroup) X(hora) X(horaTable) X(horaLagna) X(horaLagnaTable) X(jaiminiAspects)                      \
    X(jaiminiSpecialPoints) X(karakas) X(karkamsha) X(khavedamsa) X(khavedamsaTable) X(gochara) X(lordships)     \
    X(nadiamsa) X(nadiamsaTable) X(nadiamshaDeities) X(naisargikMaitriChakra) X(navamsha) X(navamshaTable)       \
    X(panchadhaMaitriChakra) X(panchamsha) X(panchamshaTable) X(pindaShodhanaAscendant) X(pindaShodhanaJupiter)  \
    X(pindaShodhanaMars) X(pindaShodhanaMercury) X(pindaShodhanaMoon) X(pindaShodhanaSaturn) X(pindaShodhanaSun) \
    X(pindaShodhanaVenus) X(planetaryAspects) X(planetaryPositions) X(vimshopakaBala)                            \
    X(gocharaKundliPlanetaryPositions) X(sapthamsa) X(sapthamsaTable) X(saptavarga) X(saptavimsamsa)             \
    X(saptavimsamsaTable) X(sarashatakVarga) X(sarashatakVargaTable) X(shadbala) X(shadbalaTable) X(shashthamsa) \
    X(shashthamsaTable) X(shashtiamsha) X(shashtiamshaTable) X(shashtiamshaDeities) X(shodasamsa)                \
    X(shodasamsaTable) X(shodashvargaDignities) X(signsOccupiedBy16Divisions) X(specialAscendants)               \
    X(suryaKundli) X(swamsha) X(tatkalikMaitriChakra) X(trikonaReductionsAscendant) X(trikonaReductionsJupiter)  \
    X(trikonaReductionsMars) X(trikonaReductionsMercury) X(trikonaReductionsMoon) X(trikonaReductionsSaturn)     \
    X(trikonaReductionsSun) X(trikonaReductionsVenus) X(trimsamsa) X(trimsamsaTable) X(upagrahas)                \
    X(upapadaLagnaJaimini) X(vimsamsa) X(vimsamsaTable) X(sarvachanchaChakra) X(sudarshanChakra)                 \
    X(sarvatoBhadraChakra)
// Not interchangeable with the two string lists below, although many names recur: date is index 19
// here and 0 in both of them. Convert between the types by name, not by index.
#define KELVORA_CHART_STRINGS(X) X(aarudam) X(age) X(akas) X(ascendant) X(ascendantNumber) X(ayanGola)         \
    X(ayanamsa) X(avYogi) X(bhabhog) X(bhayat) X(beejaSputa) X(beejaSputaNavamsha) X(currentAnthra)            \
    X(currentBhukti) X(currentDasa) X(currentPran) X(currentSookshma) X(dasaBalance) X(dasaattimeofbirth)      \
    X(date) X(dst) X(yogaPointLord) X(gauriPanchang) X(gender) X(gmt) X(gulika) X(hora) X(horaryNumber)        \
    X(ishtkaal) X(kaalavela) X(karana) X(karanaBegining) X(karanaEnding) X(karanaatSunrise) X(kartikadi)       \
    X(kartikadiLunarMonth) X(kartikadiVikramiSamvat) X(kavippu) X(kshetraSputa) X(kshetraSputaNavamsha)        \
    X(latitude) X(lmt) X(lmtCorrection) X(longitude) X(mandiRising) X(moonnakshatraentry) X(moonnakshatraexit) \
    X(mukunnaVelai) X(nakshatra) X(nakshatraatSunrise) X(nadi) X(paksha) X(nextdaySunrise) X(obliquity)        \
    X(nameDetails) X(personName) X(place) X(rahuKaal) X(rashi) X(rashish) X(sakaSamvat) X(season)              \
    X(siderealTime) X(sunriseDegree) X(sunrise) X(sunsetDegree) X(sunset) X(sunsignWestern) X(tamilDate)       \
    X(tihiBegining) X(tithi) X(tithiEnding) X(tithiatSunrise) X(time) X(timeCorrection) X(timeZone) X(varna)   \
    X(vashya) X(yoni) X(yoga) X(yogaBegining) X(yogaEnding) X(yogaPoint) X(yogaatSunrise) X(yogi) X(zeroRashi) \
    X(gana) X(hinduWeekday) X(numBirthNumber) X(numBirthPlanet) X(numDestinyNumber) X(numDestinyPlanet)        \
    X(numCompoundBirth) X(numCompoundDestiny) X(numLifePath) X(numBirthday) X(numPersonalYear)                 \
    X(numPersonalMonth) X(numPersonalDay)
#define KELVORA_TRANSIT_STRINGS(X) X(date) X(time) X(place) X(longitude) X(latitude) X(timeZone) X(siderealTime) \
    X(obliquity) X(rashi) X(tithi) X(nakshatra) X(yoga) X(ayanamsa) X(sunsignWestern) X(ascendant) X(varna)      \
    X(vashya) X(yoni) X(rashish) X(gana) X(nadi) X(chaitradi) X(chaitradiVikramiSamvat) X(chaitradiLunarMonth)   \
    X(kartikadi) X(kartikadiVikramiSamvat) X(kartikadiLunarMonth) X(sakaSamvat) X(ayanGola) X(season) X(paksha)  \
    X(karana) X(zeroRashi) X(yogaPoint) X(yogi) X(avYogi) X(duplicateYogi) X(sunriseTime) X(sunsetTime)          \
    X(nextdaySunrise) X(hinduWeekday) X(mandiRising) X(tamilDate)
// Agrees with TransitStrings for date and time only at the start; index 2 is already siderealTime
// here and place there.
#define KELVORA_VARSHPHALA_STRINGS(X) X(date) X(time) X(siderealTime) X(obliquity) X(rashi) X(tithi)            \
    X(nakshatra) X(yoga) X(ayanamsa) X(ishtkaal) X(sunriseTime) X(sunsetTime) X(timeCorrection) X(gmt)          \
    X(lmtCorrection) X(lmt) X(sunsignWestern) X(ascendant) X(varna) X(vashya) X(yoni) X(rashish) X(gana)        \
    X(varshaPravesha) X(nadi) X(chaitradiVikramiSamvat) X(chaitradiLunarMonth) X(kartikadiVikramiSamvat)        \
    X(kartikadiLunarMonth) X(sakaSamvat) X(ayanGola) X(season) X(paksha) X(hinduWeekday) X(tithiatSunrise)      \
    X(nakshatraatSunrise) X(yogaatSunrise) X(karnaatSunrise) X(sunriseDegree) X(sunsetDegree) X(nextdaySunrise) \
    X(moonnakshatraentry) X(moonnakshatraexit) X(yogaBegining) X(yogaEnding) X(karanaBegining) X(karanaEnding)  \
    X(tithiBegining) X(tithiEnding) X(rahuKaal) X(yamakantaka) X(bhayat) X(bhabhog) X(karana) X(zeroRashi)      \
    X(yogaPoint) X(yogi) X(avYogi) X(yogaPointLord) X(akas)
#define KELVORA_DESIGN_MODE(X) X(display) X(print)
#define KELVORA_DEVICE_LAYOUT_TYPE(X) X(desktop) X(tablet) X(phone)
#define KELVORA_LAYER_COMMAND(X) X(back) X(backward) X(forward) X(front)
// clang-format on

KELVORA_DEFINE_ENUM(KPChartSource, KELVORA_KP_CHART_SOURCE)
KELVORA_DEFINE_ENUM(ChartingStyle, KELVORA_CHARTING_STYLE)
KELVORA_DEFINE_ENUM(KPObject, KELVORA_KP_OBJECT)
KELVORA_DEFINE_ENUM(CuspLinkObject, KELVORA_CUSP_LINK_OBJECT)
KELVORA_DEFINE_ENUM(DasaObject, KELVORA_DASA_OBJECT)
KELVORA_DEFINE_ENUM(NadiObject, KELVORA_NADI_OBJECT)
KELVORA_DEFINE_ENUM(JamakolObject, KELVORA_JAMAKOL_OBJECT)
// The numerology engine owns its element list; the design model names it like its own.
template <> struct EnumTraits<NumerologyElement> {
    static constexpr const char* name = "NumerologyElement";
    // Only the names are made here; the enum itself comes from the included header. Indices are
    // right as long as its values follow the order of this list, starting from 0.
    static constexpr const char* members[] = {KELVORA_NUMEROLOGY_ELEMENT(KELVORA_ENUM_NAME)};
};
KELVORA_DEFINE_ENUM(MiscObject, KELVORA_MISC_OBJECT)
KELVORA_DEFINE_ENUM(DasaPrintRangeKind, KELVORA_DASA_PRINT_RANGE_KIND)
KELVORA_DEFINE_ENUM(VarshPhalaObject, KELVORA_VARSHPHALA_OBJECT)
KELVORA_DEFINE_ENUM(VedicObject, KELVORA_VEDIC_OBJECT)
KELVORA_DEFINE_ENUM(ChartStrings, KELVORA_CHART_STRINGS)
KELVORA_DEFINE_ENUM(TransitStrings, KELVORA_TRANSIT_STRINGS)
KELVORA_DEFINE_ENUM(VarshphalaStrings, KELVORA_VARSHPHALA_STRINGS)
KELVORA_DEFINE_ENUM(DesignMode, KELVORA_DESIGN_MODE)
KELVORA_DEFINE_ENUM(DeviceLayoutType, KELVORA_DEVICE_LAYOUT_TYPE)
KELVORA_DEFINE_ENUM(LayerCommand, KELVORA_LAYER_COMMAND)

template <typename E> constexpr int memberCount()
{
    // Taken from the name array at compile time, so it can guard parallel tables in a
    // static_assert. For ChartingStyle it is 3.
    return static_cast<int>(std::size(EnumTraits<E>::members));
}

// The stored index of a member: its position in the member list.
template <typename E> constexpr int storedIndex(E value)
{
    // Holds because no list gives a member an explicit value.
    return static_cast<int>(value);
}

// The member at a stored index; none outside the list.
template <typename E> std::optional<E> memberAt(long long index)
{
    // The test runs on the long long, before any narrowing, so a huge number cannot wrap round
    // into a valid member. KPChartSource has five members: 4 gives movement, while 5 and -1 give
    // none.
    if (index < 0 || index >= memberCount<E>()) {
        return std::nullopt;
    }
    return static_cast<E>(index);
}

// The value has to be a real member, because its index goes into the array unchecked. A number
// from outside should pass through memberAt first, not through a plain cast.
template <typename E> QString memberName(E value)
{
    return QString::fromLatin1(EnumTraits<E>::members[storedIndex(value)]);
}

// The inverse of memberName: a linear search for the exact text, case included. For
// DeviceLayoutType "tablet" gives the member at index 1, while "Tablet" and an empty name give
// none. VedicObject has over a hundred members, so repeated lookups there are better done once and
// kept.
template <typename E> std::optional<E> memberNamed(QStringView name)
{
    for (int i = 0; i < memberCount<E>(); ++i) {
        if (name == QLatin1String(EnumTraits<E>::members[i])) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// How a value prints: "VedicObject.birthChart". Never used in stored files.
template <typename E> QString enumText(E value)
{
    // Both parts come from the traits and not from the enumerator, so EditCommand::remove prints
    // as "EditCommand.delete".
    return QLatin1String(EnumTraits<E>::name) + QLatin1Char('.') + memberName(value);
}

// The translation key of a member's label: its name, except where an overload below says otherwise.
template <typename E> QString labelKey(E value)
{
    return memberName(value);
}
// As ordinary functions these win over the template when both match equally well. Without the
// declarations a caller would still compile, but silently get the member name, such as
// "natalChart" where the table has "kpChart".
QString labelKey(KPObject value);
QString labelKey(KPChartSource value);
QString labelKey(ChartingStyle value);

} // namespace kelvora

namespace kelvora {

// Editor commands on the selected objects. `remove` is the member named "delete".
enum class EditCommand { copy, cut, paste, duplicate, remove };
// Written by hand because delete is a keyword and cannot be an enumerator, so one list could not
// supply both the identifier and the name. Nothing checks the two against each other: the string
// at each position must belong to the enumerator at that position.
template <> struct EnumTraits<EditCommand> {
    static constexpr const char* name = "EditCommand";
    // The last entry belongs to remove, so memberNamed finds that command under "delete" and gives
    // none for "remove". A command inserted into only one of the two lists would shift the names
    // of those after it.
    static constexpr const char* members[] = {"copy", "cut", "paste", "duplicate", "delete"};
};

// clang-format off
#define KELVORA_ALIGN_COMMAND(X) X(size) X(left) X(right) X(top) X(bottom) X(width) X(height) X(horizontal) X(vertical)
// clang-format on
KELVORA_DEFINE_ENUM(AlignCommand, KELVORA_ALIGN_COMMAND)

} // namespace kelvora
