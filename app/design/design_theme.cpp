/*
 * Turns a design theme into a JSON map and back, and builds the default theme. Text passes through
 * parseJson into designThemeFromJson, which fills the theme key by key; a colour that fails its
 * check throws, so the caller gets either a whole theme or none.
 */
#include "design/design_theme.h"

#include <limits>

#include "common/errors.h"

namespace kelvora {

namespace {

quint32 requireColour(const Json& map, const char* key)
{
    const Json& value = requireKey(map, key);
    if (!value.is_number_integer()) {
        throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
    }
    // The number may be held as signed or unsigned, so it is compared in the form it has, before
    // any narrowing. A bare cast would turn -1 into 0xFFFFFFFF, a valid opaque white; here -1 and
    // 4294967296 are refused and 4294967295 passes.
    const bool inRange = value.is_number_unsigned()
        ? value.get<quint64>() <= std::numeric_limits<quint32>::max()
        : value.get<qint64>() >= 0 && value.get<qint64>() <= std::numeric_limits<quint32>::max();
    if (!inRange) {
        throw TypeError(QStringLiteral("Invalid value for %1").arg(QLatin1String(key)));
    }
    return static_cast<quint32>(value.get<quint64>());
}

} // namespace

DesignTheme defaultDesignTheme(const DesignTranslator& translate)
{
    DesignTheme theme;
    theme.id = QStringLiteral("default");
    // An empty translator is allowed and leaves the untranslated key as the name.
    theme.name = translate ? translate(QStringLiteral("uiDefaultTheme")) : QStringLiteral("uiDefaultTheme");
    return theme;
}

Json designThemeToJson(const DesignTheme& theme)
{
    Json map = Json::object();
    map["id"] = theme.id;
    map["name"] = theme.name;
    map["textColor"] = theme.textColor;
    map["titleColor"] = theme.titleColor;
    map["borderColor"] = theme.borderColor;
    map["titleBorderColor"] = theme.titleBorderColor;
    map["titleBorderRadius"] = theme.titleBorderRadius;
    map["backgroundColor"] = theme.backgroundColor;
    map["titleBackgroundColor"] = theme.titleBackgroundColor;
    map["fontFamily"] = theme.fontFamily;
    map["fontSize"] = theme.fontSize;
    map["borderWidth"] = theme.borderWidth;
    return map;
}

DesignTheme designThemeFromJson(const Json& map)
{
    // Members with no line below keep the struct's defaults, even when the map holds other values
    // for them.
    DesignTheme theme;
    theme.id = requireString(map, "id");
    theme.name = requireString(map, "name");
    theme.fontFamily = requireString(map, "fontFamily");
    theme.textColor = requireColour(map, "textColor");
    theme.titleColor = requireColour(map, "titleColor");
    theme.borderColor = requireColour(map, "borderColor");
    theme.titleBorderColor = requireColour(map, "titleBorderColor");
    theme.backgroundColor = requireColour(map, "backgroundColor");
    theme.titleBackgroundColor = requireColour(map, "titleBackgroundColor");
    theme.fontSize = requireNumber(map, "fontSize");
    return theme;
}

DesignTheme parseDesignTheme(const QString& text)
{
    return designThemeFromJson(parseJson(text.toUtf8()));
}

} // namespace kelvora
