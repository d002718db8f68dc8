/*
 * Holds the body and house lists of one chart, one slot per position set, and lets a single record
 * lead back to the lists it came from. Storing a list stamps its records with the chart's address
 * and the set; the free functions at the end follow that stamp to the chart's lists. Because the
 * stamp is a plain address, copying, moving and assigning a chart stamp everything again, and the
 * chart must outlive the records that point to it.
 */
#include "astro/chart_point.h"

#include <utility>

#include "common/errors.h"

namespace kelvora {

namespace {

std::size_t slot(PositionSetKind kind)
{
    return static_cast<std::size_t>(kind);
}

QString kindName(PositionSetKind kind)
{
    switch (kind) {
    case PositionSetKind::natal:
        return QStringLiteral("natal");
    case PositionSetKind::transit:
        return QStringLiteral("transit");
    case PositionSetKind::progression:
        return QStringLiteral("progressed");
    case PositionSetKind::annual:
        return QStringLiteral("annual");
    case PositionSetKind::rotated:
        return QStringLiteral("rotated");
    }
    return {};
}

// Overwrites whatever origin the records carried, so a list taken from another chart belongs to
// this one once stored.
template <class Record> void stamp(std::vector<Record>& records, const ChartLists* chart, PositionSetKind kind)
{
    const ChartPointOrigin origin {chart, kind};
    for (auto& record : records) {
        record.origin = origin;
    }
}

// A rotated chart renumbers houses but not bodies: its body requests go to the natal list, while
// its house list has a slot of its own.
PositionSetKind bodySetOf(PositionSetKind kind)
{
    return kind == PositionSetKind::rotated ? PositionSetKind::natal : kind;
}

template <class Record> const ChartLists& chartOf(const Record& record, const ChartLists* currentChart)
{
    // The record's own stamp wins over `currentChart`, which serves only records that were never
    // stored in a chart.
    if (record.origin) {
        return *record.origin->chart;
    }
    if (currentChart == nullptr) {
        throw StateError(QStringLiteral("No chart has been calculated"));
    }
    return *currentChart;
}

template <class Record> PositionSetKind kindOf(const Record& record)
{
    return record.origin ? record.origin->kind : PositionSetKind::natal;
}

} // namespace

ChartLists::ChartLists(const ChartLists& other)
    : m_bodies(other.m_bodies)
    , m_houses(other.m_houses)
{
    // The copied records still name `other` as their chart; without this they would dangle once it
    // is gone.
    stampAll();
}

ChartLists::ChartLists(ChartLists&& other) noexcept
    : m_bodies(std::move(other.m_bodies))
    , m_houses(std::move(other.m_houses))
{
    // A moved-from optional still counts as filled. Emptying the slots makes `hasBodies` and
    // `hasHouses` of the source answer false instead of offering hollow lists.
    other.m_bodies = {};
    other.m_houses = {};
    stampAll();
}

ChartLists& ChartLists::operator=(const ChartLists& other)
{
    // Without this test a self-move would clear the lists it had just assigned.
    if (this != &other) {
        m_bodies = other.m_bodies;
        m_houses = other.m_houses;
        stampAll();
    }
    return *this;
}

ChartLists& ChartLists::operator=(ChartLists&& other) noexcept
{
    if (this != &other) {
        m_bodies = std::move(other.m_bodies);
        m_houses = std::move(other.m_houses);
        other.m_bodies = {};
        other.m_houses = {};
        stampAll();
    }
    return *this;
}

void ChartLists::stampAll()
{
    for (std::size_t i = 0; i < kindCount; ++i) {
        const auto kind = static_cast<PositionSetKind>(i);
        if (m_bodies[i]) {
            stamp(*m_bodies[i], this, kind);
        }
        if (m_houses[i]) {
            stamp(*m_houses[i], this, kind);
        }
    }
}

void ChartLists::storeBodies(PositionSetKind kind, std::vector<ChartPoint> bodies)
{
    // Refused before anything is stamped or stored, so the natal list that stands in for it stays
    // the single source.
    if (kind == PositionSetKind::rotated) {
        throw ArgumentError(QStringLiteral("A rotated chart has no body list"));
    }
    stamp(bodies, this, kind);
    m_bodies[slot(kind)] = std::move(bodies);
}

void ChartLists::storeHouses(PositionSetKind kind, std::vector<HouseCusp> houses)
{
    stamp(houses, this, kind);
    m_houses[slot(kind)] = std::move(houses);
}

const std::vector<ChartPoint>& ChartLists::bodies(PositionSetKind kind) const
{
    const auto& list = m_bodies[slot(bodySetOf(kind))];
    if (!list) {
        // Names the set actually looked up, so a rotated request reports a missing natal list.
        throw StateError(QStringLiteral("The chart has no %1 body list").arg(kindName(bodySetOf(kind))));
    }
    return *list;
}

const std::vector<HouseCusp>& ChartLists::houses(PositionSetKind kind) const
{
    const auto& list = m_houses[slot(kind)];
    if (!list) {
        throw StateError(QStringLiteral("The chart has no %1 house list").arg(kindName(kind)));
    }
    return *list;
}

bool ChartLists::hasBodies(PositionSetKind kind) const
{
    return m_bodies[slot(bodySetOf(kind))].has_value();
}

bool ChartLists::hasHouses(PositionSetKind kind) const
{
    return m_houses[slot(kind)].has_value();
}

const std::vector<ChartPoint>& chartBodiesOf(const ChartPoint& point, const ChartLists* currentChart)
{
    // An unstamped point is read as natal, here and in the three functions below.
    return chartOf(point, currentChart).bodies(kindOf(point));
}

const std::vector<ChartPoint>& chartBodiesOf(const HouseCusp& house, const ChartLists* currentChart)
{
    return chartOf(house, currentChart).bodies(kindOf(house));
}

const std::vector<HouseCusp>& chartHousesOf(const ChartPoint& point, const ChartLists* currentChart)
{
    return chartOf(point, currentChart).houses(kindOf(point));
}

const std::vector<HouseCusp>& chartHousesOf(const HouseCusp& house, const ChartLists* currentChart)
{
    return chartOf(house, currentChart).houses(kindOf(house));
}

} // namespace kelvora
