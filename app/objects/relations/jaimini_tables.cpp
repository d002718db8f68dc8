/*
 * Builds two framed layout objects from a chart analysis: a list of the sign aspects among the
 * natal points, and a table of eight special points. For the list, each natal point is turned into
 * one text line, or none when it aspects nothing, and the lines are sorted into two groups by the
 * sign the point stands in. For the table, the values are reckoned first into a plain struct, then
 * turned into texts and finally into rows, so the middle steps can be used on their own. Analyses
 * that lack needed data are rejected with StateError before their lists are indexed.
 */
#include "objects/relations/jaimini_tables.h"

#include <span>

#include "analysis/current_chart_analysis.h"
#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/charts/chart_diagram_placements.h"
#include "objects/positions/position_tables.h"
#include "objects/positions/special_ascendants_table.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"
#include "vedic/jaimini_points.h"
#include "vedic/sign_strengths.h"

namespace kelvora {

namespace {

constexpr std::size_t kJaiminiPoints = 9; // Sun … Ketu

// A view into the caller's list, not a copy: the vector must outlive the span. A list shorter than
// nine is taken whole, since asking a span for more elements than it has is undefined.
std::span<const ChartPoint> firstNine(const std::vector<ChartPoint>& points)
{
    return std::span<const ChartPoint>(points).first(std::min(points.size(), kJaiminiPoints));
}

// Passes on a reference to the layer's list, which firstNine then spans, so the analysis must stay
// alive while the result is in use.
const std::vector<ChartPoint>& layerPointsOf(const ChartPoint& point, const ChartAnalysis& analysis)
{
    const std::optional<LayerLink> link = analysis.linkOf(point);
    return analysis.pointsOf(link ? link->layer : ChartLayer::natal);
}

// Folds the sign index into 0..11, so that an index of 12 becomes 0 and two points in one sign
// compare equal however their longitudes are counted.
int signOfPoint(const ChartPoint& point)
{
    return posMod(signIndexOfLongitude(point.longitude), 12);
}

LayoutNode listText(
    const QString& text, int weight, const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    return vedicCellText(text, settings, context, weight);
}

// The middle of the bhava where the house has one, else its cusp. The ascendant and the second and
// eighth houses are read this way for the special points, while the padas take the cusp directly.
double houseMiddle(const HouseCusp& house)
{
    return house.bhavaMiddle.value_or(house.kpCusp);
}

} // namespace

std::vector<int> jaiminiAspectedPoints(const ChartPoint& point, const ChartAnalysis& analysis)
{
    const int from = signOfPoint(point);
    std::vector<int> aspected;
    for (const ChartPoint& candidate : firstNine(layerPointsOf(point, analysis))) {
        const int to = signOfPoint(candidate);
        // The sign comparison comes first and also drops the point itself when it is met in its
        // own list. A point at 40° stands in sign 1, so any candidate from 30° up to 60° is passed
        // over without asking for an aspect.
        if (to != from && jaiminiSignAspects(from, to)) {
            aspected.push_back(candidate.index);
        }
    }
    return aspected;
}

QString jaiminiAspectLine(const ChartPoint& point, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const std::vector<int> aspected = jaiminiAspectedPoints(point, analysis);
    // The empty text is the signal by which the list leaves the point out, so a label without any
    // aspected bodies is never shown.
    if (aspected.empty()) {
        return {};
    }
    QStringList labels;
    for (int body : aspected) {
        labels << vedicKeyText(bodyLabel(body), context);
    }
    return vedicKeyText(bodyLabel(point.index), context) + QStringLiteral(" - ") + QStringLiteral(" ")
        + labels.join(QStringLiteral(", "));
}

LayoutNode jaiminiAspectsList(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    // The two groups are gathered apart and joined later, which keeps the order of the natal list
    // within each group.
    std::vector<LayoutNode> dual;
    std::vector<LayoutNode> others;
    for (const ChartPoint& point : firstNine(analysis.pointsOf(ChartLayer::natal))) {
        const QString line = jaiminiAspectLine(point, analysis, context);
        if (!line.isEmpty()) {
            (signModality(signOfPoint(point)) == 2 ? dual : others).push_back(listText(line, 400, settings, context));
        }
    }
    std::vector<LayoutNode> lines;
    // Both headings are added whether or not their group has lines, so the column holds at least
    // these two texts.
    lines.push_back(listText(context.tr(QStringLiteral("aspectDualsigns")), 700, settings, context));
    std::move(dual.begin(), dual.end(), std::back_inserter(lines));
    lines.push_back(listText(context.tr(QStringLiteral("aspectOthersigns")), 700, settings, context));
    std::move(others.begin(), others.end(), std::back_inserter(lines));

    LayoutNode column = columnNode(std::move(lines));
    column.crossAxisAlignment = CrossAxisAlignment::start;
    // As wide as the box inside its outline, so that the lines start at its left edge.
    LayoutNode list = sizedNode(std::max(0.0, settings.width - 2.0 * settings.borderWidth), std::nullopt,
        paddingNode(Insets::all(5.0), std::move(column)));
    list.key = QStringLiteral("vedic-list");
    return vedicTableFrame(settings, QStringLiteral("jaiminiAspects"), context, std::move(list));
}

JaiminiSpecialPoints jaiminiSpecialPointsOf(const ChartAnalysis& analysis)
{
    // These references are taken before any check but not indexed until the sizes are known; keep
    // the three checks ahead of the first use of an element.
    const std::vector<ChartPoint>& bodies = analysis.pointsOf(ChartLayer::natal);
    const std::vector<HouseCusp>& houses = analysis.cuspsOf(ChartLayer::natal);
    const std::optional<SunriseReckoning> day = natalSunriseOf(analysis);
    // A missing sunrise is accepted only when the day really has none, as in polar day or night.
    // Missing for another reason, it counts as missing natal values and throws.
    if (!analysis.natalValues || !analysis.natalDetails || (!day && !natalDayWithoutSunrise(analysis))) {
        throw StateError(QStringLiteral("The chart has no natal values"));
    }
    if (houses.size() < 12) {
        throw StateError(QStringLiteral("The chart has no houses"));
    }
    requireNineNatalPositions(bodies);
    const NatalDerivedValues& values = *analysis.natalValues;
    const double sun = bodies[0].longitude;
    const double rising = houseMiddle(houses[0]);

    JaiminiSpecialPoints points;
    // Without a sunrise these three stay none and the table still shows the other five values,
    // which do not depend on it.
    if (day) {
        points.horaLagna = jaiminiHoraLagna(day->ghatisSinceSunrise, sun, rising);
        points.varnada = varnadaSign(rising, *day);
        points.pranapada = pranapadaLongitude(day->ghatisSinceSunrise, sun);
    }
    // The padas are counted from the cusps of the first and twelfth houses, list positions 0 and
    // 11.
    points.arudha = bhavaPadaSign(houses[0].kpCusp, bodies, false);
    points.upapada = bhavaPadaSign(houses[11].kpCusp, bodies, true);
    // Reckoned once and shared: its planet strengths also decide Maheshvara and Rudra below, so
    // the three choices rest on the same figures.
    const SthiraStartInput sthira = sthiraStartInputOf(bodies, houses, values);
    points.brahma = sthiraStartPlanet(sthira);
    points.maheshvara = maheshvaraPlanet(bodies, values.charaKarakas.first(), sthira.planetStrengths);
    // Positions 1 and 7 are the second and eighth houses.
    points.rudra = rudraPlanet(sthira.planetStrengths, houseMiddle(houses[1]), houseMiddle(houses[7]));
    return points;
}

std::vector<LayoutNode> specialPointRow(int row, const QString& labelKey, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    std::vector<LayoutNode> cells;
    cells.push_back(vedicBodyCell(vedicCellText(vedicKeyText(labelKey, context), settings, context, 700), row, 0,
        context, VedicRowPattern::compact));
    // The value cell is put together here rather than by the body cell helper, as it has its own
    // padding of 3 and no rule at its side. The tint follows the row number, so it must be the
    // same row that the label cell gets.
    cells.push_back(vedicCell(vedicCellText(value, settings, context, 500),
        {Insets::all(3.0), vedicRowTint(row, context), vedicDividerRule(context), std::nullopt}));
    return cells;
}

std::vector<QString> jaiminiSpecialPointTexts(const JaiminiSpecialPoints& points, const VedicRenderContext& context)
{
    const auto sign = [&](int index) { return vedicKeyText(signNameKey(index), context); };
    const auto body = [&](int index) { return vedicKeyText(bodyFullNameKey(index), context); };
    const QString unavailable = context.tr(QString::fromLatin1(kSolarEventUnavailableKey));
    // Tests whether a value is present, not whether it is non-zero: 0.0 degrees is a real
    // longitude and prints as one, and only none gives the solar-event text. The same holds for
    // varnada, where sign 0 is valid.
    const auto degrees = [&](std::optional<double> longitude) {
        return longitude ? signNameAndDegrees(*longitude, context) : unavailable;
    };
    // The order here is tied to the label array of the table, which is matched by position alone.
    // Adding or moving a value means changing both.
    return {degrees(points.horaLagna), points.varnada ? sign(*points.varnada) : unavailable, degrees(points.pranapada),
        sign(points.arudha), sign(points.upapada), body(points.brahma), body(points.maheshvara), body(points.rudra)};
}

LayoutNode jaiminiSpecialPointsTable(
    const VedicObjectSettings& settings, const JaiminiSpecialPoints& points, const VedicRenderContext& context)
{
    static constexpr const char* labels[]
        = {"horaLagna", "varnada", "pranpada", "arudha", "upapada", "brahma", "maheshvara", "rudra"};
    const std::vector<QString> values = jaiminiSpecialPointTexts(points, context);
    std::vector<std::vector<LayoutNode>> rows;
    // Runs over the values and indexes the labels with the same number, so there must be at least
    // as many labels as values.
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        rows.push_back(
            specialPointRow(i, QLatin1String(labels[i]), values[static_cast<std::size_t>(i)], settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("jaiminiSpecialPoints"), context, vedicTable(std::move(rows), {1.0, 2.0}));
}

// A StateError from the reckoning passes through to the caller, and no table is made in that case.
LayoutNode vedicObjectJaiminiSpecialPoints(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return jaiminiSpecialPointsTable(settings, jaiminiSpecialPointsOf(analysis), context);
}

} // namespace kelvora
