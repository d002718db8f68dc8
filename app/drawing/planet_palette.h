#pragma once

#include <array>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace kelvora {

struct ColorTheme;

// The body colours of a colour theme, by body index: 0 Sun … 12 Fortuna, 13 the ascendant.
// Charts and tables draw a body's text in its colour (made readable on the background).
struct PlanetPalette {
    static constexpr int size = 14;
    std::array<quint32, size> colors {}; // 0xAARRGGBB

    // The colour of a body index; an index outside the list takes the ascendant's.
    quint32 colorAt(int index) const { return colors[index >= 0 && index < size ? index : size - 1]; }

    // Exactly one colour per body; another count is an ArgumentError "Planet palette must define
    // all 14 bodies.".
    static PlanetPalette fromColors(const std::vector<quint32>& list);

    friend bool operator==(const PlanetPalette&, const PlanetPalette&) = default;
};

// The theme name of a body's colour: "planet" and the English body name ("planetKetu").
QString planetColorKey(int index);

// Reads the theme's "planetSun" … "planetFortuna" and "planetAscendant" through
// `requireThemeColor`, so a missing one names the theme and the colour.
PlanetPalette planetPaletteOf(const ColorTheme& theme);

} // namespace kelvora
