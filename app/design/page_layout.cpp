/*
 * Holds the layout records' conversion to and from JSON, their ids and the rules for object
 * properties. Reading descends from layout to pages to objects, and a failed check at any depth
 * throws out of the whole read, so no partial layout is returned. normalizeObjectProperties is the
 * shared point: constructing, writing and copying an object all pass through it, which gives the
 * three the same idea of which properties an object may hold.
 */
#include "design/page_layout.h"

#include <array>

#include <QHash>
#include <QRandomGenerator>

#include "common/errors.h"
#include "settings/translation_service.h"

namespace kelvora {

// Matching is by exact text, case included, and a name not in the table is returned unchanged. A
// layout the user has called "Dasa" is therefore shown translated too. Only the shown name
// changes; the stored one is not touched.
QString shownDesignName(const QString& name)
{
    // The names in the shipped layouts and print bundles, with the key of each; the fixed
    // reports are labelled by their kind.
    static const QHash<QString, QString> shipped {
        {QStringLiteral("Standard"), QStringLiteral("shippedLayoutStandard")},
        {QStringLiteral("Standard A4"), QStringLiteral("shippedLayoutStandardA4")},
        {QStringLiteral("Birth Chart"), QStringLiteral("birthChart")},
        {QStringLiteral("Dasa"), QStringLiteral("dasa")},
        {QStringLiteral("KP"), QStringLiteral("shippedPageKp")},
        {QStringLiteral("Strength"), QStringLiteral("shippedPageStrength")},
        {QStringLiteral("Divisional Charts"), QStringLiteral("shippedPageDivisionalCharts")},
        {QStringLiteral("Natal Report"), QStringLiteral("shippedBundleNatalReport")},
        {QStringLiteral("Dasa Systems"), QStringLiteral("shippedBundleDasaSystems")},
        {QStringLiteral("Varshaphala"), QStringLiteral("shippedBundleVarshaphala")},
    };
    const auto it = shipped.constFind(name);
    return it == shipped.constEnd() ? name : translate(*it);
}

namespace {

const Json& requireFloat(const Json& map, const char* key)
{
    const Json& value = requireKey(map, key);
    if (!value.is_number_float()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return value;
}

// The check is passed as a pointer to a member function, so one helper serves objects and arrays
// alike. As with requireFloat, the result refers into `map`.
const Json& requireTyped(const Json& map, const char* key, bool (Json::*isType)() const noexcept)
{
    const Json& value = requireKey(map, key);
    if (!(value.*isType)()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    return value;
}

bool containsBorder(const std::string& key)
{
    // The match ignores case and position, so "borderWidth" and "titleBorderColor" both count.
    return QString::fromStdString(key).toLower().contains(QLatin1String("border"));
}

} // namespace

DesignObject::DesignObject(QString id_, QString type_, double x_, double y_, double width_, double height_,
    qint64 zIndex_, const Json& properties_)
    : id(std::move(id_))
    , type(std::move(type_))
    , x(x_)
    , y(y_)
    , width(width_)
    , height(height_)
    , zIndex(zIndex_)
    , properties(normalizeObjectProperties(type, properties_))
{
}

QString newDesignId()
{
    // The bound is exclusive, so the number runs from 0 to 0xFFFFF and always fits five hex
    // digits, padded with zeros: 255 gives "[#000ff]". With 1048576 possible ids a repeat can
    // occur, which is why the overload below takes a test for ids in use.
    const quint32 number = QRandomGenerator::global()->bounded(0x100000u);
    return QStringLiteral("[#%1]").arg(number, 5, 16, QLatin1Char('0'));
}

QString newDesignId(const std::function<bool(const QString&)>& taken)
{
    QString id = newDesignId();
    // An empty `taken` accepts the first id. Otherwise ids are drawn until one is free, so the
    // test must leave some id unclaimed for the loop to end.
    while (taken && taken(id)) {
        id = newDesignId();
    }
    return id;
}

PageLayout newPageLayout(
    QString id, QString name, const QString& firstPageName, const std::function<bool(const QString&)>& taken)
{
    PageLayout layout {std::move(id), std::move(name), {}, std::nullopt};
    // The page id is also checked against the new layout's own id, which the caller's test may not
    // know about yet. The layout is built first because `id` has been moved into it.
    layout.pages.append(LayoutPage {
        newDesignId([&](const QString& candidate) { return candidate == layout.id || (taken && taken(candidate)); }),
        firstPageName, {}});
    return layout;
}

Json normalizeObjectProperties(const QString& type, const Json& properties)
{
    Json result = Json::object();
    // Anything but an object counts as having no properties; the fixed values below are still
    // added.
    if (properties.is_object()) {
        // The keys of one map are distinct: appending spares a search per key.
        for (const auto& [key, value] : properties.items()) {
            // Border settings are dropped for each type, images included, whatever values they
            // hold.
            if (!containsBorder(key)) {
                appendNewMember(result, key, value);
            }
        }
    }
    const bool image = type == QLatin1String("ImageWidget");
    // Objects other than images get the fixed border values back. A text object with color,
    // borderWidth 3 and titleBorderColor ends with color, widths of 1.0 and radius 8.0; an image
    // with the same keys ends with color alone. Running the function on its own result changes
    // nothing.
    if (!image) {
        result["borderWidth"] = 1.0;
        result["titleBorderWidth"] = 1.0;
        result["titleBorderRadius"] = 8.0;
    }
    // Text objects keep their own text and background colours and images keep theirs; the other
    // types lose them here, as the theme supplies their colours. Erasing an absent key has no
    // effect.
    if (!image && type != QLatin1String("TextWidget")) {
        static const std::array<const char*, 7> colourKeys = {"color", "textColor", "titleColor", "borderColor",
            "titleBorderColor", "backgroundColor", "titleBackgroundColor"};
        for (const char* key : colourKeys) {
            result.erase(key);
        }
    }
    return result;
}

Json designObjectToJson(const DesignObject& object)
{
    Json map = Json::object();
    map["id"] = object.id;
    map["type"] = object.type;
    map["x"] = object.x;
    map["y"] = object.y;
    map["width"] = object.width;
    map["height"] = object.height;
    map["zIndex"] = object.zIndex;
    // Normalised again because `properties` can be changed after construction, and such a change
    // must not reach the stored form.
    map["properties"] = normalizeObjectProperties(object.type, object.properties);
    return map;
}

DesignObject designObjectFromJson(const Json& map)
{
    const QString id = requireString(map, "id");
    const QString type = requireString(map, "type");
    const double x = requireFloat(map, "x").get<double>();
    const double y = requireFloat(map, "y").get<double>();
    const double width = requireFloat(map, "width").get<double>();
    const double height = requireFloat(map, "height").get<double>();
    const qint64 zIndex = requireInteger(map, "zIndex");
    // An object without properties must still carry an empty map here; a missing key, null or an
    // array is refused.
    const Json& properties = requireTyped(map, "properties", &Json::is_object);
    return DesignObject(id, type, x, y, width, height, zIndex, properties);
}

Json layoutPageToJson(const LayoutPage& page)
{
    Json widgets = Json::array();
    for (const DesignObject& object : page.objects) {
        widgets.push_back(designObjectToJson(object));
    }
    Json map = Json::object();
    map["id"] = page.id;
    map["name"] = page.name;
    map["widgets"] = std::move(widgets);
    return map;
}

LayoutPage layoutPageFromJson(const Json& map)
{
    LayoutPage page {requireString(map, "id"), requireString(map, "name"), {}};
    for (const Json& widget : requireTyped(map, "widgets", &Json::is_array)) {
        page.objects.append(designObjectFromJson(widget));
    }
    return page;
}

Json pageLayoutToJson(const PageLayout& layout)
{
    Json pages = Json::array();
    for (const LayoutPage& page : layout.pages) {
        pages.push_back(layoutPageToJson(page));
    }
    Json map = Json::object();
    // The key is left out when there is no value, and the reader takes a missing key and null
    // alike as none.
    if (layout.fixedReport) {
        map["fixedReport"] = *layout.fixedReport;
    }
    map["id"] = layout.id;
    map["name"] = layout.name;
    map["pages"] = std::move(pages);
    return map;
}

PageLayout pageLayoutFromJson(const Json& map)
{
    PageLayout layout;
    // Checked before the optional member is looked up, so input that is not a map gets one clear
    // error instead of passing as a layout without fixedReport.
    if (!map.is_object()) {
        throw TypeError(QStringLiteral("Expected a map"));
    }
    if (const auto it = map.find("fixedReport"); it != map.end() && !it->is_null()) {
        layout.fixedReport = requireString(map, "fixedReport");
    }
    layout.id = requireString(map, "id");
    layout.name = requireString(map, "name");
    // An empty array is valid and gives a layout without pages; only a missing key or another type
    // throws.
    for (const Json& page : requireTyped(map, "pages", &Json::is_array)) {
        layout.pages.append(layoutPageFromJson(page));
    }
    return layout;
}

PageLayout copyPageLayout(const PageLayout& layout)
{
    // The values themselves, without writing and reading JSON text; each object's properties as
    // its stored form holds them, since a caller may have changed them after the object was made.
    PageLayout copy = layout;
    // Only the copy is normalised; the source keeps its properties even where they differ from the
    // stored form.
    for (LayoutPage& page : copy.pages) {
        for (DesignObject& object : page.objects) {
            object.properties = normalizeObjectProperties(object.type, object.properties);
        }
    }
    return copy;
}

} // namespace kelvora
