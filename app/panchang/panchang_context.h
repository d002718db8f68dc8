#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "charts/ephemeris.h"
#include "common/moment.h"
#include "panchang/panchang_records.h"

namespace kelvora {

// A clock reading at the panchang's place: microseconds on the local time line.
using WallTime = std::chrono::local_time<Microseconds>;

// The request as every panchang calculation sees it: the settings' panchang ayanamsa in place of
// the chart ayanamsa (a custom one becomes Lahiri), no ayanamsa offset, and the custom start
// 291-04-14 with start value 0; everything else copied.
PanchangRequest panchangRequestWithDefaults(const PanchangRequest& request);

// The sidereal Sun and Moon longitudes of one moment, degrees.
struct SunMoon {
    double sun = 0;
    double moon = 0;
};

// What earlier panchang calculations found, so that the days at one place need not search for the
// same things again: lunar months (new moon to new moon), the spans of the elements' values, the
// risings and settings asked for, the Ascendant's crossings of degrees, and the Sun and Moon at
// the moments that boundary searches interpolate between. The searches end on
// whole seconds whatever moment they start from, so a month or a span found once is what a new
// search from any moment more than two seconds inside it would find; each is kept with the
// sidereal mode and position flags its angles were measured with, and a rising or setting with the
// place and the event asked. Safe to share between
// threads; the oldest months beyond `kMaxMonths` and places beyond `kMaxAscendantPlaces` are
// dropped, and a full store of spans, events or crossings is emptied.
class PanchangRecords {
public:
    static constexpr std::size_t kMaxMonths = 256;
    static constexpr std::size_t kMaxSpans = 4096; // of one kind at one mode and flags
    static constexpr std::size_t kMaxEvents = 8192;
    static constexpr std::size_t kMaxAscendantCrossings = 8192; // of one place
    static constexpr std::size_t kMaxAscendantPlaces = 16; // the first met is dropped beyond

    std::optional<LunarMonthInfo> monthHolding(const SiderealMode& mode, int positionFlags, Moment moment) const;
    void addMonth(const SiderealMode& mode, int positionFlags, const LunarMonthInfo& month);
    std::size_t size() const; // months

    // The span of value of element kind `kind` (the `PanchangKind` number) holding `moment`.
    std::optional<PanchangTransition> spanHolding(
        const SiderealMode& mode, int positionFlags, int kind, Moment moment) const;
    void addSpan(const SiderealMode& mode, int positionFlags, int kind, const PanchangTransition& span);
    // The span that ended at most `within` before `moment` (the value before the one at `moment`).
    std::optional<PanchangTransition> spanEndedBefore(
        const SiderealMode& mode, int positionFlags, int kind, Moment moment, Microseconds within) const;

    // A rising, setting or transit asked before: the body, the event flags, the place and the
    // moment searched from.
    struct EventQuery {
        double latitude = 0;
        double longitude = 0;
        int body = 0;
        int event = 0;
        Moment after {};

        auto operator<=>(const EventQuery&) const = default;
    };
    // None when not asked before; else the answer, which itself may be none (polar day or night).
    std::optional<std::optional<Moment>> event(const EventQuery& query) const;
    void addEvent(const EventQuery& query, std::optional<Moment> answer);

    // Where the sidereal Ascendant at a place crossed a degree (0 to 360) on another day, to
    // predict its crossing between `from` and `until` (a whole number of stellar days later or
    // earlier, the nearest first); none when no day at the place knows it.
    struct AscendantPlace {
        double latitude = 0;
        double longitude = 0;
        SiderealMode mode;
        int positionFlags = 0;

        bool operator==(const AscendantPlace&) const = default;
    };
    std::optional<Moment> ascendantCrossingNear(
        const AscendantPlace& place, double degree, Moment from, Moment until) const;
    void addAscendantCrossing(const AscendantPlace& place, double degree, Moment at);

    // The Sun or the Moon or both at a moment under a mode and flags, for every calculation that
    // asks the same moment: the marks that boundary searches interpolate between, and the whole
    // seconds at which the days about and the workers confirm the same boundaries. A full store
    // is emptied.
    struct KnownSunMoon {
        SunMoon value;
        bool sun = false;
        bool moon = false;
    };
    static constexpr std::size_t kMaxPositions = 65536;
    std::optional<KnownSunMoon> positions(const SiderealMode& mode, int positionFlags, Moment moment) const;
    // The bodies kept at the moment, and of those asked and lacking the ones now claimed for the
    // caller to read and hand to `endClaim`. Threads meet on the same marks at once: a body another
    // thread is reading is waited for rather than read twice, but only by a caller that claims
    // nothing, so no two callers wait on each other; the caller asks again for what is still lacking.
    struct PositionClaim {
        KnownSunMoon known;
        bool sun = false;
        bool moon = false;
    };
    PositionClaim claimPositions(const SiderealMode& mode, int positionFlags, Moment moment, bool sun, bool moon);
    // Keeps the bodies `read` holds and ends the claim on both bodies of `claim` (read or not, as
    // when reading failed), waking the callers waiting on them.
    void endClaim(const SiderealMode& mode, int positionFlags, Moment moment, const PositionClaim& claim,
        const KnownSunMoon& read);

private:
    struct Entry {
        SiderealMode mode;
        int positionFlags = 0;
        LunarMonthInfo month;
    };
    struct AscendantBook {
        AscendantPlace place;
        // By millionths of a degree, then moment: a lookup reads only the crossings near a moment,
        // however many days the book holds.
        std::set<std::pair<std::int64_t, Moment>> byDegree;
    };
    struct SpanBook {
        SiderealMode mode;
        int positionFlags = 0;
        int kind = 0;
        std::map<Moment, PanchangTransition> byStart;
    };
    const SpanBook* bookOf(const SiderealMode& mode, int positionFlags, int kind) const;
    // The span of the kind that starts last before `moment`, or null; the caller holds the lock.
    const PanchangTransition* spanStartedBefore(
        const SiderealMode& mode, int positionFlags, int kind, Moment moment) const;

    // Searches read far more often than they add, and read at once on every worker.
    mutable std::shared_mutex m_mutex;
    std::deque<Entry> m_months; // oldest first
    std::vector<SpanBook> m_spans;
    std::map<EventQuery, std::optional<Moment>> m_events;
    std::vector<AscendantBook> m_ascendants;

    // The positions, the most asked, in shards by moment, each with its own lock.
    struct KeptSunMoon {
        KnownSunMoon known;
        bool sunClaimed = false;
        bool moonClaimed = false;
    };
    struct PositionBook {
        SiderealMode mode;
        int positionFlags = 0;
        std::unordered_map<std::int64_t, KeptSunMoon> byMoment;
    };
    struct PositionShard {
        std::mutex mutex;
        std::condition_variable claimEnded;
        int waiting = 0; // callers waiting on a claim
        std::vector<PositionBook> books;
    };
    static constexpr std::size_t kPositionShards = 16;
    PositionShard& shardOf(Moment moment) const;
    // The shard's book for the mode and flags, made when `make` holds; the caller holds its lock.
    static PositionBook* bookIn(PositionShard& shard, const SiderealMode& mode, int positionFlags, bool make);
    mutable std::array<PositionShard, kPositionShards> m_positionShards;
};

// One daily panchang's view of its request: the place and clock, the ayanamsa, and a cache of the
// Sun and Moon at every moment asked. Used by one call chain on one thread, then dropped.
class PanchangContext {
public:
    // Fails with ArgumentError "Invalid Panchang location or UTC offset" for a latitude beyond ±90,
    // a longitude beyond ±180 (or either not finite), or an offset beyond ±14 hours.
    // `records` are shared with other calculations (the days at one place and settings); without
    // them the context keeps its own.
    explicit PanchangContext(const PanchangRequest& request, std::shared_ptr<PanchangRecords> records = nullptr);

    const PanchangRequest& request() const { return m_request; }
    // The place and angles under which the context's Ascendant crossings are recorded.
    PanchangRecords::AscendantPlace ascendantPlace() const
    {
        return {m_request.latitude, m_request.longitude, m_siderealMode, m_positionFlags};
    }
    // The records the context reads and adds to, for a second context of the same calculation.
    const std::shared_ptr<PanchangRecords>& records() const { return m_records; }

    // Sets the thread's sidereal mode to the context's ayanamsa. The mode is thread-wide state:
    // after a calculation under another mode, call this again before the next position.
    void applyAyanamsa() const;

    // Sidereal (tropical for sayana) Sun and Moon at a moment, computed once per microsecond key
    // for every context sharing the records (a position depends on the moment, mode and flags
    // alone); the thread's sidereal mode is as before when the call returns.
    SunMoon sunMoonLongitudes(Moment moment);
    // The Sun's alone, for what needs no Moon (the solar kinds), and the Moon's alone, for what
    // needs no Sun (the lunar mansions, signs and padas): the other body is computed only when
    // asked at that moment.
    double sunLongitude(Moment moment);
    double moonLongitude(Moment moment);
    std::size_t cachedMoments() const { return m_positions.size(); }
    // The Sun and Moon at `moment` when this context or its records hold both already; none
    // rather than asking the library.
    std::optional<SunMoon> knownSunMoon(Moment moment);

    // An earlier lunar month holding `moment` (see `PanchangRecords`), or none; `recordLunarMonth`
    // keeps one for later calculations.
    std::optional<LunarMonthInfo> recordedLunarMonth(Moment moment) const;
    void recordLunarMonth(const LunarMonthInfo& month);
    // The same for the span of an element's value (`kind` is the `PanchangKind` number).
    std::optional<PanchangTransition> recordedSpan(int kind, Moment moment) const;
    std::optional<PanchangTransition> recordedSpanEndedBefore(int kind, Moment moment, Microseconds within) const;
    void recordSpan(int kind, const PanchangTransition& span);
    // The amanta month computed at exactly `moment` before by this context, or none.
    const LunarMonthInfo* lunarMonthComputedAt(Moment moment) const;
    void keepLunarMonthComputedAt(Moment moment, const LunarMonthInfo& month);

    // The place's clock reading of an instant: the zone's offset then, else the fixed offset.
    WallTime localWallTime(Moment instant) const;
    // The instant of local midnight on the date of `wallTime` shifted by `dayShift` days.
    Moment localDayStart(WallTime wallTime, int dayShift) const;
    // The local calendar date of an instant.
    std::chrono::year_month_day localDate(Moment instant) const;

    // The first rising (or setting) of the Sun or the Moon (`ephemeris_body`) after `after`, by the
    // settings' disc-centre and refraction choices; none in a polar day or night.
    std::optional<Moment> nextRiseOrSet(Moment after, int body, bool rise) const;
    // The Sun's next upper meridian transit after `after`.
    std::optional<Moment> nextSolarTransit(Moment after) const;

    // The sunrise that opens the panchang day holding `moment` (the previous day's when `moment` is
    // before this day's sunrise), or none.
    std::optional<Moment> sunriseOfDay(Moment moment) const;

private:
    std::optional<Moment> riseTransit(Moment after, int body, int event) const;
    std::optional<Moment> searchRiseTransit(Moment after, int body, int event) const;

    PanchangRequest m_request;
    SiderealMode m_siderealMode;
    int m_positionFlags = 0;
    double positionOf(int body, Moment moment);

    using KnownPositions = PanchangRecords::KnownSunMoon;
    KnownPositions& positionsAt(Moment moment, bool sun, bool moon);
    std::unordered_map<std::int64_t, KnownPositions> m_positions;
    std::unordered_map<std::int64_t, LunarMonthInfo> m_lunarMonthAt;
    std::shared_ptr<PanchangRecords> m_records;
};

// Puts the thread's sidereal mode back as it was when the outermost scope of the thread began, on
// every exit, when the panchang calculations inside switched it to a context's ayanamsa. Inner
// scopes do nothing, so a chain of positions switches the mode once.
class PanchangModeScope {
public:
    PanchangModeScope();
    ~PanchangModeScope();
    PanchangModeScope(const PanchangModeScope&) = delete;
    PanchangModeScope& operator=(const PanchangModeScope&) = delete;

private:
    Ephemeris* m_target = nullptr; // set in the outermost scope only
    SiderealMode m_previous;
};

// `second` when it is before `boundary`, else `first`; none when either is none.
std::optional<Moment> laterSunriseBefore(
    Moment boundary, const std::optional<Moment>& first, const std::optional<Moment>& second);

} // namespace kelvora
