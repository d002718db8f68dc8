#pragma once

#include <array>

#include <QString>

#include "drawing/layout_node.h"
#include "kp/kp_aspects.h"
#include "objects/kp/kp_table_frame.h"

namespace kelvora {

// The KP aspects grid of the nine grahas: the full form names bodies and aspects, the compact one
// shows short labels and glyphs alone. On a page shown on screen every hit carries a hover hint
// with its separation (one decimal) and strength (two decimals); printed pages carry none.

// The families the glyphs are drawn from, tried in order: the shipped symbol faces, then the
// emoji face for the Sun and the Moon.
QStringList aspectGlyphFonts();

// The hint of a hit: "uiAngle0Strength1" (full) or "ui0Angle1Strength2" (compact) filled in.
QString aspectHitHint(const AspectHit& hit, bool compact, const VedicRenderContext& context);

LayoutNode kpAspectsTable(const KPTableSettings& settings, const QString& title,
    const std::array<double, 9>& longitudes, bool compact, const VedicRenderContext& context);

} // namespace kelvora
