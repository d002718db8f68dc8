#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "astro/body_index.h"
#include "astro/kp_horary_tables.h"
#include "charts/ephemeris.h"
#include "common/moment.h"
#include "settings/app_settings.h"

// When a moving point of the sky (a planet, a node or a house cusp) leaves the division of the
// zodiac it stands in: the search behind the transit and ingress lists.

namespace kelvora {

// A span of longitude [lower, upper) in degrees.
struct TransitRegion {
    double lower = 0;
    double upper = 360;

    friend bool operator==(const TransitRegion&, const TransitRegion&) = default;
};

// Longitude in degrees (0 to 360, the settings' correction applied) and its speed in degrees a day.
struct TransitPosition {
    double longitude = 0;
    double speed = 0;

    friend bool operator==(const TransitPosition&, const TransitPosition&) = default;
};

// How far and how fast a point can move, which bounds the steps of the search.
struct TransitMotion {
    double maxAcceleration = 0.5; // degrees a day squared
    Microseconds maxStep = std::chrono::days(2);
    Microseconds tolerance = std::chrono::milliseconds(1); // the crossing is found to within this
    bool monotonic = false; // the point never turns back
};

// Walks a point's longitude forward in time. Positions are cached per instant (512 of them, the
// oldest dropped first) because the narrowing asks for the same instants again.
class TransitSearch {
public:
    using PositionFunction = std::function<TransitPosition(Moment)>;
    // A predicted instant at which the point reaches a boundary longitude, after the given one.
    using CrossingHint = std::function<Moment(Moment, double)>;

    TransitSearch(PositionFunction positionAt, const TransitMotion& motion, CrossingHint crossingHint = {});

    TransitPosition positionAt(Moment instant);
    const TransitMotion& motion() const { return m_motion; }
    const CrossingHint& crossingHint() const { return m_crossingHint; }
    std::size_t cachedPositions() const { return m_cache.size(); }

    static constexpr std::size_t kCacheSize = 512;

private:
    PositionFunction m_positionAt;
    TransitMotion m_motion;
    CrossingHint m_crossingHint;
    std::unordered_map<std::int64_t, TransitPosition> m_cache;
    std::deque<std::int64_t> m_cacheOrder;
};

// The first instant after `start` at which the point's longitude lies outside `region`, found to
// within the search's tolerance after the true crossing: through `upper` while the point moves
// forward, through `lower` while it moves backward. A longitude below `lower` counts one turn
// higher (a region that ends at 360 holds a start just past 0 as 360 and more). Fails with
// StateError "Start is outside transit region" when the start is not inside, "No transit found
// within 274 years" when nothing is found within 100,010 days.
Moment findTransit(TransitSearch& search, Moment start, const TransitRegion& region);

// Points of the transit search: a body (`Body`; Fortuna, having no body of its own, is searched as
// the Sun) or a house cusp, which is not a body: the cusp of house h is `firstCusp + h - 1`.
namespace transit_point {
inline constexpr int firstCusp = body::ascendant;
inline constexpr int lastCusp = firstCusp + 11;
} // namespace transit_point

// The calculation settings a transit request reads.
struct TransitSettings {
    bool tropical = false; // the ayanamsa setting is "sayana"
    SiderealMode siderealMode; // of the ayanamsa setting, set before every evaluation
    bool trueNode = false; // Rahu and Ketu are the true node, else the mean node
    double ayanamsaCorrection = 0; // subtracted from every longitude, degrees
    double latitude = 0; // the default place, for house cusps
    double longitude = 0;
};

// The transit settings of the user's settings, for house cusps seen from the default place.
TransitSettings transitSettingsOf(const AppSettings& settings, double latitude = 0, double longitude = 0);

// One division of a KP table: its number and the degree the table gives for its start.
struct TransitDivision {
    int number = 0;
    double degree = 0;
};

// The sub (249) and sub-sub (2193) divisions, ascending.
struct TransitTables {
    std::vector<TransitDivision> sub;
    std::vector<TransitDivision> subSub;
};

// The divisions of the KP tables read at start-up (`loadKpHoraryTables`); empty lists before.
std::shared_ptr<const TransitTables> loadedTransitTables();

// The divisions of a loaded KP table (entries with `number` and `degree`).
template <typename Entry> std::vector<TransitDivision> transitDivisionsOf(const std::vector<Entry>& table)
{
    std::vector<TransitDivision> divisions;
    divisions.reserve(table.size());
    for (const Entry& entry : table) {
        divisions.push_back({entry.number, entry.degree});
    }
    return divisions;
}

// The motion bounds of a point (the Moon's acceleration, Mercury's turns, a cusp's speed).
TransitMotion transitMotionOfPoint(int point, bool trueNode);

// The transit search of one point (`transit_point`) with the settings and the division tables it
// was made with. The sidereal mode of the settings is put in place around every evaluation and the
// one before restored. Also known to the chart analysis as `BodyTransitCalculator`.
class TransitRequest {
public:
    // `tolerance`, when given, replaces the point's own; no `tables` takes the loaded ones. A point
    // outside 0 to 24 fails with ArgumentError.
    TransitRequest(int point, const TransitSettings& settings, std::shared_ptr<const TransitTables> tables = nullptr,
        std::optional<Microseconds> tolerance = std::nullopt);
    // The searcher refers to its request.
    TransitRequest(const TransitRequest&) = delete;
    TransitRequest& operator=(const TransitRequest&) = delete;

    int point() const { return m_point; }
    int ephemerisBody() const { return m_body; }
    int calcFlags() const { return m_flags; }
    const TransitSettings& settings() const { return m_settings; }
    const TransitTables& tables() const { return *m_tables; }
    TransitSearch& searcher() { return *m_search; }

    // The point's longitude and speed at an instant, through the cache.
    TransitPosition positionAt(Moment instant);
    Moment findTransit(Moment start, const TransitRegion& region);

    // Starts of the regions: each sub start less 0.00005°, each sub-sub start less 0.000005°.
    const std::vector<double>& regionStarts(bool subSub);

private:
    TransitPosition evaluate(Moment instant);

    int m_point;
    int m_body;
    int m_flags;
    TransitSettings m_settings;
    std::shared_ptr<const TransitTables> m_tables;
    std::unique_ptr<TransitSearch> m_search;
    std::optional<std::vector<double>> m_subStarts;
    std::optional<std::vector<double>> m_subSubStarts;
};

using BodyTransitCalculator = TransitRequest;

// The index of the region that holds the point's longitude at `instant`: the last start not above
// it, clamped to the table.
int regionIndexAt(TransitRequest& request, Moment instant, bool subSub);
TransitRegion regionAt(TransitRequest& request, int index, bool subSub);

// The division that holds the point at `instant`: the instant and the number of its table entry.
struct TransitDivisionAt {
    Moment instant;
    int number = 0;
};
TransitDivisionAt divisionAt(TransitRequest& request, Moment instant, bool subSub = true);

} // namespace kelvora
