/*
 * Holds the table of design object kinds, the registry of their view builders, and the readers
 * that turn an object's stored JSON properties into view settings. The table gives each kind its
 * label key, default member and member count, and the table and string readers check "objectType"
 * against it. Strict readers accept a missing key but throw TypeError on a wrong type, null
 * included; loose ones also take null as missing. The two index readers at the end never throw and
 * fall back to a usable index instead.
 */
#include "objects/object_kinds.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "design/design_enums.h"
#include "drawing/font_service.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Gives the member names of different enums one common signature, so that a table row can hold the
// function as a plain pointer. An index without a member gives an empty text.
template <typename E> QString nameAt(int index)
{
    const auto member = memberAt<E>(index);
    return member ? memberName(*member) : QString();
}

struct KindRow {
    DesignObjectKindInfo info;
    // Null for kinds without members; check it before calling.
    QString (*memberName)(int);
};

const std::vector<KindRow>& kindRows()
{
    // Each row holds the type name, label key, default member and member count. Text and image
    // objects have no members, hence -1 and 0. The order here is also the order of
    // designObjectKinds().
    static const std::vector<KindRow> rows = {
        {{"NumerologyWidget", "numerology", 0, memberCount<NumerologyElement>()}, nameAt<NumerologyElement>},
        {{"JamakolWidget", "jamakol", 0, memberCount<JamakolObject>()}, nameAt<JamakolObject>},
        {{"TextWidget", "uiText", -1, 0}, nullptr},
        {{"ImageWidget", "uiImage", -1, 0}, nullptr},
        {{"MiscObjectsWidget", "uiMiscObject", 0, memberCount<MiscObject>()}, nameAt<MiscObject>},
        {{"NadiWidget", "uiNadiObject", 0, memberCount<NadiObject>()}, nameAt<NadiObject>},
        {{"KPObjectWidget", "uiKPObject", 6, memberCount<KPObject>()}, nameAt<KPObject>},
        {{"CuspalLinksObjectWidget", "uiCuspalLinksObject", 3, memberCount<CuspLinkObject>()}, nameAt<CuspLinkObject>},
        {{"VedicObjectWidget", "uiVedicObject", 1, memberCount<VedicObject>()}, nameAt<VedicObject>},
        {{"VarshaphalaObjectWidget", "uiVarshaphalaObject", 15, memberCount<VarshPhalaObject>()},
            nameAt<VarshPhalaObject>},
        {{"DasaObjectWidget", "currentDasaTable", 0, memberCount<DasaObject>()}, nameAt<DasaObject>},
        {{"NatalStringWidget", "uiNatalStrings", 55, memberCount<ChartStrings>()}, nameAt<ChartStrings>},
        {{"VarshaphalaStringWidget", "uiVarshaphalaStrings", 0, memberCount<VarshphalaStrings>()},
            nameAt<VarshphalaStrings>},
        {{"TransitStringWidget", "uiTransitStrings", 0, memberCount<TransitStrings>()}, nameAt<TransitStrings>},
    };
    return rows;
}

// The returned pointer refers to the static table and stays valid; an unknown name gives null.
const KindRow* rowOf(const QString& typeName)
{
    for (const auto& row : kindRows()) {
        if (typeName == QLatin1String(row.info.typeName)) {
            return &row;
        }
    }
    return nullptr;
}

[[noreturn]] void wrongValue(const char* key)
{
    throw TypeError(QStringLiteral("Invalid value of the object property ") + QLatin1String(key));
}

// Null means that the key is missing or the properties are no object at all. A stored JSON null is
// returned as a value, which lets the strict readers reject it and the loose ones accept it.
const Json* present(const Json& properties, const char* key)
{
    if (!properties.is_object()) {
        return nullptr;
    }
    const auto it = properties.find(key);
    return it == properties.end() ? nullptr : &*it;
}

// Present keys must have their type (null included); absent ones give the default.
bool strictBool(const Json& p, const char* key, bool fallback)
{
    const Json* v = present(p, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_boolean()) {
        wrongValue(key);
    }
    return v->get<bool>();
}

double strictFloat(const Json& p, const char* key, double fallback)
{
    const Json* v = present(p, key);
    if (!v) {
        return fallback;
    }
    // Only a number stored as floating point passes: 1.0 is read, while the integer 1 throws.
    if (!v->is_number_float()) {
        wrongValue(key);
    }
    return v->get<double>();
}

quint32 strictColour(const Json& p, const char* key, quint32 fallback)
{
    const Json* v = present(p, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_number_integer()) {
        wrongValue(key);
    }
    // Read as a 64-bit number first, because a colour such as 0xFF000000 (4278190080) does not fit
    // into an int. The cast keeps the low 32 bits, so a stored -1 becomes 0xFFFFFFFF.
    return static_cast<quint32>(v->get<long long>());
}

// Accepts 0 to count - 1, so with a count of 3 an index of 3 throws. The fallback is returned
// unchecked, which lets a kind without members yield its -1.
int strictIndex(const Json& p, const char* key, int fallback, int count)
{
    const Json* v = present(p, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_number_integer()) {
        wrongValue(key);
    }
    const long long index = v->get<long long>();
    if (index < 0 || index >= count) {
        wrongValue(key);
    }
    return static_cast<int>(index);
}

void checkChartingStyle(const Json& p)
{
    // Called only for its exception: the index is dropped, but a wrong type or an unknown style
    // stops the reading.
    strictIndex(p, "chartingStyle", 0, memberCount<ChartingStyle>());
}

// Missing and null both give the default.
QString looseText(const Json& p, const char* key, const QString& fallback)
{
    const Json* v = present(p, key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (!v->is_string()) {
        wrongValue(key);
    }
    return toQString(*v);
}

double looseNumber(const Json& p, const char* key, double fallback)
{
    const Json* v = present(p, key);
    if (!v || v->is_null()) {
        return fallback;
    }
    // Takes integers as well as floating-point numbers, unlike strictFloat().
    if (!v->is_number()) {
        wrongValue(key);
    }
    return v->get<double>();
}

BoxDecoration readDecoration(const Json& p)
{
    BoxDecoration d;
    d.alignment = looseText(p, "containerAlignment", d.alignment);
    d.borderStyle = looseText(p, "borderStyle", d.borderStyle);
    d.borderWidth = looseNumber(p, "borderWidth", d.borderWidth);
    // The radius does not follow looseNumber(): a missing key gives the default, but a stored null
    // throws.
    const Json* radius = present(p, "borderRadius");
    if (radius && !radius->is_number()) {
        wrongValue("borderRadius");
    }
    d.borderRadius = radius ? radius->get<double>() : d.borderRadius;
    return d;
}

// For readers that cannot go on without the kind's default member and count: an unknown type
// throws instead of giving null.
const KindRow& requireRow(const DesignObject& object)
{
    const KindRow* row = rowOf(object.type);
    if (!row) {
        throw TypeError(QStringLiteral("Unknown object kind: ") + object.type);
    }
    return *row;
}

} // namespace

const std::vector<DesignObjectKindInfo>& designObjectKinds()
{
    // Copied from the table once, on the first call; later calls return the same vector.
    static const std::vector<DesignObjectKindInfo> kinds = [] {
        std::vector<DesignObjectKindInfo> out;
        for (const auto& row : kindRows()) {
            out.push_back(row.info);
        }
        return out;
    }();
    return kinds;
}

const DesignObjectKindInfo* designObjectKind(const QString& typeName)
{
    const KindRow* row = rowOf(typeName);
    return row ? &row->info : nullptr;
}

QString objectMemberName(const QString& typeName, int index)
{
    const KindRow* row = rowOf(typeName);
    // Empty for an unknown kind, for a kind without members and for an index outside its enum.
    return row && row->memberName ? row->memberName(index) : QString();
}

bool isStringKind(const QString& typeName)
{
    // The name must belong to the table too, so an unknown name that merely ends in "StringWidget"
    // is no string kind.
    return designObjectKind(typeName) && typeName.endsWith(QLatin1String("StringWidget"));
}

bool isTableKind(const QString& typeName)
{
    // A list of its own, not derived from the kind table: a new table kind has to be added in both
    // places.
    static const QStringList tables = {QStringLiteral("KPObjectWidget"), QStringLiteral("CuspalLinksObjectWidget"),
        QStringLiteral("VedicObjectWidget"), QStringLiteral("VarshaphalaObjectWidget"),
        QStringLiteral("DasaObjectWidget")};
    return tables.contains(typeName);
}

// Keeps one entry per type name. A known name has its label and builder replaced in place and
// keeps its position; a new one goes to the end. Do not hold a pointer from find() across this
// call, as the entry may be overwritten or moved.
void ObjectKindRegistry::registerObjectKind(const QString& typeName, const QString& labelKey, ObjectViewBuilder builder)
{
    for (auto& entry : m_entries) {
        if (entry.typeName == typeName) {
            entry.labelKey = labelKey;
            entry.builder = std::move(builder);
            return;
        }
    }
    m_entries.push_back({typeName, labelKey, std::move(builder)});
}

const ObjectKindRegistry::Entry* ObjectKindRegistry::find(const QString& typeName) const
{
    for (const auto& entry : m_entries) {
        if (entry.typeName == typeName) {
            return &entry;
        }
    }
    return nullptr;
}

ObjectKindRegistry& objectKindRegistry()
{
    // Created on the first call and shared by the whole program.
    static ObjectKindRegistry registry;
    return registry;
}

QString objectKindLabel(const ObjectKindRegistry& registry, const QString& typeName,
    const std::function<QString(const QString&)>& translateKey)
{
    const auto* entry = registry.find(typeName);
    // An unregistered kind uses its type name as the key, so the label is never looked up without
    // one. Without translateKey the application's own translation is used.
    const QString key = entry ? entry->labelKey : typeName;
    return translateKey ? translateKey(key) : translate(key);
}

// Stores only what differs from the readers' defaults; most kinds start with an empty object. The
// natal string size is written as text here and repeated as numbers in newObjectOfKind(), so
// change both together.
Json defaultPropertiesForKind(const QString& typeName)
{
    Json properties = Json::object();
    if (typeName == QLatin1String("ImageWidget")) {
        properties["url"] = kImagePlaceholderSource.toStdString();
    } else if (typeName == QLatin1String("NatalStringWidget")) {
        properties["width"] = "550";
        properties["height"] = "30";
    }
    return properties;
}

DesignObject newObjectOfKind(const QString& typeName, const std::function<bool(const QString&)>& idTaken)
{
    const bool natal = typeName == QLatin1String("NatalStringWidget");
    // Natal strings start as a line of 550 by 30, everything else as a square of 300. With idTaken
    // the new id is chosen against the ids in use.
    return DesignObject(idTaken ? newDesignId(idTaken) : newDesignId(), typeName, 0, 0, natal ? 550 : 300,
        natal ? 30 : 300, 0, defaultPropertiesForKind(typeName));
}

// Reads a table object's settings and throws TypeError at the first value that does not fit, so no
// partly read settings are returned. Colours come from the context alone; colours stored in the
// object are not looked at.
TableViewSettings readTableViewSettings(const DesignObject& object, const ObjectBuildContext& context)
{
    const KindRow& row = requireRow(object);
    const Json& p = object.properties;
    TableViewSettings s;
    // A missing "objectType" gives the kind's default, such as member 6 for "KPObjectWidget".
    s.member = strictIndex(p, "objectType", row.info.defaultMember, row.info.memberCount);
    const bool kp = object.type == QLatin1String("KPObjectWidget");
    // The source is read and checked for these two kinds only; for others s.source keeps its
    // initial value, whatever "sourceType" holds.
    if (kp || object.type == QLatin1String("CuspalLinksObjectWidget")) {
        s.source = strictIndex(p, "sourceType", 0, memberCount<KPChartSource>());
    }
    if (kp) {
        s.movementPrint = strictBool(p, "isMovementPrint", false);
    }
    checkChartingStyle(p);
    s.showTitle = strictBool(p, "showTitle", true);
    s.textColor = context.colors.foreground;
    s.titleTextColor = context.colors.titleForeground;
    s.borderColor = s.titleBorderColor = context.colors.border;
    s.background = context.colors.background;
    s.titleBackground = context.colors.titleBackground;
    s.borderWidth = strictFloat(p, "borderWidth", 1.0);
    s.titleBorderRadius = strictFloat(p, "titleBorderRadius", 8.0);
    return s;
}

// Like the four readers below, only a name for the common one: the type stored in the object
// selects the table row, not the function that was called.
TableViewSettings readCuspalLinksViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readTableViewSettings(o, c);
}
TableViewSettings readDasaViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readTableViewSettings(o, c);
}
TableViewSettings readKpViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readTableViewSettings(o, c);
}
TableViewSettings readVarshaphalaViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readTableViewSettings(o, c);
}
TableViewSettings readVedicViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readTableViewSettings(o, c);
}

StringViewSettings readStringViewSettings(const DesignObject& object, const ObjectBuildContext& context)
{
    const KindRow& row = requireRow(object);
    const Json& p = object.properties;
    StringViewSettings s;
    s.member = strictIndex(p, "objectType", row.info.defaultMember, row.info.memberCount);
    checkChartingStyle(p);
    s.showTitle = strictBool(p, "showTitle", true);
    // Loose, so 12, 12.0 and null are all accepted, null giving the theme's size.
    s.fontSize = looseNumber(p, "fontSize", context.designTheme.fontSize);
    s.font = context.font;
    s.decoration = readDecoration(p);
    s.textColor = context.colors.foreground;
    // Fixed here, while tables take the background from the context's colours.
    s.background = 0x00000000;
    s.borderColor = context.colors.border;
    return s;
}

StringViewSettings readNatalStringViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readStringViewSettings(o, c);
}
StringViewSettings readTransitStringViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readStringViewSettings(o, c);
}
StringViewSettings readVarshaphalaStringViewSettings(const DesignObject& o, const ObjectBuildContext& c)
{
    return readStringViewSettings(o, c);
}

// Does not look up the kind, so object.type is not checked. Unlike the table and string readers it
// lets the object's own colours override those of the design theme.
TextViewSettings readTextViewSettings(const DesignObject& object, const ObjectBuildContext& context)
{
    const Json& p = object.properties;
    TextViewSettings s;
    const auto& tr = context.translate;
    // context.translate may be empty, and calling an empty std::function would throw, so the
    // global translate() steps in.
    s.text
        = looseText(p, "text", tr ? tr(QStringLiteral("uiDefaultText")) : translate(QStringLiteral("uiDefaultText")));
    s.fontFamily = knownFamilyOrDefault(looseText(p, "fontFamily", context.font.family));
    s.fontSize = looseNumber(p, "fontSize", context.designTheme.fontSize);
    checkChartingStyle(p);
    s.decoration = readDecoration(p);
    s.textColor = strictColour(p, "color", context.designTheme.textColor);
    s.background = strictColour(p, "backgroundColor", context.designTheme.backgroundColor);
    s.borderColor = strictColour(p, "borderColor", context.designTheme.borderColor);
    return s;
}

ImageViewSettings readImageViewSettings(const DesignObject& object)
{
    const Json& p = object.properties;
    ImageViewSettings s;
    checkChartingStyle(p);
    // Must be read before the source, whose default depends on it: the placeholder for "url", a
    // sample picture for "asset", and an empty text for any other mode.
    s.sourceMode = looseText(p, "sourceMode", s.sourceMode);
    const QString fallback = s.sourceMode == QLatin1String("url")
        ? kImagePlaceholderSource
        : (s.sourceMode == QLatin1String("asset") ? QStringLiteral("assets/images/sample1.png") : QString());
    s.source = looseText(p, "source", fallback);
    s.imageFit = looseText(p, "imageFit", s.imageFit);
    return s;
}

// Out-of-range numbers go to the nearest end. With a last index of 7, 9 gives 7, -3 gives 0 and
// 3.7 gives 3; a missing or non-numeric value gives defaultIndex.
int readClampedIndex(const Json& properties, const char* key, int defaultIndex, int lastIndex)
{
    const Json* v = present(properties, key);
    if (!v || !v->is_number()) {
        return defaultIndex;
    }
    const double value = std::trunc(v->get<double>());
    // Clamped while still a double, because converting a double too large for int is undefined.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(lastIndex)));
}

// Differs from readClampedIndex() in what is out of range: that gives 0, neither the nearest end
// nor defaultIndex. With a last index of 7, 9 gives 0, while a missing value still gives
// defaultIndex.
int readIndexOrFirst(const Json& properties, const char* key, int defaultIndex, int lastIndex)
{
    const Json* v = present(properties, key);
    if (!v || !v->is_number()) {
        return defaultIndex;
    }
    const double value = std::trunc(v->get<double>());
    return value < 0 || value > lastIndex ? 0 : static_cast<int>(value);
}

} // namespace kelvora
