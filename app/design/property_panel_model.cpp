/*
 * Holds the rules behind the property panel as free functions without widgets or changing state. A
 * selection is first reduced to the property keys its objects share; those keys then decide which
 * controls appear and which values a reset removes. For a key, the choice builders pair stored
 * values with translated labels, and the lookup and filter functions work on the lists they
 * return. The last two functions convert between typed text and stored values.
 */
#include "design/property_panel_model.h"

#include <cmath>

#include <QHash>

namespace kelvora {

namespace {

// An empty translator is allowed: the key itself then serves as the label.
QString tr(const DesignTranslator& translate, const QString& key)
{
    return translate ? translate(key) : key;
}

PropertyChoices textChoices(std::initializer_list<const char*> names, const DesignTranslator& translate)
{
    PropertyChoices choices;
    for (const char* name : names) {
        choices.append({Json(name), optionLabel(QString::fromLatin1(name), translate)});
    }
    return choices;
}

const QStringList kSampleImages = {QStringLiteral("assets/images/sample1.png"),
    QStringLiteral("assets/images/sample2.png"), QStringLiteral("assets/images/sample3.png")};

} // namespace

// The tests run from exact names to the general case, and the last return covers every other name,
// unknown ones included. Text and image objects offer neither showTitle nor objectType. The type
// name inside the objectType entry makes it drop out of the intersection as soon as two kinds are
// mixed.
QSet<QString> propertiesOfKind(const QString& typeName)
{
    const QString objectType = QStringLiteral("objectType:") + typeName;
    if (typeName == QLatin1String("TextWidget")) {
        return {QStringLiteral("chartingStyle"), QStringLiteral("fontFamily"), QStringLiteral("fontSize"),
            QStringLiteral("containerAlignment"), QStringLiteral("text"), QStringLiteral("color"),
            QStringLiteral("backgroundColor")};
    }
    if (typeName == QLatin1String("ImageWidget")) {
        return {QStringLiteral("chartingStyle"), QStringLiteral("sourceMode"), QStringLiteral("source"),
            QStringLiteral("imageFit")};
    }
    if (typeName.endsWith(QLatin1String("StringWidget"))) {
        return {QStringLiteral("chartingStyle"), QStringLiteral("showTitle"), QStringLiteral("containerAlignment"),
            objectType};
    }
    if (typeName == QLatin1String("NadiWidget") || typeName == QLatin1String("KPObjectWidget")
        || typeName == QLatin1String("CuspalLinksObjectWidget")) {
        return {QStringLiteral("chartingStyle"), QStringLiteral("showTitle"), QStringLiteral("sourceType"), objectType};
    }
    if (typeName == QLatin1String("MiscObjectsWidget")) {
        return {QStringLiteral("chartingStyle"), QStringLiteral("showTitle"), QStringLiteral("planetariumView"),
            objectType};
    }
    return {QStringLiteral("chartingStyle"), QStringLiteral("showTitle"), objectType};
}

QSet<QString> offeredProperties(const QList<DesignObject>& selection)
{
    if (selection.isEmpty()) {
        return {};
    }
    // Starts from the first object's keys and can only shrink. A TextWidget and an ImageWidget
    // together leave just chartingStyle.
    QSet<QString> offered = propertiesOfKind(selection.first().type);
    for (const DesignObject& object : selection) {
        offered.intersect(propertiesOfKind(object.type));
    }
    return offered;
}

bool isPropertyOffered(const QSet<QString>& offered, const QString& key, const DesignObject& primary)
{
    if (key == QLatin1String("objectType")) {
        return offered.contains(QStringLiteral("objectType:") + primary.type);
    }
    return offered.contains(key);
}

// A key stored with a null value counts as present, so null comes back rather than the default.
// Properties that are not a JSON object count as having no keys.
Json propertyOrDefault(const DesignObject& object, const QString& key, const Json& defaultValue)
{
    if (!object.properties.is_object()) {
        return defaultValue;
    }
    const auto found = object.properties.find(key.toStdString());
    return found == object.properties.end() ? defaultValue : *found;
}

// Compares the values as shown, not as stored: with a default of true, an object without showTitle
// and one that stores true are not mixed, while a third that stores false makes them so.
bool isPropertyMixed(
    const QList<DesignObject>& selection, const DesignObject& primary, const QString& key, const Json& defaultValue)
{
    const Json shown = propertyOrDefault(primary, key, defaultValue);
    for (const DesignObject& object : selection) {
        if (propertyOrDefault(object, key, defaultValue) != shown) {
            return true;
        }
    }
    return false;
}

const QStringList& appearanceKeys()
{
    static const QStringList keys = {QStringLiteral("color"), QStringLiteral("textColor"), QStringLiteral("titleColor"),
        QStringLiteral("borderColor"), QStringLiteral("titleBorderColor"), QStringLiteral("backgroundColor"),
        QStringLiteral("titleBackgroundColor"), QStringLiteral("fontFamily"), QStringLiteral("fontSize"),
        QStringLiteral("containerAlignment"), QStringLiteral("borderStyle"), QStringLiteral("borderWidth"),
        QStringLiteral("borderRadius"), QStringLiteral("titleBorderRadius"), QStringLiteral("showTitle")};
    return keys;
}

// Keeps the order of appearanceKeys. A single TextWidget gives color, backgroundColor, fontFamily,
// fontSize and containerAlignment; an ImageWidget gives nothing, because none of the keys it
// offers is an appearance key.
QStringList resetAppearanceKeys(const QList<DesignObject>& selection, const DesignObject& primary)
{
    const QSet<QString> offered = offeredProperties(selection);
    QStringList keys;
    for (const QString& key : appearanceKeys()) {
        if (isPropertyOffered(offered, key, primary)) {
            keys.append(key);
        }
    }
    return keys;
}

QString chartSourceLabel(KPChartSource member, const DesignTranslator& translate)
{
    return tr(translate, labelKey(member));
}

QString optionLabel(const QString& name, const DesignTranslator& translate)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("topLeft"), QStringLiteral("uiTopLeft")},
        {QStringLiteral("topCenter"), QStringLiteral("uiTopCenter")},
        {QStringLiteral("topRight"), QStringLiteral("uiTopRight")},
        {QStringLiteral("centerLeft"), QStringLiteral("uiCenterLeft")},
        {QStringLiteral("center"), QStringLiteral("uiCenter")},
        {QStringLiteral("centerRight"), QStringLiteral("uiCenterRight")},
        {QStringLiteral("bottomLeft"), QStringLiteral("uiBottomLeft")},
        {QStringLiteral("bottomCenter"), QStringLiteral("uiBottomCenter")},
        {QStringLiteral("bottomRight"), QStringLiteral("uiBottomRight")},
        {QStringLiteral("cover"), QStringLiteral("uiCover")},
        {QStringLiteral("contain"), QStringLiteral("uiContain")},
        {QStringLiteral("fill"), QStringLiteral("uiFill")},
        {QStringLiteral("fitWidth"), QStringLiteral("uiFitWidth")},
        {QStringLiteral("fitHeight"), QStringLiteral("uiFitHeight")},
        {QStringLiteral("none"), QStringLiteral("uiNone")},
        {QStringLiteral("scaleDown"), QStringLiteral("uiScaleDown")},
    };
    // A name without an entry is its own fallback key.
    return tr(translate, keys.value(name, name));
}

QString objectTypeLabelKey(const QString& typeName)
{
    return typeName == QLatin1String("NumerologyWidget") ? QStringLiteral("numElement") : QStringLiteral("uiObject");
}

// The stored value is the position in memberNames, so the order of that list is part of the stored
// format. A KP index for which memberAt finds no member falls back to the label of its name.
PropertyChoices objectTypeChoices(
    const QString& typeName, const QStringList& memberNames, const DesignTranslator& translate)
{
    const bool kp = typeName == QLatin1String("KPObjectWidget");
    PropertyChoices choices;
    for (int i = 0; i < memberNames.size(); ++i) {
        const auto kpMember = kp ? memberAt<KPObject>(i) : std::nullopt;
        choices.append(
            {Json(i), kpMember ? tr(translate, labelKey(*kpMember)) : optionLabel(memberNames[i], translate)});
    }
    return choices;
}

PropertyChoices sourceTypeChoices(const DesignTranslator& translate)
{
    PropertyChoices choices;
    // The loop bound keeps the index within the enum, which the unchecked dereference of memberAt
    // relies on.
    for (int i = 0; i < memberCount<KPChartSource>(); ++i) {
        choices.append({Json(i), chartSourceLabel(*memberAt<KPChartSource>(i), translate)});
    }
    return choices;
}

PropertyChoices chartingStyleChoices(const DesignTranslator& translate)
{
    PropertyChoices choices;
    for (int i = 0; i < memberCount<ChartingStyle>(); ++i) {
        choices.append({Json(i), tr(translate, labelKey(*memberAt<ChartingStyle>(i)))});
    }
    return choices;
}

PropertyChoices alignmentChoices(const DesignTranslator& translate)
{
    return textChoices({"topLeft", "topCenter", "topRight", "centerLeft", "center", "centerRight", "bottomLeft",
                           "bottomCenter", "bottomRight"},
        translate);
}

PropertyChoices imageFitChoices(const DesignTranslator& translate)
{
    return textChoices({"cover", "contain", "fill", "fitWidth", "fitHeight", "none", "scaleDown"}, translate);
}

PropertyChoices sourceModeChoices(const DesignTranslator& translate)
{
    return {{Json("url"), tr(translate, QStringLiteral("uiURL"))},
        {Json("asset"), tr(translate, QStringLiteral("uiAsset"))},
        {Json("file"), tr(translate, QStringLiteral("uiFile"))}};
}

PropertyChoices planetariumViewChoices(const DesignTranslator& translate)
{
    return {{Json("horizon"), tr(translate, QStringLiteral("miscHorizonView"))},
        {Json("zodiac"), tr(translate, QStringLiteral("miscZodiacView"))}};
}

PropertyChoices assetSourceChoices(const DesignObject& primary)
{
    PropertyChoices choices;
    for (const QString& path : kSampleImages) {
        choices.append({Json(path.toStdString()), path});
    }
    // The null default separates a missing source from a stored one. A stored text that is not
    // among the samples becomes an extra entry, so the list can mark it as the current choice; a
    // stored sample path is not listed twice.
    const Json source = propertyOrDefault(primary, QStringLiteral("source"), Json());
    if (source.is_string()) {
        const QString path = QString::fromStdString(source.get<std::string>());
        if (!kSampleImages.contains(path)) {
            choices.append({source, path});
        }
    }
    return choices;
}

QString choiceLabelOf(const PropertyChoices& choices, const Json& stored, const Json& defaultValue)
{
    // The outer loop runs over the wanted values, so a match for the stored value wins wherever it
    // stands in the list. With choices 0 to 4, a stored 9 and a default of 0, the first pass finds
    // nothing and the second returns the label of choice 0. Null never matches.
    for (const Json& wanted : {stored, defaultValue}) {
        for (const PropertyChoice& choice : choices) {
            if (!wanted.is_null() && choice.value == wanted) {
                return choice.label;
            }
        }
    }
    return {};
}

PropertyChoices matchingChoices(const PropertyChoices& choices, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    PropertyChoices matches;
    for (const PropertyChoice& choice : choices) {
        // An empty or blank query keeps all choices, since every label contains the empty text.
        if (choice.label.toLower().contains(wanted)) {
            matches.append(choice);
        }
    }
    return matches;
}

std::optional<double> numberFieldValue(const QString& text, const QString& key)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    if (value == 0 && key == QLatin1String("fontSize")) {
        return std::nullopt;
    }
    return value;
}

QString propertyValueText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Fifteen significant digits hide binary rounding noise. 18.0 is first written as "18" and
        // gets ".0" added, so it still reads as a decimal; 12.5 has its point already and 1e20
        // becomes "1e+20", so both stay as they are.
        QString text = QString::number(number, 'g', 15);
        if (std::isfinite(number) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
            text += QStringLiteral(".0");
        }
        return text;
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    // Integers, booleans, arrays and objects appear as their JSON text, such as 2 or true.
    return QString::fromStdString(value.dump());
}

} // namespace kelvora
