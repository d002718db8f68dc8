#include "drawing/planet_palette.h"

#include "common/errors.h"
#include "settings/color_theme.h"

namespace kelvora {

PlanetPalette planetPaletteOf(const ColorTheme& theme)
{
    static const char* const names[PlanetPalette::size] = {"Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus",
        "Saturn", "Rahu", "Ketu", "Uranus", "Neptune", "Pluto", "Fortuna", "Ascendant"};
    PlanetPalette palette;
    for (int i = 0; i < PlanetPalette::size; ++i) {
        const QString key = QStringLiteral("planet") + QLatin1String(names[i]);
        const auto colour = theme.color(key);
        if (!colour)
            throw StateError(QStringLiteral("Theme %1 has no colour %2").arg(theme.id, key));
        palette.colors[i] = *colour;
    }
    return palette;
}

} // namespace kelvora
