/*
 * Reads a stored object into a state and turns that state into a framed table or chart.
 * buildKpObjectView is the entry: memberView picks the view for the member, which fetches
 * positions and cusps by source, or by slot on a movement print page, and passes them to a table
 * or diagram builder. Missing data is reported by exceptions from deep inside, and
 * buildKpObjectView alone turns them into an empty frame. The helpers below it dereference the
 * analysis unchecked, so they depend on its null check.
 */
#include "objects/kp/kp_object.h"

#include "common/errors.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/kp/kp_aspects_table.h"
#include "objects/kp/kp_position_tables.h"
#include "objects/kp/kp_significator_tables.h"

// Every member must reach its view: a member added without one fails the build.
#pragma GCC diagnostic error "-Wswitch"

namespace kelvora {

namespace {

// Stands in when a movement page has no slots: any slot number is then out of range and takes the
// same StateError path as a wrong one. It lives at namespace scope so that the references bound to
// it stay valid.
const MovementSlots kNoSlots;

// Returns a reference into the slots, which must outlive its use. The slot comes from a stored
// number, so both ends are checked before it becomes an index: with three slots, 0 to 2 pass,
// while -1 and 3 throw.
const std::vector<ChartPoint>& slotPositions(const KPObjectState& state, const MovementSlots& slots)
{
    if (state.slot < 0 || static_cast<size_t>(state.slot) >= slots.positions.size()) {
        throw StateError(QStringLiteral("No movement slot %1").arg(state.slot));
    }
    return slots.positions[static_cast<size_t>(state.slot)];
}

// Checked against the titles on their own, since nothing here forces the two lists to be equally
// long.
QString slotTitle(const KPObjectState& state, const MovementSlots& slots)
{
    if (state.slot < 0 || static_cast<size_t>(state.slot) >= slots.titles.size()) {
        throw StateError(QStringLiteral("No movement slot %1").arg(state.slot));
    }
    return slots.titles[static_cast<size_t>(state.slot)];
}

QString ordinaryTitle(const KPObjectState& state, const KpObjectInputs& inputs)
{
    return kpTableTitle(kpObjectTitleKey(state.member), kpTableSourceKey(state.source, inputs.record), inputs.context);
}

QString chartKindKey(KPObject member)
{
    switch (member) {
    case KPObject::bhavaChalit:
        return QStringLiteral("chalit");
    case KPObject::navamsha:
        return QStringLiteral("navamsha");
    // The default exempts this switch from the build error set above, so a new chart member is
    // drawn as "lagna" until it gets its own case.
    default:
        return QStringLiteral("lagna");
    }
}

LayoutNode positionsView(const KPObjectState& state, const KpObjectInputs& inputs)
{
    const ChartAnalysis& analysis = *inputs.analysis;
    // On a movement page the slot replaces the source entirely, for the title as well as the rows.
    if (state.movementPrint) {
        const MovementSlots& slots = inputs.slots ? *inputs.slots : kNoSlots;
        return planetaryPositionsTable(state.settings, slotTitle(state, slots),
            planetaryPositionRows(slotPositions(state, slots), inputs.context), inputs.context);
    }
    return planetaryPositionsTable(state.settings, ordinaryTitle(state, inputs),
        planetaryPositionRows(kpSourcePositions(state.source, analysis), inputs.context), inputs.context);
}

LayoutNode primeView(const KPObjectState& state, const KpObjectInputs& inputs)
{
    const ChartAnalysis& analysis = *inputs.analysis;
    if (state.movementPrint) {
        const MovementSlots& slots = inputs.slots ? *inputs.slots : kNoSlots;
        // A slot holds positions only, so the houses come from the natal cusps whatever the
        // object's source is.
        return primeSignificatorsTable(state.settings, slotTitle(state, slots),
            kpLordTableRows(slotPositions(state, slots), analysis.cuspsOf(ChartLayer::natal)), inputs.context);
    }
    return primeSignificatorsTable(state.settings, ordinaryTitle(state, inputs),
        kpLordTableRows(kpSourcePositions(state.source, analysis), kpSourceCusps(state.source, analysis)),
        inputs.context);
}

// Needs a non-null analysis. Only the charts, the planetary positions and the prime significators
// look at movementPrint; the other members show their source's data even on a movement page.
LayoutNode memberView(const KPObjectState& state, const KpObjectInputs& inputs)
{
    const ChartAnalysis& analysis = *inputs.analysis;
    // Looked up on call rather than up front, because a lookup throws when its list is missing. A
    // member that needs cusps alone must not fail for lack of positions.
    const auto positions = [&] { return kpSourcePositions(state.source, analysis); };
    const auto cusps = [&] { return kpSourceCusps(state.source, analysis); };
    // Has no default on purpose of the build check: a new enumerator without a case here stops
    // compilation.
    switch (state.member) {
    case KPObject::natalChart:
    case KPObject::bhavaChalit:
    case KPObject::navamsha:
        return buildKpChartView(state, inputs);
    case KPObject::cuspalPositions:
        return cuspalPositionsTable(state.settings, ordinaryTitle(state, inputs),
            cuspalPositionRows(kpSourceCusps(state.source, *inputs.analysis), inputs.context), inputs.context);
    case KPObject::planetaryPositions:
        return positionsView(state, inputs);
    case KPObject::aspects:
    case KPObject::smallAspects:
        return kpAspectsTable(state.settings, ordinaryTitle(state, inputs), kpAspectLongitudes(state.source, analysis),
            state.member == KPObject::smallAspects, inputs.context);
    case KPObject::cuspalSignificators:
        return cuspalSignificatorsTable(
            state.settings, ordinaryTitle(state, inputs), cuspalSignificatorRows(positions(), cusps()), inputs.context);
    case KPObject::generalSignificators:
        return generalSignificatorsTable(state.settings, ordinaryTitle(state, inputs),
            generalSignificatorRows(positions(), cusps(), inputs.context.translator()), inputs.context);
    case KPObject::generalSignificatorPlanets:
        return generalSignificatorPlanetsTable(
            state.settings, ordinaryTitle(state, inputs), planetSignificatorRows(positions(), cusps()), inputs.context);
    case KPObject::primeSiginificators:
        return primeView(state, inputs);
    }
    // Reached only by a value that matches no enumerator, as every case returns.
    return kpTableFrame(state.settings.frame, ordinaryTitle(state, inputs), inputs.context, std::nullopt);
}

} // namespace

KPObjectState kpObjectStateOf(const DesignObject& object, const ObjectBuildContext& build)
{
    const TableViewSettings table = readKpViewSettings(object, build);
    KPObjectState state;
    // An index that names no member falls back to the natal chart, and likewise to the natal
    // source on the next line.
    state.member = memberAt<KPObject>(table.member).value_or(KPObject::natalChart);
    state.source = memberAt<KPChartSource>(table.source).value_or(KPChartSource::natal);
    state.movementPrint = table.movementPrint;
    // Copied for every object, but it means a slot only when movementPrint is set.
    state.slot = object.zIndex;
    state.settings = kpTableSettingsOf(table, object);
    return state;
}

// Bodies and houses are looked up separately because a source may combine two layers: movement
// takes transit bodies with natal houses. The span owns nothing, so the analysis must outlive it.
std::span<const ChartPoint> kpSourcePositions(KPChartSource source, const ChartAnalysis& analysis)
{
    return analysis.pointsOf(sourceLayersOf(source).bodies);
}

std::span<const HouseCusp> kpSourceCusps(KPChartSource source, const ChartAnalysis& analysis)
{
    return analysis.cuspsOf(sourceLayersOf(source).houses);
}

std::array<double, 9> kpAspectLongitudes(KPChartSource source, const ChartAnalysis& analysis)
{
    const std::span<const ChartPoint> positions = kpSourcePositions(source, analysis);
    // The aspect grid needs exactly nine values, so a shorter list is refused before any element
    // is read. Further points, from index 9 on, are ignored.
    if (positions.size() < 9) {
        throw StateError(QStringLiteral("The positions lack the nine grahas"));
    }
    std::array<double, 9> longitudes {};
    for (size_t b = 0; b < 9; ++b) {
        longitudes[b] = positions[b].longitude;
    }
    return longitudes;
}

// Pairs bodies and houses by the same source rules as the tables, so the popup and the tables
// agree on what a source means.
HouseSignificators houseSignificators(KPChartSource kind, const ChartAnalysis& analysis, int h)
{
    return houseSignificatorsOf(kpSourcePositions(kind, analysis), kpSourceCusps(kind, analysis), h);
}

// Both aspect members share one key, as they differ only in layout. There is no default here
// either, so a new member has to be given a title before the build passes.
QString kpObjectTitleKey(KPObject member)
{
    switch (member) {
    case KPObject::aspects:
    case KPObject::smallAspects:
        return QStringLiteral("kpAspects");
    case KPObject::bhavaChalit:
        return QStringLiteral("kpBhavaChalit");
    case KPObject::cuspalPositions:
        return QStringLiteral("CuspalPositions");
    case KPObject::cuspalSignificators:
        return QStringLiteral("CuspalSignificators");
    case KPObject::generalSignificators:
        return QStringLiteral("GeneralSignificators");
    case KPObject::generalSignificatorPlanets:
        return QStringLiteral("GeneralSignificatorsPlnt");
    case KPObject::natalChart:
        return QStringLiteral("kpChart");
    case KPObject::planetaryPositions:
        return QStringLiteral("planetaryPositions");
    case KPObject::primeSiginificators:
        return QStringLiteral("PrimeSignificators");
    case KPObject::navamsha:
        return QStringLiteral("navamsha");
    }
    return {};
}

// The try spans the whole build because slots, positions and cusps are looked up at different
// depths. Just these two error types lead to the empty frame; others pass on to the caller.
LayoutNode buildKpObjectView(const KPObjectState& state, const KpObjectInputs& inputs)
{
    if (inputs.analysis) {
        try {
            return memberView(state, inputs);
        } catch (const StateError&) {
            // a list or a movement slot is missing: the empty frame below
        } catch (const ArgumentError&) {
        }
    }
    // Uses the ordinary title even for a movement page, since fetching the slot's title may be the
    // very step that threw. It needs no analysis, so it also works when there is none.
    return kpTableFrame(state.settings.frame, ordinaryTitle(state, inputs), inputs.context, std::nullopt);
}

// Called directly, it needs a non-null analysis and lets a StateError through; only
// buildKpObjectView catches it.
LayoutNode buildKpChartView(const KPObjectState& state, const KpObjectInputs& inputs)
{
    const ChartAnalysis& analysis = *inputs.analysis;
    ChartDiagramRequest request;
    request.chartStyle = inputs.chartStyle;
    request.secondFlag = state.member != KPObject::navamsha; // degrees below the labels
    QString title;
    if (state.movementPrint) {
        const MovementSlots& slots = inputs.slots ? *inputs.slots : kNoSlots;
        // Fetched before the placements, so a slot without a title throws before any are worked
        // out.
        title = slotTitle(state, slots);
        request.kindKey = QStringLiteral("lagna");
        request.cells = movementSlotChartPlacements(state.slot, slots, analysis);
        // the slot's placements are sign-based, the South grid draws them
        request.chartStyle = ChartStyle::southIndian;
    } else {
        title = ordinaryTitle(state, inputs);
        request.kindKey = chartKindKey(state.member);
        // The cells are computed for the same chart style the request carries, so the placements
        // and the drawing match.
        request.cells = sourceChartPlacements(request.kindKey, state.source, analysis, std::nullopt, inputs.chartStyle,
            LagnaInTransit::lagnaAtTimeOfEvent);
    }
    // Without a diagram factory this stays empty, and the frame is still drawn with its title.
    std::optional<LayoutNode> diagram;
    if (inputs.chartDiagram) {
        diagram = inputs.chartDiagram(request, state.settings.frame);
    }
    return kpTableFrame(state.settings.frame, title, inputs.context, std::move(diagram));
}

std::vector<ChartCell> movementSlotChartPlacements(
    qint64 slot, const MovementSlots& slots, const ChartAnalysis& analysis)
{
    // A throwaway state that carries the slot number, the one field slotPositions reads, so the
    // range check is shared with the tables.
    KPObjectState state;
    state.slot = slot;
    return positionsForChartKind(
        true, QStringLiteral("lagna"), slotPositions(state, slots), analysis.cuspsOf(ChartLayer::natal), false);
}

} // namespace kelvora
