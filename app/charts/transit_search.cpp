/*
 * Finds the first moment at which a moving point leaves a longitude region, and tells which KP
 * division the point stands in. A request turns a point and its settings into a position function,
 * whose results the search caches by instant. The transit search steps forward from a moment
 * inside the region and has each step examined, split where needed, until a crossing is found or
 * ruled out. Longitudes are unwrapped on the way, so they may leave 0 to 360. The sidereal mode is
 * state of the shared ephemeris, so a request puts its own in place before computing.
 */
#include "charts/transit_search.h"

#include <algorithm>
#include <cmath>

#include "astro/kp_horary_tables.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

constexpr double kMicrosecondsPerDayDouble = static_cast<double>(kMicrosecondsPerDay);
// 100,010 days: a little over the 274 years of the message.
constexpr Microseconds kSearchLimit {8'640'864'000'000'000LL};

double days(Microseconds span)
{
    return static_cast<double>(span.count()) / kMicrosecondsPerDayDouble;
}

// `b` moved by whole turns to lie nearest `a`.
double unwrapNear(double b, double a)
{
    // For b = 1 and a = 359 the quotient 358 / 360 rounds to one turn, giving 361. The result is
    // the true continuation only while the point has moved less than half a turn.
    return b + 360.0 * std::round((a - b) / 360.0);
}

// Puts the settings' sidereal mode in place for a scope when another one is; setting the mode
// costs the library its saved positions, so a scope inside another sets nothing.
class ModeScope {
public:
    explicit ModeScope(const TransitSettings& settings)
    {
        // Tropical settings calculate without the sidereal flag, so whatever mode is in place may
        // stay.
        if (!settings.tropical && ephemeris().siderealMode() != settings.siderealMode) {
            m_guard.emplace(settings.siderealMode);
        }
    }

private:
    std::optional<SiderealModeGuard> m_guard;
};

// Looks for the exit from one region within a time interval. The interval must begin inside the
// region, with its longitude already on the region's turn, because later longitudes are unwrapped
// from that one.
class Walk {
public:
    Walk(TransitSearch& search, const TransitRegion& region)
        : m_search(search)
        , m_region(region)
        , m_tolerance(search.motion().tolerance)
        , m_acceleration(std::max(search.motion().maxAcceleration, 1e-12))
    {
    }

    bool outside(double longitude) const { return longitude < m_region.lower || longitude >= m_region.upper; }

    double longitudeNear(Moment t, double near) { return unwrapNear(m_search.positionAt(t).longitude, near); }

    // The crossing inside (t0, t1], where the longitude goes from a0 to a1, if the interval holds
    // one.
    std::optional<Moment> check(Moment t0, double a0, Moment t1, double a1)
    {
        const bool out = outside(a1);
        const Microseconds length = t1 - t0;
        // Intervals within the tolerance are not split further: the end stands for the crossing,
        // and an exit and return between the two ends is not looked for.
        if (length <= m_tolerance) {
            return out ? std::optional<Moment>(t1) : std::nullopt;
        }
        // A point that never turns back cannot leave and return within the step, so the end alone
        // decides.
        if (m_search.motion().monotonic) {
            return out ? std::optional<Moment>(bisect(t0, a0, t1, a1)) : std::nullopt;
        }
        const double d = days(length);
        const double s0 = m_search.positionAt(t0).speed;
        const double s1 = m_search.positionAt(t1).speed;
        // The speed can change by at most the acceleration times the length. With 2 degrees per
        // day squared over a quarter of a day that is 0.5, so speeds of the same sign, both above
        // 0.5 at the ends, cannot have passed through zero.
        if (s0 * s1 > 0 && std::min(std::abs(s0), std::abs(s1)) > m_acceleration * d) {
            // The speed keeps its sign throughout: no station inside.
            return out ? std::optional<Moment>(bisect(t0, a0, t1, a1)) : std::nullopt;
        }
        // Bounds every longitude the point can take in the interval: the straight motion from a0,
        // widened by the most the acceleration can add. An acceleration of 0.5 over 2 days widens
        // it by 1 degree each way.
        const double motion = s0 * d;
        const double reach = m_acceleration * d * d / 2;
        if (!out && a0 + std::min(motion, 0.0) - reach >= m_region.lower
            && a0 + std::max(motion, 0.0) + reach < m_region.upper) {
            return std::nullopt; // it cannot have left and come back
        }
        // The earlier half goes first so that the first crossing wins. When it reports none, its
        // end is inside the region, which is what the later half requires of its start.
        const Moment tm = t0 + Microseconds(length.count() / 2);
        const double am = longitudeNear(tm, a0);
        if (const std::optional<Moment> first = check(t0, a0, tm, am)) {
            return first;
        }
        return check(tm, am, t1, a1);
    }

    // Narrows (t0 inside at a, t1 outside at b) down to the tolerance; gives the outside end.
    Moment bisect(Moment t0, double a, Moment t1, double b)
    {
        // An outside longitude that is not below the lower bound must have passed the upper one.
        const double target = b >= m_region.lower ? m_region.upper : m_region.lower;
        while (t1 - t0 > m_tolerance) {
            const std::int64_t length = (t1 - t0).count();
            // Aims at the boundary by linear interpolation: from 9.0 inside to 10.5 outside with
            // the boundary at 10, q is 0.667. The clamp makes each probe cut off about a tenth of
            // the interval or more, so a poor guess cannot stall the loop.
            double q = (target - a) / (b - a);
            q = std::isfinite(q) ? std::clamp(q, 0.1, 0.9) : 0.5;
            // Keeps the probe strictly between the ends, so both kinds of update shorten the
            // interval. This needs a length of at least 2, which a tolerance of 1 microsecond or
            // more ensures.
            const std::int64_t offset
                = std::clamp<std::int64_t>(std::llround(static_cast<double>(length) * q), 1, length - 1);
            const Moment probe = t0 + Microseconds(offset);
            const double v = longitudeNear(probe, a);
            if (outside(v)) {
                t1 = probe;
                b = v;
            } else {
                t0 = probe;
                a = v;
            }
        }
        return t1;
    }

private:
    TransitSearch& m_search;
    TransitRegion m_region;
    Microseconds m_tolerance;
    double m_acceleration;
};

} // namespace

TransitSearch::TransitSearch(PositionFunction positionAt, const TransitMotion& motion, CrossingHint crossingHint)
    : m_positionAt(std::move(positionAt))
    , m_motion(motion)
    , m_crossingHint(std::move(crossingHint))
{
    m_cache.reserve(kCacheSize);
}

TransitPosition TransitSearch::positionAt(Moment instant)
{
    const std::int64_t key = microsecondsSinceEpoch(instant);
    if (const auto found = m_cache.find(key); found != m_cache.end()) {
        return found->second;
    }
    const TransitPosition position = m_positionAt(instant);
    // Drops the oldest entry before adding one, in order of insertion and not of use. The map and
    // the queue must change together, since the queue supplies the key to erase.
    if (m_cache.size() > kCacheSize - 1) {
        m_cache.erase(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
    m_cache.emplace(key, position);
    m_cacheOrder.push_back(key);
    return position;
}

Moment findTransit(TransitSearch& search, Moment start, const TransitRegion& region)
{
    const TransitMotion& motion = search.motion();
    const TransitPosition first = search.positionAt(start);
    double a = first.longitude;
    // Brings the start onto the region's turn: for a region from 350 to 370, longitude 5 becomes
    // 365.
    if (a < region.lower) {
        a += 360.0;
    }
    if (a >= region.upper) {
        throw StateError(QStringLiteral("Start is outside transit region"));
    }
    const Moment end = start + kSearchLimit;
    std::optional<Moment> hint;
    // The hint is asked once, for the boundary that lies ahead in the present direction. It only
    // sizes a step; the crossing itself is still established by the walk.
    if (search.crossingHint()) {
        hint = search.crossingHint()(start, first.speed >= 0 ? region.upper : region.lower);
    }
    const double acceleration = std::max(motion.maxAcceleration, 1e-12);
    const double tolerance = days(motion.tolerance);
    Walk walk(search, region);
    Moment t0 = start;
    while (t0 < end) {
        const double s = search.positionAt(t0).speed;
        const double distance = s >= 0 ? region.upper - a : a - region.lower;
        // Time to the boundary at the present speed, plus 15 percent to land beyond it: 1 degree
        // at 0.5 degrees per day gives 2.3 days. A nearly still point tries one day.
        double v = std::abs(s) > 1e-10 ? distance / std::abs(s) * 1.15 : 1.0;
        if (!motion.monotonic) {
            // A point that can turn may speed up from rest, so the step is also tied to the time
            // the greatest acceleration needs to cover the distance.
            v = std::min(v, 1.5 * std::sqrt(2 * std::max(distance, 1e-12) / acceleration));
        }
        if (hint && *hint > t0) {
            // Two tolerances past the hint let the step end beyond the boundary even when the hint
            // is slightly early.
            v = days(*hint - t0) + 2 * tolerance;
        }
        v = std::min(v, days(motion.maxStep));
        // Holds the move at the present speed to 45 degrees, well within the half turn that
        // unwrapping can follow.
        v = std::min(v, 45.0 / std::max(std::abs(s), 1e-6));
        // The lower limit keeps the walk advancing when the point stands almost on the boundary
        // and the estimate shrinks toward zero.
        const Microseconds step
            = std::max(Microseconds(std::llround(v * kMicrosecondsPerDayDouble)), 2 * motion.tolerance);
        const Moment t1 = t0 + step;
        const double b = walk.longitudeNear(t1, a);
        if (const std::optional<Moment> found = walk.check(t0, a, t1, b)) {
            return *found;
        }
        t0 = t1;
        a = b;
    }
    throw StateError(QStringLiteral("No transit found within 274 years"));
}

// Builds new tables on each call; requests that are handed the same pointer share one set.
std::shared_ptr<const TransitTables> loadedTransitTables()
{
    return std::make_shared<const TransitTables>(
        TransitTables {transitDivisionsOf(kpSubTable()), transitDivisionsOf(kpSubSubTable())});
}

TransitSettings transitSettingsOf(const AppSettings& settings, double latitude, double longitude)
{
    TransitSettings result;
    result.tropical = settings.ayanamsaType == AyanamsaType::sayana;
    result.siderealMode = siderealModeOf(settings);
    result.trueNode = settings.rahuKetu == NodeType::trueNode;
    result.ayanamsaCorrection = settings.ayanDiffOffset;
    result.latitude = latitude;
    result.longitude = longitude;
    return result;
}

// The acceleration is a bound the walk relies on to rule out stations: too low a value can hide a
// crossing, too high a one only costs more splitting. Marking a point monotonic that can turn back
// hides crossings as well.
TransitMotion transitMotionOfPoint(int point, bool trueNode)
{
    using std::chrono::days;
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    if (point >= transit_point::firstCusp) {
        return {100000, seconds(120), milliseconds(1), false};
    }
    switch (point) {
    case body::sun:
    case body::fortuna:
        return {0.5, days(30), milliseconds(1), true};
    case body::moon:
        return {10, days(2), milliseconds(1), true};
    case body::mercury:
        return {2, days(2), milliseconds(1), false};
    case body::venus:
        return {1, days(2), milliseconds(1), false};
    case body::rahu:
    case body::ketu:
        // The true node can reverse its motion, so it needs short steps and the station tests; the
        // mean node keeps one direction and can be stepped far.
        return trueNode ? TransitMotion {2, days(2), seconds(1), false}
                        : TransitMotion {2, days(90), milliseconds(1), true};
    default:
        return {0.5, days(2), milliseconds(1), false};
    }
}

TransitRequest::TransitRequest(int point, const TransitSettings& settings, std::shared_ptr<const TransitTables> tables,
    std::optional<Microseconds> tolerance)
    : m_point(point)
    , m_body(ephemerisBodyOf(static_cast<Body>(point), settings.trueNode))
    , m_flags(
          ephemeris_flag::swissEphemeris | ephemeris_flag::speed | (settings.tropical ? 0 : ephemeris_flag::sidereal))
    , m_settings(settings)
    , m_tables(std::move(tables))
{
    if (point < 0 || point > transit_point::lastCusp) {
        throw ArgumentError(QStringLiteral("Invalid transit point: %1").arg(point));
    }
    if (!m_tables) {
        m_tables = loadedTransitTables();
    }
    TransitMotion motion = transitMotionOfPoint(point, settings.trueNode);
    if (tolerance) {
        motion.tolerance = *tolerance;
    }
    TransitSearch::CrossingHint hint;
    if (point == body::sun || point == body::moon || point == body::fortuna) {
        // Both callbacks hold this request's address, so the request must stay where it was built
        // for as long as its search is used.
        hint = [this](Moment instant, double boundary) {
            const ModeScope scope(m_settings);
            return sunMoonCrossingHint(m_body, m_flags, m_settings.ayanamsaCorrection, instant, boundary);
        };
    }
    m_search = std::make_unique<TransitSearch>(
        [this](Moment instant) { return evaluate(instant); }, motion, std::move(hint));
}

TransitPosition TransitRequest::evaluate(Moment instant)
{
    const ModeScope scope(m_settings);
    Ephemeris& e = ephemeris();
    const double julianDay = julianDayOf(instant);
    if (m_point >= transit_point::firstCusp) {
        const HouseCusps houses = e.housesAtPlace(julianDay, m_flags, m_settings.latitude, m_settings.longitude, 'P');
        // Cusps are counted from 1 in the library's array, so the first cusp point reads entry 1.
        const std::size_t cusp = static_cast<std::size_t>(m_point - transit_point::firstCusp + 1);
        return {posMod(houses.cusps[cusp] - m_settings.ayanamsaCorrection, 360.0), houses.cuspSpeeds[cusp]};
    }
    const BodyPosition body = e.calcBody(m_body, m_flags, julianDay);
    double longitude = body.longitude - m_settings.ayanamsaCorrection;
    if (m_point == body::ketu) {
        // Ketu stands opposite Rahu, so its longitude is half a turn away and its speed is the
        // same.
        longitude += 180.0;
    }
    return {posMod(longitude, 360.0), body.longitudeSpeed};
}

TransitPosition TransitRequest::positionAt(Moment instant)
{
    const ModeScope scope(m_settings);
    return m_search->positionAt(instant);
}

Moment TransitRequest::findTransit(Moment start, const TransitRegion& region)
{
    // One mode for the whole search, so that no evaluation has to set it.
    const ModeScope scope(m_settings);
    return kelvora::findTransit(*m_search, start, region);
}

// Builds each list of starts at its first use and keeps it for the life of the request. Starts lie
// slightly below the table's degrees: with the margin 0.00005 a division at 10 begins at 9.99995,
// so 9.99997 already counts as inside it.
const std::vector<double>& TransitRequest::regionStarts(bool subSub)
{
    std::optional<std::vector<double>>& starts = subSub ? m_subSubStarts : m_subStarts;
    if (!starts) {
        const std::vector<TransitDivision>& table = subSub ? m_tables->subSub : m_tables->sub;
        const double margin = subSub ? 0.000005 : 0.00005;
        starts.emplace();
        starts->reserve(table.size());
        for (const TransitDivision& division : table) {
            starts->push_back(division.degree - margin);
        }
    }
    return *starts;
}

int regionIndexAt(TransitRequest& request, Moment instant, bool subSub)
{
    const std::vector<double>& starts = request.regionStarts(subSub);
    if (starts.empty()) {
        throw StateError(QStringLiteral("KP tables are not loaded"));
    }
    const double longitude = request.positionAt(instant).longitude;
    // Finds the first start above the longitude; the one before it holds the point. With starts 0,
    // 10 and 20, longitude 10 gives position 2 and so index 1, which puts a boundary in the
    // division it opens.
    const auto after = std::upper_bound(starts.begin(), starts.end(), longitude);
    const auto index = static_cast<int>(after - starts.begin()) - 1;
    // A longitude below the first start would give -1 and is placed in the first division.
    return std::clamp(index, 0, static_cast<int>(starts.size()) - 1);
}

TransitRegion regionAt(TransitRequest& request, int index, bool subSub)
{
    const std::vector<double>& starts = request.regionStarts(subSub);
    if (index < 0 || index >= static_cast<int>(starts.size())) {
        throw ArgumentError(QStringLiteral("Invalid transit region: %1").arg(index));
    }
    const auto i = static_cast<std::size_t>(index);
    return {starts[i], i + 1 < starts.size() ? starts[i + 1] : 360.0};
}

TransitDivisionAt divisionAt(TransitRequest& request, Moment instant, bool subSub)
{
    const int index = regionIndexAt(request, instant, subSub);
    const std::vector<TransitDivision>& table = subSub ? request.tables().subSub : request.tables().sub;
    // The starts keep the table's order, so one index serves both.
    return {instant, table[static_cast<std::size_t>(index)].number};
}

} // namespace kelvora
