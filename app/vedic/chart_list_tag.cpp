/*
 * Translates chart-list kinds to their stored names and back, and hands computed cusp or point
 * lists to a chart. The functions named after one kind fix that kind and forward to the two
 * `bindChartList` overloads, which move the list into `ChartLists` only when the optional holds
 * one. Turning a chart to another ascendant is separate: it parses the record's latitude text and
 * leaves the casting to a callable the caller passes in.
 */
#include "vedic/chart_list_tag.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/errors.h"

namespace kelvora {

namespace {

// The name lookup walks this array, so a kind left out here is not found even if
// `chartListKindName` names it.
constexpr std::array kStoredKinds = {ChartListKind::annual, ChartListKind::natal, ChartListKind::progression,
    ChartListKind::rotated, ChartListKind::transit};

} // namespace

QString chartListKindName(ChartListKind kind)
{
    switch (kind) {
    case ChartListKind::annual:
        return QStringLiteral("annual");
    case ChartListKind::natal:
        return QStringLiteral("natal");
    case ChartListKind::progression:
        return QStringLiteral("progression");
    case ChartListKind::rotated:
        return QStringLiteral("rotated");
    case ChartListKind::transit:
        return QStringLiteral("transit");
    }
    return {};
}

std::optional<ChartListKind> chartListKindFromName(const QString& name)
{
    for (const ChartListKind kind : kStoredKinds) {
        // Comparing with the names written out keeps both directions in step. The match is exact:
        // "Natal" finds nothing.
        if (chartListKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

void bindChartList(ChartLists& analysis, ChartListKind kind, std::optional<std::vector<HouseCusp>> cusps)
{
    if (cusps) {
        analysis.storeHouses(kind, std::move(*cusps));
    }
}

void bindChartList(ChartLists& analysis, ChartListKind kind, std::optional<std::vector<ChartPoint>> points)
{
    if (points) {
        analysis.storeBodies(kind, std::move(*points));
    }
}

void bindRotatedCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps)
{
    bindChartList(analysis, ChartListKind::rotated, std::move(cusps));
}

void bindProgressionCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps)
{
    bindChartList(analysis, ChartListKind::progression, std::move(cusps));
}

void bindProgressionPoints(ChartLists& analysis, std::optional<std::vector<ChartPoint>> points)
{
    bindChartList(analysis, ChartListKind::progression, std::move(points));
}

void bindTransitCusps(ChartLists& analysis, std::optional<std::vector<HouseCusp>> cusps)
{
    bindChartList(analysis, ChartListKind::transit, std::move(cusps));
}

void bindTransitPoints(ChartLists& analysis, std::optional<std::vector<ChartPoint>> points)
{
    bindChartList(analysis, ChartListKind::transit, std::move(points));
}

std::vector<HouseCusp> rotatedChartCusps(const ChartRecord& chart, double longitude, double julianDayUt,
    const HouseCuspsForAscendant& houseCuspsForAscendant)
{
    bool ok = false;
    const double latitude = chart.latitude.toDouble(&ok);
    // Text such as "nan" can parse successfully, so the finite check is needed besides `ok`.
    if (!ok || !std::isfinite(latitude)) {
        throw ArgumentError(QStringLiteral("Invalid latitude: ") + chart.latitude);
    }
    // All three arguments are doubles, so a swapped order would compile unnoticed.
    return houseCuspsForAscendant(julianDayUt, latitude, longitude);
}

} // namespace kelvora
