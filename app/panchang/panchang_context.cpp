/*
 * Answers the time and longitude questions of one Panchang request and keeps the answers so that
 * they are not computed twice. A context first looks in its own maps, then in the records it may
 * share with other contexts, and only then asks the ephemeris. The records are guarded by locks
 * and keyed by sidereal mode and position flags wherever the answer depends on them, while a
 * context's own maps have no lock, so one context must not serve two threads at once. A Sun or
 * Moon reading is claimed before it is computed, and each claim must be ended, even after an
 * exception, or waiting threads never wake.
 */
#include "panchang/panchang_context.h"

#include <cmath>
#include <iterator>

#include "charts/sidereal_mode.h"
#include "charts/time_zone.h"
#include "common/errors.h"

namespace kelvora {

namespace {

// The bound holds for both signs and is inclusive, so exactly +14:00 and -14:00 are accepted.
constexpr Microseconds kMaxUtcOffset = std::chrono::hours(14);

// Open `PanchangModeScope`s of the thread.
thread_local int t_modeScopeDepth = 0;

LocalDateTime localDateTimeOf(WallTime wall)
{
    // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
    // before the epoch becomes 1969-12-31 23:59:59.
    const auto day = std::chrono::floor<std::chrono::days>(wall);
    const std::chrono::hh_mm_ss<Microseconds> time(wall - day);
    return {std::chrono::year_month_day(day), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
        static_cast<int>(time.subseconds().count())};
}

} // namespace

// Replaces the chart ayanamsa with the Panchang one, with Lahiri standing in for a custom choice.
// The offset and user-defined fields are overwritten with constants, so whatever the request
// carried in them cannot reach the sidereal mode the constructor builds from the result.
PanchangRequest panchangRequestWithDefaults(const PanchangRequest& request)
{
    PanchangRequest copy = request;
    AppSettings& settings = copy.settings;
    settings.ayanamsaType
        = settings.panchangAyanamsaType == AyanamsaType::custom ? AyanamsaType::lahiri : settings.panchangAyanamsaType;
    settings.ayanDiffOffset = 0;
    settings.userDefinedStartYear = 291;
    settings.userDefinedStartMonth = 4;
    settings.userDefinedStartDay = 14;
    settings.userDefinedStartAyan = 0;
    return copy;
}

namespace {

// A month or span serves moments more than this inside it: a new search from there ends on the
// same whole seconds, and the angle there stands clear of the boundaries.
constexpr Microseconds kInside = std::chrono::seconds(2);

// Both comparisons are strict. A span from 10:00:00 to 12:00:00 does not hold 10:00:02 or
// 11:59:58, but holds the moments between them; a span of four seconds or less holds nothing.
bool holds(const PanchangInterval& span, Moment moment)
{
    return span.start + kInside < moment && moment < span.end - kInside;
}

} // namespace

// Returns a copy, because the entry may be dropped by addMonth as soon as the lock is released.
std::optional<LunarMonthInfo> PanchangRecords::monthHolding(
    const SiderealMode& mode, int positionFlags, Moment moment) const
{
    const std::shared_lock lock(m_mutex);
    for (const Entry& entry : m_months) {
        if (entry.positionFlags == positionFlags && entry.mode == mode && holds(entry.month, moment)) {
            return entry.month;
        }
    }
    return std::nullopt;
}

// Two threads may find the same month independently, so an equal entry is not stored again. Past
// the limit the entry added first goes; a lookup does not renew an entry's age.
void PanchangRecords::addMonth(const SiderealMode& mode, int positionFlags, const LunarMonthInfo& month)
{
    const std::scoped_lock lock(m_mutex);
    for (const Entry& entry : m_months) {
        if (entry.positionFlags == positionFlags && entry.mode == mode && entry.month == month) {
            return;
        }
    }
    m_months.push_back({mode, positionFlags, month});
    if (m_months.size() > kMaxMonths) {
        m_months.pop_front();
    }
}

std::size_t PanchangRecords::size() const
{
    const std::shared_lock lock(m_mutex);
    return m_months.size();
}

// Takes no lock: the caller must hold m_mutex, and must not use the returned pointer after
// releasing it.
const PanchangRecords::SpanBook* PanchangRecords::bookOf(const SiderealMode& mode, int positionFlags, int kind) const
{
    for (const SpanBook& book : m_spans) {
        if (book.kind == kind && book.positionFlags == positionFlags && book.mode == mode) {
            return &book;
        }
    }
    return nullptr;
}

// Finds the last span whose start is strictly before the moment. With starts at 06:00 and 18:00,
// the moment 18:00 yields the 06:00 span. The span may have ended already, so callers check its
// end. The caller holds m_mutex here too.
const PanchangTransition* PanchangRecords::spanStartedBefore(
    const SiderealMode& mode, int positionFlags, int kind, Moment moment) const
{
    const SpanBook* book = bookOf(mode, positionFlags, kind);
    if (book == nullptr) {
        return nullptr;
    }
    auto found = book->byStart.lower_bound(moment);
    // This also covers an empty book, where begin and end are equal and stepping back would be
    // undefined.
    if (found == book->byStart.begin()) {
        return nullptr;
    }
    return &std::prev(found)->second;
}

std::optional<PanchangTransition> PanchangRecords::spanHolding(
    const SiderealMode& mode, int positionFlags, int kind, Moment moment) const
{
    const std::shared_lock lock(m_mutex);
    // The spans of one kind do not overlap: only the one starting last before the moment can hold it.
    const PanchangTransition* span = spanStartedBefore(mode, positionFlags, kind, moment);
    if (span == nullptr || !holds(*span, moment)) {
        return std::nullopt;
    }
    return *span;
}

// Serves a search that can start from a recent boundary. The span must have ended at or before the
// moment, by no more than `within`: with an end at 10:00 and one hour allowed, 10:00 and 10:40 get
// the span, 11:30 gets none. The two-second margin of spanHolding does not apply.
std::optional<PanchangTransition> PanchangRecords::spanEndedBefore(
    const SiderealMode& mode, int positionFlags, int kind, Moment moment, Microseconds within) const
{
    const std::shared_lock lock(m_mutex);
    const PanchangTransition* span = spanStartedBefore(mode, positionFlags, kind, moment);
    if (span == nullptr || span->end > moment || moment - span->end > within) {
        return std::nullopt;
    }
    return *span;
}

void PanchangRecords::addSpan(const SiderealMode& mode, int positionFlags, int kind, const PanchangTransition& span)
{
    const std::scoped_lock lock(m_mutex);
    // The cast only undoes the const that bookOf adds: the book belongs to this non-const object,
    // and the exclusive lock is held.
    auto* book = const_cast<SpanBook*>(bookOf(mode, positionFlags, kind));
    if (book == nullptr) {
        book = &m_spans.emplace_back(SpanBook {mode, positionFlags, kind, {}});
    }
    // A full book is emptied whole instead of being trimmed; the cost is only that dropped spans
    // must be searched again.
    if (book->byStart.size() >= kMaxSpans) {
        book->byStart.clear();
    }
    book->byStart.insert_or_assign(span.start, span);
}

// The two optionals mean different things: an empty outer one says the query was never answered,
// an empty inner one says the search ran and found no event.
std::optional<std::optional<Moment>> PanchangRecords::event(const EventQuery& query) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_events.find(query);
    if (found == m_events.end()) {
        return std::nullopt;
    }
    return found->second;
}

// An answer of "no event" is stored as well, so a search that finds nothing is not repeated.
void PanchangRecords::addEvent(const EventQuery& query, std::optional<Moment> answer)
{
    const std::scoped_lock lock(m_mutex);
    if (m_events.size() >= kMaxEvents) {
        m_events.clear();
    }
    m_events.insert_or_assign(query, answer);
}

namespace {

// The Earth's turn against the stars, after which the sidereal Ascendant stands where it stood
// (within a few hundredths of a second of its motion).
constexpr Microseconds kStellarDay {86'164'099'000};

// Rounds to a millionth of a degree, so that values differing only by floating-point noise share a
// key: 123.4567891 becomes 123456789.
std::int64_t degreeKey(double degree)
{
    return std::llround(degree * 1e6);
}

} // namespace

// Reuses a crossing recorded up to three stellar days away by moving it a whole number of those
// days into the inclusive window. A crossing recorded on Monday at 06:00:00 answers a search on
// Tuesday from 05:00 to 07:00 with 05:56:04.099, as a stellar day is 235.901 seconds short of 24
// hours. Shift 0 is tried first, so a recorded crossing is preferred to a moved one.
std::optional<Moment> PanchangRecords::ascendantCrossingNear(
    const AscendantPlace& place, double degree, Moment from, Moment until) const
{
    const std::shared_lock lock(m_mutex);
    for (const AscendantBook& book : m_ascendants) {
        if (!(book.place == place)) {
            continue;
        }
        const std::int64_t key = degreeKey(degree);
        for (const int days : {0, 1, -1, 2, -2, 3, -3}) {
            // The window is moved back to the record instead of moving each record forward, so one
            // ordered lookup per shift is enough. The lookup can land on the next degree's
            // entries, hence the key comparison.
            const auto it = book.byDegree.lower_bound({key, from - days * kStellarDay});
            if (it != book.byDegree.end() && it->first == key && it->second + days * kStellarDay <= until) {
                return it->second + days * kStellarDay;
            }
        }
    }
    return std::nullopt;
}

void PanchangRecords::addAscendantCrossing(const AscendantPlace& place, double degree, Moment at)
{
    const std::scoped_lock lock(m_mutex);
    AscendantBook* book = nullptr;
    for (AscendantBook& candidate : m_ascendants) {
        if (candidate.place == place) {
            book = &candidate;
        }
    }
    if (book == nullptr) {
        // The oldest place is erased before the new one is added and before `book` is set, so the
        // pointer is not left referring to a moved element.
        if (m_ascendants.size() >= kMaxAscendantPlaces) {
            m_ascendants.erase(m_ascendants.begin());
        }
        book = &m_ascendants.emplace_back(AscendantBook {place, {}});
    }
    if (book->byDegree.size() >= kMaxAscendantCrossings) {
        book->byDegree.clear();
    }
    book->byDegree.emplace(degreeKey(degree), at);
}

// The shard depends on the moment alone, so one mutex covers that moment in every mode's book. The
// unsigned product wraps by definition, also for moments before 1970, and the shift leaves an
// index from 0 to 15.
PanchangRecords::PositionShard& PanchangRecords::shardOf(Moment moment) const
{
    static_assert(kPositionShards == 16, "the shard is the key's top four bits");
    // Marks and boundaries fall on whole seconds: the key is mixed so they spread over the shards.
    const auto key = static_cast<std::uint64_t>(microsecondsSinceEpoch(moment)) * 0x9E3779B97F4A7C15ULL;
    return m_positionShards[key >> 60U];
}

// The caller must hold the shard's mutex and look the book up again after releasing it. Without
// `make` a missing book gives null.
PanchangRecords::PositionBook* PanchangRecords::bookIn(
    PositionShard& shard, const SiderealMode& mode, int positionFlags, bool make)
{
    for (PositionBook& book : shard.books) {
        if (book.positionFlags == positionFlags && book.mode == mode) {
            return &book;
        }
    }
    return make ? &shard.books.emplace_back(PositionBook {mode, positionFlags, {}}) : nullptr;
}

// Does not wait for a reading in progress, and the result may have only one of the two bodies, so
// callers must check its flags.
std::optional<PanchangRecords::KnownSunMoon> PanchangRecords::positions(
    const SiderealMode& mode, int positionFlags, Moment moment) const
{
    PositionShard& shard = shardOf(moment);
    const std::scoped_lock lock(shard.mutex);
    const PositionBook* book = bookIn(shard, mode, positionFlags, false);
    if (book == nullptr) {
        return std::nullopt;
    }
    const auto found = book->byMoment.find(microsecondsSinceEpoch(moment));
    if (found == book->byMoment.end()) {
        return std::nullopt;
    }
    return found->second.known;
}

// Returns what is known and marks the missing bodies that this caller must now read. It blocks
// only when there is nothing to claim and a needed body is being read elsewhere. If one thread
// holds the Moon and another asks for it, the second sleeps until endClaim and then gets the value
// with nothing left to claim.
PanchangRecords::PositionClaim PanchangRecords::claimPositions(
    const SiderealMode& mode, int positionFlags, Moment moment, bool sun, bool moon)
{
    PositionShard& shard = shardOf(moment);
    const std::int64_t key = microsecondsSinceEpoch(moment);
    std::unique_lock lock(shard.mutex);
    // Waiting releases the mutex, so the book and entry may be gone on waking. Each round looks
    // them up afresh, which also absorbs spurious wakeups.
    for (;;) {
        PositionBook* book = bookIn(shard, mode, positionFlags, true);
        // The limit applies to each book of a shard. A moment already present does not grow the
        // book, so it does not trigger the clearing.
        if (book->byMoment.size() >= kMaxPositions / kPositionShards && !book->byMoment.contains(key)) {
            // A caller waiting on a claim dropped here finds the moment gone and claims it itself.
            book->byMoment.clear();
        }
        KeptSunMoon& kept = book->byMoment[key];
        PositionClaim claim {
            kept.known, sun && !kept.known.sun && !kept.sunClaimed, moon && !kept.known.moon && !kept.moonClaimed};
        const bool othersReading
            = (sun && !kept.known.sun && kept.sunClaimed) || (moon && !kept.known.moon && kept.moonClaimed);
        // A partial claim is returned at once. If the Moon is taken but the Sun is free, the
        // caller reads the Sun, ends that claim and comes back for the Moon. No thread therefore
        // sleeps here while holding a claim from positionsAt, and two threads cannot wait for each
        // other.
        if (claim.sun || claim.moon || !othersReading) {
            kept.sunClaimed = kept.sunClaimed || claim.sun;
            kept.moonClaimed = kept.moonClaimed || claim.moon;
            return claim;
        }
        // The count changes only under the mutex, so endClaim can tell reliably whether anyone
        // needs waking.
        ++shard.waiting;
        shard.claimEnded.wait(lock);
        --shard.waiting;
    }
}

// Stores what was read and gives up the claim. The entry may have been cleared since the claim was
// made, so it is created again if needed. A claimed body that was not read stays unknown but
// becomes claimable, so a waiting thread can try it itself.
void PanchangRecords::endClaim(
    const SiderealMode& mode, int positionFlags, Moment moment, const PositionClaim& claim, const KnownSunMoon& read)
{
    PositionShard& shard = shardOf(moment);
    bool wake = false;
    {
        const std::scoped_lock lock(shard.mutex);
        PositionBook* book = bookIn(shard, mode, positionFlags, true);
        if (book->byMoment.size() >= kMaxPositions / kPositionShards
            && !book->byMoment.contains(microsecondsSinceEpoch(moment))) {
            book->byMoment.clear();
        }
        KeptSunMoon& kept = book->byMoment[microsecondsSinceEpoch(moment)];
        if (read.sun) {
            kept.known.value.sun = read.value.sun;
            kept.known.sun = true;
        }
        if (read.moon) {
            kept.known.value.moon = read.value.moon;
            kept.known.moon = true;
        }
        // Only the flags this claim owns are released; another thread may still be reading the
        // other body.
        kept.sunClaimed = kept.sunClaimed && !claim.sun;
        kept.moonClaimed = kept.moonClaimed && !claim.moon;
        wake = shard.waiting > 0;
    }
    // Notifying after the mutex is released spares the woken threads from blocking on it at once.
    if (wake) {
        shard.claimEnded.notify_all();
    }
}

// The mode and flags are taken from m_request after the defaults are applied, so m_request must
// stay declared before them. Without records the context gets a store of its own.
PanchangContext::PanchangContext(const PanchangRequest& request, std::shared_ptr<PanchangRecords> records)
    : m_request(panchangRequestWithDefaults(request))
    , m_siderealMode(siderealModeOf(m_request.settings))
    , m_positionFlags(positionFlags(m_request.settings))
    , m_records(records ? std::move(records) : std::make_shared<PanchangRecords>())
{
    const double latitude = m_request.latitude;
    const double longitude = m_request.longitude;
    // The limits are inclusive: latitude 90 and longitude -180 pass, while NaN and infinity are
    // rejected. The UTC offset is checked even when a time zone name will be used instead.
    const bool valid = std::isfinite(latitude) && std::fabs(latitude) <= 90.0 && std::isfinite(longitude)
        && std::fabs(longitude) <= 180.0 && m_request.utcOffset <= kMaxUtcOffset
        && m_request.utcOffset >= -kMaxUtcOffset;
    if (!valid) {
        throw ArgumentError(QStringLiteral("Invalid Panchang location or UTC offset"));
    }
}

void PanchangContext::applyAyanamsa() const
{
    ephemeris().setSiderealMode(m_siderealMode);
}

// Only the outermost scope of a thread remembers the mode; nested ones leave m_target null and
// merely count. A scope must end on the thread that opened it, since the depth is kept per thread.
PanchangModeScope::PanchangModeScope()
{
    if (t_modeScopeDepth++ == 0) {
        m_target = &ephemeris();
        m_previous = m_target->siderealMode();
    }
}

PanchangModeScope::~PanchangModeScope()
{
    --t_modeScopeDepth;
    if (m_target == nullptr) {
        return;
    }
    try {
        if (m_target->siderealMode() != m_previous) {
            m_target->setSiderealMode(m_previous);
        }
    } catch (...) {
        // A destructor must not throw; the library's own setter cannot fail.
    }
}

// The scope puts the previous mode back even if the calculation throws. A caller making many
// readings can hold an outer scope, so that the mode is not switched and restored around each one.
double PanchangContext::positionOf(int body, Moment moment)
{
    const PanchangModeScope modeScope;
    Ephemeris& ephemerisOfThread = ephemeris();
    // Setting the mode resets the library's position cache, so it is set only when it changed.
    if (ephemerisOfThread.siderealMode() != m_siderealMode) {
        ephemerisOfThread.setSiderealMode(m_siderealMode);
    }
    return ephemerisOfThread.calcBody(body, m_positionFlags, julianDayOf(moment)).longitude;
}

// Guarantees only the bodies asked for; the other value is meaningful only if its flag is set. It
// can take two rounds: one to read the body this context claimed, another to collect the body
// someone else was reading.
PanchangContext::KnownPositions& PanchangContext::positionsAt(Moment moment, bool sun, bool moon)
{
    KnownPositions& known = m_positions[microsecondsSinceEpoch(moment)];
    const auto lacking = [&] { return (sun && !known.sun) || (moon && !known.moon); };
    if (!lacking()) {
        return known;
    }
    // The days about this one and the workers confirm the same boundaries at the same whole
    // seconds, so another context may have read the moment already, or be reading it.
    while (lacking()) {
        const PanchangRecords::PositionClaim claim = m_records->claimPositions(
            m_siderealMode, m_positionFlags, moment, sun && !known.sun, moon && !known.moon);
        if (claim.known.sun && !known.sun) {
            known.value.sun = claim.known.value.sun;
            known.sun = true;
        }
        if (claim.known.moon && !known.moon) {
            known.value.moon = claim.known.value.moon;
            known.moon = true;
        }
        // The flags are set only after a reading succeeds. If the Moon throws after the Sun was
        // read, endClaim still stores the Sun and frees the Moon.
        KnownPositions read;
        try {
            if (claim.sun) {
                read.value.sun = positionOf(ephemeris_body::sun, moment);
                read.sun = true;
            }
            if (claim.moon) {
                read.value.moon = positionOf(ephemeris_body::moon, moment);
                read.moon = true;
            }
        } catch (...) {
            // The claim must end before the exception leaves, or threads waiting for this moment
            // would sleep on.
            m_records->endClaim(m_siderealMode, m_positionFlags, moment, claim, read);
            throw;
        }
        m_records->endClaim(m_siderealMode, m_positionFlags, moment, claim, read);
        if (read.sun) {
            known.value.sun = read.value.sun;
            known.sun = true;
        }
        if (read.moon) {
            known.value.moon = read.value.moon;
            known.moon = true;
        }
    }
    return known;
}

SunMoon PanchangContext::sunMoonLongitudes(Moment moment)
{
    return positionsAt(moment, true, true).value;
}

double PanchangContext::sunLongitude(Moment moment)
{
    return positionsAt(moment, true, false).value.sun;
}

double PanchangContext::moonLongitude(Moment moment)
{
    return positionsAt(moment, false, true).value.moon;
}

// Does no ephemeris work: it returns a value only if both bodies are already known here or in the
// records, and copies a shared answer into this context to avoid the lock next time.
std::optional<SunMoon> PanchangContext::knownSunMoon(Moment moment)
{
    const std::int64_t key = microsecondsSinceEpoch(moment);
    if (const auto found = m_positions.find(key);
        found != m_positions.end() && found->second.sun && found->second.moon) {
        return found->second.value;
    }
    const std::optional<KnownPositions> shared = m_records->positions(m_siderealMode, m_positionFlags, moment);
    if (!shared || !shared->sun || !shared->moon) {
        return std::nullopt;
    }
    m_positions[key] = *shared;
    return shared->value;
}

std::optional<LunarMonthInfo> PanchangContext::recordedLunarMonth(Moment moment) const
{
    return m_records->monthHolding(m_siderealMode, m_positionFlags, moment);
}

void PanchangContext::recordLunarMonth(const LunarMonthInfo& month)
{
    m_records->addMonth(m_siderealMode, m_positionFlags, month);
}

std::optional<PanchangTransition> PanchangContext::recordedSpan(int kind, Moment moment) const
{
    return m_records->spanHolding(m_siderealMode, m_positionFlags, kind, moment);
}

std::optional<PanchangTransition> PanchangContext::recordedSpanEndedBefore(
    int kind, Moment moment, Microseconds within) const
{
    return m_records->spanEndedBefore(m_siderealMode, m_positionFlags, kind, moment, within);
}

void PanchangContext::recordSpan(int kind, const PanchangTransition& span)
{
    m_records->addSpan(m_siderealMode, m_positionFlags, kind, span);
}

// Matches the exact microsecond, unlike recordedLunarMonth, which accepts moments well inside a
// month. The pointer refers to this context's own map.
const LunarMonthInfo* PanchangContext::lunarMonthComputedAt(Moment moment) const
{
    const auto found = m_lunarMonthAt.find(microsecondsSinceEpoch(moment));
    return found == m_lunarMonthAt.end() ? nullptr : &found->second;
}

void PanchangContext::keepLunarMonthComputedAt(Moment moment, const LunarMonthInfo& month)
{
    m_lunarMonthAt.emplace(microsecondsSinceEpoch(moment), month);
}

WallTime PanchangContext::localWallTime(Moment instant) const
{
    const WallTime utcReading(instant.time_since_epoch());
    if (!m_request.timeZoneName) {
        return utcReading + m_request.utcOffset;
    }
    return utcReading + zoneOffsetsAt(*m_request.timeZoneName, instant).total();
}

// Reads local midnight as if it were UTC, then subtracts the offset. For a wall time of 01:30 on
// 10 March at +5:30, the day starts at 18:30 UTC on 9 March. A named zone is asked for the offset
// at that midnight, not at `wallTime`, so a day on which the clocks change gets its true length.
Moment PanchangContext::localDayStart(WallTime wallTime, int dayShift) const
{
    const auto midnight = std::chrono::floor<std::chrono::days>(wallTime) + std::chrono::days(dayShift);
    const Moment asUtc(std::chrono::duration_cast<Microseconds>(midnight.time_since_epoch()));
    if (!m_request.timeZoneName) {
        return asUtc - m_request.utcOffset;
    }
    const LocalDateTime reading = localDateTimeOf(WallTime(asUtc.time_since_epoch()));
    return asUtc - zoneOffsetsAtLocal(*m_request.timeZoneName, reading).total();
}

std::chrono::year_month_day PanchangContext::localDate(Moment instant) const
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(localWallTime(instant)));
}

// The key has no sidereal mode, so contexts differing only in ayanamsa share these times. The disc
// and refraction options are bits of `event` and keep their answers apart. No lock is held during
// the search, so two threads may both run it; the later answer replaces the first.
std::optional<Moment> PanchangContext::riseTransit(Moment after, int body, int event) const
{
    const PanchangRecords::EventQuery query {m_request.latitude, m_request.longitude, body, event, after};
    if (const std::optional<std::optional<Moment>> known = m_records->event(query)) {
        return *known;
    }
    const std::optional<Moment> answer = searchRiseTransit(after, body, event);
    m_records->addEvent(query, answer);
    return answer;
}

std::optional<Moment> PanchangContext::searchRiseTransit(Moment after, int body, int event) const
{
    // The position takes longitude before latitude, the reverse of the order in EventQuery.
    const std::optional<double> found = ephemeris().riseTransit(julianDayOf(after), body,
        ephemeris_flag::swissEphemeris, event, GeoPosition {m_request.longitude, m_request.latitude, 0.0}, 0.0, 0.0);
    if (!found) {
        return std::nullopt;
    }
    return julianDayToMoment(Calendar::gregorian, *found);
}

std::optional<Moment> PanchangContext::nextRiseOrSet(Moment after, int body, bool rise) const
{
    int event = rise ? rise_event::rise : rise_event::set;
    if (m_request.settings.calcOnDiskCenter) {
        event |= rise_event::discCenter;
    }
    if (!m_request.settings.allowForRefraction) {
        event |= rise_event::noRefraction;
    }
    return riseTransit(after, body, event);
}

std::optional<Moment> PanchangContext::nextSolarTransit(Moment after) const
{
    return riseTransit(after, ephemeris_body::sun, rise_event::upperTransit);
}

// Gives the sunrise that opens the Panchang day holding the moment. With sunrise at 06:10, 09:00
// on the 5th gives the sunrise of the 5th, but 03:00 gives that of the 4th.
std::optional<Moment> PanchangContext::sunriseOfDay(Moment moment) const
{
    const WallTime wall = localWallTime(moment);
    const Moment dayStart = localDayStart(wall, 0);
    const std::optional<Moment> sunrise = nextRiseOrSet(dayStart, ephemeris_body::sun, true);
    // The search can run on past the local day, as in polar night, so a sunrise at or after the
    // next midnight counts as none.
    if (!sunrise || *sunrise >= localDayStart(wall, 1)) {
        return std::nullopt;
    }
    if (*sunrise <= moment) {
        return sunrise;
    }
    const std::optional<Moment> previous = nextRiseOrSet(localDayStart(wall, -1), ephemeris_body::sun, true);
    if (!previous || *previous >= dayStart) {
        return std::nullopt;
    }
    return previous;
}

// Expects `first` to be the earlier sunrise and does not compare it with the boundary. A boundary
// exactly at `second` selects `first`, and if either sunrise is absent there is no answer.
std::optional<Moment> laterSunriseBefore(
    Moment boundary, const std::optional<Moment>& first, const std::optional<Moment>& second)
{
    if (!first || !second) {
        return std::nullopt;
    }
    return *second < boundary ? second : first;
}

} // namespace kelvora
