/*
 * Turns theme JSON into a ColorTheme and looks colours up in it. readThemeFile reads and parses
 * the file, then hands the root object to parseColorTheme, which sends each colour text through
 * parseHexColor and fills in the id and name last. A bad colour or a wrongly typed field throws,
 * so a caller gets a whole theme or none.
 */
#include "settings/color_theme.h"

#include <algorithm>

#include <QFile>

#include "common/atomic_file.h"
#include "common/errors.h"

namespace kelvora {

// Searches in list order by exact, case-sensitive name, and the first match wins. An unknown name
// gives nullopt, which cannot be mistaken for the colour value 0.
std::optional<quint32> ColorTheme::color(const QString& colorName) const
{
    for (const ThemeColor& c : colors) {
        if (c.name == colorName) {
            return c.argb;
        }
    }
    return std::nullopt;
}

quint32 parseHexColor(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'#')) {
        digits.remove(0, 1);
    }
    // Six digits get an opaque alpha in front: "#1a2B3c" becomes "FF1a2B3c" and parses to
    // 0xFF1A2B3C.
    if (digits.size() == 6) {
        digits.prepend(QStringLiteral("FF"));
    }
    if (digits.size() != 8) {
        throw ArgumentError(QStringLiteral("Invalid color \"%1\". Expected #RRGGBB or #AARRGGBB.").arg(text));
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt also takes a sign or a "0x" prefix; a colour text is hexadecimal digits only.
    const bool onlyDigits = std::all_of(digits.cbegin(), digits.cend(),
        [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); });
    if (!ok || !onlyDigits) {
        throw ArgumentError(QStringLiteral("Invalid hexadecimal number \"%1\"").arg(digits));
    }
    return value;
}

ColorTheme parseColorTheme(const Json& object)
{
    const auto colors = object.is_object() ? object.find("colors") : object.end();
    if (!object.is_object() || colors == object.end() || !colors->is_object()) {
        throw ArgumentError(QStringLiteral("Theme JSON must contain a \"colors\" object."));
    }
    ColorTheme theme;
    for (const auto& [key, value] : colors->items()) {
        const QString name = QString::fromStdString(key);
        if (!value.is_string()) {
            throw ArgumentError(QStringLiteral("Theme color \"%1\" must be a hex string.").arg(name));
        }
        theme.colors.push_back({name, parseHexColor(toQString(value))});
    }
    // A missing or null member keeps the default that the theme already holds; a member of another
    // type throws TypeError.
    const auto text = [&object](const char* key, const QString& fallback) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            return fallback;
        }
        if (!it->is_string()) {
            throw TypeError(QStringLiteral("Invalid type for %1").arg(QLatin1String(key)));
        }
        return toQString(*it);
    };
    theme.id = text("id", theme.id);
    theme.name = text("name", theme.name);
    return theme;
}

ColorTheme readThemeFile(const QString& path)
{
    const Json root = parseJson(readWholeFile(path, StoredFileKind::theme));
    if (!root.is_object()) {
        throw ArgumentError(QStringLiteral("Theme JSON root must be an object."));
    }
    return parseColorTheme(root);
}

QString baseThemeId(const QString& id)
{
    // "ocean_light" gives "ocean"; an id without the suffix comes back unchanged, and the match is
    // case-sensitive.
    const QString suffix = QStringLiteral("_light");
    return id.endsWith(suffix) ? id.chopped(suffix.size()) : id;
}

} // namespace kelvora
