/*
 * Builds the content of an annual-chart object from its kind. A stored index is resolved to a
 * kind, the kind to a key and a view, and that view's builder lays out a table or diagram from the
 * annual layer of the analysis. Data that a view lacks leads to the titled frame with an empty
 * body, while an index outside the list leads to an error placeholder. The program's own errors
 * raised while building are caught in one outer function, so they stay confined to the object
 * concerned. All input arrives through the parameters, and nothing is stored between calls.
 */
#include "objects/varshaphala/varshaphala_object_content.h"

#include "analysis/chart_analysis.h"
#include "astro/astro_names.h"
#include "common/errors.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/positions/bhava_positions_table.h"
#include "objects/positions/position_tables.h"
#include "objects/positions/varga_tables.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

// A kind added to the enumeration must be given its view here: a missing case fails the build.
#pragma GCC diagnostic error "-Wswitch"

namespace kelvora {

// The switch has no default label because one would silence the warning that is raised to an error
// above, and a newly added member could then go unnoticed.
VarshaphalaView varshaphalaViewOf(VarshPhalaObject kind)
{
    switch (kind) {
    case VarshPhalaObject::ashtamsha:
    case VarshPhalaObject::bhavaChalit:
    case VarshPhalaObject::chandraKundli:
    case VarshPhalaObject::chaturthamsa:
    case VarshPhalaObject::dashamsha:
    case VarshPhalaObject::drekkana:
    case VarshPhalaObject::dwadashamsa:
    case VarshPhalaObject::ekadashamsha:
    case VarshPhalaObject::hora:
    case VarshPhalaObject::navamsha:
    case VarshPhalaObject::panchamsha:
    case VarshPhalaObject::sapthamsa:
    case VarshPhalaObject::shashthamsa:
    case VarshPhalaObject::varshphalaChart:
    case VarshPhalaObject::suryaKundli:
        return VarshaphalaView::chartDiagram;
    // Each of these kinds is the tabular partner of a chart above, as navamshaTable is of
    // navamsha. The bhavaChalit, chandraKundli, varshphalaChart and suryaKundli charts have no
    // such partner.
    case VarshPhalaObject::ashtamshaTable:
    case VarshPhalaObject::chaturthamsaTable:
    case VarshPhalaObject::dashamshaTable:
    case VarshPhalaObject::drekkanaTable:
    case VarshPhalaObject::dwadashamsaTable:
    case VarshPhalaObject::ekadashamshaTable:
    case VarshPhalaObject::horaTable:
    case VarshPhalaObject::navamshaTable:
    case VarshPhalaObject::panchamshaTable:
    case VarshPhalaObject::sapthamsaTable:
    case VarshPhalaObject::shashthamsaTable:
        return VarshaphalaView::divisionalTable;
    case VarshPhalaObject::bhavaPositions:
        return VarshaphalaView::bhavaPositions;
    case VarshPhalaObject::planetaryPositionsVarshphala:
        return VarshaphalaView::planetaryPositions;
    case VarshPhalaObject::harshaBala:
        return VarshaphalaView::harshaBala;
    case VarshPhalaObject::panchvargeeyaBala:
        return VarshaphalaView::panchvargeeyaBala;
    case VarshPhalaObject::sahams:
        return VarshaphalaView::sahams;
    case VarshPhalaObject::triPatakiChakra:
        return VarshaphalaView::triPatakiChakra;
    case VarshPhalaObject::vedhas:
        return VarshaphalaView::vedhas;
    case VarshPhalaObject::yearLord:
        return VarshaphalaView::yearLord;
    }
    // Reached only by a value that is no listed member, for instance one cast from an integer.
    throw ArgumentError(QStringLiteral("Invalid field: ") + QString::number(static_cast<int>(kind)));
}

// An annualYear of 30 gives 31. The tripataki and vedhas views both take the year from here and so
// agree with each other.
int runningYearOf(const ChartAnalysis& analysis)
{
    return analysis.annualYear + 1;
}

// The South Indian style gets its cells from a different function than the other styles, though
// both receive the same arguments. Both read the annual layer, so the caller must have checked
// that it exists.
std::vector<ChartCell> varshaphalaChartPlacements(
    const QString& kindKey, const ChartAnalysis& analysis, ChartStyle chartStyle, const KeyTranslator& translate)
{
    const auto& bodies = analysis.pointsOf(ChartLayer::annual);
    const auto& houses = analysis.cuspsOf(ChartLayer::annual);
    ChartKindContext context;
    context.translate = translate;
    if (chartStyle == ChartStyle::southIndian) {
        return positionsForChartKind(false, kindKey, bodies, houses, false, context);
    }
    return chartKindPlacements(false, kindKey, bodies, houses, false, context);
}

namespace {

LayoutNode emptyFrame(const VedicObjectSettings& settings, const QString& key, const VedicRenderContext& context)
{
    return vedicTableFrame(settings, key, context, std::nullopt);
}

// Takes the sign from the cusp of the first house. The empty list is refused first, because
// indexing into it would be undefined.
int annualAscendantSign(const ChartAnalysis& analysis)
{
    const auto& houses = analysis.cuspsOf(ChartLayer::annual);
    if (houses.empty()) {
        throw StateError(QStringLiteral("The annual chart has no houses"));
    }
    return signIndexOfValue(houses[0].kpCusp);
}

LayoutNode viewOf(VarshPhalaObject kind, const QString& key, const VedicObjectSettings& settings,
    const VarshaphalaContentInputs& inputs)
{
    const VedicRenderContext& context = inputs.vedic.context;
    const VarshaphalaView view = varshaphalaViewOf(kind);
    const ChartAnalysis* analysis = inputs.vedic.analysis;
    // This guard has to precede the reads of the annual points and cusps below. It covers a
    // missing analysis as well as an analysis without the annual layer.
    if (!analysis || !analysis->annualPoints || !analysis->annualCusps) {
        return emptyFrame(settings, key, context);
    }
    const auto& points = analysis->pointsOf(ChartLayer::annual);
    const auto& houses = analysis->cuspsOf(ChartLayer::annual);
    switch (view) {
    case VarshaphalaView::chartDiagram: {
        ChartDiagramRequest request;
        // The member name doubles as the chart kind key, here and in the placements call, so
        // renaming a member also changes which chart is asked for.
        request.kindKey = key;
        request.chartStyle = inputs.vedic.chartStyle;
        request.cells = varshaphalaChartPlacements(key, *analysis, inputs.vedic.chartStyle, context.translator());
        std::optional<LayoutNode> diagram;
        // The diagram factory is optional. Without it the value stays unset and the frame is drawn
        // with an empty body.
        if (inputs.vedic.chartDiagram) {
            diagram = inputs.vedic.chartDiagram(request, settings);
        }
        return vedicTableFrame(settings, key, context, std::move(diagram));
    }
    case VarshaphalaView::divisionalTable:
        return divisionalPositionsTable(key, settings, houses.at(0).kpCusp, points, context);
    case VarshaphalaView::bhavaPositions:
        return bhavaPositionsTableOf(settings, *analysis, true, context);
    case VarshaphalaView::planetaryPositions:
        return vedicObjectPlanetaryPositions(key, settings, *analysis, context);
    case VarshaphalaView::harshaBala: {
        // Without annual details the birth counts as a day birth, so this table can still be
        // shown. The year lord view has no such fallback and stays empty instead.
        const bool dayBirth = analysis->annualDetails ? analysis->annualDetails->sunrise().isDayBirth : true;
        return harshaBalaTable(settings, points, HarshaChart {houses, dayBirth}, context);
    }
    case VarshaphalaView::panchvargeeyaBala:
        return panchvargeeyaBalaTable(settings, points, context);
    case VarshaphalaView::sahams:
        // The sahams come from the computed annual values, which can be absent even when the
        // annual points and cusps are present.
        if (!analysis->annualValues) {
            return emptyFrame(settings, key, context);
        }
        return sahamsTable(settings, analysis->annualValues->annualSahams, context);
    case VarshaphalaView::triPatakiChakra: {
        std::optional<LayoutNode> chakra;
        if (inputs.tripataki) {
            // The entries are counted from the annual ascendant's sign for the running year. They
            // are computed only when a factory is there to draw them.
            chakra = inputs.tripataki(signsWithPlanetsFromAscendant(
                                          points, annualAscendantSign(*analysis), runningYearOf(*analysis), context),
                settings);
        }
        return vedicTableFrame(settings, key, context, std::move(chakra));
    }
    case VarshaphalaView::vedhas:
        return vedhasTable(
            settings, vedhaRows(points, annualAscendantSign(*analysis), runningYearOf(*analysis), context), context);
    case VarshaphalaView::yearLord: {
        // This view needs the most input: annual values, annual details, and the first cusp of
        // both the natal and the annual chart. Each is checked before the first elements are
        // taken.
        if (!analysis->annualValues || !analysis->annualDetails) {
            return emptyFrame(settings, key, context);
        }
        const auto& natal = analysis->cuspsOf(ChartLayer::natal);
        if (natal.empty() || houses.empty()) {
            return emptyFrame(settings, key, context);
        }
        // The completed years are passed here, not the running year: with annualYear 30 this input
        // gets 30, while the vedhas and tripataki views work with 31.
        const AnnualChartInput input = annualChartInputOf(
            natal[0], houses[0], points, analysis->annualDetails->sunrise().isDayBirth, analysis->annualYear);
        return varsheshwaraTable(settings,
            varsheshwaraRows(analysis->annualValues->varsheshwaraCandidates, input, points, context), context);
    }
    }
    // Every listed view returns inside the switch; this line gives the function a result for any
    // other value.
    return emptyFrame(settings, key, context);
}

} // namespace

LayoutNode varshaphalaObjectContent(
    VarshPhalaObject kind, const VedicObjectSettings& settings, const VarshaphalaContentInputs& inputs)
{
    // The key is made outside the try block because the handler also needs it, to name the object
    // in the log and to title the empty frame.
    const QString key = memberName(kind);
    // Only the program's own error type is handled here; an exception of another type passes on to
    // the caller.
    try {
        return viewOf(kind, key, settings, inputs);
    } catch (const KelvoraError& error) {
        // A chart lacking a list this kind reads concerns this object alone.
        qWarning("Varshaphala object %s shows no content: %s", qPrintable(key), qPrintable(error.message()));
        return emptyFrame(settings, key, inputs.vedic.context);
    }
}

LayoutNode varshaphalaObjectContentOfIndex(
    long long index, const VedicObjectSettings& settings, const VarshaphalaContentInputs& inputs)
{
    // An index outside the list yields no kind and hence no key to title a frame with, so the
    // placeholder is returned before any content is attempted.
    const auto kind = memberAt<VarshPhalaObject>(index);
    if (!kind) {
        return vedicErrorPlaceholder(settings, inputs.vedic.context);
    }
    return varshaphalaObjectContent(*kind, settings, inputs);
}

} // namespace kelvora
