/*
 * Computes the lines, text anchors and text boxes of a chart with twelve houses for a given size.
 * Everything is a fraction of the width or height, measured from the top left corner, so the chart
 * stretches with its size. The per-house functions share one table and one range check.
 * `northContentKey` uses no geometry: it condenses the chart's texts into a string for comparison.
 */
#include "drawing/north_chart_geometry.h"

#include "common/errors.h"
#include "common/json.h"

namespace kelvora {
namespace {

struct AnchorFractions {
    double numberX, numberY, labelX, labelY, labelWidth;
};

// House 1 first.
constexpr AnchorFractions kHouses[12] = {
    {0.5, 0.45, 0.5, 0.25, 0.35},
    {0.25, 0.2, 0.25, 0.08, 0.2},
    {0.2, 0.25, 0.08, 0.25, 0.15},
    {0.45, 0.5, 0.25, 0.5, 0.35},
    {0.2, 0.75, 0.08, 0.75, 0.15},
    {0.25, 0.8, 0.25, 0.92, 0.2},
    {0.5, 0.55, 0.5, 0.75, 0.35},
    {0.75, 0.8, 0.75, 0.92, 0.2},
    {0.8, 0.75, 0.92, 0.75, 0.15},
    {0.55, 0.5, 0.75, 0.5, 0.35},
    {0.8, 0.25, 0.92, 0.25, 0.15},
    {0.75, 0.2, 0.75, 0.08, 0.2},
};

const AnchorFractions& fractionsOf(int house)
{
    // Houses count from 1 and the table from 0, so 0 or 13 must throw before the lookup.
    if (house < 1 || house > 12)
        throw ArgumentError(QStringLiteral("Invalid house: %1").arg(house));
    return kHouses[house - 1];
}

} // namespace

NorthHouseAnchors northHouseAnchors(int house, QSizeF size)
{
    const auto& f = fractionsOf(house);
    const double w = size.width();
    const double h = size.height();
    // House 1 at 400 x 300 has its number at (200, 135), its label at (200, 75) and a label width
    // of 140.
    return {{f.numberX * w, f.numberY * h}, {f.labelX * w, f.labelY * h}, f.labelWidth * w};
}

std::vector<Polyline> northChartOutline(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    return {
        {{{0, 0}, {w, 0}, {w, h}, {0, h}}, true},
        {{{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, true},
        {{{0, 0}, {w, h}}, false},
        {{{w, 0}, {0, h}}, false},
    };
}

QSizeF northNumberBox(QSizeF size)
{
    return {0.2 * size.width(), 0.06 * size.height()};
}

QSizeF northLabelBox(int house, QSizeF size)
{
    return {fractionsOf(house).labelWidth * size.width(), 0.14 * size.height()};
}

double northNumberWidth(QSizeF size)
{
    return 0.2 * size.width();
}

QPointF centredOn(QPointF anchor, QSizeF textSize)
{
    // The result is the text's top left corner: a 60 x 20 text on anchor (200, 75) starts at (170,
    // 65).
    return {anchor.x() - textSize.width() / 2, anchor.y() - textSize.height() / 2};
}

QString northContentKey(const std::vector<ChartCell>& cells, const KeyTranslator& translate)
{
    Json list = Json::array();
    for (const auto& cell : cells) {
        Json entry = Json::array({cell.number});
        for (const auto& body : cell.bodies) {
            // Translated labels go into the key, so a change of language changes it too; with no
            // translator the raw label key stands in.
            const QString label = translate ? translate(body.labelKey) : body.labelKey;
            entry.push_back(Json::array({label.toStdString(), bodyKindIndex(body.kind)}));
        }
        list.push_back(std::move(entry));
    }
    return QString::fromStdString(jsonCompact(list));
}

} // namespace kelvora
