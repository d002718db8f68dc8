#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "astro/kp_lord_chain.h"

namespace kelvora {

// The position sets of one chart. Natal and rotated records read the natal bodies; the rotated
// set has houses only.
enum class PositionSetKind { natal, transit, progression, annual, rotated };

class ChartLists;

// The chart list that holds a record: the chart it refers to (not owned) and the set's kind.
// Every record of one stored list carries an equal origin.
struct ChartPointOrigin {
    const ChartLists* chart = nullptr;
    PositionSetKind kind = PositionSetKind::natal;

    friend bool operator==(const ChartPointOrigin&, const ChartPointOrigin&) = default;
};

// Astronomical details of an ephemeris body (latitude, speeds, distance, equatorial and horizontal
// position). Its layout belongs to the chart calculation, which defines it; a point only keeps it.
struct BodyAstroDetails;

// One body or point placed on a chart: a planet, a derived point such as Fortuna, or a labelled
// marker of a chart diagram. Created without origin and without cached lord chain; storing its
// list into a chart stamps the origin.
struct ChartPoint {
    std::optional<ChartPointOrigin> origin;
    // Body index (0 Sun … 8 Ketu, 9 Uranus, 10 Neptune, 11 Pluto, 12 Fortuna, 13 ascendant), or the
    // producer's own ordinal for a derived marker.
    int index = 0;
    double longitude = 0.0; // sidereal degrees, 0 up to 360
    // Present only on points computed from the ephemeris for a moment; immutable once made, so
    // copies of the point may share it.
    std::shared_ptr<const BodyAstroDetails> details;
    bool retrograde = false; // daily motion in longitude not above 0
    bool isGraha = false;
    QString label; // the text of a derived marker; empty for bodies
    // The five-level lord chain, valid only for the longitude it was computed for.
    LordChainCache lordChain;
};

// One house of a chart: its cusp, its bhava bounds and the lord chain of the cusp.
struct HouseCusp {
    std::optional<ChartPointOrigin> origin;
    int index = 0; // house 0 (first house) to 11
    double kpCusp = 0.0; // cusp longitude, sidereal degrees
    std::optional<double> bhavaMiddle;
    std::optional<double> bhavaStart;
    std::optional<double> bhavaEnd;
    LordChainCache lordChain;
};

// The body and house lists of one calculated chart, by position set. The calculated chart derives
// from this class (or holds it) and stores its lists through it, so that every record points back
// to the list that holds it. Storing a list stamps each record with the chart and the set's kind;
// copying or moving the lists stamps the copies with the new chart, so that a record never refers
// to a chart it is not in.
class ChartLists {
public:
    ChartLists() = default;
    ChartLists(const ChartLists& other);
    ChartLists(ChartLists&& other) noexcept;
    ChartLists& operator=(const ChartLists& other);
    ChartLists& operator=(ChartLists&& other) noexcept;
    ~ChartLists() = default;

    // Replaces the body list of a set and stamps its points. The rotated set has no bodies:
    // ArgumentError.
    void storeBodies(PositionSetKind kind, std::vector<ChartPoint> bodies);
    void storeHouses(PositionSetKind kind, std::vector<HouseCusp> houses);

    // The body list that records of `kind` read: natal for natal and rotated records. A list that
    // was never stored: StateError.
    const std::vector<ChartPoint>& bodies(PositionSetKind kind) const;
    const std::vector<HouseCusp>& houses(PositionSetKind kind) const;

    bool hasBodies(PositionSetKind kind) const;
    bool hasHouses(PositionSetKind kind) const;

private:
    void stampAll();

    static constexpr std::size_t kindCount = 5;
    std::array<std::optional<std::vector<ChartPoint>>, kindCount> m_bodies;
    std::array<std::optional<std::vector<HouseCusp>>, kindCount> m_houses;
};

// The body list of the chart a record belongs to, for the record's kind; entry i is body i. A
// record without an origin reads the natal lists of `currentChart`, the chart of the active
// document. No chart (unstamped record, no current chart) or no list of that kind: StateError.
const std::vector<ChartPoint>& chartBodiesOf(const ChartPoint& point, const ChartLists* currentChart = nullptr);
const std::vector<ChartPoint>& chartBodiesOf(const HouseCusp& house, const ChartLists* currentChart = nullptr);

// The same for the house lists: transit, progressed, rotated, annual or natal houses.
const std::vector<HouseCusp>& chartHousesOf(const ChartPoint& point, const ChartLists* currentChart = nullptr);
const std::vector<HouseCusp>& chartHousesOf(const HouseCusp& house, const ChartLists* currentChart = nullptr);

} // namespace kelvora
