#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>

namespace kelvora {

// The aspects between the nine grahas of a KP chart: the shorter arc between two bodies matched
// against fifteen aspect kinds in a fixed order, each with its own orb, narrowed to the orb of
// the body that casts it. Angles in degrees.

struct AspectKind {
    QString key; // "uiAspectConjunction" …
    double angle = 0;
    double orb = 0;
    QString glyph;
};

// The fifteen kinds in the order they are tried, built once.
const std::vector<AspectKind>& aspectKinds();

// The orb of the body whose full-name key is given ("sun" 8, "moon" 6 …); 5 for any other body.
double aspectPlanetOrb(const QString& bodyKey);

struct AspectHit {
    const AspectKind* kind = nullptr; // an element of `aspectKinds`
    double separation = 0; // 0 to 180
    double strength = 0; // 1 exact, 0 at the edge of the orb
};

// Row r, column c: the aspect body r casts on body c (0 Sun … 8 Ketu); the diagonal is empty.
using AspectGrid = std::array<std::array<std::optional<AspectHit>, 9>, 9>;
AspectGrid kpAspectGrid(const std::array<double, 9>& longitudes);

// The glyph of a graha in the grids ("☀️", "🌙", "♂️" …); "" outside 0..8.
QString aspectPlanetGlyph(int body);

} // namespace kelvora
