#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "common/json.h"

namespace kelvora {

// One named colour of a theme, 0xAARRGGBB in sRGB.
struct ThemeColor {
    QString name;
    quint32 argb = 0;

    bool operator==(const ThemeColor&) const = default;
};

// A colour theme as its file gives it: the colours keep the file's order.
struct ColorTheme {
    QString id = QStringLiteral("unknown");
    QString name = QStringLiteral("Unnamed Theme");
    std::vector<ThemeColor> colors;

    std::optional<quint32> color(const QString& colorName) const;
    bool operator==(const ColorTheme&) const = default;
};

// "#RRGGBB" (opaque) or "#AARRGGBB", the "#" optional, blanks around allowed, digits in any
// case. Fails with ArgumentError "Invalid color \"<text>\". Expected #RRGGBB or #AARRGGBB.".
quint32 parseHexColor(const QString& text);

// Reads a decoded theme file: its "colors" object of colour texts, its "id" and "name".
ColorTheme parseColorTheme(const Json& object);

// Reads a theme file; its root must be a JSON object ("Theme JSON root must be an object.").
ColorTheme readThemeFile(const QString& path);

// The family of a theme id: the id without a trailing "_light".
QString baseThemeId(const QString& id);

} // namespace kelvora
