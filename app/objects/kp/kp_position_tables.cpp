/*
 * Builds the two KP position tables in two stages: row builders compute plain values from cusps or
 * chart points, and table builders turn those rows into layout cells. Both row kinds pass through
 * fillPosition and appendPositionCells, templates that rely on the two structs naming their
 * position fields alike. Column 0 is left to the caller, since a cusp takes its action from its
 * place in the list and a body from its stored index. framedPositions then puts the header above
 * the finished rows and hands them to the frame.
 */
#include "objects/kp/kp_position_tables.h"

#include <algorithm>
#include <iterator>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/kp_lord_chain.h"
#include "common/errors.h"
#include "drawing/page_taps.h"
#include "objects/positions/position_tables.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// The order must match the lords array in appendPositionCells, because headers and cells are
// paired by position alone.
const std::vector<QString> kLordColumns = {
    QStringLiteral("sgl"), QStringLiteral("stl"), QStringLiteral("sl"), QStringLiteral("ssl"), QStringLiteral("sssl")};

std::vector<QString> headerKeys(const char* first)
{
    std::vector<QString> keys = {QLatin1String(first), QStringLiteral("Sign"), QStringLiteral("Degree")};
    keys.insert(keys.end(), kLordColumns.begin(), kLordColumns.end());
    return keys;
}

// The sign, degree and five lords shared by both row kinds.
template <typename Row>
void fillPosition(Row& row, double longitude, const std::vector<int>& chain, const VedicRenderContext& context)
{
    row.sign = shownSign(longitude, context);
    row.degree = formatAngleDms(longitude, false, context.showMilliSeconds);
    // Taken from the longitude and not from row.sign, which can already be the next sign when the
    // degree text rounds up at a boundary.
    row.signLord = signLordOfLongitude(longitude);
    // at() throws std::out_of_range when the chain holds fewer than four lords; elements after the
    // fourth are ignored.
    row.starLord = chain.at(0);
    row.subLord = chain.at(1);
    row.subSubLord = chain.at(2);
    row.subSubSubLord = chain.at(3);
}

// Sign, degree and the five lord cells from column 1 on.
template <typename Row>
void appendPositionCells(std::vector<LayoutNode>& cells, int row, const Row& values,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    cells.push_back(kpValueCell(vedicKeyText(signAbbreviation(values.sign), context), row, 1, settings, context));
    cells.push_back(kpValueCell(values.degree, row, 2, settings, context));
    const int lords[] = {values.signLord, values.starLord, values.subLord, values.subSubLord, values.subSubSubLord};
    // The caller has pushed column 0 and the two pushes above took 1 and 2, so i = 0 lands in
    // column 3 and i = 4 in column 7.
    for (int i = 0; i < 5; ++i) {
        cells.push_back(kpLordCell(lords[i], row, 3 + i, settings, context));
    }
}

// The header of `firstColumn`, Sign, Degree and the lord columns over the rows, in the frame.
LayoutNode framedPositions(const KPTableSettings& settings, const QString& title, const char* firstColumn,
    std::vector<std::vector<LayoutNode>> bodyRows, double firstWeight, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> cells;
    cells.push_back(kpHeaderRow(headerKeys(firstColumn), settings.frame, context));
    std::move(bodyRows.begin(), bodyRows.end(), std::back_inserter(cells));
    // The eight weights match the three leading keys plus the five of kLordColumns; a new column
    // needs a key, a cell and a weight together.
    return kpTableFrame(
        settings.frame, title, context, vedicTable(std::move(cells), {firstWeight, 1, 1.8, 1, 1, 1, 1, 1}));
}

} // namespace

std::vector<CuspalPositionRow> cuspalPositionRows(std::span<const HouseCusp> cusps, const VedicRenderContext& context)
{
    std::vector<CuspalPositionRow> rows;
    for (size_t k = 0; k < cusps.size(); ++k) {
        CuspalPositionRow row;
        row.label = cuspLabel(static_cast<int>(k));
        fillPosition(row, cusps[k].kpCusp, positionLordChain(cusps[k]), context);
        rows.push_back(std::move(row));
    }
    return rows;
}

LayoutNode cuspalPositionsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<CuspalPositionRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> lines;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = static_cast<int>(k);
        std::vector<LayoutNode> line;
        // The row number doubles as the house index of the action, so the rows must stay in house
        // order from the first cusp; a sorted or filtered list would keep its labels but open
        // other cusps.
        line.push_back(kpBodyCell(vedicKeyText(rows[k].label, context), KpCellRole::rowLabel, row, 0, std::nullopt,
            pointActionKey(cuspKindOfHouse(row)), settings.frame, context));
        appendPositionCells(line, row, rows[k], settings.frame, context);
        lines.push_back(std::move(line));
    }
    return framedPositions(settings, title, "Cusp", std::move(lines), 1.0, context);
}

std::vector<PlanetPositionRow> planetaryPositionRows(
    std::span<const ChartPoint> positions, const VedicRenderContext& context)
{
    // Tested before the loop because indexing a span does not throw: the last index read is
    // body::fortuna, so the size must exceed it. Later entries are ignored.
    if (positions.size() <= body::fortuna) {
        throw StateError(QStringLiteral("The positions lack Fortuna"));
    }
    std::vector<PlanetPositionRow> rows;
    for (int j = body::sun; j <= body::fortuna; ++j) {
        const ChartPoint& point = positions[static_cast<size_t>(j)];
        PlanetPositionRow row;
        row.body = j;
        row.bodyLabel = bodyLabel(j);
        fillPosition(row, point.longitude, pointLordChain(point), context);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<LayoutNode> planetaryPositionsRow(
    int row, const PlanetPositionRow& values, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    // Colour and action follow values.body while row only places the cell, so a row may stand
    // elsewhere than at its body index.
    cells.push_back(kpBodyCell(vedicKeyText(values.bodyLabel, context), KpCellRole::rowLabel, row, 0,
        vedicBodyColor(values.body, context), kpBodyActionKey(values.body), settings, context));
    appendPositionCells(cells, row, values, settings, context);
    return cells;
}

LayoutNode planetaryPositionsTable(const KPTableSettings& settings, const QString& title,
    const std::vector<PlanetPositionRow>& rows, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> lines;
    for (size_t i = 0; i < rows.size(); ++i) {
        lines.push_back(planetaryPositionsRow(static_cast<int>(i), rows[i], settings.frame, context));
    }
    // The other seven columns weigh 7.8 together, so the body column has 0.8 of 8.6 in light mode
    // and 1.2 of 9 otherwise.
    return framedPositions(settings, title, "plnt", std::move(lines), context.light() ? 0.8 : 1.2, context);
}

} // namespace kelvora
