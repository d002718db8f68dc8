/*
 * Collects a theme's body colours by building each colour name from its body index, then checks
 * the count and packs the list into the fixed array.
 */
#include "drawing/planet_palette.h"

#include "common/errors.h"
#include "drawing/theme_palettes.h"
#include "settings/color_theme.h"

namespace kelvora {

PlanetPalette PlanetPalette::fromColors(const std::vector<quint32>& list)
{
    // The copy below writes into a fixed array without checking bounds, so the count must match
    // first.
    if (list.size() != size) {
        throw ArgumentError(QStringLiteral("Planet palette must define all 14 bodies."));
    }
    PlanetPalette palette;
    std::copy(list.begin(), list.end(), palette.colors.begin());
    return palette;
}

QString planetColorKey(int index)
{
    // The position here is the body index, so the order must stay that of the palette. The index
    // is not checked: callers pass 0 to 13.
    static const char* const names[PlanetPalette::size] = {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus",
        "Saturn", "Rahu", "Ketu", "Uranus", "Neptune", "Pluto", "Fortuna", "Ascendant"};
    return QStringLiteral("planet") + QLatin1String(names[index]);
}

PlanetPalette planetPaletteOf(const ColorTheme& theme)
{
    std::vector<quint32> list;
    for (int i = 0; i < PlanetPalette::size; ++i) {
        list.push_back(requireThemeColor(theme, planetColorKey(i)));
    }
    return PlanetPalette::fromColors(list);
}

} // namespace kelvora
