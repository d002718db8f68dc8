#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QtGlobal>

#include "drawing/planet_palette.h"

namespace kelvora {

struct ColorTheme;

// The colour of `name` in the theme; a StateError "Theme "<theme name>" does not define color
// "<name>"." when it has none, so a theme lacking a colour a screen needs cannot be shown.
quint32 requireThemeColor(const ColorTheme& theme, const QString& name);

// Asks the theme for every colour the screens use, in the order the application theme reads
// them, so that the first missing one is the one reported.
void requireAllThemeColors(const ColorTheme& theme);

// A linear blend of two 0xAARRGGBB colours, channel by channel; t is clamped to [0, 1].
quint32 blendArgb(quint32 from, quint32 to, double t);

// The window chrome: title bar, menu bar and buttons, in the theme's slot order.
struct ChromeColors {
    enum Slot {
        background,
        surface,
        border,
        text,
        selection,
        iconText,
        focus,
        pressed,
        selectionFill,
        accent,
        secondaryText,
        titleBarBackground,
        titleBarText,
        logoMainText,
        logoSubText,
        menuBackground,
        menuText,
        menuIcon,
        menuHover,
        menuActive,
        menuIndicator,
        menuBorder,
        buttonBackground,
        buttonForeground,
        slotCount
    };
    std::array<quint32, slotCount> colors {};
    quint32 at(Slot slot) const { return colors[slot]; }
    friend bool operator==(const ChromeColors&, const ChromeColors&) = default;
};

// The page tabs of a document.
struct PageTabColors {
    quint32 background = 0, foreground = 0, activeBackground = 0, activeForeground = 0, hoverBackground = 0,
            indicator = 0, border = 0;
    friend bool operator==(const PageTabColors&, const PageTabColors&) = default;
};

// The tabs of the open documents.
struct DocumentTabColors {
    quint32 background = 0, foreground = 0, activeBackground = 0, activeForeground = 0, hoverBackground = 0,
            indicator = 0, border = 0;
    friend bool operator==(const DocumentTabColors&, const DocumentTabColors&) = default;
};

// The design page and its objects.
struct DocumentObjectColors {
    quint32 canvasBackground = 0, background = 0, foreground = 0, titleBackground = 0, titleForeground = 0, border = 0;
    friend bool operator==(const DocumentObjectColors&, const DocumentObjectColors&) = default;
};

struct StatusColors {
    quint32 success = 0, warning = 0;
    friend bool operator==(const StatusColors&, const StatusColors&) = default;
};

ChromeColors chromeColorsOf(const ColorTheme& theme);
PageTabColors pageTabColorsOf(const ColorTheme& theme);
DocumentTabColors documentTabColorsOf(const ColorTheme& theme);
DocumentObjectColors documentObjectColorsOf(const ColorTheme& theme);
StatusColors statusColorsOf(const ColorTheme& theme);

// Set a blended into set b by t (0 gives a, 1 gives b); an absent b gives a unchanged.
ChromeColors interpolate(const ChromeColors& a, const std::optional<ChromeColors>& b, double t);
PageTabColors interpolate(const PageTabColors& a, const std::optional<PageTabColors>& b, double t);
DocumentTabColors interpolate(const DocumentTabColors& a, const std::optional<DocumentTabColors>& b, double t);
DocumentObjectColors interpolate(const DocumentObjectColors& a, const std::optional<DocumentObjectColors>& b, double t);
PlanetPalette interpolate(const PlanetPalette& a, const std::optional<PlanetPalette>& b, double t);
StatusColors interpolate(const StatusColors& a, const std::optional<StatusColors>& b, double t);

// The six colour sets of one theme, as the application theme carries them.
struct ThemeColorSets {
    ChromeColors chrome;
    PageTabColors pageTabs;
    DocumentTabColors documentTabs;
    DocumentObjectColors documentObjects;
    PlanetPalette planets;
    StatusColors status;
    friend bool operator==(const ThemeColorSets&, const ThemeColorSets&) = default;
};

// Every set of the theme, after `requireAllThemeColors`.
ThemeColorSets themeColorSetsOf(const ColorTheme& theme);
ThemeColorSets interpolate(const ThemeColorSets& a, const std::optional<ThemeColorSets>& b, double t);

// The sets of the application theme in force, where every screen finds them; none until a theme
// is selected, and readers then fall back to the toolkit's own colours.
const ThemeColorSets* attachedThemeColorSets();
void attachThemeColorSets(const std::optional<ThemeColorSets>& sets);

} // namespace kelvora
