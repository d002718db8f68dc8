/*
 * Turns a diagram key and a computed chart into points with reference cusps, and those into twelve
 * sign lists. Number tables, upagrahas and padas become labelled marker points; the other keys
 * yield the chart's real bodies. The markers flag goes along with the points, so the placement
 * step knows whether to print their own labels or body labels. Data missing for a key raises
 * StateError before anything is placed.
 */
#include "objects/chart_diagram_placements.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/chart_kind_placements.h"

namespace kelvora {

namespace {

// The sign is tested before the cast to size_t, so a negative index and one past the end both end
// in the same StateError, which names the table.
const SignValues& tableAt(const std::vector<SignValues>& tables, int index, const char* what)
{
    if (index < 0 || static_cast<size_t>(index) >= tables.size()) {
        throw StateError(QStringLiteral("The chart has no %1 list %2").arg(QLatin1String(what)).arg(index));
    }
    return tables[static_cast<size_t>(index)];
}

PlacementBody marker(int index, double longitude, const QString& label)
{
    // The third field is isGraha. It is set to true because chartDiagramPlacements asks for grahas
    // only, and a marker without it would be skipped.
    return PlacementBody {index, longitude, true, label};
}

// Makes one marker per sign, with the sign's number as text. Sign 2 with offset 5 lands at 65
// degrees, inside 60 to 90; the offset must stay below 30 or the marker moves to the next sign.
std::vector<PlacementBody> signMarkers(const SignValues& values, double offset)
{
    std::vector<PlacementBody> markers;
    for (int j = 0; j < 12; ++j) {
        markers.push_back(marker(j, 30.0 * j + offset, QString::number(values[static_cast<size_t>(j)])));
    }
    return markers;
}

std::vector<CuspPosition> natalReference(const VedicChartData& chart)
{
    return cuspPositionsOf(chart.lists.houses(PositionSetKind::natal));
}

} // namespace

int bhavaPadaSign(double cuspLongitude, const std::vector<ChartPoint>& bodies, bool upapada)
{
    const int c = signIndexOfLongitude(cuspLongitude);
    const int lord = signLordOfLongitude(cuspLongitude);
    // The lord is searched by body index, not by list position, so the order of the bodies does
    // not matter but the lord has to be among them.
    const auto it = std::find_if(bodies.begin(), bodies.end(), [&](const ChartPoint& p) { return p.index == lord; });
    if (it == bodies.end()) {
        throw StateError(QStringLiteral("The sign lord of a house is not in the body list"));
    }
    int s = signIndexOfLongitude(it->longitude);
    // Lifts the lord's sign to the house's sign or beyond, so the distance d is 0 to 11. House
    // sign 10 with its lord in sign 2 gives s = 14 and d = 4; counting the same distance on gives
    // p = 18, which posMod turns into sign 6.
    if (s < c) {
        s += 12;
    }
    const int d = s - c;
    int p = s + d;
    if (!upapada) {
        // At distance 0 or 6 the doubled count falls back on the house's own sign (c or c + 12),
        // so the tenth sign from the house is taken instead: for c = 5, 14 becomes sign 2. The
        // upapada variant keeps the plain count.
        if (d == 0 || d == 6) {
            p = c + 9;
        } else if (d == 3) {
            p = c;
        }
    }
    return posMod(p, 12);
}

// Picks the points and reference by key. Marker branches fall through to the natal reference at
// the end; the branches with real bodies set their own reference and return early.
ChartDiagramPoints chartDiagramPoints(const QString& key, const VedicChartData& chart, const KeyTranslator& translate)
{
    ChartDiagramPoints out;
    const auto startsWith = [&](const char* prefix) { return key.startsWith(QLatin1String(prefix)); };
    if (key == QLatin1String("sarashatakVarga")) {
        SignValues sums {};
        for (int list = 1; list <= 7; ++list) {
            const SignValues& totals = tableAt(chart.ashtakavargaTotals, list, "ashtakavarga");
            for (size_t j = 0; j < 12; ++j) {
                sums[j] += totals[j];
            }
        }
        out.points = signMarkers(sums, 5.0);
        out.markers = true;
    } else if (startsWith("binashtakVarga") && !startsWith("binashtakVargaTable")) {
        // A negative kind index becomes a very large size_t here, so the single upper bound test
        // rejects it as well.
        const size_t k = static_cast<size_t>(vedicKindIndex(key));
        if (k >= chart.ashtakavargaContributions.size()) {
            throw StateError(QStringLiteral("The chart has no ashtakavarga contributions"));
        }
        SignValues sums {};
        // Each row holds one value per sign; adding the rows gives the total shown in that sign.
        for (const SignValues& row : chart.ashtakavargaContributions[k]) {
            for (size_t j = 0; j < 12; ++j) {
                sums[j] += row[j];
            }
        }
        out.points = signMarkers(sums, 5.0);
        out.markers = true;
    } else if (key == QLatin1String("upagrahas")) {
        static const char* const gulikaadi[] = {"gu", "ka", "pr", "mr", "ar", "ya", "ko"};
        static const char* const dhoomaadi[] = {"dh", "vy", "pa", "ch", "up"};
        // Both lists are checked before the first marker is added, as the loops below read fixed
        // numbers of entries.
        if (chart.gulikaadi.size() < 7 || chart.dhoomaadi.size() < 5) {
            throw StateError(QStringLiteral("The chart has no upagrahas"));
        }
        for (int j = 0; j < 7; ++j) {
            out.points.push_back(marker(j, chart.gulikaadi[static_cast<size_t>(j)], QLatin1String(gulikaadi[j])));
        }
        // Indices start at 0 again and so repeat those of the first group. The labels tell the
        // points apart, which works because markers are shown by label.
        for (int j = 0; j < 5; ++j) {
            out.points.push_back(marker(j, chart.dhoomaadi[static_cast<size_t>(j)], QLatin1String(dhoomaadi[j])));
        }
        out.markers = true;
    } else if (startsWith("trikonaReductions")) {
        out.points = signMarkers(tableAt(chart.trikonaReduced, vedicKindIndex(key), "trikona"), 10.0);
        out.markers = true;
    } else if (startsWith("ekadhipatiyaReductions")) {
        out.points = signMarkers(tableAt(chart.ekadhipatiyaReduced, vedicKindIndex(key), "ekadhipatiya"), 10.0);
        out.markers = true;
    } else if (key == QLatin1String("bhavaPadas") || key == QLatin1String("upapadaLagnaJaimini")) {
        const bool upapada = key == QLatin1String("upapadaLagnaJaimini");
        const QString suffix = translate ? translate(QStringLiteral("padaStr")) : QStringLiteral("P");
        const auto& bodies = chart.lists.bodies(PositionSetKind::natal);
        const auto& houses = chart.lists.houses(PositionSetKind::natal);
        // At most twelve houses are used, and a shorter list gives fewer markers.
        for (size_t j = 0; j < houses.size() && j < 12; ++j) {
            const int pada = bhavaPadaSign(houses[j].kpCusp, bodies, upapada);
            // The pada sign becomes a longitude 10 degrees into that sign: sign 6 gives 190. House
            // numbers are shown from 1, so without a translator the first label is "1P".
            out.points.push_back(marker(static_cast<int>(j), pada * 30.0 + 10.0, QString::number(j + 1) + suffix));
        }
        out.markers = true;
    } else if (key == QLatin1String("karkamsha") || key == QLatin1String("swamsha")) {
        const auto& bodies = chart.lists.bodies(PositionSetKind::natal);
        if (!chart.atmakaraka) {
            throw StateError(QStringLiteral("The chart has no chara karakas"));
        }
        const auto it = std::find_if(
            bodies.begin(), bodies.end(), [&](const ChartPoint& p) { return p.index == *chart.atmakaraka; });
        if (it == bodies.end()) {
            throw StateError(QStringLiteral("The atmakaraka is not in the body list"));
        }
        out.points = placementBodiesOf(bodies);
        // The only reference cusp is the atmakaraka's navamsha longitude, with no bhava start.
        // Returning here keeps the natal reference below from replacing it.
        out.reference = {CuspPosition {navamshaPosition(it->longitude).longitude, std::nullopt}};
        return out;
    } else {
        // Keys without a branch of their own end here. Only the two gochara keys read the transit
        // lists, for bodies and houses alike; all others read natal ones.
        const bool transit = key == QLatin1String("gochara") || key == QLatin1String("gocharaBhavaChalit");
        const PositionSetKind set = transit ? PositionSetKind::transit : PositionSetKind::natal;
        out.points = placementBodiesOf(chart.lists.bodies(set));
        out.reference = cuspPositionsOf(chart.lists.houses(set));
        return out;
    }
    out.reference = natalReference(chart);
    return out;
}

std::vector<SignPlacements> chartDiagramPlacements(
    const QString& key, const VedicChartData& chart, ChartStyle chartStyle, const KeyTranslator& translate)
{
    const ChartDiagramPoints points = chartDiagramPoints(key, chart, translate);
    // Context lists the special-lagna and transit kinds read; they live until the call returns.
    std::vector<CuspPosition> natalCusps;
    std::vector<CuspPosition> transitCusps;
    std::vector<PlacementBody> transitBodies;
    // Each list is read only if the chart has it; otherwise its vector stays empty, and only kinds
    // that need it are affected.
    if (chart.lists.hasHouses(PositionSetKind::natal)) {
        natalCusps = cuspPositionsOf(chart.lists.houses(PositionSetKind::natal));
    }
    if (chart.lists.hasHouses(PositionSetKind::transit)) {
        transitCusps = cuspPositionsOf(chart.lists.houses(PositionSetKind::transit));
    }
    if (chart.lists.hasBodies(PositionSetKind::transit)) {
        transitBodies = placementBodiesOf(chart.lists.bodies(PositionSetKind::transit));
    }
    ChartKindContext context;
    context.sunrise = chart.sunrise;
    context.lagnaInTransit = chart.lagnaInTransit;
    context.natalCusps = natalCusps;
    context.transitCusps = transitCusps;
    context.transitBodies = transitBodies;
    context.translate = translate;
    // The first argument is false in both calls, so bodies that are not grahas are left out of
    // these diagrams.
    if (chartStyle == ChartStyle::southIndian) {
        return positionsForChartKind(false, key, points.points, points.reference, points.markers, context);
    }
    return chartKindPlacements(false, key, points.points, points.reference, points.markers, context);
}

} // namespace kelvora
