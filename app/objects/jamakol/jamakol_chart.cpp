/*
 * Lays out the Jamakol chart as a stack of placed nodes. One geometry, computed from the area,
 * gives the band width and cell size that the ring labels, the sign cells and the centre block
 * share, so they line up. A body or point finds its place through its whole sign: ring bodies go
 * to the stretch of band beside that sign's cell, while chart positions and markers are listed
 * inside the cell. Signs count from 0 and run clockwise from the second cell of the top row.
 */
#include "objects/jamakol/jamakol_chart.h"

#include <algorithm>
#include <cmath>

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "common/math_util.h"
#include "kp/jamakol_signs.h"

namespace kelvora {

namespace {

constexpr double kLineSize = 12.0;
// Read row by row, four a row; -1 marks the four centre positions. `ringBodyLabel` works out its
// side and slot from the same arrangement, so the two must change together.
constexpr std::array<int, 16> kGridSigns = {11, 0, 1, 2, 10, -1, -1, 3, 9, -1, -1, 4, 8, 7, 6, 5};

LayoutNode oneLine(const QString& text, const TextStyle& style, TextAlign align = TextAlign::left)
{
    LayoutNode node = textNode(text, style, align);
    node.maxLines = 1;
    node.softWrap = false;
    return node;
}

LayoutNode placed(double left, double top, double width, double height, LayoutNode child)
{
    return positioned(QPointF(left, top), sizedNode(width, height, std::move(child)));
}

} // namespace

JamakolChartGeometry jamakolChartGeometry(QSizeF area)
{
    JamakolChartGeometry geometry;
    // For an area of 400 by 600 the band is 400 × 0.055 = 22, which leaves cells of (400 − 44) / 4
    // = 89 by (600 − 44) / 4 = 139.
    geometry.band = std::clamp(std::min(area.width(), area.height()) * 0.055, 12.0, 36.0);
    // An area narrower than its two bands gives cells of size 0 instead of a negative size.
    geometry.cellWidth = std::max(0.0, (area.width() - 2 * geometry.band) / 4);
    geometry.cellHeight = std::max(0.0, (area.height() - 2 * geometry.band) / 4);
    return geometry;
}

int jamakolGridSign(int position)
{
    return position >= 0 && position < 16 ? kGridSigns[static_cast<size_t>(position)] : -1;
}

QString jamakolRingDegreeText(double longitude)
{
    // The second wrap catches rounding up to a full circle: 359.99999° rounds to 1,296,000
    // seconds, which becomes 0 and reads "0°00′00″", not "360°00′00″".
    const long long seconds = posMod(std::llround(posMod(longitude, 360.0) * 3600.0), 1'296'000LL);
    const auto twoDigits = [](long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QString::number(seconds / 3600) + QChar(0x00B0) + twoDigits(seconds / 60 % 60) + QChar(0x2032)
        + twoDigits(seconds % 60) + QChar(0x2033);
}

// `k` indexes both the ring longitudes and the ring order without a check, so it must be in 0..7,
// as in the loop of `buildJamakolChartGrid`.
LayoutNode ringBodyLabel(int k, const JamakolState& state, QSizeF area, const JamakolContext& context)
{
    const JamakolChartGeometry g = jamakolChartGeometry(area);
    const double t = g.band;
    const double lambda = posMod(state.ringLongitudes[static_cast<size_t>(k)], 360.0);
    const int sign = jamakolWholeSign(lambda);
    const int side = sign / 3; // 0 top, 1 right, 2 bottom, 3 left
    // The cell along each side, counted from the left or from the top. Signs run clockwise, so the
    // count rises on the top and right and falls on the bottom and left. Sign 7 is on side 2 in
    // slot 8 − 7 = 1, under grid position 13. Only the entry of the sign's own side is meaningful.
    const int slots[] = {sign + 1, sign - 2, 8 - sign, 11 - sign};
    const int slot = slots[side];
    const int body = kJamakolRingOrder[static_cast<size_t>(k)];
    const quint32 color = context.colorOfBody(body);
    const QString text = context.tr(jamakolShortNameKey(body)) + QLatin1Char(' ') + jamakolRingDegreeText(lambda);
    // Backward through the signs is anticlockwise, so the arrow points left along the top and
    // right along the bottom, and stands at the end of the label it points to.
    const bool arrowFirst = side == 0 || side == 3;
    const bool turned = side == 1 || side == 3;

    double left = 0;
    double top = 0;
    // The upright size fits the left and right bands; the top and bottom cases replace it with a
    // lying one.
    QSizeF size(t, g.cellHeight);
    switch (side) {
    case 0:
        left = slot * g.cellWidth + t;
        size = {g.cellWidth, t};
        break;
    case 1:
        left = area.width() - t;
        top = slot * g.cellHeight + t;
        break;
    case 2:
        left = slot * g.cellWidth + t;
        top = area.height() - t;
        size = {g.cellWidth, t};
        break;
    default:
        top = slot * g.cellHeight + t;
        break;
    }
    // Leaves out the padding of 2 on each edge that the box below adds.
    const QSizeF inner(std::max(0.0, size.width() - 4), std::max(0.0, size.height() - 4));
    LayoutNode content;
    // A side label is turned only if the context supplies a function for it; otherwise it becomes
    // the same flat row as on the top and bottom.
    if (turned && context.turnedRingLabel) {
        content = context.turnedRingLabel(text, color, arrowFirst, inner);
    } else {
        // A band of 22 gives a size of 9.24; the narrowest band of 12 would give 5.04 and is held
        // at 8.
        const double fontSize = std::clamp(t * 0.42, 8.0, 13.0);
        LayoutNode arrow = oneLine(
            arrowFirst ? QString(QChar(0x2190)) : QString(QChar(0x2192)), context.style(fontSize, 700, color));
        LayoutNode label = oneLine(text, context.style(fontSize, 700, color));
        std::vector<LayoutNode> items;
        if (arrowFirst) {
            items.push_back(std::move(arrow));
            items.push_back(std::move(label));
        } else {
            items.push_back(std::move(label));
            items.push_back(std::move(arrow));
        }
        content = rowNode(std::move(items), 3);
        content.mainAxisAlignment = MainAxisAlignment::center;
    }
    LayoutNode box = sizedNode(size.width(), size.height(), paddingNode(Insets::all(2), std::move(content)));
    box.alignment = Alignment {0, 0};
    LayoutNode node = positioned(QPointF(left, top), std::move(box));
    node.key = QStringLiteral("jamakol-outer-planet-") + QString::number(k);
    return node;
}

LayoutNode jamakolPlanetLine(const QString& label, double longitude, int body, const JamakolContext& context)
{
    LayoutNode name = oneLine(label, context.style(kLineSize, 500, context.colorOfBody(body)));
    LayoutNode degrees
        = oneLine(formatAngleDms(longitude, false, false), context.style(kLineSize, 400), TextAlign::right);
    // The degrees get two thirds of the line and the name one third, so the columns line up from
    // one planet to the next.
    LayoutNode line = rowNode(nodeList(expanded(std::move(name), 1), expanded(std::move(degrees), 2)));
    return line;
}

LayoutNode jamakolSignCell(int position, const JamakolState& state, const JamakolChartInputs& chart, double cellWidth,
    const JamakolContext& context)
{
    const int sign = jamakolGridSign(position);
    std::vector<LayoutNode> items;
    // The sign of the udayam is house 1 and the count goes on through the signs: with the udayam
    // in sign 10, the cell of sign 1 is house (1 − 10) mod 12 + 1 = 4.
    const int house = posMod(sign - jamakolWholeSign(state.udayam), 12) + 1;
    items.push_back(oneLine(context.tr(signNameKey(sign)) + QStringLiteral(" · ") + QString::number(house),
        context.style(kLineSize, 700), TextAlign::center));
    for (const ChartPoint& point : chart.positions) {
        // Points with an index above 8 are not listed in the cells.
        if (point.index > 8 || jamakolWholeSign(point.longitude) != sign) {
            continue;
        }
        QString label = context.tr(jamakolShortNameKey(point.index));
        // Bodies 7 and 8 get no "R", even when their point is flagged retrograde.
        if (point.retrograde && point.index != 7 && point.index != 8) {
            label += QLatin1Char('R');
        }
        items.push_back(jamakolPlanetLine(label, point.longitude, point.index, context));
    }
    // The gap is added whether or not a planet line stands above it or a marker below.
    items.push_back(sizedNode(std::nullopt, 6));
    struct Marker {
        const char* key;
        const char* label;
        std::optional<double> longitude;
    };
    const Marker markers[] = {
        {"UD", "jamakolUdayamShort", state.udayam},
        {"AR", "jamakolArudamShort", state.arudam},
        {"KV", "jamakolKavippuShort", state.kavippu},
        {"Md", "jamakolMaandiShort", state.maandi},
    };
    // A point without a longitude is left out. One with a longitude matches a single sign, so its
    // key occurs once in the whole chart.
    for (const Marker& marker : markers) {
        if (!marker.longitude || jamakolWholeSign(*marker.longitude) != sign) {
            continue;
        }
        LayoutNode text = oneLine(context.tr(QLatin1String(marker.label)) + QLatin1Char(' ')
                + formatAngleDms(*marker.longitude, false, false),
            context.style(kLineSize, 700));
        // The cell's padding of 5 on each side is taken off the width.
        LayoutNode line = sizedNode(std::max(0.0, cellWidth - 10), std::nullopt, std::move(text));
        line.key = QStringLiteral("jamakol-marker-") + QLatin1String(marker.key);
        items.push_back(std::move(line));
    }
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    column.mainAxisMax = false;
    LayoutNode cell = boxNode(paddingNode(Insets::all(5), std::move(column)));
    cell.border = BorderSide {context.borderColor, 0.5};
    // The lines are not limited in number, so a crowded cell cuts off what does not fit instead of
    // running into its neighbour.
    cell.clip = true;
    cell.alignment = Alignment {-1, -1};
    return cell;
}

LayoutNode buildJamakolChartGrid(
    QSizeF area, const JamakolState& state, const JamakolChartInputs& chart, const JamakolContext& context)
{
    const JamakolChartGeometry g = jamakolChartGeometry(area);
    const double t = g.band;
    std::vector<LayoutNode> layers;
    LayoutNode background = sizedNode(area.width(), area.height());
    background.fill = context.backgroundColor;
    background.border = BorderSide {context.borderColor, 1.0};
    // The background and the square come first in the stack, so that the ring labels and cells lie
    // over them.
    layers.push_back(positioned(QPointF(0, 0), std::move(background)));
    LayoutNode square = sizedNode(4 * g.cellWidth, 4 * g.cellHeight);
    square.fill = context.chartColor;
    layers.push_back(positioned(QPointF(t, t), std::move(square)));

    for (int k = 0; k < 8; ++k) {
        layers.push_back(ringBodyLabel(k, state, area, context));
    }
    for (int position = 0; position < 16; ++position) {
        // Positions 5, 6, 9 and 10 belong to the centre block, which is placed once, after the
        // loop.
        if (jamakolGridSign(position) < 0) {
            continue;
        }
        const int row = position / 4;
        const int column = position % 4;
        LayoutNode cell = placed(column * g.cellWidth + t, row * g.cellHeight + t, g.cellWidth, g.cellHeight,
            jamakolSignCell(position, state, chart, g.cellWidth, context));
        cell.key = QStringLiteral("jamakol-sign-cell-") + QString::number(position);
        layers.push_back(std::move(cell));
    }

    // Two cells wide, less the padding of 4 on each side that the centre block gets below.
    const double lineWidth = std::max(0.0, 2 * g.cellWidth - 8);
    const QString half = context.tr(state.isNight ? QStringLiteral("jamakolNight") : QStringLiteral("jamakolDay"));
    std::vector<LayoutNode> lines;
    lines.push_back(oneLine(context.tr(QStringLiteral("jamakolChart")), context.style(22, 700), TextAlign::center));
    lines.push_back(oneLine(half + QStringLiteral(" · ") + context.tr(QStringLiteral("jamakolPeriod"))
            + QLatin1Char(' ') + QString::number(state.jamaNumber),
        context.style(kLineSize + 2, 400), TextAlign::center));
    lines.push_back(oneLine(jamakolClockText(chart.localQuestion, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        context.style(kLineSize + 2, 400), TextAlign::center));
    for (LayoutNode& line : lines) {
        line = sizedNode(lineWidth, std::nullopt, std::move(line));
        line.alignment = Alignment {0, 0};
    }
    LayoutNode centreColumn = columnNode(std::move(lines), 4);
    centreColumn.mainAxisAlignment = MainAxisAlignment::center;
    LayoutNode centre = boxNode(centreColumn);
    centre.alignment = Alignment {0, 0};
    layers.push_back(placed(t + g.cellWidth, t + g.cellHeight, 2 * g.cellWidth, 2 * g.cellHeight,
        paddingNode(Insets::all(4), std::move(centre))));

    LayoutNode grid = sizedNode(area.width(), area.height(), stackNode(std::move(layers)));
    grid.key = QStringLiteral("jamakol-chart-grid");
    return grid;
}

} // namespace kelvora
