#pragma once

#include <QString>

#include "common/json.h"
#include "design/page_layout.h"

namespace kelvora {

// Colours and font every object but text and images takes on a page. Colours are ARGB.
struct DesignTheme {
    QString id;
    QString name;
    quint32 textColor = 0xFF000000;
    quint32 titleColor = 0xFFFFFFFF;
    quint32 borderColor = 0xFF000000;
    double borderWidth = 1.0;
    quint32 titleBorderColor = 0xFF000000;
    double titleBorderRadius = 8.0;
    quint32 backgroundColor = 0x00000000;
    quint32 titleBackgroundColor = 0xBF014C81;
    QString fontFamily = QStringLiteral("Roboto");
    double fontSize = 16.0;

    bool operator==(const DesignTheme&) const = default;
};

// The built-in theme, named by the translation of "uiDefaultTheme".
DesignTheme defaultDesignTheme(const DesignTranslator& translate);

Json designThemeToJson(const DesignTheme& theme);
// Strict reader; the border width and title radius are not stored values and read as 1.0 and 8.0.
DesignTheme designThemeFromJson(const Json& map);
DesignTheme parseDesignTheme(const QString& text);

} // namespace kelvora
