/*
 * Turns a stored design object into what the views read: a kind from its "objectType" index, and
 * one flat settings record merged from the table settings and the object's size. Kind and settings
 * take separate paths, so an index outside the member list still leaves usable settings for a
 * placeholder. The rest completes a render context, with a fallback for translation and graph
 * colours taken from a theme.
 */
#include "objects/vedic_object_settings.h"

#include "common/errors.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

template <typename Kind> std::optional<Kind> storedObjectKind(const DesignObject& object, Kind absent)
{
    const Json& p = object.properties;
    if (!p.is_object() || !p.contains("objectType")) {
        return absent;
    }
    const Json& value = p.at("objectType");
    // A stored null or a fraction such as 3.0 is no integer either and throws; only a missing key
    // selects the default kind.
    if (!value.is_number_integer()) {
        throw TypeError(QStringLiteral("Invalid value of the object property objectType"));
    }
    const long long index = value.get<long long>();
    // Tested as long long, before the narrowing cast below, so a huge stored index cannot wrap
    // round to a valid member.
    if (index < 0 || index >= memberCount<Kind>()) {
        return std::nullopt;
    }
    return memberAt<Kind>(static_cast<int>(index));
}

// The kind is read on its own (an unknown index shows a placeholder); the other values through
// the shared strict reader.
DesignObject withoutKind(const DesignObject& object)
{
    // Works on a copy so the caller's object keeps its kind. The object check matters because
    // erasing by key from any other JSON type throws.
    DesignObject copy = object;
    if (copy.properties.is_object()) {
        copy.properties.erase("objectType");
    }
    return copy;
}

// Width and height come from the object itself, the other values from the table settings.
VedicObjectSettings settingsFrom(const TableViewSettings& table, const DesignObject& object)
{
    VedicObjectSettings s;
    s.foregroundColor = table.textColor;
    s.titleForegroundColor = table.titleTextColor;
    s.borderColor = table.borderColor;
    s.titleBorderColor = table.titleBorderColor;
    s.titleBorderRadius = table.titleBorderRadius;
    s.backgroundColor = table.background;
    s.titleBackgroundColor = table.titleBackground;
    s.borderWidth = table.borderWidth;
    s.width = object.width;
    s.height = object.height;
    s.showTitle = table.showTitle;
    return s;
}

} // namespace

std::optional<VedicObject> storedVedicObjectKind(const DesignObject& object)
{
    return storedObjectKind(object, VedicObject::akshavedamsaTable);
}

std::optional<VarshPhalaObject> storedVarshaphalaObjectKind(const DesignObject& object)
{
    return storedObjectKind(object, VarshPhalaObject::harshaBala);
}

VedicObjectSettings varshaphalaObjectSettingsOf(const DesignObject& object, const ObjectBuildContext& context)
{
    return settingsFrom(readVarshaphalaViewSettings(withoutKind(object), context), object);
}

VedicObjectSettings vedicObjectSettingsOf(const DesignObject& object, const ObjectBuildContext& context)
{
    return settingsFrom(readVedicViewSettings(withoutKind(object), context), object);
}

QString VedicRenderContext::tr(const QString& key) const
{
    return translate ? translate(key) : kelvora::translate(key);
}

KeyTranslator VedicRenderContext::translator() const
{
    if (translate) {
        return translate;
    }
    // Captures nothing, so the returned translator may outlive the context.
    return [](const QString& key) { return kelvora::translate(key); };
}

// The match is case-sensitive and only looks at the end of the key; "Saturn" is found at i = 6 and
// gives 7.
int vedicKindIndex(const QString& key)
{
    static const char* const endings[] = {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"};
    for (int i = 0; i < 7; ++i) {
        if (key.endsWith(QLatin1String(endings[i]))) {
            return i + 1;
        }
    }
    return 0;
}

void applyThemeGraphColors(VedicRenderContext& context, const ColorTheme& theme)
{
    // Leaves the target untouched when the theme lacks the name and reports that, which lets the
    // calls below chain a second choice.
    auto take = [&theme](quint32& into, const char* name) {
        if (const auto colour = theme.color(QLatin1String(name))) {
            into = *colour;
            return true;
        }
        return false;
    };
    take(context.accentColor, "buttonBackground");
    take(context.errorColor, "error");
    if (!take(context.outlineColor, "surfaceVariant")) {
        take(context.outlineColor, "panel");
    }
    // Must follow the accent above: without a "success" colour this copies the accent just taken,
    // not the one the context came with.
    if (!take(context.successColor, "success")) {
        context.successColor = context.accentColor;
    }
    take(context.secondaryTextColor, "textSecondary");
    take(context.panelColor, "panel");
}

} // namespace kelvora
