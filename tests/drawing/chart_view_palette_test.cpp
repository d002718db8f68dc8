/*
 * Reads a palette out of a colour theme and looks colours up by body index, then checks the error
 * for a theme that lacks one of them.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/planet_palette.h"
#include "settings/color_theme.h"

namespace kelvora {
namespace {

TEST(PlanetPalette, FourteenColoursOfTheThemeByBodyIndex)
{
    // Read from the source tree through a path fixed at compile time, so the build must define
    // KELVORA_SOURCE_DIR as a string literal.
    const ColorTheme theme = readThemeFile(QStringLiteral(KELVORA_SOURCE_DIR "/assets/themes/default_light.json"));
    const PlanetPalette palette = planetPaletteOf(theme);
    EXPECT_EQ(palette.colorAt(0), theme.color("planetSun"));
    EXPECT_EQ(palette.colorAt(12), theme.color("planetFortuna"));
    EXPECT_EQ(palette.colorAt(13), theme.color("planetAscendant"));
    // Outside the list: the ascendant's colour.
    EXPECT_EQ(palette.colorAt(20), palette.colorAt(13));
    // Negative indices fall back like those past the end.
    EXPECT_EQ(palette.colorAt(-1), palette.colorAt(13));
}

TEST(PlanetPalette, MissingColourNamesThemeAndKey)
{
    ColorTheme theme;
    theme.id = QStringLiteral("plain");
    theme.name = QStringLiteral("Plain");
    // Thirteen of the fourteen names are defined. Leaving out just the ascendant means the message
    // must name exactly that key.
    for (const char* name : {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn", "Rahu", "Ketu", "Uranus",
             "Neptune", "Pluto", "Fortuna"})
        theme.colors.push_back({QStringLiteral("planet") + QLatin1String(name), 0xFF112233});
    try {
        planetPaletteOf(theme);
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Theme \"Plain\" does not define color \"planetAscendant\"."));
    }
}

} // namespace
} // namespace kelvora
