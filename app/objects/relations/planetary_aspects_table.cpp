/*
 * Turns the natal chart's longitudes into a framed grid of aspect strengths. For each row, one
 * point's longitude is measured against the bodies in the list, the arcs become strengths, the
 * strengths become texts, and the texts are wrapped in cells under a header row. A body's position
 * in the list doubles as its number when strengths are computed and columns are headed, so the
 * list has to arrive in the order Sun to Ketu.
 */
#include "objects/relations/planetary_aspects_table.h"

#include "common/number_format.h"
#include "objects/vedic_table_frame.h"
#include "vedic/aspect_strength.h"

namespace kelvora {

namespace {

// Has to equal the 9 in the array types: the strength loop writes up to this bound, and the header
// and the column weights take their count from it.
constexpr std::size_t kAspectBodies = 9; // Sun … Ketu

} // namespace

std::array<double, 9> aspectStrengthsAt(double longitude, std::span<const ChartPoint> bodies)
{
    std::array<double, 9> strengths {};
    // A list shorter than nine leaves the remaining strengths at 0, which become empty cells under
    // their headers.
    for (std::size_t j = 0; j < kAspectBodies && j < bodies.size(); ++j) {
        double ahead = longitude - bodies[j].longitude;
        // One added turn is enough for longitudes from 0 up to 360: a point at 10° and a body at
        // 350° give -340, then 20° ahead.
        if (ahead < 0) {
            ahead += 360.0;
        }
        strengths[j] = aspectValue(ahead, static_cast<int>(j));
    }
    return strengths;
}

std::array<double, 9> aspectStrengthsOn(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return aspectStrengthsAt(point.longitude, bodies);
}

std::vector<QString> aspectStrengthTexts(const std::array<double, 9>& strengths)
{
    std::vector<QString> texts;
    for (double value : strengths) {
        texts.push_back(value > 0 ? fixed(value, 2) : QString());
    }
    return texts;
}

std::vector<QString> planetaryAspectsRowOf(const ChartPoint& point, std::span<const ChartPoint> bodies)
{
    return aspectStrengthTexts(aspectStrengthsOn(point, bodies));
}

std::vector<LayoutNode> planetaryAspectsRow(int row, int body, const std::vector<QString>& texts,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    cells.push_back(vedicBodyCell(vedicCellText(vedicKeyText(vedicBodyNameKey(body, context), context), settings,
                                      context, vedicLabelWeight(context), vedicBodyColor(row, context)),
        row, 0, context, VedicRowPattern::adaptive));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        LayoutNode text
            = vedicCellText(texts[i], settings, context, vedicValueWeight(context), std::nullopt, TextAlign::center);
        // Set after vedicCellText has built the style, so it overrides the size given there; a
        // base size of 10 becomes 8 when the context is light.
        text.text.style->fontSize = context.baseFontSize * (context.light() ? 0.8 : 1.0);
        cells.push_back(
            vedicBodyCell(std::move(text), row, static_cast<int>(i) + 1, context, VedicRowPattern::adaptive));
    }
    return cells;
}

LayoutNode planetaryAspectsTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    std::vector<LayoutNode> header;
    header.push_back(vedicHeaderCell(vedicCellText(QString(), settings, context, vedicLabelWeight(context)), 0,
        settings, context, VedicRowPattern::adaptive));
    for (int body = 0; body < static_cast<int>(kAspectBodies); ++body) {
        header.push_back(
            vedicHeaderCell(vedicCellText(vedicKeyText(vedicBodyNameKey(body, context), context), settings, context,
                                vedicLabelWeight(context), vedicBodyColor(body, context), TextAlign::center),
                body + 1, settings, context, VedicRowPattern::adaptive));
    }
    rows.push_back(std::move(header));
    // The row number is the position in the list, while the name shown comes from the body's own
    // index.
    for (std::size_t r = 0; r < bodies.size() && r < kAspectBodies; ++r) {
        const int row = static_cast<int>(r);
        rows.push_back(
            planetaryAspectsRow(row, bodies[r].index, planetaryAspectsRowOf(bodies[r], bodies), settings, context));
    }
    // Ten weights, the name column first and then the nine strength columns.
    std::vector<double> weights(kAspectBodies + 1, 1.0);
    weights[0] = context.light() ? 0.7 : 1.0;
    return vedicTableFrame(settings, QStringLiteral("planetaryAspects"), context, vedicTable(std::move(rows), weights));
}

LayoutNode vedicObjectPlanetaryAspects(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return planetaryAspectsTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
