/*
 * Turns a named-colour theme into fixed colour sets, blends two such sets, and holds the one set
 * in force. themeColorSetsOf first checks that the required names exist and only then builds the
 * sets, so a missing colour throws before anything is attached. The blending overloads go down to
 * blendArgb, and an absent second set short-circuits them whatever t is. The attached sets live in
 * one static shared by attachThemeColorSets and attachedThemeColorSets.
 */
#include "drawing/theme_palettes.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "settings/color_theme.h"

namespace kelvora {

namespace {

// Created empty on the first call. Returning a reference lets the setter and the reader work on
// the same object.
std::optional<ThemeColorSets>& attachedSets()
{
    static std::optional<ThemeColorSets> sets;
    return sets;
}

quint32 pick(const ColorTheme& theme, const char* name)
{
    return requireThemeColor(theme, QLatin1String(name));
}

// Blends the colour members of two sets, member by member.
template <typename Set, std::size_t N>
Set blendMembers(const Set& a, const std::optional<Set>& b, double t, const std::array<quint32 Set::*, N>& members)
{
    if (!b) {
        return a;
    }
    // Starting from a copy means a member left out of `members` keeps the value of `a` instead of
    // blending, so a new colour must also be added to its list.
    Set result = a;
    for (quint32 Set::*member : members) {
        result.*member = blendArgb(a.*member, (*b).*member, t);
    }
    return result;
}

// The order here must match the suffixes in tabColorsOf, which pairs the two lists by index. The
// tab blends use the same list.
template <typename Tabs> constexpr std::array<quint32 Tabs::*, 7> tabMembers()
{
    return {&Tabs::background, &Tabs::foreground, &Tabs::activeBackground, &Tabs::activeForeground,
        &Tabs::hoverBackground, &Tabs::indicator, &Tabs::border};
}

// The seven colours of a tab strip, named "<prefix>Background" … "<prefix>Border" in the theme.
template <typename Tabs> Tabs tabColorsOf(const ColorTheme& theme, const char* prefix)
{
    static const char* const names[] = {
        "Background", "Foreground", "ActiveBackground", "ActiveForeground", "HoverBackground", "Indicator", "Border"};
    Tabs tabs;
    const auto members = tabMembers<Tabs>();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // With prefix "pageTab", index 2 reads "pageTabActiveBackground" into activeBackground.
        tabs.*members[i] = requireThemeColor(theme, QLatin1String(prefix) + QLatin1String(names[i]));
    }
    return tabs;
}

} // namespace

quint32 requireThemeColor(const ColorTheme& theme, const QString& name)
{
    // Only presence is tested, so a colour whose value is 0 still counts as defined.
    if (const auto colour = theme.color(name)) {
        return *colour;
    }
    throw StateError(QStringLiteral("Theme \"%1\" does not define color \"%2\".").arg(theme.name, name));
}

void requireAllThemeColors(const ColorTheme& theme)
{
    // The names are split into two lists because the planet colours are asked for between them: a
    // theme lacking both "error" and "success" reports "error", and a missing planet colour comes
    // between the two. "panel" and "error" are required too, although the sets read in this file
    // do not use them.
    static const char* const before[] = {"background", "panel", "border", "accent", "textPrimary", "textSecondary",
        "surfaceVariant", "selection", "selectionFill", "titleBarBackground", "titleBarText", "logoMainText",
        "logoSubText", "menuBackground", "menuText", "menuIcon", "menuHover", "menuActive", "menuIndicator",
        "menuBorder", "buttonBackground", "buttonForeground", "error"};
    static const char* const after[] = {"documentObjectCanvasBackground", "documentObjectBackground",
        "documentObjectForeground", "documentObjectTitleBackground", "documentObjectTitleForeground",
        "documentObjectBorder", "documentTabBackground", "documentTabForeground", "documentTabActiveBackground",
        "documentTabActiveForeground", "documentTabHoverBackground", "documentTabIndicator", "documentTabBorder",
        "pageTabBackground", "pageTabForeground", "pageTabActiveBackground", "pageTabActiveForeground",
        "pageTabHoverBackground", "pageTabIndicator", "pageTabBorder", "success", "warning"};
    for (const char* name : before) {
        pick(theme, name);
    }
    for (int i = 0; i < PlanetPalette::size; ++i) {
        requireThemeColor(theme, planetColorKey(i));
    }
    for (const char* name : after) {
        pick(theme, name);
    }
}

quint32 blendArgb(quint32 from, quint32 to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    quint32 result = 0;
    // Shifts 0, 8, 16 and 24 visit blue, green, red and alpha. Alpha is blended like the others,
    // without premultiplying the colours.
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        // Halves round up here: 0x00 to 0xFF at t = 0.5 gives 127.5, stored as 128. Truncating
        // instead would bias the blend downwards.
        const auto channel = static_cast<quint32>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
        result |= channel << shift;
    }
    return result;
}

ChromeColors chromeColorsOf(const ColorTheme& theme)
{
    // One theme name per slot, in the order of ChromeColors::Slot. Some slots share a colour:
    // "textPrimary" fills text and iconText, and "selection" fills selection, focus and pressed. A
    // name added or moved in only one of the two places shifts the slots after it, and a list that
    // is too short leaves null names at its end.
    static const char* const names[ChromeColors::slotCount] = {"background", "surfaceVariant", "border", "textPrimary",
        "selection", "textPrimary", "selection", "selection", "selectionFill", "accent", "textSecondary",
        "titleBarBackground", "titleBarText", "logoMainText", "logoSubText", "menuBackground", "menuText", "menuIcon",
        "menuHover", "menuActive", "menuIndicator", "menuBorder", "buttonBackground", "buttonForeground"};
    ChromeColors colors;
    for (int i = 0; i < ChromeColors::slotCount; ++i) {
        colors.colors[i] = pick(theme, names[i]);
    }
    return colors;
}

PageTabColors pageTabColorsOf(const ColorTheme& theme)
{
    return tabColorsOf<PageTabColors>(theme, "pageTab");
}

DocumentTabColors documentTabColorsOf(const ColorTheme& theme)
{
    return tabColorsOf<DocumentTabColors>(theme, "documentTab");
}

DocumentObjectColors documentObjectColorsOf(const ColorTheme& theme)
{
    DocumentObjectColors c;
    c.canvasBackground = pick(theme, "documentObjectCanvasBackground");
    c.background = pick(theme, "documentObjectBackground");
    c.foreground = pick(theme, "documentObjectForeground");
    c.titleBackground = pick(theme, "documentObjectTitleBackground");
    c.titleForeground = pick(theme, "documentObjectTitleForeground");
    c.border = pick(theme, "documentObjectBorder");
    return c;
}

StatusColors statusColorsOf(const ColorTheme& theme)
{
    return StatusColors {pick(theme, "success"), pick(theme, "warning")};
}

ChromeColors interpolate(const ChromeColors& a, const std::optional<ChromeColors>& b, double t)
{
    if (!b) {
        return a;
    }
    ChromeColors result;
    // The chrome colours are an array, so they blend by slot index and need no member list.
    for (std::size_t i = 0; i < result.colors.size(); ++i) {
        result.colors[i] = blendArgb(a.colors[i], b->colors[i], t);
    }
    return result;
}

PageTabColors interpolate(const PageTabColors& a, const std::optional<PageTabColors>& b, double t)
{
    return blendMembers(a, b, t, tabMembers<PageTabColors>());
}

DocumentTabColors interpolate(const DocumentTabColors& a, const std::optional<DocumentTabColors>& b, double t)
{
    return blendMembers(a, b, t, tabMembers<DocumentTabColors>());
}

DocumentObjectColors interpolate(const DocumentObjectColors& a, const std::optional<DocumentObjectColors>& b, double t)
{
    return blendMembers(a, b, t,
        std::array {&DocumentObjectColors::canvasBackground, &DocumentObjectColors::background,
            &DocumentObjectColors::foreground, &DocumentObjectColors::titleBackground,
            &DocumentObjectColors::titleForeground, &DocumentObjectColors::border});
}

StatusColors interpolate(const StatusColors& a, const std::optional<StatusColors>& b, double t)
{
    return blendMembers(a, b, t, std::array {&StatusColors::success, &StatusColors::warning});
}

PlanetPalette interpolate(const PlanetPalette& a, const std::optional<PlanetPalette>& b, double t)
{
    if (!b) {
        return a;
    }
    // The palette is rebuilt through fromColors, so the blended colours must be gathered in index
    // order, PlanetPalette::size of them.
    std::vector<quint32> list;
    for (int i = 0; i < PlanetPalette::size; ++i) {
        list.push_back(blendArgb(a.colors[i], b->colors[i], t));
    }
    return PlanetPalette::fromColors(list);
}

ThemeColorSets themeColorSetsOf(const ColorTheme& theme)
{
    // Must come before the sets are built. Otherwise the first missing name would follow the order
    // of the sets, and a theme without "panel" would pass unnoticed.
    requireAllThemeColors(theme);
    return ThemeColorSets {chromeColorsOf(theme), pageTabColorsOf(theme), documentTabColorsOf(theme),
        documentObjectColorsOf(theme), planetPaletteOf(theme), statusColorsOf(theme)};
}

ThemeColorSets interpolate(const ThemeColorSets& a, const std::optional<ThemeColorSets>& b, double t)
{
    if (!b) {
        return a;
    }
    // Both sides are complete from here on, so the nested calls receive a present second set and
    // really blend.
    return ThemeColorSets {interpolate(a.chrome, b->chrome, t), interpolate(a.pageTabs, b->pageTabs, t),
        interpolate(a.documentTabs, b->documentTabs, t), interpolate(a.documentObjects, b->documentObjects, t),
        interpolate(a.planets, b->planets, t), interpolate(a.status, b->status, t)};
}

const ThemeColorSets* attachedThemeColorSets()
{
    const auto& sets = attachedSets();
    // Points into the static itself. Attaching other sets overwrites them in place, so a kept
    // pointer then shows the new colours, while attaching none ends the object it points to.
    return sets ? &*sets : nullptr;
}

void attachThemeColorSets(const std::optional<ThemeColorSets>& sets)
{
    attachedSets() = sets;
}

} // namespace kelvora
