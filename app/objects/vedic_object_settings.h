#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "common/key_translator.h"
#include "design/design_enums.h"
#include "design/page_layout.h"
#include "objects/object_kinds.h"
#include "settings/color_theme.h"
#include "settings/settings_enums.h"
#include "vedic/chart_kind.h"

namespace kelvora {

// What every vedic object's view receives from its host: the document-object colours of the
// theme, the outline and corner values of the object's properties, its size and the title flag.
// Built anew each time the object's properties are applied; views only read it.
struct VedicObjectSettings {
    quint32 foregroundColor = 0xFF000000;
    quint32 titleForegroundColor = 0xFFFFFFFF;
    quint32 borderColor = 0xFF000000;
    quint32 titleBorderColor = 0xFF000000;
    double titleBorderRadius = 8.0;
    quint32 backgroundColor = 0x00000000;
    quint32 titleBackgroundColor = 0xBF014C81;
    double borderWidth = 1.0;
    double width = 300.0;
    double height = 300.0;
    bool showTitle = true;
};

// The stored "objectType" of a vedic object as a kind. Absent: `akshavedamsaTable`. An index
// outside the member list (a page written by another version) gives none; a value of the wrong
// type throws TypeError, as the strict readers do.
std::optional<VedicObject> storedVedicObjectKind(const DesignObject& object);

// The settings record of a vedic object from its properties and the document-object colours.
// Reads "showTitle", "borderWidth", "titleBorderRadius" and type-checks "chartingStyle"; TypeError
// for a present value of the wrong type.
VedicObjectSettings vedicObjectSettingsOf(const DesignObject& object, const ObjectBuildContext& context);

// The same for a varshaphala object, whose absent "objectType" is `harshaBala`.
std::optional<VarshPhalaObject> storedVarshaphalaObjectKind(const DesignObject& object);
VedicObjectSettings varshaphalaObjectSettingsOf(const DesignObject& object, const ObjectBuildContext& context);

// How the tables are drawn in the moment of a build: the document's mode and screen class, the
// theme's base and divider colours, the text size, the angle text option and the translator.
struct VedicRenderContext {
    DesignMode mode = DesignMode::display;
    bool largeScreen = true;
    quint32 themeBaseColor = 0xFF000000; // row tints are this colour at low opacity
    quint32 themeDividerColor = 0x1F000000;
    double baseFontSize = 16.0;
    bool showMilliSeconds = false; // angles with thousandths of a second
    KeyTranslator translate; // none: the process-wide translation
    // A body's label colour by body index, already made legible on the table; none: the text colour.
    std::function<std::optional<quint32>(int bodyIndex)> bodyColor;
    // Graph colours of the colour theme (`applyThemeGraphColors`).
    quint32 accentColor = 0xFF1E88E5;
    quint32 errorColor = 0xFFE53935;
    quint32 outlineColor = 0xFF9E9E9E;
    quint32 successColor = 0xFF43A047;
    quint32 secondaryTextColor = 0xFF757575;
    quint32 panelColor = 0xFFFFFFFF;

    // Display mode on a small screen: lighter weights and shorter labels.
    bool light() const { return mode == DesignMode::display && !largeScreen; }
    QString tr(const QString& key) const;
    KeyTranslator translator() const; // never empty
};

// Takes the graph colours from a theme: accent "buttonBackground", error "error", outline
// "surfaceVariant" (else "panel"), success "success" (else the accent), secondary text
// "textSecondary", panel "panel". A colour the theme lacks keeps the context's.
void applyThemeGraphColors(VedicRenderContext& context, const ColorTheme& theme);
inline quint32 themeAccentColor(const VedicRenderContext& context)
{
    return context.accentColor;
}
inline quint32 themeErrorColor(const VedicRenderContext& context)
{
    return context.errorColor;
}
inline quint32 themeOutlineColor(const VedicRenderContext& context)
{
    return context.outlineColor;
}
inline quint32 themeSuccessColor(const VedicRenderContext& context)
{
    return context.successColor;
}

// The kind index of a body-specific kind key: 1 for a key ending in "Sun" … 7 "Saturn", else 0
// (the ascendant's). Tested in the order Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn.
int vedicKindIndex(const QString& key);

} // namespace kelvora
