/*
 * Turns the ranking of the chara karakas into a framed three-column table. Each rank is looked up
 * in the body list to get its texts, still as untranslated keys, and the row builder then
 * translates them and makes the cells. The natal entry point checks that a ranking exists before
 * it hands over the stored karakas and the natal points.
 */
#include "objects/relations/karaka_table.h"

#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "common/errors.h"
#include "objects/positions/position_tables.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// Keys of the eight ranks, in the order of `CharaKarakas::ranks`.
constexpr const char* kKarakaKeys[] = {"atmakaraka", "amatyakaraka", "bhratrukaraka", "matrukaraka", "pitrukaraka",
    "putrakaraka", "gnatikaraka", "darakaraka"};

} // namespace

std::vector<KarakaRowTexts> karakaRowTexts(
    const CharaKarakas& karakas, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<KarakaRowTexts> rows;
    // The key is taken by rank, not by row, so skipped ranks do not shift the names: with rank 5
    // empty, gnatikaraka is rank 6 but lands in row 5. There may be no more ranks than keys.
    for (std::size_t rank = 0; rank < karakas.ranks.size(); ++rank) {
        const int body = karakas.ranks[rank];
        // Must come before the cast below, which would turn −1 into a huge index. A body beyond
        // the end of a short list is skipped in the same way.
        if (body < 0 || body >= static_cast<int>(bodies.size())) {
            continue;
        }
        const double longitude = bodies[static_cast<std::size_t>(body)].longitude;
        // Sign and degree must agree after rounding. With whole seconds, 59.99999° is
        // 29°59'59.964" of sign 1 and rounds up to 00°00'00", so the sign shown is 2.
        rows.push_back({QLatin1String(kKarakaKeys[rank]), signAbbreviation(shownSign(longitude, context)),
            formatAngleDms(longitude, false, context.showMilliSeconds)});
    }
    return rows;
}

std::vector<LayoutNode> karakaRow(
    int row, const KarakaRowTexts& texts, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const int value = vedicValueWeight(context);
    const auto cell = [&](const QString& text, int column, int weight) {
        return vedicBodyCell(
            vedicCellText(text, settings, context, weight), row, column, context, VedicRowPattern::adaptive);
    };
    return {cell(vedicKeyText(texts.karakaKey, context), 0, vedicLabelWeight(context)),
        cell(vedicKeyText(texts.signKey, context), 1, value), cell(texts.degree, 2, value)};
}

LayoutNode karakaTable(const VedicObjectSettings& settings, const CharaKarakas& karakas,
    std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    for (const KarakaRowTexts& texts : karakaRowTexts(karakas, bodies, context)) {
        // The row number is the count of rows so far, so the row pattern runs on without a gap
        // after a skipped rank.
        rows.push_back(karakaRow(static_cast<int>(rows.size()), texts, settings, context));
    }
    return vedicTableFrame(settings, QStringLiteral("karakas"), context, vedicTable(std::move(rows), {2.0, 1.0, 2.0}));
}

LayoutNode vedicObjectKarakas(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    if (!analysis.natalValues) {
        throw StateError(QStringLiteral("The chart has no karakas"));
    }
    return karakaTable(settings, analysis.natalValues->charaKarakas, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
