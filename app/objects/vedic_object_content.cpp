/*
 * Turns a vedic object kind into its framed content. Control runs from a stored index to a kind,
 * from the kind to one of a smaller set of views, and from the view to the function that builds
 * the table, diagram or graph. The kind's member name travels along as the key, which titles many
 * of the frames and tells apart kinds that share a view. Unknown indexes end in a placeholder,
 * while a missing analysis or a chart error ends in an empty frame, except that the chakras are
 * still asked for content without an analysis.
 */
#include "objects/vedic_object_content.h"

#include "analysis/chart_analysis.h"
#include "common/errors.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/cuspal/cuspal_aspects_table.h"
#include "objects/positions/bhava_positions_table.h"
#include "objects/positions/nadiamsha_deities_table.h"
#include "objects/positions/position_tables.h"
#include "objects/positions/special_ascendants_table.h"
#include "objects/positions/upagraha_tables.h"
#include "objects/positions/varga_tables.h"
#include "objects/relations/jaimini_tables.h"
#include "objects/relations/karaka_table.h"
#include "objects/relations/lordships_table.h"
#include "objects/relations/maitri_chakra_tables.h"
#include "objects/relations/planetary_aspects_table.h"
#include "objects/strength/ashtakavarga_tables.h"
#include "objects/strength/house_strength_table.h"
#include "objects/strength/pinda_shodhana_table.h"
#include "objects/strength/saptavarga_table.h"
#include "objects/strength/shadbala_table.h"
#include "objects/strength/vimshopaka_table.h"
#include "objects/vedic_table_frame.h"
#include "settings/app_settings.h"

// A kind added to the enumeration must be given its view here: a missing case fails the build.
#pragma GCC diagnostic error "-Wswitch"

namespace kelvora {

// Many kinds map to one view, so the view alone does not identify an object: navamsha and
// dashamsha are both chart diagrams and are told apart later by their key. The switch has no
// default on purpose of the check enabled above: a default would silence it.
VedicView vedicViewOf(VedicObject kind)
{
    switch (kind) {
    case VedicObject::akshavedamsa:
    case VedicObject::ashtamsha:
    case VedicObject::bhavaChalit:
    case VedicObject::bhavaLagna:
    case VedicObject::bhavaPadas:
    case VedicObject::binashtakVargaAcendant:
    case VedicObject::binashtakVargaJupiter:
    case VedicObject::binashtakVargaMars:
    case VedicObject::binashtakVargaMercury:
    case VedicObject::binashtakVargaMoon:
    case VedicObject::binashtakVargaSaturn:
    case VedicObject::binashtakVargaSun:
    case VedicObject::binashtakVargaVenus:
    case VedicObject::birthChart:
    case VedicObject::chandraKundli:
    case VedicObject::gocharaBhavaChalit:
    case VedicObject::chaturthamsa:
    case VedicObject::chaturvimsamsa:
    case VedicObject::dashamsha:
    case VedicObject::drekkana:
    case VedicObject::dwadashamsa:
    case VedicObject::ekadashamsha:
    case VedicObject::ekadhipatiyaReductionsAscendant:
    case VedicObject::ekadhipatiyaReductionsJupiter:
    case VedicObject::ekadhipatiyaReductionsMars:
    case VedicObject::ekadhipatiyaReductionsMercury:
    case VedicObject::ekadhipatiyaReductionsMoon:
    case VedicObject::ekadhipatiyaReductionsSaturn:
    case VedicObject::ekadhipatiyaReductionsSun:
    case VedicObject::ekadhipatiyaReductionsVenus:
    case VedicObject::ghatikaLagna:
    case VedicObject::hora:
    case VedicObject::horaLagna:
    case VedicObject::karkamsha:
    case VedicObject::khavedamsa:
    case VedicObject::gochara:
    case VedicObject::nadiamsa:
    case VedicObject::navamsha:
    case VedicObject::panchamsha:
    case VedicObject::sapthamsa:
    case VedicObject::saptavimsamsa:
    case VedicObject::sarashatakVarga:
    case VedicObject::shashthamsa:
    case VedicObject::shashtiamsha:
    case VedicObject::shodasamsa:
    case VedicObject::suryaKundli:
    case VedicObject::swamsha:
    case VedicObject::trikonaReductionsAscendant:
    case VedicObject::trikonaReductionsJupiter:
    case VedicObject::trikonaReductionsMars:
    case VedicObject::trikonaReductionsMercury:
    case VedicObject::trikonaReductionsMoon:
    case VedicObject::trikonaReductionsSaturn:
    case VedicObject::trikonaReductionsSun:
    case VedicObject::trikonaReductionsVenus:
    case VedicObject::trimsamsa:
    case VedicObject::upagrahas:
    case VedicObject::upapadaLagnaJaimini:
    case VedicObject::vimsamsa:
        // The plain name of a division is its diagram, and the same name ending in Table is its
        // table, as with navamsha and navamshaTable.
        return VedicView::chartDiagram;
    case VedicObject::akshavedamsaTable:
    case VedicObject::ashtamshaTable:
    case VedicObject::chaturthamsaTable:
    case VedicObject::chaturvimsamsaTable:
    case VedicObject::dashamshaTable:
    case VedicObject::drekkanaTable:
    case VedicObject::dwadashamsaTable:
    case VedicObject::ekadashamshaTable:
    case VedicObject::horaTable:
    case VedicObject::khavedamsaTable:
    case VedicObject::nadiamsaTable:
    case VedicObject::navamshaTable:
    case VedicObject::panchamshaTable:
    case VedicObject::sapthamsaTable:
    case VedicObject::saptavimsamsaTable:
    case VedicObject::shashthamsaTable:
    case VedicObject::shashtiamshaTable:
    case VedicObject::shodasamsaTable:
    case VedicObject::trimsamsaTable:
    case VedicObject::vimsamsaTable:
        // As with the diagrams, the key passed on with the view tells which division the table is
        // for.
        return VedicView::divisionalTable;
    case VedicObject::ashtakVargaGraph:
        return VedicView::ashtakavargaGraph;
    case VedicObject::bhavaLagnaTable:
    case VedicObject::ghatikaLagnaTable:
    case VedicObject::horaLagnaTable:
    case VedicObject::planetaryPositions:
    case VedicObject::gocharaKundliPlanetaryPositions:
        return VedicView::positionTable;
    case VedicObject::bhavaPositions:
        return VedicView::bhavaPositions;
    case VedicObject::bhavabalaTable:
        return VedicView::bhavabalaTable;
    case VedicObject::binashtakVargaTableAscendant:
    case VedicObject::binashtakVargaTableJupiter:
    case VedicObject::binashtakVargaTableMars:
    case VedicObject::binashtakVargaTableMercury:
    case VedicObject::binashtakVargaTableMoon:
    case VedicObject::binashtakVargaTableSaturn:
    case VedicObject::binashtakVargaTableSun:
    case VedicObject::binashtakVargaTableVenus:
    case VedicObject::sarashatakVargaTable:
        // The sarashatak table shares this view with the eight binashtak tables; the key selects
        // the rows.
        return VedicView::ashtakavargaTable;
    case VedicObject::cuspalAspects:
        return VedicView::cuspalAspects;
    case VedicObject::dhoomaadiGroup:
        return VedicView::dhoomaadiGroup;
    case VedicObject::gulikaadiGroup:
        return VedicView::gulikaadiGroup;
    case VedicObject::jaiminiAspects:
        return VedicView::jaiminiAspects;
    case VedicObject::jaiminiSpecialPoints:
        return VedicView::jaiminiSpecialPoints;
    case VedicObject::karakas:
        return VedicView::karakas;
    case VedicObject::lordships:
        return VedicView::lordships;
    case VedicObject::nadiamshaDeities:
        return VedicView::nadiamshaDeities;
    case VedicObject::naisargikMaitriChakra:
        return VedicView::naisargikMaitriChakra;
    case VedicObject::panchadhaMaitriChakra:
        return VedicView::panchadhaMaitriChakra;
    case VedicObject::pindaShodhanaAscendant:
    case VedicObject::pindaShodhanaJupiter:
    case VedicObject::pindaShodhanaMars:
    case VedicObject::pindaShodhanaMercury:
    case VedicObject::pindaShodhanaMoon:
    case VedicObject::pindaShodhanaSaturn:
    case VedicObject::pindaShodhanaSun:
    case VedicObject::pindaShodhanaVenus:
        return VedicView::pindaShodhana;
    case VedicObject::planetaryAspects:
        return VedicView::planetaryAspects;
    case VedicObject::vimshopakaBala:
        return VedicView::vimshopakaBala;
    case VedicObject::saptavarga:
        return VedicView::saptavarga;
    case VedicObject::shadbala:
        // The name without Table stands for the graph here; shadbalaTable is the table.
        return VedicView::shadbalaGraph;
    case VedicObject::shadbalaTable:
        return VedicView::shadbalaTable;
    case VedicObject::shashtiamshaDeities:
        return VedicView::shashtiamshaDeities;
    case VedicObject::shodashvargaDignities:
        return VedicView::shodashvargaDignities;
    case VedicObject::signsOccupiedBy16Divisions:
        return VedicView::signsOccupiedBy16Divisions;
    case VedicObject::specialAscendants:
        return VedicView::specialAscendants;
    case VedicObject::tatkalikMaitriChakra:
        return VedicView::tatkalikMaitriChakra;
    case VedicObject::sarvachanchaChakra:
    case VedicObject::sudarshanChakra:
        // Two kinds share this view, and viewOf separates them by comparing the kind again.
        return VedicView::chakra;
    case VedicObject::sarvatoBhadraChakra:
        return VedicView::sarvatobhadraChakra;
    }
    // Each listed case returns, so this is reached only by a value outside the enumeration, such
    // as a number cast to it. The message carries that number.
    throw ArgumentError(QStringLiteral("Invalid field: ") + QString::number(static_cast<int>(kind)));
}

// Also used by the varshaphala builder for a stored kind it does not recognise, so the title names
// vedic objects in general rather than a particular kind.
LayoutNode vedicErrorPlaceholder(const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    LayoutNode frame = vedicTableFrame(settings, QStringLiteral("uiVedicObject"), context,
        paddingNode(Insets::all(8),
            vedicCellText(
                context.tr(QStringLiteral("uiUnknownObjectKind")), settings, context, vedicValueWeight(context))));
    // Set after the frame is built, so it replaces any key the frame function gave and marks the
    // node as the error placeholder.
    frame.key = QStringLiteral("vedic-error");
    return frame;
}

namespace {

// The frame is requested with its title key but no content, so the object keeps its place on the
// page when there is nothing to show in it.
LayoutNode emptyFrame(const VedicObjectSettings& settings, const QString& key, const VedicRenderContext& context)
{
    return vedicTableFrame(settings, key, context, std::nullopt);
}

// Does the choosing only; errors thrown by the table functions pass through to vedicObjectContent.
// The key must be the member name of `kind`, since several of the functions below use it to decide
// what to read from the analysis.
LayoutNode viewOf(
    VedicObject kind, const QString& key, const VedicObjectSettings& settings, const VedicContentInputs& inputs)
{
    const VedicRenderContext& context = inputs.context;
    // Determined before the analysis is tested, because the branch without an analysis also
    // depends on the view.
    const VedicView view = vedicViewOf(kind);
    // The two chakra views receive a null analysis and decide for themselves what to draw; every
    // other view gets an empty frame. All code after this block may rely on an analysis being
    // present.
    if (!inputs.analysis) {
        if (view == VedicView::chakra) {
            return chakraObjectContent(
                kind == VedicObject::sarvachanchaChakra, settings, context, nullptr, inputs.chakras);
        }
        if (view == VedicView::sarvatobhadraChakra) {
            return sarvatobhadraObjectContent(settings, context, nullptr, inputs.chakras);
        }
        return emptyFrame(settings, key, context);
    }
    // Valid from here on, as the null case has returned above. The analysis belongs to the caller
    // and is only read.
    const ChartAnalysis& analysis = *inputs.analysis;
    switch (view) {
    case VedicView::chartDiagram: {
        // The request carries what the drawing callback needs: the key, the chart style and the
        // placements already worked out from the analysis. The callback therefore receives no
        // analysis of its own.
        ChartDiagramRequest request;
        request.kindKey = key;
        request.chartStyle = inputs.chartStyle;
        // The style goes into the placements as well as into the request, and both must be the
        // same one for the cells to fit the diagram.
        request.cells
            = chartDiagramPlacements(key, analysis, inputs.lagnaInTransit, inputs.chartStyle, context.translator());
        // Stays empty if no drawing callback was supplied, or if the callback itself returns
        // nothing. The frame is then shown with its title alone.
        std::optional<LayoutNode> diagram;
        if (inputs.chartDiagram) {
            diagram = inputs.chartDiagram(request, settings);
        }
        return vedicTableFrame(settings, key, context, std::move(diagram));
    }
    case VedicView::positionTable:
        // The key comes first here because this view serves five kinds, from planetary positions
        // to the lagna tables.
        return vedicObjectPlanetaryPositions(key, settings, analysis, context);
    case VedicView::bhavaPositions:
        return bhavaPositionsTableOf(settings, analysis, false, context);
    case VedicView::karakas:
        return vedicObjectKarakas(settings, analysis, context);
    case VedicView::lordships:
        return vedicObjectLordships(settings, analysis, context);
    case VedicView::nadiamshaDeities:
        return vedicObjectNadiamshaDeities(settings, analysis, context);
    case VedicView::naisargikMaitriChakra:
        return vedicObjectNaisargikMaitri(settings, analysis, context);
    case VedicView::panchadhaMaitriChakra:
        return vedicObjectPanchadhaMaitri(settings, analysis, context);
    case VedicView::tatkalikMaitriChakra:
        return vedicObjectTatkalikMaitri(settings, analysis, context);
    case VedicView::pindaShodhana:
        // The key is used twice: to pick the rows of one of the eight pinda shodhana kinds, and to
        // tell the table which kind it shows.
        return vedicObjectPindaShodhana(settings, key, pindaShodhanaRows(analysis, key), context);
    case VedicView::planetaryAspects:
        return vedicObjectPlanetaryAspects(settings, analysis, context);
    case VedicView::saptavarga:
        return vedicObjectSaptavarga(settings, analysis, context);
    case VedicView::cuspalAspects:
        return vedicObjectCuspalAspects(settings, analysis, context);
    case VedicView::dhoomaadiGroup:
        return vedicObjectDhoomaadi(settings, analysis, context);
    case VedicView::gulikaadiGroup:
        return vedicObjectGulikaadi(settings, analysis, context);
    case VedicView::jaiminiAspects:
        return jaiminiAspectsList(settings, analysis, context);
    case VedicView::jaiminiSpecialPoints:
        return vedicObjectJaiminiSpecialPoints(settings, analysis, context);
    case VedicView::shadbalaTable:
        return vedicObjectShadbala(settings, analysis, context);
    case VedicView::shadbalaGraph:
        // Takes a drawing callback from the inputs, as the chart diagram does, whereas the
        // shadbala table needs only the analysis.
        return vedicObjectShadbalaGraph(settings, analysis, context, inputs.strengthGraph);
    case VedicView::divisionalTable:
        return vedicObjectDivisionalPositions(key, settings, analysis, context);
    case VedicView::shodashvargaDignities:
        return vedicObjectShodashvargaDignities(settings, analysis, context);
    case VedicView::signsOccupiedBy16Divisions:
        return vedicObjectSignsIn16Divisions(settings, analysis, context);
    case VedicView::shashtiamshaDeities:
        return vedicObjectShashtiamshaDeities(settings, analysis, context);
    case VedicView::specialAscendants:
        return vedicObjectSpecialAscendants(settings, analysis, context);
    case VedicView::vimshopakaBala:
        return vedicObjectVimshopaka(settings, analysis, context);
    case VedicView::ashtakavargaTable:
        // The rows are worked out first from the key, then framed under that same key, so rows and
        // title cannot belong to different kinds.
        return ashtakavargaPointsTable(settings, key, ashtakavargaTableRows(key, analysis, context), context);
    case VedicView::ashtakavargaGraph:
        // The scores pass through two steps, first totals by house and then graph items, before
        // the score callback from the inputs draws them.
        return ashtakavargaGraphObject(
            settings, ashtakavargaGraphItems(sarvashtakavargaByHouse(analysis)), context, inputs.scoreGraph);
    case VedicView::bhavabalaTable:
        // Settings given with the inputs take precedence; the program-wide ones are used only when
        // that pointer is null.
        return vedicObjectBhavaBala(settings, analysis, inputs.settings ? *inputs.settings : globalSettings(), context);
    case VedicView::chakra:
        // The flag is true for sarvachanchaChakra and false for sudarshanChakra, the only other
        // kind with this view. The call matches the one made without an analysis, apart from the
        // pointer.
        return chakraObjectContent(
            kind == VedicObject::sarvachanchaChakra, settings, context, &analysis, inputs.chakras);
    case VedicView::sarvatobhadraChakra:
        return sarvatobhadraObjectContent(settings, context, &analysis, inputs.chakras);
    }
    // Each case above returns, so this serves only a view value outside the enumeration and gives
    // the function a result on every path.
    return emptyFrame(settings, key, context);
}

} // namespace

// The outer boundary for chart errors: one object that cannot be built leaves the others on the
// page unaffected. Only KelvoraError and types derived from it are caught; other exceptions go on
// to the caller.
LayoutNode vedicObjectContent(VedicObject kind, const VedicObjectSettings& settings, const VedicContentInputs& inputs)
{
    // Made before the try block because the handler needs it too, for the log message and for the
    // title of the empty frame.
    const QString key = memberName(kind);
    try {
        return viewOf(kind, key, settings, inputs);
    } catch (const KelvoraError& error) {
        // A chart lacking a list this kind reads concerns this object alone.
        qWarning("Vedic object %s shows no content: %s", qPrintable(key), qPrintable(error.message()));
        // The result is the same titled, empty frame as for most kinds without an analysis; the
        // reason is found only in the log.
        return emptyFrame(settings, key, inputs.context);
    }
}

// The entry for a kind stored as a number. The index is checked here, so vedicObjectContent
// receives a real member of the enumeration.
LayoutNode vedicObjectContentOfIndex(
    long long index, const VedicObjectSettings& settings, const VedicContentInputs& inputs)
{
    // An index that yields no member gives an empty optional, which leads to the placeholder
    // rather than to an empty frame: without a kind there is no key to use as a title.
    const auto kind = memberAt<VedicObject>(index);
    if (!kind) {
        return vedicErrorPlaceholder(settings, inputs.context);
    }
    return vedicObjectContent(*kind, settings, inputs);
}

} // namespace kelvora
