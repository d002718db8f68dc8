/*
 * Turns the key of a chart kind into the twelve filled cells of a diagram, in two stages.
 * chartDiagramPoints picks the family by key and returns either labelled markers or the plain
 * bodies, together with the cusps that fix the first house. chartDiagramPlacements then adds the
 * sunrise and the natal and transit lists as context and hands everything to the South Indian or
 * the house-rotated layout. bhavaPadaSign supplies the signs of the pada markers.
 */
#include "objects/charts/chart_diagram_placements.h"

#include <algorithm>

#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/charts/chart_kind_placements.h"
#include "objects/positions/vedic_chart_values.h"

namespace kelvora {

namespace {

ChartPoint marker(int index, double longitude, const QString& label)
{
    ChartPoint point;
    point.index = index;
    point.longitude = longitude;
    // The flag is needed although a marker is no planet: the layout is called with
    // includeAllBodies false, and chartKindPlacements skips points without it.
    point.isGraha = true;
    point.label = label;
    return point;
}

// Puts one marker in each sign, in zodiac order, showing that sign's value. The offset must stay
// from 0 to below 30 so that a marker keeps its sign: with 5, entry 3 lands at 95, inside the
// fourth sign.
std::vector<ChartPoint> signMarkers(const SignValues& values, double offset)
{
    std::vector<ChartPoint> markers;
    for (int j = 0; j < 12; ++j) {
        markers.push_back(marker(j, 30.0 * j + offset, QString::number(values[static_cast<size_t>(j)])));
    }
    return markers;
}

} // namespace

int bhavaPadaSign(double cuspLongitude, const std::vector<ChartPoint>& bodies, bool upapada)
{
    const int c = signIndexOfLongitude(cuspLongitude);
    const int lord = signLordOfLongitude(cuspLongitude);
    // The lord is matched by index and not by slot, so the order of `bodies` does not matter.
    // Without it there is no distance to count, hence the throw.
    const auto it = std::find_if(bodies.begin(), bodies.end(), [&](const ChartPoint& p) { return p.index == lord; });
    if (it == bodies.end()) {
        throw StateError(QStringLiteral("The sign lord of a house is not in the body list"));
    }
    int s = signIndexOfLongitude(it->longitude);
    // Lifts the lord's sign by a full circle when it lies before the cusp's sign, so that d counts
    // forward from 0 to 11. With c = 10 and the lord in sign 2, s becomes 14, d is 4, p is 18 and
    // posMod brings it back to 6.
    if (s < c) {
        s += 12;
    }
    const int d = s - c;
    int p = s + d;
    if (!upapada) {
        // For both distances the plain count falls back on the cusp's own sign: d = 0 gives c and
        // d = 6 gives c + 12. The pada then moves to the tenth sign counted from c.
        if (d == 0 || d == 6) {
            p = c + 9;
        } else if (d == 3) {
            p = c;
        }
    }
    return posMod(p, 12);
}

ChartDiagramPoints chartDiagramPoints(const QString& key, const ChartAnalysis& analysis, const KeyTranslator& translate)
{
    // The marker branches run on to the shared end, which adds the natal cusps. The two branches
    // that place real bodies return early, because they set their own reference and leave
    // `markers` false.
    ChartDiagramPoints out;
    const auto startsWith = [&](const char* prefix) { return key.startsWith(QLatin1String(prefix)); };
    if (key == QLatin1String("sarashatakVarga")) {
        SignValues sums {};
        for (int list = 1; list <= 7; ++list) {
            const SignValues& totals = ashtakavargaTotalsOf(analysis, list);
            for (size_t j = 0; j < 12; ++j) {
                sums[j] += totals[j];
            }
        }
        out.points = signMarkers(sums, 5.0);
        out.markers = true;
    } else if (startsWith("binashtakVarga") && !startsWith("binashtakVargaTable")) {
        // Adds up the contribution rows of the one list that vedicKindIndex takes from the key. A
        // key starting with binashtakVargaTable does not come here and falls through to the last
        // branch.
        SignValues sums {};
        for (const SignValues& row : ashtakavargaContributionsOf(analysis, vedicKindIndex(key))) {
            for (size_t j = 0; j < 12; ++j) {
                sums[j] += row[j];
            }
        }
        out.points = signMarkers(sums, 5.0);
        out.markers = true;
    } else if (key == QLatin1String("upagrahas")) {
        static const char* const gulikaadi[] = {"gu", "ka", "pr", "mr", "ar", "ya", "ko"};
        static const char* const dhoomaadi[] = {"dh", "vy", "pa", "ch", "up"};
        const std::array<double, 7> gulikaadiPoints = gulikaadiPointsOf(analysis);
        const std::array<double, 5>& dhoomaadiPoints = dhoomaadiPointsOf(analysis);
        for (int j = 0; j < 7; ++j) {
            out.points.push_back(marker(j, gulikaadiPoints[static_cast<size_t>(j)], QLatin1String(gulikaadi[j])));
        }
        for (int j = 0; j < 5; ++j) {
            // The indexes restart at 0 and so repeat those of the first group. The entries stay
            // distinct by their labels, which chartKindPlacements draws when `markers` is set.
            out.points.push_back(marker(j, dhoomaadiPoints[static_cast<size_t>(j)], QLatin1String(dhoomaadi[j])));
        }
        out.markers = true;
    } else if (startsWith("trikonaReductions")) {
        out.points = signMarkers(trikonaReducedOf(analysis, vedicKindIndex(key)), 10.0);
        out.markers = true;
    } else if (startsWith("ekadhipatiyaReductions")) {
        out.points = signMarkers(ekadhipatiyaReducedOf(analysis, vedicKindIndex(key)), 10.0);
        out.markers = true;
    } else if (key == QLatin1String("bhavaPadas") || key == QLatin1String("upapadaLagnaJaimini")) {
        const bool upapada = key == QLatin1String("upapadaLagnaJaimini");
        const QString suffix = translate ? translate(QStringLiteral("padaStr")) : QStringLiteral("P");
        const auto& bodies = analysis.pointsOf(ChartLayer::natal);
        const auto& houses = analysis.cuspsOf(ChartLayer::natal);
        // Stops after twelve houses, or earlier with a shorter list. A pada in sign 6 is put at
        // 190, ten degrees into that sign, and the one of house 3 reads "3P" without a translator.
        for (size_t j = 0; j < houses.size() && j < 12; ++j) {
            const int pada = bhavaPadaSign(houses[j].kpCusp, bodies, upapada);
            out.points.push_back(marker(static_cast<int>(j), pada * 30.0 + 10.0, QString::number(j + 1) + suffix));
        }
        out.markers = true;
    } else if (key == QLatin1String("karkamsha") || key == QLatin1String("swamsha")) {
        const auto& bodies = analysis.pointsOf(ChartLayer::natal);
        const std::optional<int> atmakaraka = atmakarakaOf(analysis);
        if (!atmakaraka) {
            throw StateError(QStringLiteral("The chart has no chara karakas"));
        }
        const auto it
            = std::find_if(bodies.begin(), bodies.end(), [&](const ChartPoint& p) { return p.index == *atmakaraka; });
        if (it == bodies.end()) {
            throw StateError(QStringLiteral("The atmakaraka is not in the body list"));
        }
        out.points = bodies;
        HouseCusp ascendant;
        // The single reference entry is an ascendant made from the atmakaraka's navamsha
        // longitude, so the first house is counted from there and not from the natal cusps.
        ascendant.kpCusp = navamshaPosition(it->longitude).longitude;
        out.reference = {ascendant};
        return out;
    } else {
        // The transit kinds take bodies and cusps from the transit layer. The natal houses that
        // gocharaBhavaChalit may need reach the layout through the context instead.
        const bool transit = key == QLatin1String("gochara") || key == QLatin1String("gocharaBhavaChalit");
        const ChartLayer layer = transit ? ChartLayer::transit : ChartLayer::natal;
        out.points = analysis.pointsOf(layer);
        out.reference = analysis.cuspsOf(layer);
        return out;
    }
    out.reference = analysis.cuspsOf(ChartLayer::natal);
    return out;
}

std::vector<ChartCell> chartDiagramPlacements(const QString& key, const ChartAnalysis& analysis,
    LagnaInTransit lagnaInTransit, ChartStyle chartStyle, const KeyTranslator& translate)
{
    const ChartDiagramPoints points = chartDiagramPoints(key, analysis, translate);
    // The special-lagna and transit kinds also read these.
    ChartKindContext context;
    context.sunrise = natalSunriseOf(analysis);
    context.lagnaInTransit = lagnaInTransit;
    // These spans borrow the lists of the analysis. A list it lacks becomes an empty span and no
    // error, so kinds that do not read it can still be drawn.
    context.natalCusps = presentCusps(analysis.natalCusps);
    context.transitCusps = presentCusps(analysis.transitCusps);
    context.transitBodies = presentPoints(analysis.transitPoints);
    context.translate = translate;
    if (chartStyle == ChartStyle::southIndian) {
        return positionsForChartKind(false, key, points.points, points.reference, points.markers, context);
    }
    return chartKindPlacements(false, key, points.points, points.reference, points.markers, context);
}

} // namespace kelvora
