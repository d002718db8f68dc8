/*
 * Sorts bodies, or labelled markers, into twelve places according to the chart kind and turns the
 * result so that the ascendant's place comes first. Each body's place comes from a sign rule or
 * from house boundaries; the ascendant entry is added afterwards by rules of its own.
 * sourceChartPlacements gathers bodies, cusps and context for a chart source first, then hands
 * South charts to positionsForChartKind and other styles to chartKindPlacements. Keys that no rule
 * accepts raise an error.
 */
#include "objects/chart_kind_placements.h"

#include <algorithm>

#include <QSet>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

bool isLagnaKind(const QString& key)
{
    static const QSet<QString> keys {QStringLiteral("birthChart"), QStringLiteral("lagna"), QStringLiteral("karkamsha"),
        QStringLiteral("varshphalaChart")};
    return keys.contains(key);
}

bool isChalitKind(const QString& key)
{
    return key == QLatin1String("chalit") || key == QLatin1String("bhavaChalit")
        || key == QLatin1String("gocharaBhavaChalit");
}

// Callers read the first cusp through this, so an empty list gives an ArgumentError instead of
// undefined behaviour.
const CuspPosition& firstCusp(std::span<const CuspPosition> cusps)
{
    if (cusps.empty()) {
        throw ArgumentError(QStringLiteral("The cusp list is empty"));
    }
    return cusps.front();
}

// The place (0..11, or outside for nothing) of a body of longitude x.
int bodyPlace(const QString& key, double x, std::span<const CuspPosition> cusps, const ChartKindContext& context)
{
    // Kinds that place by sign are answered first; what remains must be one of the three chalit
    // kinds, which depend on house boundaries, or the key is refused.
    if (const auto sign = bodySignOfChartKind(key, x)) {
        return *sign;
    }
    if (key == QLatin1String("chalit")) {
        return chalitHouseOfLongitude(cusps, false, x);
    }
    if (key == QLatin1String("bhavaChalit")) {
        return chalitHouseOfLongitude(cusps, true, x);
    }
    if (key == QLatin1String("gocharaBhavaChalit")) {
        // The setting decides whose houses divide the transit bodies: the transit chart's own, the
        // natal ones, or none, in which case the sign itself is the place.
        switch (context.lagnaInTransit) {
        case LagnaInTransit::lagnaAtTimeOfEvent:
            return chalitHouseOfLongitude(cusps, true, x);
        case LagnaInTransit::lagnaFromBirthChart:
            return chalitHouseOfLongitude(context.natalCusps, true, x);
        case LagnaInTransit::moonAtTimeOfEvent:
            return signIndexOfLongitude(x);
        }
    }
    throwInvalidChartKind(key);
}

// The place of the ascendant entry; none when the body it follows is absent.
std::optional<int> ascendantPlace(const QString& key, std::span<const PlacementBody> bodies,
    std::span<const CuspPosition> cusps, const ChartKindContext& context)
{
    // For karkamsha and swamsha points made by chartDiagramPoints, the first cusp is the
    // atmakaraka's navamsha longitude, so the ascendant entry stands in that sign.
    if (isLagnaKind(key) || key == QLatin1String("swamsha")) {
        return signIndexOfLongitude(firstCusp(cusps));
    }
    // The Sun and Moon charts follow the Sun and the Moon of the whole body list, shown or not.
    if (key == QLatin1String("suryaKundli") || key == QLatin1String("chandraKundli")) {
        const int index = key == QLatin1String("suryaKundli") ? 0 : 1;
        const auto it = std::find_if(bodies.begin(), bodies.end(), [index](const auto& b) { return b.index == index; });
        if (it == bodies.end()) {
            return std::nullopt;
        }
        return signIndexOfLongitude(it->longitude);
    }
    if (const auto lagna = specialLagnaOfChartKind(key, context)) {
        return signIndexOfLongitude(*lagna);
    }
    if (key == QLatin1String("gochara")) {
        return transitAscendantSign(context);
    }
    // Under the transit Moon the transit chalit places bodies by sign, so its first house is
    // the Moon's sign as in the transit chart; the house-bounded variants start at house 1.
    if (key == QLatin1String("gocharaBhavaChalit") && context.lagnaInTransit == LagnaInTransit::moonAtTimeOfEvent) {
        // Has to come before the general chalit test, which also accepts this key and would answer
        // 0.
        return transitAscendantSign(context);
    }
    if (isChalitKind(key)) {
        return 0;
    }
    if (const auto varga = vargaOfChartKind(key)) {
        // The divisional chart's ascendant is the first cusp put through the same varga as the
        // kind names.
        return vargaSign(*varga, firstCusp(cusps).longitude);
    }
    throwInvalidChartKind(key);
}

} // namespace

std::vector<SignPlacements> chartKindPlacements(bool includeAllBodies, const QString& key,
    std::span<const PlacementBody> bodies, std::span<const CuspPosition> cusps, bool useBodyLabels,
    const ChartKindContext& context)
{
    // Numbers are given before the rotation and travel with their lists. If the ascendant is in
    // place 3, the result starts with sign 4 and ends with sign 3.
    std::vector<SignPlacements> signs(12);
    for (int i = 0; i < 12; ++i) {
        signs[i].sign = i + 1;
    }
    // Place functions may answer outside 0 to 11 for a body with no place; such an entry is
    // dropped and does not index past the twelve lists.
    auto place = [&](int where, ChartPlacement entry) {
        if (where >= 0 && where <= 11) {
            signs[where].placements.push_back(std::move(entry));
        }
    };

    for (const PlacementBody& body : bodies) {
        if (!body.isGraha && !includeAllBodies) {
            continue;
        }
        const int where = bodyPlace(key, body.longitude, cusps, context);
        // Markers keep their own text and an unknown id. Real bodies are labelled from their
        // index, and the label stored in the body is not used.
        if (useBodyLabels) {
            place(where, {body.label, body.longitude, ChartPointId::unknown});
        } else {
            place(where, {bodyLabel(body.index), body.longitude, bodyKindOfIndex(body.index)});
        }
    }

    // Only charts of real bodies get an ascendant entry. A marker kind that arrives without body
    // labels is an invalid combination and is refused.
    if (!useBodyLabels) {
        if (isMarkerChartKind(key)) {
            throwInvalidChartKind(key);
        }
        if (const auto where = ascendantPlace(key, bodies, cusps, context)) {
            // The entry carries the first cusp's longitude even when its place follows something
            // else, such as the Sun or Moon, so place and longitude can belong to different signs.
            place(*where, {QStringLiteral("asc"), firstCusp(cusps).longitude, ChartPointId::cusp1});
        }
    }

    int start = 0;
    if (isMarkerChartKind(key)) {
        // Marker kinds have no ascendant entry to look for, so the sign of the first cusp decides
        // where they start.
        start = posMod(signIndexOfLongitude(firstCusp(cusps)), 12);
    } else {
        // The starting list is found by the "asc" label. When no list has it, for example because
        // the Sun of a suryaKundli is absent, the order stays as built, from sign 1.
        const auto it = std::find_if(signs.begin(), signs.end(), [](const SignPlacements& s) {
            return std::any_of(s.placements.begin(), s.placements.end(),
                [](const ChartPlacement& p) { return p.label == QLatin1String("asc"); });
        });
        start = it == signs.end() ? 0 : static_cast<int>(it - signs.begin());
    }
    std::rotate(signs.begin(), signs.begin() + start, signs.end());
    return signs;
}

std::vector<SignPlacements> sourceChartPlacements(const QString& key, KPChartSource source, const ChartLists& chart,
    const std::optional<SunriseReckoning>& sunrise, ChartStyle chartStyle, LagnaInTransit lagnaInTransit)
{
    PositionSetKind bodySet = PositionSetKind::natal;
    PositionSetKind houseSet = PositionSetKind::natal;
    // Bodies and houses are chosen separately. Progression and transit use one set for both;
    // rotated puts natal bodies in rotated houses, and movement puts transit bodies in natal
    // houses.
    switch (source) {
    case KPChartSource::natal:
        break;
    case KPChartSource::progression:
        bodySet = houseSet = PositionSetKind::progression;
        break;
    case KPChartSource::rotated:
        houseSet = PositionSetKind::rotated;
        break;
    case KPChartSource::transit:
        bodySet = houseSet = PositionSetKind::transit;
        break;
    case KPChartSource::movement:
        bodySet = PositionSetKind::transit;
        break;
    }
    // These two lists are required and are read without a has-test, unlike the context lists
    // below.
    const std::vector<PlacementBody> bodies = placementBodiesOf(chart.bodies(bodySet));
    const std::vector<CuspPosition> cusps = cuspPositionsOf(chart.houses(houseSet));

    // The transit kinds also read the natal houses and the transit lists of the same chart.
    const std::vector<CuspPosition> natalCusps = chart.hasHouses(PositionSetKind::natal)
        ? cuspPositionsOf(chart.houses(PositionSetKind::natal))
        : std::vector<CuspPosition>();
    const std::vector<CuspPosition> transitCusps = chart.hasHouses(PositionSetKind::transit)
        ? cuspPositionsOf(chart.houses(PositionSetKind::transit))
        : std::vector<CuspPosition>();
    const std::vector<PlacementBody> transitBodies = chart.hasBodies(PositionSetKind::transit)
        ? placementBodiesOf(chart.bodies(PositionSetKind::transit))
        : std::vector<PlacementBody>();
    ChartKindContext context;
    context.sunrise = sunrise;
    context.lagnaInTransit = lagnaInTransit;
    context.natalCusps = natalCusps;
    context.transitCusps = transitCusps;
    context.transitBodies = transitBodies;

    if (chartStyle == ChartStyle::southIndian) {
        // The first argument is true here, so bodies that are not grahas are placed too, unlike in
        // the diagram calls.
        return positionsForChartKind(true, key, bodies, cusps, false, context);
    }
    // Called only for its check: an empty cusp list stops here, before any body is placed.
    firstCusp(cusps);
    return chartKindPlacements(true, key, bodies, cusps, false, context);
}

std::vector<PlacementBody> placementBodiesOf(std::span<const ChartPoint> points)
{
    std::vector<PlacementBody> bodies;
    bodies.reserve(points.size());
    for (const ChartPoint& p : points) {
        bodies.push_back({p.index, p.longitude, p.isGraha, p.label});
    }
    return bodies;
}

std::vector<CuspPosition> cuspPositionsOf(std::span<const HouseCusp> houses)
{
    std::vector<CuspPosition> cusps;
    cusps.reserve(houses.size());
    for (const HouseCusp& h : houses) {
        // The order matters: the KP cusp becomes the longitude that firstCusp users read, and the
        // bhava start goes into the second, optional field.
        cusps.push_back({h.kpCusp, h.bhavaStart});
    }
    return cusps;
}

QString chartSourceKind(const ChartRecord& record)
{
    // The three horary kinds share one name. Natal leaves the switch and reaches the final return,
    // which also catches a value outside the listed kinds.
    switch (record.chartType) {
    case ChartKind::jamakol:
        return QStringLiteral("jamakol");
    case ChartKind::horary249:
    case ChartKind::horary2193:
    case ChartKind::horary19689:
        return QStringLiteral("horary");
    case ChartKind::natal:
        break;
    }
    return QStringLiteral("natal");
}

} // namespace kelvora
