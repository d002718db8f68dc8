#pragma once

#include <array>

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

    friend bool operator==(const PlanetPalette&, const PlanetPalette&) = default;
};

// Reads the theme's "planetSun" … "planetFortuna" and "planetAscendant". A missing colour is a
// StateError "Theme <id> has no colour <key>", so a loaded theme always has all fourteen.
PlanetPalette planetPaletteOf(const ColorTheme& theme);

} // namespace kelvora
