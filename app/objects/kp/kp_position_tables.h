#pragma once

#include <span>
#include <vector>

#include <QString>

#include "astro/chart_point.h"
#include "drawing/layout_node.h"
#include "objects/kp/kp_table_frame.h"

namespace kelvora {

// The KP cuspal and planetary positions tables: for each cusp or body its sign, its degree within
// the sign and its sign, star, sub, sub-sub and sub-sub-sub lords. The sign is the one the degree
// text belongs to (`shownSign`), so a point that rounds to 00°00'00" shows the sign it rounds into;
// the lords are those of the longitude itself.

struct CuspalPositionRow {
    QString label; // "i" … "xii"
    int sign = 0;
    QString degree;
    int signLord = 0; // 0..6
    int starLord = 0; // elements 0 to 3 of the cusp's lord chain, 0..8
    int subLord = 0;
    int subSubLord = 0;
    int subSubSubLord = 0;
};

// One row per cusp in house order (twelve for a full cusp list).
std::vector<CuspalPositionRow> cuspalPositionRows(std::span<const HouseCusp> cusps, const VedicRenderContext& context);
// The framed table: Cusp, Sign, Degree, SGL, STL, SL, SSL, SSSL. In display mode a cusp label
// opens its cusp and a lord cell its body.
LayoutNode cuspalPositionsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<CuspalPositionRow>& rows, const VedicRenderContext& context);

struct PlanetPositionRow {
    int body = 0; // 0 Sun … 12 Fortuna
    QString bodyLabel; // "Su" … "Fo"
    int sign = 0;
    QString degree;
    int signLord = 0;
    int starLord = 0;
    int subLord = 0;
    int subSubLord = 0;
    int subSubSubLord = 0;
};

// Thirteen rows, Sun to Fortuna (no ascendant row), from the positions in body order. StateError
// when the list holds fewer than thirteen bodies.
std::vector<PlanetPositionRow> planetaryPositionRows(
    std::span<const ChartPoint> positions, const VedicRenderContext& context);
// The cells of one row: the body in its own colour and the row label's weight, sign, degree and
// the five lords; the body and the lords open their details.
std::vector<LayoutNode> planetaryPositionsRow(
    int row, const PlanetPositionRow& values, const VedicObjectSettings& settings, const VedicRenderContext& context);
// The framed table: Plnt, Sign, Degree, SGL, STL, SL, SSL, SSSL.
LayoutNode planetaryPositionsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<PlanetPositionRow>& rows, const VedicRenderContext& context);

} // namespace kelvora
