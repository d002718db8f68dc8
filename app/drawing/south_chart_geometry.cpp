/*
 * Computes where the South Indian chart draws its lines and texts, from the chart size and text
 * sizes measured by the caller. Cell places come from one table of fractions. southArrangeCell
 * first stacks one line per body and, without degrees, falls back to the flowing rows when the
 * stack does not fit. The fit test, the line box and the cell box share one height limit, so they
 * agree on a cell's room.
 */
#include "drawing/south_chart_geometry.h"

#include "common/errors.h"
#include "common/json.h"

namespace kelvora {
namespace {

constexpr double kCellWidth = 0.23;

// Right edge and top of each cell, cell 0 first.
constexpr double kCells[12][2] = {
    {0.49, 0.005},
    {0.74, 0.005},
    {0.99, 0.005},
    {0.99, 0.255},
    {0.99, 0.505},
    {0.99, 0.755},
    {0.74, 0.755},
    {0.49, 0.755},
    {0.24, 0.755},
    {0.24, 0.505},
    {0.24, 0.255},
    {0.24, 0.005},
};

} // namespace

SouthCellAnchor southCellAnchor(int cell, QSizeF size)
{
    if (cell < 0 || cell > 11)
        throw ArgumentError(QStringLiteral("Invalid cell: %1").arg(cell));
    // For W = 400, cell 0 ends at 196 and is 92 wide, so it starts at 104: 4 units inside each
    // side of its grid column, 100 to 200.
    return {kCells[cell][0] * size.width(), kCells[cell][1] * size.height(), kCellWidth * size.width()};
}

SouthChartOutline southChartOutline(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    return {QRectF(0, 0, w, h),
        {
            {w / 4, 0, w / 4, h},
            {3 * w / 4, 0, 3 * w / 4, h},
            {0, h / 4, w, h / 4},
            {0, 3 * h / 4, w, 3 * h / 4},
            {w / 2, 0, w / 2, h / 4},
            {w / 2, 3 * h / 4, w / 2, h},
            {0, h / 2, w / 4, h / 2},
            {w, h / 2, 3 * w / 4, h / 2},
        }};
}

bool southUsesTightLineHeight(int bodyCount, bool showDegrees)
{
    return bodyCount >= (showDegrees ? 8 : 7);
}

std::vector<QPointF> southFlowingPositions(std::span<const double> labelWidths, double cellWidth, double lineHeight)
{
    std::vector<QPointF> positions;
    positions.reserve(labelWidths.size());
    double x = 0.0;
    int row = 0;
    for (const double width : labelWidths) {
        // The test for x > 0 keeps a label wider than the cell on the empty row it already has
        // instead of leaving that row blank.
        if (x > 0 && x + width > cellWidth) {
            ++row;
            x = 0.0;
        }
        positions.emplace_back(x, row * lineHeight);
        x += 1.3 * width;
        // Judges by the label just placed, since the next width is not looked at here. With a cell
        // width of 100 and labels of 30, the first goes to 0 and the second to 39; x is then 78,
        // and 78 + 30 exceeds 100, so the third starts a new row.
        if (width + x > cellWidth) {
            ++row;
            x = 0.0;
        }
    }
    return positions;
}

QSizeF southLineBox(QSizeF size, int bodyCount, bool showDegrees)
{
    const double cellWidth = kCellWidth * size.width();
    // With degrees, label and degree text each get half of what is left after 3 units: for W =
    // 400, (92 - 3) / 2 = 44.5.
    const double lineWidth = showDegrees ? (cellWidth - 3) / 2 : cellWidth;
    // An empty cell gets height 0 instead of a division by zero.
    return {lineWidth, bodyCount > 0 ? southCellHeightLimit(size) / bodyCount : 0.0};
}

double southCellHeightLimit(QSizeF size)
{
    return 0.24 * size.height();
}

bool southCellLinesFit(std::span<const SouthLineSizes> lines, QSizeF size, bool showDegrees)
{
    const double lineWidth = southLineBox(size, static_cast<int>(lines.size()), showDegrees).width();
    double height = 0.0;
    for (const auto& line : lines) {
        if (line.label.width() > lineWidth + 0.1 || line.degree.width() > lineWidth + 0.1)
            return false;
        height += line.height();
    }
    // The 0.1 absorbs rounding in measured sizes; a cell without lines has height 0 and fits.
    return height <= southCellHeightLimit(size) + 0.1;
}

SouthCellArrangement southArrangeCell(std::span<const SouthLineSizes> lines, QSizeF size, bool showDegrees)
{
    const double cellWidth = kCellWidth * size.width();
    SouthCellArrangement stacked {{}, southCellLinesFit(lines, size, showDegrees)};
    double top = 0.0;
    for (const auto& line : lines) {
        stacked.places.push_back({{0.0, top}, {cellWidth - line.degree.width(), top}});
        top += line.height();
    }
    // With degrees the stack is returned even when it does not fit, because a degree text belongs
    // on its label's line; the caller learns of it from `fits`.
    if (stacked.fits || showDegrees)
        return stacked;

    std::vector<double> widths;
    double rowHeight = 0.0;
    for (const auto& line : lines) {
        widths.push_back(line.label.width());
        rowHeight = std::max(rowHeight, line.label.height());
    }
    SouthCellArrangement flowing {{}, true};
    const auto positions = southFlowingPositions(widths, cellWidth, rowHeight);
    for (size_t i = 0; i < positions.size(); ++i) {
        // There is no degree text in this branch, so both places are the same.
        flowing.places.push_back({positions[i], positions[i]});
        // One label outside the room clears `fits` for good, yet the remaining labels are still
        // placed.
        flowing.fits = flowing.fits && positions[i].x() + widths[i] <= cellWidth + 0.1
            && positions[i].y() + rowHeight <= southCellHeightLimit(size) + 0.1;
    }
    return flowing;
}

QRectF southCellBox(int cell, QSizeF size)
{
    const SouthCellAnchor anchor = southCellAnchor(cell, size);
    // The height of 0.24 H is a little less than a grid row: the top cells run from 0.005 H to
    // 0.245 H, short of the line at 0.25 H.
    return {anchor.left(), anchor.top, anchor.width, southCellHeightLimit(size)};
}

QString southFitContentKey(const std::vector<ChartCell>& cells, bool showDegrees, const KeyTranslator& translate)
{
    Json list = Json::array({showDegrees});
    for (const auto& cell : cells) {
        Json entry = Json::array({cell.number});
        for (const auto& body : cell.bodies) {
            const QString label = translate ? translate(body.labelKey) : body.labelKey;
            // The longitude goes in whether or not degrees are shown, so a moved body changes the
            // key in both modes.
            entry.push_back(Json::array({label.toStdString(), body.longitude}));
        }
        list.push_back(std::move(entry));
    }
    return QString::fromStdString(jsonCompact(list));
}

} // namespace kelvora
