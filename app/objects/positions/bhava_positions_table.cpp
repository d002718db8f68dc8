/*
 * Turns each house's start, middle and end longitudes into table rows. A longitude first becomes
 * an untranslated sign key with a degree text, which the row builder then translates and lays out
 * as a cell. The table builder puts one header above these rows and hands them to the frame, and
 * the analysis variant only chooses which house list goes in.
 */
#include "objects/positions/bhava_positions_table.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "objects/positions/position_tables.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// Fixed, so that the degree texts start at the same offset in a column however long the sign
// abbreviation is.
constexpr double kSignSlotWidth = 50.0;

LayoutNode longitudeCell(
    const BhavaLongitudeTexts& texts, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // An empty key is not given to the translator; its slot still takes up the width, so the
    // degree text stays in place.
    const QString sign = texts.signKey.isEmpty() ? QString() : context.tr(texts.signKey);
    LayoutNode slot = sizedNode(kSignSlotWidth, std::nullopt, vedicCellText(sign, settings, context, 500));
    LayoutNode line = rowNode(nodeList(std::move(slot), expanded(vedicCellText(texts.degree, settings, context, 500))));
    line.crossAxisAlignment = CrossAxisAlignment::start;
    return line;
}

} // namespace

BhavaLongitudeTexts bhavaLongitudeTexts(std::optional<double> longitude, const VedicRenderContext& context)
{
    // A house without this longitude gets two empty texts, which give a blank cell rather than a
    // missing one, so the row keeps its four columns.
    if (!longitude) {
        return {};
    }
    // Sign and degree use the same milliseconds setting and so agree at a sign's end: 29.9999 is
    // 29°59'59.64", which without milliseconds rounds into sign 1 and with them stays in sign 0.
    return {
        signAbbreviation(shownSign(*longitude, context)), formatAngleDms(*longitude, false, context.showMilliSeconds)};
}

std::vector<LayoutNode> bhavaPositionsRow(int row, const QString& numeralKey, const BhavaLongitudeTexts& start,
    const BhavaLongitudeTexts& middle, const BhavaLongitudeTexts& end, const VedicObjectSettings& settings,
    const VedicRenderContext& context)
{
    const QString numeral = numeralKey.isEmpty() ? QString() : context.tr(numeralKey);
    std::vector<LayoutNode> cells;
    cells.push_back(
        vedicBodyCell(vedicCellText(numeral, settings, context, 700), row, 0, context, VedicRowPattern::compact));
    int column = 1;
    for (const BhavaLongitudeTexts* texts : {&start, &middle, &end}) {
        cells.push_back(
            vedicBodyCell(longitudeCell(*texts, settings, context), row, column++, context, VedicRowPattern::compact));
    }
    return cells;
}

LayoutNode bhavaPositionsTable(
    const VedicObjectSettings& settings, const std::vector<HouseCusp>& houses, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    rows.push_back(vedicHeaderRow(
        {QStringLiteral("bhava"), QStringLiteral("arambha"), QStringLiteral("madhya"), QStringLiteral("antya")},
        settings, context, VedicRowPattern::compact));
    for (size_t i = 0; i < houses.size(); ++i) {
        const HouseCusp& house = houses[i];
        // The row number comes from the list position, with the header not counted, but the
        // numeral comes from the record's own index, so a reordered list still labels its houses
        // correctly.
        rows.push_back(bhavaPositionsRow(static_cast<int>(i), cuspLabel(house.index),
            bhavaLongitudeTexts(house.bhavaStart, context), bhavaLongitudeTexts(house.bhavaMiddle, context),
            bhavaLongitudeTexts(house.bhavaEnd, context), settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("bhavaPositions"), context, vedicTable(std::move(rows), {1.0, 2.0, 2.0, 2.0}));
}

LayoutNode bhavaPositionsTableOf(const VedicObjectSettings& settings, const ChartAnalysis& analysis, bool annualHouses,
    const VedicRenderContext& context)
{
    return bhavaPositionsTable(
        settings, analysis.cuspsOf(annualHouses ? ChartLayer::annual : ChartLayer::natal), context);
}

} // namespace kelvora
