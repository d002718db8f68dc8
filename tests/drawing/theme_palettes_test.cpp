/*
 * Loads real theme files, turns them into the typed colour sets and checks which names feed which
 * colour, what is reported when names are missing, and how two sets blend. The helpers read a
 * theme, strip names from a copy and turn the resulting error into text. Since the themes come
 * from the asset files, renaming a colour there can fail these tests.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/theme_palettes.h"
#include "settings/color_theme.h"

namespace kelvora {
namespace {

// The path is joined to the source directory when compiling, so the macro must be a string literal
// and the assets must still be there when the test runs.
ColorTheme shippedTheme(const char* id)
{
    return readThemeFile(QStringLiteral(KELVORA_SOURCE_DIR "/assets/themes/%1.json").arg(QLatin1String(id)));
}

// Works on its own copy, so the caller's theme stays whole for the next case. A name the theme
// does not hold is skipped silently.
ColorTheme without(ColorTheme theme, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::erase_if(theme.colors, [name](const ThemeColor& c) { return c.name == QLatin1String(name); });
    }
    return theme;
}

// A theme that converts gives "no error", which then shows up in the failed comparison. Exceptions
// of other types are not caught here.
QString failureOf(const ColorTheme& theme)
{
    try {
        themeColorSetsOf(theme);
    } catch (const KelvoraError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

TEST(ThemeColorSets, TheFirstMissingNameInReadingOrderIsReported)
{
    const ColorTheme theme = shippedTheme("default");
    const QString name = theme.name;
    // The planet is asked for by name before the palette counts its entries.
    EXPECT_EQ(failureOf(without(theme, {"planetKetu"})),
        QStringLiteral("Theme \"%1\" does not define color \"planetKetu\".").arg(name));
    // Two names are missing, and the one expected is listed last, so the report must follow the
    // order in which the sets are read and not the order of removal.
    EXPECT_EQ(failureOf(without(theme, {"success", "menuText"})),
        QStringLiteral("Theme \"%1\" does not define color \"menuText\".").arg(name));
    EXPECT_EQ(failureOf(without(theme, {"pageTabBorder", "documentObjectBorder", "error"})),
        QStringLiteral("Theme \"%1\" does not define color \"error\".").arg(name));
    EXPECT_EQ(failureOf(without(theme, {"warning", "documentTabBorder"})),
        QStringLiteral("Theme \"%1\" does not define color \"documentTabBorder\".").arg(name));
}

TEST(ThemeColorSets, SetsTakeTheirColoursByNameAndIgnoreExtraNames)
{
    ColorTheme theme = shippedTheme("ocean_light");
    const ThemeColorSets sets = themeColorSetsOf(theme);
    EXPECT_EQ(sets.chrome.at(ChromeColors::background), theme.color("background"));
    EXPECT_EQ(sets.chrome.at(ChromeColors::text), theme.color("textPrimary"));
    // Several chrome colours share a source or take one under another name: text and icon text
    // both come from textPrimary, pressed from selection.
    EXPECT_EQ(sets.chrome.at(ChromeColors::iconText), theme.color("textPrimary"));
    EXPECT_EQ(sets.chrome.at(ChromeColors::pressed), theme.color("selection"));
    EXPECT_EQ(sets.chrome.at(ChromeColors::menuBorder), theme.color("menuBorder"));
    EXPECT_EQ(sets.chrome.at(ChromeColors::buttonForeground), theme.color("buttonForeground"));
    EXPECT_EQ(sets.pageTabs.border, theme.color("pageTabBorder"));
    EXPECT_EQ(sets.documentTabs.activeForeground, theme.color("documentTabActiveForeground"));
    EXPECT_EQ(sets.documentObjects.canvasBackground, theme.color("documentObjectCanvasBackground"));
    EXPECT_EQ(sets.planets.colorAt(8), theme.color("planetKetu"));
    EXPECT_EQ(sets.status.warning, theme.color("warning"));
    theme.colors.push_back({QStringLiteral("somethingElse"), 0xFF123456});
    EXPECT_EQ(themeColorSetsOf(theme), sets);
}

TEST(PlanetPalette, HoldsExactlyFourteenColours)
{
    for (const std::size_t count : {0u, 13u, 15u}) {
        try {
            PlanetPalette::fromColors(std::vector<quint32>(count, 0xFF000000));
            // Records the failure without leaving the test, so the remaining counts are still
            // tried.
            ADD_FAILURE() << count << " colours accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Planet palette must define all 14 bodies."));
        }
    }
    std::vector<quint32> list;
    for (quint32 i = 0; i < 14; ++i) {
        list.push_back(0xFF000000 | i);
    }
    EXPECT_EQ(PlanetPalette::fromColors(list).colorAt(13), 0xFF00000Du);
}

TEST(ThemeColorSets, InterpolationBlendsEveryColourChannelByChannel)
{
    const ThemeColorSets dark = themeColorSetsOf(shippedTheme("default"));
    const ThemeColorSets light = themeColorSetsOf(shippedTheme("default_light"));
    EXPECT_EQ(interpolate(dark, light, 0.0), dark);
    EXPECT_EQ(interpolate(dark, light, 1.0), light);
    EXPECT_EQ(interpolate(dark, std::nullopt, 0.5), dark);
    EXPECT_EQ(interpolate(dark.planets, std::nullopt, 0.7), dark.planets);

    // Opaque black halfway to opaque white is opaque mid grey in every channel (0.5 of 255, to
    // the nearest step).
    ChromeColors black;
    black.colors.fill(0xFF000000);
    ChromeColors white;
    white.colors.fill(0xFFFFFFFF);
    const ChromeColors grey = interpolate(black, white, 0.5);
    // Half of 255 is 127.5, so both 0x7F and 0x80 are accepted.
    for (const quint32 c : grey.colors) {
        EXPECT_EQ(c >> 24, 0xFFu);
        for (const int shift : {0, 8, 16}) {
            EXPECT_NEAR(((c >> shift) & 0xFF) / 255.0, 0.5, 0.5 / 255.0 + 1e-9);
        }
    }
    const PlanetPalette mid = interpolate(PlanetPalette::fromColors(std::vector<quint32>(14, 0x00000000)),
        PlanetPalette::fromColors(std::vector<quint32>(14, 0xFFFFFFFF)), 0.25);
    // A quarter of 255 is 63.75, which rounds to 64, or 0x40; cutting it off would give 0x3F.
    // Alpha is blended like the other channels.
    EXPECT_EQ(mid.colorAt(3), 0x40404040u);
    // Outside [0, 1] the blend stays between the two.
    EXPECT_EQ(interpolate(black, white, 2.0), white);
    EXPECT_EQ(interpolate(dark.status, light.status, -1.0), dark.status);
}

} // namespace
} // namespace kelvora
