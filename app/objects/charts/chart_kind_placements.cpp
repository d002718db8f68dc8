/*
 * Lays out a chart kind as twelve cells turned so that the first house comes first.
 * chartKindPlacements fills the cells through bodyPlace, adds the ascendant where ascendantPlace
 * puts it and rotates last, so cell indexes before that step count from the unturned start.
 * sourceChartPlacements serves a source of the open chart: it picks the layers, builds the context
 * and chooses between this layout and the South Indian one. presentPoints and presentCusps turn
 * lists that may be absent into spans.
 */
#include "objects/charts/chart_kind_placements.h"

#include <algorithm>

#include <QSet>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

// Kinds whose ascendant stands in the plain sign of the first cusp, with no varga projection. When
// chartDiagramPoints feeds karkamsha, that cusp is the one it builds from the atmakaraka.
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

// Guards front(), which is undefined on an empty span. The reference points into the caller's
// cusps and lasts only as long as they do.
const HouseCusp& firstCusp(std::span<const HouseCusp> cusps)
{
    if (cusps.empty()) {
        throw ArgumentError(QStringLiteral("The cusp list is empty"));
    }
    return cusps.front();
}

// The place (0..11, or outside for nothing) of a body of longitude x.
int bodyPlace(const QString& key, double x, std::span<const HouseCusp> cusps, const ChartKindContext& context)
{
    // Kinds placed by sign are settled first. The chalit keys below give a house index instead,
    // apart from the transit Moon variant, which gives a sign.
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
        // The lagna of the event uses the cusps passed in, while the birth lagna swaps in the
        // natal cusps of the context. A value outside the three cases leaves the switch and ends
        // in the throw below.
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
std::optional<int> ascendantPlace(const QString& key, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> cusps, const ChartKindContext& context)
{
    // swamsha has to be caught here, before the varga step: the cusp chartDiagramPoints gives it
    // is already a navamsha longitude and must not be projected again.
    if (isLagnaKind(key) || key == QLatin1String("swamsha")) {
        return signIndexOfLongitude(firstCusp(cusps));
    }
    // The Sun and Moon charts follow the Sun and the Moon of the whole body list, shown or not.
    if (key == QLatin1String("suryaKundli") || key == QLatin1String("chandraKundli")) {
        const int index = key == QLatin1String("suryaKundli") ? 0 : 1;
        const auto it = std::find_if(bodies.begin(), bodies.end(), [index](const auto& b) { return b.index == index; });
        // Without the body there is no "asc" entry, and chartKindPlacements then starts at Aries.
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
        return transitAscendantSign(context);
    }
    if (isChalitKind(key)) {
        // Places are already houses counted from 0, so the ascendant goes into the first cell and
        // the later rotation moves nothing.
        return 0;
    }
    if (const auto varga = vargaOfChartKind(key)) {
        // The first cusp is projected into the varga; its rasi sign would put the ascendant in the
        // wrong chart.
        return vargaSign(*varga, firstCusp(cusps).kpCusp);
    }
    throwInvalidChartKind(key);
}

} // namespace

std::vector<ChartCell> chartKindPlacements(bool includeAllBodies, const QString& key,
    std::span<const ChartPoint> bodies, std::span<const HouseCusp> cusps, bool useBodyLabels,
    const ChartKindContext& context)
{
    std::vector<ChartCell> signs(12);
    for (int i = 0; i < 12; ++i) {
        // Numbers are set before the rotation and travel with their cells: a start of 3 gives 4 to
        // 12 and then 1 to 3.
        signs[i].number = i + 1;
    }
    auto place = [&](int where, ChartCellBody entry) {
        // An entry with a place outside 0 to 11 is left out without an error, as indexing `signs`
        // with it would be undefined.
        if (where >= 0 && where <= 11) {
            signs[where].bodies.push_back(std::move(entry));
        }
    };

    for (const ChartPoint& body : bodies) {
        if (!body.isGraha && !includeAllBodies) {
            continue;
        }
        const int where = bodyPlace(key, body.longitude, cusps, context);
        if (useBodyLabels) {
            place(where, {body.label, ChartPointId::unknown, body.longitude});
        } else {
            place(where, {bodyLabel(body.index), bodyKindOfIndex(body.index), body.longitude});
        }
    }

    if (!useBodyLabels) {
        if (isMarkerChartKind(key)) {
            throwInvalidChartKind(key);
        }
        if (const auto where = ascendantPlace(key, bodies, cusps, context)) {
            // Added after the bodies, so it is the last entry of its cell. Its longitude is that
            // of the first cusp even where its place follows the Sun, the Moon or a special lagna,
            // so those kinds need a cusp too.
            place(*where, {QStringLiteral("asc"), ChartPointId::cusp1, firstCusp(cusps).kpCusp});
        }
    }

    int start = 0;
    // Marker kinds hold no "asc" entry to search for, so their start comes straight from the first
    // cusp.
    if (isMarkerChartKind(key)) {
        start = posMod(signIndexOfLongitude(firstCusp(cusps)), 12);
    } else {
        const auto it = std::find_if(signs.begin(), signs.end(), [](const ChartCell& s) {
            return std::any_of(s.bodies.begin(), s.bodies.end(),
                [](const ChartCellBody& p) { return p.labelKey == QLatin1String("asc"); });
        });
        // With "asc" in the cell at index 4, start is 4 and the cell numbered 5 comes first after
        // the rotation.
        start = it == signs.end() ? 0 : static_cast<int>(it - signs.begin());
    }
    std::rotate(signs.begin(), signs.begin() + start, signs.end());
    return signs;
}

SourceLayers sourceLayersOf(KPChartSource source)
{
    // natal leaves the switch and shares the final return, which also takes a value outside the
    // enum.
    switch (source) {
    case KPChartSource::natal:
        break;
    case KPChartSource::progression:
        return {ChartLayer::progression, ChartLayer::progression};
    case KPChartSource::rotated:
        return {ChartLayer::natal, ChartLayer::rotated};
    case KPChartSource::transit:
        return {ChartLayer::transit, ChartLayer::transit};
    case KPChartSource::movement:
        return {ChartLayer::transit, ChartLayer::natal};
    }
    return {ChartLayer::natal, ChartLayer::natal};
}

std::vector<ChartCell> sourceChartPlacements(const QString& key, KPChartSource source, const ChartAnalysis& analysis,
    const std::optional<SunriseReckoning>& sunrise, ChartStyle chartStyle, LagnaInTransit lagnaInTransit)
{
    const SourceLayers layers = sourceLayersOf(source);
    const std::vector<ChartPoint>& bodies = analysis.pointsOf(layers.bodies);
    const std::vector<HouseCusp>& cusps = analysis.cuspsOf(layers.houses);

    // The transit kinds also read the natal houses and the transit lists of the same analysis.
    ChartKindContext context;
    context.sunrise = sunrise;
    context.lagnaInTransit = lagnaInTransit;
    // The layers chosen above must exist, but these lists may be absent and then stay empty, so a
    // chart without transits gets past this step.
    context.natalCusps = presentCusps(analysis.natalCusps);
    context.transitCusps = presentCusps(analysis.transitCusps);
    context.transitBodies = presentPoints(analysis.transitPoints);

    if (chartStyle == ChartStyle::southIndian) {
        return positionsForChartKind(true, key, bodies, cusps, false, context);
    }
    // Called for its throw alone. A Sun or Moon chart without its body adds no ascendant and could
    // otherwise return cells without a look at the cusps.
    firstCusp(cusps);
    return chartKindPlacements(true, key, bodies, cusps, false, context);
}

// The span borrows the storage of the list and must not outlive it. An absent list and an empty
// one look the same to the caller.
std::span<const ChartPoint> presentPoints(const PointList& points)
{
    return points ? std::span<const ChartPoint>(*points) : std::span<const ChartPoint>();
}

std::span<const HouseCusp> presentCusps(const CuspList& cusps)
{
    return cusps ? std::span<const HouseCusp>(*cusps) : std::span<const HouseCusp>();
}

QString chartSourceKind(const ChartRecord& record)
{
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
    // Natal charts end here, and so does a value outside the listed types.
    return QStringLiteral("natal");
}

} // namespace kelvora
