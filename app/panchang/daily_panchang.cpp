#include "panchang/daily_panchang.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <unordered_map>

#include "astro/nakshatra.h"
#include "charts/rising_point.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "panchang/calendar_dates.h"
#include "panchang/panchang_elements.h"
#include "panchang/panchang_periods.h"
#include "panchang/panchang_workers.h"
#include "settings/settings_enums.h"

namespace kelvora {

namespace {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr Microseconds kSameMoment = seconds(2);
constexpr Microseconds kBisectionLimit = std::chrono::milliseconds(250);
constexpr int kMaxElementChanges = 10;
constexpr int kMaxAstronomyChanges = 20;

constexpr std::array kElementKinds
    = {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana};
constexpr std::array kAstronomyKinds = {PanchangKind::solar, PanchangKind::moonSign, PanchangKind::sunNakshatra,
    PanchangKind::sunPada, PanchangKind::moonPada, PanchangKind::sunDegree};

// Pushkara navamshas (1-based, of nine in a sign) and the pushkara bhaga degree, by sign mod 4.
constexpr std::array<std::array<int, 2>, 4> kPushkaraNavamshas = {{{7, 9}, {3, 5}, {6, 8}, {1, 3}}};
constexpr std::array<double, 4> kPushkaraBhaga = {21, 14, 24, 7};

int signOf(double longitude)
{
    return static_cast<int>(longitude / 30.0);
}

std::chrono::year_month_day dateOf(WallTime wall)
{
    return std::chrono::year_month_day(std::chrono::floor<days>(wall));
}

int daysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to)
{
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

int isoWeekday(WallTime wall)
{
    return static_cast<int>(std::chrono::weekday(std::chrono::floor<days>(wall)).iso_encoding());
}

const std::vector<PanchangTransition>& listOf(
    const KeyedValues<std::vector<PanchangTransition>>& map, PanchangKind kind)
{
    static const std::vector<PanchangTransition> empty;
    const auto* found = findKeyed(map, panchangKindKey(kind));
    return found != nullptr ? *found : empty;
}

// The later end of a bracket of at most a quarter second around the moment at which `degreeAt`,
// rising through [low, high], reaches `x`; `atLow` < x ≤ `atHigh`. Each probe is the secant
// estimate of the crossing from the last two probes (the bracket's ends at first), a tenth of a
// second past it towards the end that has not moved yet, so that two good estimates close the
// bracket; two probes that do not halve it are followed by a halving.
Moment narrowCrossing(
    const std::function<double(Moment)>& degreeAt, Moment low, Moment high, double atLow, double atHigh, double x)
{
    constexpr Microseconds lean = kBisectionLimit * 2 / 5;
    Moment p1 = low;
    double v1 = atLow;
    Moment p2 = high;
    double v2 = atHigh;
    enum class Moved { none, low, high } moved = Moved::none;
    int poorProbes = 0;
    while (high - low > kBisectionLimit) {
        const Microseconds width = high - low;
        Moment trial = low + width / 2;
        if (poorProbes < 2 && v2 != v1) {
            const double offset = (x - v2) / (v2 - v1) * static_cast<double>((p2 - p1).count());
            trial = p2 + Microseconds(std::llround(std::clamp(offset, -1e12, 1e12)));
            trial += moved == Moved::high ? -lean : (moved == Moved::low ? lean : Microseconds(0));
        } else {
            poorProbes = 0;
        }
        trial = std::clamp(trial, low + Microseconds(1), high - Microseconds(1));
        const double value = degreeAt(trial);
        if (value >= x) {
            high = trial;
            moved = Moved::high;
        } else {
            low = trial;
            moved = Moved::low;
        }
        poorProbes = (high - low) * 2 > width ? poorProbes + 1 : 0;
        p1 = p2;
        v1 = v2;
        p2 = trial;
        v2 = value;
    }
    return high;
}

// The record number of the spans from full moon to full moon, beside the `PanchangKind` numbers.
constexpr int kFullMoonSpans = 64;

// The full moons before and after `m` (`m` itself when it stands on one; `lunation` is the
// elongation there). Every day between two full moons finds the same pair, a search from any
// moment more than two seconds inside ending on the same whole seconds, so it is recorded once.
PanchangInterval fullMoonsAbout(PanchangContext& context, Moment m, double lunation)
{
    if (std::fabs(lunation - 180.0) <= 1e-7) {
        return {m, findPanchangBoundary(context, PanchangKind::lunation, m, 180.0, true)};
    }
    if (const std::optional<PanchangTransition> known = context.recordedSpan(kFullMoonSpans, m)) {
        return *known;
    }
    PanchangTransition span;
    span.start = findPanchangBoundary(context, PanchangKind::lunation, m, 180.0, false);
    span.end = findPanchangBoundary(context, PanchangKind::lunation, m, 180.0, true);
    context.recordSpan(kFullMoonSpans, span);
    return span;
}

// A reading of the Ascendant's degree (in some sign) at a moment.
struct DegreeReading {
    Moment at;
    double degree = 0;
};

constexpr std::int64_t kQuarterSecond = 250'000;

Moment quarterAtOrBefore(Moment t)
{
    const std::int64_t us = microsecondsSinceEpoch(t);
    const std::int64_t down = us / kQuarterSecond * kQuarterSecond - (us % kQuarterSecond < 0 ? kQuarterSecond : 0);
    return t + Microseconds(down - us);
}

Moment quarterAtOrAfter(Moment t)
{
    const Moment down = quarterAtOrBefore(t);
    return down == t ? t : down + Microseconds(kQuarterSecond);
}

// The first quarter second (of UTC) at which `degreeAt`, rising from `low` (below x), has reached
// x: within [low, high] when `high` (at or above x) is given, else no later than `limit` (none when
// not reached by then). Every trial is a quarter second, so the answer is the same whichever
// estimates found it. The first trial is the quarter second after `guess` when there is one, the
// next its neighbour across it; the others the quarter second next to the secant estimate from the
// last two readings (from `low` at the local rate `rate`, degrees a microsecond, at first), on the
// side not reached yet; two trials that do not halve a bracket give way to a halving. `wentBack`
// is set, and none returned, when a reading stands below `low`'s.
std::optional<Moment> quarterSecondCrossing(const std::function<double(Moment)>& degreeAt, DegreeReading low,
    std::optional<DegreeReading> high, double x, Moment limit, std::optional<Moment> guess, double rate, bool& wentBack)
{
    constexpr Microseconds kLongestStep = std::chrono::hours(1);
    constexpr Microseconds kQuarter {kQuarterSecond};
    DegreeReading lo = low;
    std::optional<DegreeReading> hi = high;
    DegreeReading last = low;
    std::optional<DegreeReading> beforeLast = high;
    bool hiMovedLast = false;
    int poorTrials = 0;
    for (int trials = 0;; ++trials) {
        if (hi && hi->at - lo.at <= kQuarter) {
            return hi->at;
        }
        Moment trial;
        if (guess && trials == 0) {
            trial = quarterAtOrAfter(*guess);
        } else if (guess && trials == 1) {
            trial = hiMovedLast ? last.at - kQuarter : last.at + kQuarter;
        } else {
            double ahead = (x - lo.degree) / rate;
            double from = static_cast<double>(microsecondsSinceEpoch(lo.at));
            if (beforeLast && beforeLast->degree != last.degree) {
                ahead = (x - last.degree) / (last.degree - beforeLast->degree)
                    * static_cast<double>((last.at - beforeLast->at).count());
                from = static_cast<double>(microsecondsSinceEpoch(last.at));
            }
            const double estimate = std::clamp(from + ahead, -1e17, 1e17);
            const Moment at = Moment(Microseconds(std::llround(estimate)));
            trial = hi && hiMovedLast ? quarterAtOrBefore(at) : quarterAtOrAfter(at);
        }
        const Microseconds widthBefore = hi ? hi->at - lo.at : Microseconds(0);
        if (hi) {
            const Moment lowest = quarterAtOrAfter(lo.at + Microseconds(1));
            const Moment highest = quarterAtOrBefore(hi->at - Microseconds(1));
            if (poorTrials >= 2 || trial < lowest || trial > highest) {
                trial = std::clamp(quarterAtOrBefore(lo.at + (hi->at - lo.at) / 2), lowest, highest);
                poorTrials = 0;
            }
        } else {
            // A guess comes from a real crossing, so it may reach farther than an estimate.
            const Moment lowest = quarterAtOrAfter(lo.at + Microseconds(1));
            const Moment farthest = guess && trials < 2 ? limit : lo.at + kLongestStep;
            const Moment highest = std::min(quarterAtOrBefore(farthest), limit);
            trial = lowest > highest ? limit : std::clamp(trial, lowest, highest);
            if (trial <= lo.at) {
                return std::nullopt;
            }
        }
        const double degree = degreeAt(trial);
        if (degree < low.degree) {
            wentBack = true;
            return std::nullopt;
        }
        if (degree >= x) {
            hi = DegreeReading {trial, degree};
            hiMovedLast = true;
        } else {
            lo = DegreeReading {trial, degree};
            hiMovedLast = false;
            if (!hi && trial >= limit) {
                return std::nullopt;
            }
        }
        if (widthBefore > Microseconds(0)) {
            poorTrials = (hi->at - lo.at) * 2 > widthBefore ? poorTrials + 1 : 0;
        }
        beforeLast = last;
        last = DegreeReading {trial, degree};
    }
}

// The sign changes of a steadily rising Ascendant (see `steadyUdayaLagnaTransitions`); none when a
// reading is not finite or goes back.
std::optional<std::vector<PanchangTransition>> steadyAscendantSigns(const AscendantFunction& ascendantAt,
    Moment rangeStart, Moment rangeEnd, double atStart, const AscendantMemory* memory)
{
    constexpr Microseconds kLookAhead = std::chrono::hours(6);
    std::vector<PanchangTransition> list;
    int sign = signOf(atStart);
    Moment segmentStart = rangeStart;
    Moment lo = rangeStart;
    double degreeLo = posMod(atStart - 30.0 * sign, 360.0);
    double rate = 360.0 / 86'164'090'000.0; // a turn in a sidereal day, degrees a microsecond
    bool steady = true;
    bool wentBack = false;
    while (lo < rangeEnd) {
        const double base = 30.0 * sign;
        const auto degreeAt = [&](Moment t) {
            const double value = ascendantAt(t);
            steady = steady && std::isfinite(value);
            return steady ? posMod(value - base, 360.0) : 360.0;
        };
        const double change = posMod(base + 30.0, 360.0);
        const std::optional<Moment> guess
            = memory ? memory->guess(change, lo + Microseconds(1), std::min(lo + kLookAhead, rangeEnd)) : std::nullopt;
        const std::optional<Moment> high
            = quarterSecondCrossing(degreeAt, {lo, degreeLo}, std::nullopt, 30.0, rangeEnd, guess, rate, wentBack);
        if (!steady || wentBack) {
            return std::nullopt;
        }
        if (!high) {
            break;
        }
        if (memory) {
            memory->found(change, *high);
        }
        if (*high > lo) {
            rate = (30.0 - degreeLo) / static_cast<double>((*high - lo).count());
        }
        list.push_back({{segmentStart, *high}, sign});
        segmentStart = *high;
        sign = (sign + 1) % 12;
        lo = *high;
        degreeLo = posMod(ascendantAt(*high) - 30.0 * sign, 360.0);
    }
    if (segmentStart < rangeEnd) {
        list.push_back({{segmentStart, rangeEnd}, sign});
    }
    return list;
}

// A day looks back through the lunar months to its year's Chaitra, and the Upakarma of that year
// on to the Bhadrapada after it: a day no earlier day at the place has seen finds those months at
// once on workers, for the records (one more each way for an adhika month). Each part finds only
// the new moon that opens its month: the search forward to a month's end stops on the whole
// second after the one at which the search back from inside the next month stops, so each new
// moon is searched once.
void recordLunarMonthsAbout(PanchangContext& context, Moment moment)
{
    constexpr double kMeanLunation = 29.530589; // days
    constexpr int kBhadrapada = 5;
    if (!panchangWorkersAvailable()) {
        return;
    }
    const LunarMonthInfo current = lunarMonthAt(context, moment);
    const int latest = -std::max(0, kBhadrapada - current.monthIndex + 1);
    const auto insideMonth
        = [&](int k) { return moment - std::chrono::round<Microseconds>(k * kMeanLunation * days(1)); };
    std::vector<Moment> inside;
    for (int k = latest; k <= current.monthIndex + 1; ++k) {
        if (!context.recordedLunarMonth(insideMonth(k))) {
            inside.push_back(insideMonth(k));
        }
    }
    if (inside.empty()) {
        return;
    }
    // Where the searches back from inside each month stop, with the new moon that ends the latest.
    std::vector<Moment> newMoons;
    if (const std::optional<LunarMonthInfo> after = context.recordedLunarMonth(insideMonth(latest - 1))) {
        newMoons.push_back(after->start);
    } else {
        inside.push_back(insideMonth(latest - 1));
    }
    const std::function<std::optional<Moment>(PanchangContext&, const Moment&)> find
        = [](PanchangContext& c, const Moment& t) -> std::optional<Moment> {
        if (elementAngle(c, PanchangKind::lunation, t) < 1e-7) {
            return std::nullopt; // on a new moon: no search ends here
        }
        const Moment newMoon = findPanchangBoundary(c, PanchangKind::lunation, t, 0.0, false);
        // The Sun's signs that name the months it opens and ends (see `lunarMonthBetween`), read
        // here for the records.
        c.sunLongitude(newMoon + seconds(2));
        c.sunLongitude(newMoon + seconds(3));
        return newMoon;
    };
    for (const std::optional<std::optional<Moment>>& found : aheadOnPanchangWorkers(context, inside, find)) {
        if (found && *found) {
            newMoons.push_back(**found);
        }
    }
    if (current.start != moment) {
        newMoons.push_back(current.start);
    }
    newMoons.push_back(current.end - seconds(1));
    std::sort(newMoons.begin(), newMoons.end());
    newMoons.erase(std::unique(newMoons.begin(), newMoons.end()), newMoons.end());
    for (std::size_t i = 0; i + 1 < newMoons.size(); ++i) {
        const Microseconds length = newMoons[i + 1] - newMoons[i];
        // Only new moons a lunation apart open and close one month.
        if (length > days(29) && length < days(30)) {
            context.recordLunarMonth(lunarMonthBetween(context, newMoons[i], newMoons[i + 1] + seconds(1)));
        }
    }
}

// The roles of the lunar year beginning at `yearStart`: those handed in for its year, else reckoned.
AnnualRoles annualRolesOf(PanchangContext& context, Moment yearStart, const AnnualRolesCache& annualRolesCache)
{
    const auto cached = annualRolesCache.find(static_cast<int>(dateOf(context.localWallTime(yearStart)).year()));
    return cached != annualRolesCache.end() ? cached->second : annualRoles(context, yearStart);
}

} // namespace

std::vector<PanchangTransition> transitionsThrough(const TransitionFunction& transitionAt, Moment rangeStart,
    Moment rangeEnd, int maxChanges, const QString& tooManyMessage)
{
    std::vector<PanchangTransition> list;
    Moment s = rangeStart;
    while (s < rangeEnd) {
        const PanchangTransition t = transitionAt(s);
        // The n-th change makes entry n + 1.
        if (static_cast<int>(list.size()) > maxChanges) {
            throw StateError(tooManyMessage);
        }
        PanchangTransition entry = t;
        if (!list.empty()) {
            entry.start = list.back().end;
        }
        list.push_back(entry);
        s = t.end + kSameMoment;
    }
    return list;
}

std::vector<PanchangTransition> udayaLagnaTransitions(
    const AscendantFunction& ascendantAt, Moment rangeStart, Moment rangeEnd, double latitude)
{
    const double a = ascendantAt(rangeStart);
    if (!std::isfinite(a)) {
        return {};
    }
    const Microseconds step = std::fabs(latitude) > 60.0 ? minutes(1) : minutes(5);
    std::vector<PanchangTransition> list;
    int sign = signOf(a);
    Moment segmentStart = rangeStart;
    Moment p = rangeStart;
    double previous = a;
    while (p < rangeEnd) {
        const Moment q = std::min(p + step, rangeEnd);
        const double g = ascendantAt(q);
        const double delta = posMod(g - previous + 180.0, 360.0) - 180.0;
        if (!std::isfinite(g) || delta < 0.0 || delta > 30.0) {
            return {};
        }
        if (signOf(g) != sign) {
            // Degrees from the start of the old sign pass 30 at the change.
            const double base = 30.0 * sign;
            const auto degreeAt = [&](Moment t) {
                const double value = ascendantAt(t);
                return std::isfinite(value) ? posMod(value - base, 360.0) : 360.0;
            };
            const Moment high
                = narrowCrossing(degreeAt, p, q, posMod(previous - base, 360.0), posMod(g - base, 360.0), 30.0);
            list.push_back({{segmentStart, high}, sign});
            segmentStart = high;
            sign = signOf(g);
        }
        previous = g;
        p = q;
    }
    if (segmentStart < rangeEnd) {
        list.push_back({{segmentStart, rangeEnd}, sign});
    }
    return list;
}

std::vector<PanchangTransition> steadyUdayaLagnaTransitions(const AscendantFunction& ascendantAt, Moment rangeStart,
    Moment rangeEnd, double latitude, const AscendantMemory* memory)
{
    if (std::fabs(latitude) <= kSteadyAscendantLatitude) {
        const double a = ascendantAt(rangeStart);
        if (std::isfinite(a)) {
            if (auto signs = steadyAscendantSigns(ascendantAt, rangeStart, rangeEnd, a, memory)) {
                return std::move(*signs);
            }
        }
    }
    return udayaLagnaTransitions(ascendantAt, rangeStart, rangeEnd, latitude);
}

PushkaraSpans pushkaraSpans(const AscendantFunction& ascendantAt, const std::vector<PanchangTransition>& udayaLagna,
    const AscendantMemory* memory)
{
    PushkaraSpans spans;
    for (const PanchangTransition& segment : udayaLagna) {
        const int k = segment.index;
        // Every degree read in the sign, by moment: each moment is narrowed from the closest
        // readings around it, so the later ones start from the earlier ones' probes.
        std::map<Moment, double> readings;
        const std::function<double(Moment)> degreeAt = [&](Moment t) {
            const double degree = posMod(ascendantAt(t) - 30.0 * k, 360.0);
            readings.emplace(t, degree);
            return degree;
        };
        const double d0 = degreeAt(segment.start);
        const double d1 = std::min(degreeAt(segment.end), 30.0);
        const auto momentAt = [&](double x) {
            if (x <= d0) {
                return segment.start;
            }
            if (x >= d1) {
                return segment.end;
            }
            const auto above = std::find_if(
                readings.begin(), readings.end(), [x](const auto& reading) { return reading.second >= x; });
            const auto below = std::prev(above);
            const double degree = posMod(30.0 * k + x, 360.0);
            const std::optional<Moment> guess
                = memory ? memory->guess(degree, below->first, above->first) : std::nullopt;
            bool wentBack = false;
            const DegreeReading low {below->first, below->second};
            const DegreeReading high {above->first, above->second};
            const Moment at = quarterSecondCrossing(degreeAt, low, high, x, above->first, guess, 0.0, wentBack)
                                  .value_or(above->first);
            if (memory && !wentBack) {
                memory->found(degree, at);
            }
            return at;
        };
        for (const int n : kPushkaraNavamshas[k % 4]) {
            const double first = (n - 1) * 10.0 / 3.0;
            const double last = n * 10.0 / 3.0;
            if (first < d1 && last > d0) {
                spans.navamsha.push_back({{momentAt(first), momentAt(last)}, k});
            }
        }
        const double bhaga = kPushkaraBhaga[k % 4];
        if (d0 <= bhaga && bhaga < d1) {
            const Moment at = momentAt(bhaga);
            spans.bhaga.push_back({{at, at}, k});
        }
    }
    return spans;
}

namespace {

// A degree that the sign and pushkara searches compare the Ascendant with: a multiple of a third
// of a degree (signs, navamsha ends, whole bhaga degrees).
bool nearComparedDegree(double degree)
{
    constexpr double kMargin = 1e-6; // far beyond the curve's error, a thousandth of a quarter second's motion
    return std::fabs(std::remainder(degree * 3.0, 1.0)) < 3.0 * kMargin;
}

struct AscendantCrossings {
    std::vector<PanchangTransition> lagna;
    PushkaraSpans pushkara;
};

// The sign changes and pushkara spans of a steady Ascendant read from `curveAt`, a fit of the
// library's: a reading close to a compared degree is the library's own (`libraryAt`), so every
// comparison falls as with the library's readings and each crossing is the same quarter second.
// The fit's error through a day is tested far below the margin of a compared degree, at every
// latitude it serves; the library's readings where its interpolation error peaks confirm it for
// this range first. None when a confirmation fails or a reading goes
// back.
std::optional<AscendantCrossings> curvedAscendantCrossings(const AscendantFunction& curveAt,
    const AscendantFunction& libraryAt, Moment rangeStart, Moment rangeEnd, const AscendantMemory& memory)
{
    constexpr double kConfirmed = 1e-8; // degrees
    for (const double fraction : AscendantCurve::kPeakFractions) {
        const Moment at = rangeStart + std::chrono::round<Microseconds>((rangeEnd - rangeStart) * fraction);
        const double apart = std::remainder(libraryAt(at) - curveAt(at), 360.0);
        if (!(std::fabs(apart) <= kConfirmed)) {
            return std::nullopt;
        }
    }
    const AscendantFunction ascendantAt = [&](Moment t) {
        const double value = curveAt(t);
        return nearComparedDegree(value) ? libraryAt(t) : value;
    };
    const double atStart = ascendantAt(rangeStart);
    if (!std::isfinite(atStart)) {
        return std::nullopt;
    }
    std::optional<std::vector<PanchangTransition>> signs
        = steadyAscendantSigns(ascendantAt, rangeStart, rangeEnd, atStart, &memory);
    if (!signs) {
        return std::nullopt;
    }
    AscendantCrossings found {std::move(*signs), {}};
    found.pushkara = pushkaraSpans(ascendantAt, found.lagna, &memory);
    return found;
}

} // namespace

std::optional<SolarMonthDate> solarMonthDateOf(const PanchangContext& context, const PanchangTransition& month,
    Moment sunset, const std::function<std::optional<Moment>(Moment)>& sunsetAfter)
{
    const auto firstDateOf = [&](Moment ingress) -> std::optional<std::chrono::year_month_day> {
        const WallTime wall = context.localWallTime(ingress);
        const std::optional<Moment> dateSunset = sunsetAfter(context.localDayStart(wall, 0));
        if (!dateSunset) {
            return std::nullopt;
        }
        const auto date = std::chrono::floor<days>(wall);
        return std::chrono::year_month_day(ingress < *dateSunset ? date : date + days(1));
    };
    const auto first = firstDateOf(month.start);
    const auto next = firstDateOf(month.end);
    if (!first || !next) {
        return std::nullopt;
    }
    return SolarMonthDate {
        month.index, daysBetween(*first, context.localDate(sunset)) + 1, daysBetween(*first, *next), *first};
}

namespace {

// Sets the thread's sidereal mode to the settings' again when a search under another one changed it.
void useOwnMode(PanchangContext& context)
{
    if (ephemeris().siderealMode() != siderealModeOf(context.request().settings)) {
        context.applyAyanamsa();
    }
}

// The local day a panchang is reckoned for.
struct DayFrame {
    Moment moment {}; // the request moment, or the day's sunrise for a sunrise day
    Moment dayStart {};
    Moment nextDayStart {};
    // The astronomy's range: from sunrise to sunrise or else midnight to midnight.
    Moment rangeStart {};
    Moment rangeEnd {};
    bool fullDay = false; // from a sunrise to the next
};

// The day's place, its sunrise, sunset and weekday, and the frame the other steps reckon in.
DayFrame dayFrameOf(PanchangContext& context, DailyPanchang& day)
{
    const PanchangRequest& request = context.request();
    day.sunriseDay = request.sunriseDay;
    day.utcOffset = request.utcOffset;
    day.timeZoneName = request.timeZoneName;
    day.latitude = request.latitude;
    day.longitude = request.longitude;

    DayFrame frame;
    Moment m = request.moment;
    const WallTime w = context.localWallTime(m);
    frame.dayStart = context.localDayStart(w, 0);
    frame.nextDayStart = context.localDayStart(w, 1);
    std::optional<Moment> sunrise = context.nextRiseOrSet(frame.dayStart, ephemeris_body::sun, true);
    if (!request.sunriseDay && sunrise && *sunrise > m) {
        sunrise = context.nextRiseOrSet(context.localDayStart(w, -1), ephemeris_body::sun, true);
    }
    if (request.sunriseDay && sunrise) {
        if (*sunrise < frame.nextDayStart) {
            m = *sunrise;
        } else {
            sunrise.reset();
        }
    }
    if (sunrise) {
        day.sunset = context.nextRiseOrSet(*sunrise, ephemeris_body::sun, false);
        day.nextSunrise = context.nextRiseOrSet(*sunrise + kSameMoment, ephemeris_body::sun, true);
        day.weekday = isoWeekday(context.localWallTime(*sunrise));
    }
    day.moment = m;
    day.sunrise = sunrise;
    frame.moment = m;
    frame.fullDay = sunrise && day.nextSunrise;
    frame.rangeStart = sunrise ? *sunrise : frame.dayStart;
    frame.rangeEnd = day.nextSunrise ? *day.nextSunrise : frame.nextDayStart;
    return frame;
}

void addElements(PanchangContext& context, const DayFrame& frame, DailyPanchang& day)
{
    const QString tooManyElements = QStringLiteral("Too many daily Panchang transitions");
    for (const PanchangKind kind : kElementKinds) {
        const auto at = [&](Moment t) { return transitionAt(context, kind, t); };
        day.values.emplace_back(panchangKindKey(kind), at(frame.moment));
        day.transitions.emplace_back(panchangKindKey(kind),
            frame.fullDay ? transitionsThrough(at, *day.sunrise, *day.nextSunrise, kMaxElementChanges, tooManyElements)
                          : std::vector<PanchangTransition> {});
    }
}

void addAstronomy(PanchangContext& context, const DayFrame& frame, DailyPanchang& day)
{
    const QString tooManyAstronomy = QStringLiteral("Too many astronomy transitions");
    for (const PanchangKind kind : kAstronomyKinds) {
        const auto at = [&](Moment t) { return transitionAt(context, kind, t); };
        day.astronomy.emplace_back(panchangKindKey(kind),
            transitionsThrough(at, frame.rangeStart, frame.rangeEnd, kMaxAstronomyChanges, tooManyAstronomy));
    }
}

// The library's sidereal Ascendant is its tropical one less the ayanamsa of the moment. The
// ayanamsa changes by well under an arc second in a day, so it is taken from the parabola through
// its values at the start, middle and end of the range (within 1e-9°), and each reading costs one
// tropical house calculation instead of one with its own ayanamsa.
class SiderealAscendant {
public:
    SiderealAscendant(PanchangContext& context, Moment rangeStart, Moment rangeEnd)
        : m_sidereal(context.request().settings.ayanamsaType != AyanamsaType::sayana)
        , m_offset(context.request().settings.ayanDiffOffset)
        , m_middle(rangeStart + (rangeEnd - rangeStart) / 2)
        , m_halfRange(static_cast<double>((rangeEnd - m_middle).count()))
    {
        if (m_sidereal) {
            useOwnMode(context);
            Ephemeris& eph = ephemeris();
            m_ayanamsas = {eph.ayanamsaAt(julianDayOf(rangeStart)), eph.ayanamsaAt(julianDayOf(m_middle)),
                eph.ayanamsaAt(julianDayOf(rangeEnd))};
        }
    }

    // Degrees, 0 to 360, of the tropical Ascendant `tropical` (degrees) at `t`.
    double operator()(Moment t, double tropical) const
    {
        const double ayanamsa = m_sidereal ? ayanamsaAt(t) : 0.0;
        return posMod(tropical - ayanamsa - m_offset, 360.0);
    }

private:
    double ayanamsaAt(Moment t) const
    {
        const double u = static_cast<double>((t - m_middle).count()) / m_halfRange; // -1 … 1
        return m_ayanamsas[1] + u * (m_ayanamsas[2] - m_ayanamsas[0]) / 2
            + u * u * ((m_ayanamsas[2] + m_ayanamsas[0]) / 2 - m_ayanamsas[1]);
    }

    bool m_sidereal;
    double m_offset;
    Moment m_middle;
    double m_halfRange;
    std::array<double, 3> m_ayanamsas {};
};

// The same crossings a stellar day apart, from the days before (or after) at the place.
AscendantMemory ascendantMemoryOf(PanchangContext& context)
{
    const PanchangRecords::AscendantPlace place = context.ascendantPlace();
    return AscendantMemory {[&context, place](double degree, Moment from, Moment until) -> std::optional<Moment> {
                                // A crossing is kept as the quarter second past it: the middle of
                                // that quarter is the better guess.
                                const auto known = context.records()->ascendantCrossingNear(place, degree, from, until);
                                if (!known) {
                                    return std::nullopt;
                                }
                                return *known - Microseconds(kQuarterSecond / 2);
                            },
        [&context, place](double degree, Moment at) { context.records()->addAscendantCrossing(place, degree, at); }};
}

// The Ascendant's signs and pushkara spans through the day's range.
void addAscendantCrossings(PanchangContext& context, const DayFrame& frame, DailyPanchang& day)
{
    const PanchangRequest& request = context.request();
    const Moment rangeStart = frame.rangeStart;
    const Moment rangeEnd = frame.rangeEnd;
    const SiderealAscendant siderealAscendant(context, rangeStart, rangeEnd);
    // The sign changes and the pushkara spans read the Ascendant at some of the same moments.
    std::unordered_map<std::int64_t, double> ascendants;
    const AscendantFunction libraryAscendantAt = [&](Moment t) {
        const auto [known, added] = ascendants.try_emplace(microsecondsSinceEpoch(t), 0.0);
        if (added) {
            const HouseCusps houses = ephemeris().housesAtPlace(
                julianDayOf(t), ephemeris_flag::swissEphemeris, request.latitude, request.longitude, 'A');
            known->second = siderealAscendant(t, houses.angles[0]);
        }
        return known->second;
    };
    const AscendantMemory memory = ascendantMemoryOf(context);
    std::optional<AscendantCrossings> crossings;
    if (std::fabs(request.latitude) <= kSteadyAscendantLatitude) {
        const AscendantCurve curve(julianDayOf(rangeStart), julianDayOf(rangeEnd), request.latitude, request.longitude);
        crossings = curvedAscendantCrossings([&](Moment t) { return siderealAscendant(t, curve.at(julianDayOf(t))); },
            libraryAscendantAt, rangeStart, rangeEnd, memory);
    }
    if (!crossings) {
        crossings.emplace();
        crossings->lagna
            = steadyUdayaLagnaTransitions(libraryAscendantAt, rangeStart, rangeEnd, request.latitude, &memory);
        crossings->pushkara = pushkaraSpans(libraryAscendantAt, crossings->lagna, &memory);
    }
    day.astronomy.emplace_back(QStringLiteral("udayaLagna"), std::move(crossings->lagna));
    day.astronomy.emplace_back(QStringLiteral("pushkaraNavamsha"), std::move(crossings->pushkara.navamsha));
    day.astronomy.emplace_back(QStringLiteral("pushkaraBhaga"), std::move(crossings->pushkara.bhaga));
}

// The periods and muhurtas of a day from its sunrise to the next.
void addPeriods(PanchangContext& context, DailyPanchang& day)
{
    PanchangPeriodInputs inputs;
    inputs.weekday = day.weekday;
    inputs.sunrise = *day.sunrise;
    inputs.sunset = day.sunset;
    inputs.nextSunrise = day.nextSunrise;
    inputs.previousSunset = context.nextRiseOrSet(*day.sunrise - days(1), ephemeris_body::sun, false);
    inputs.tithi = listOf(day.transitions, PanchangKind::tithi);
    inputs.nakshatra = listOf(day.transitions, PanchangKind::nakshatra);
    inputs.karana = listOf(day.transitions, PanchangKind::karana);
    inputs.moonSign = listOf(day.astronomy, PanchangKind::moonSign);
    inputs.moonPada = listOf(day.astronomy, PanchangKind::moonPada);
    inputs.sunNakshatra = listOf(day.astronomy, PanchangKind::sunNakshatra);
    inputs.sunDegree = listOf(day.astronomy, PanchangKind::sunDegree);
    inputs.udayaLagna = *findKeyed(day.astronomy, QStringLiteral("udayaLagna"));
    PanchangPeriods periods = panchangPeriods(inputs);
    day.periods = std::move(periods.periods);
    day.specialPeriods = std::move(periods.specialPeriods);
    day.muhurtaLists = std::move(periods.muhurtaLists);
    day.labelledPeriods = std::move(periods.labelledPeriods);
}

// The lunar and solar calendar dates at `m`; returns the start of the lunar year holding it.
Moment addCalendarDates(PanchangContext& context, Moment m, CalendarDates& calendar)
{
    calendar.amantaMonth = lunarMonthAt(context, m);
    const double lunation = elementAngle(context, PanchangKind::lunation, m);
    const LunarMonthInfo named
        = lunation >= 180.0 ? lunarMonthAt(context, calendar.amantaMonth.end + kSameMoment) : calendar.amantaMonth;
    calendar.purnimantaMonth = named;
    const PanchangInterval fullMoons = fullMoonsAbout(context, m, lunation);
    calendar.purnimantaMonth.start = fullMoons.start;
    calendar.purnimantaMonth.end = fullMoons.end;

    const Moment yearStart = lunarYearStart(context, m, 0);
    const int g = static_cast<int>(dateOf(context.localWallTime(yearStart)).year());
    calendar.vikramChaitradiYear = g + 57;
    calendar.lunarShakaYear = g - 78;
    calendar.vikramKartikadiYear = kartikadiYear(context, m) + 57;

    const std::chrono::year_month_day requestDate = context.localDate(m);
    const CivilShakaDate civil = civilShakaDate(requestDate);
    calendar.civilShakaYear = civil.year;
    calendar.civilShakaMonthIndex = civil.monthIndex;
    calendar.civilShakaDay = civil.day;
    calendar.julianDate = julianCalendarDate(requestDate);
    calendar.nationalNirayana = nationalNirayanaDate(requestDate);

    const PanchangTransition solarMonth = transitionAt(context, PanchangKind::solar, m);
    calendar.solarSignIndex = solarMonth.index;
    calendar.solarIngress = solarMonth.start;
    calendar.solarMonthDay = daysBetween(context.localDate(solarMonth.start), requestDate) + 1;
    return yearStart;
}

// Tamil solar dates of a day with a sunrise and a sunset: the Tamil calendar is reckoned with
// Lahiri whatever the panchang ayanamsa.
void addTamilSolarDates(PanchangContext& context, DailyPanchang& day)
{
    const PanchangRequest& request = context.request();
    const Moment beforeSunset = *day.sunset - Microseconds(1);
    PanchangRequest lahiriRequest = request;
    lahiriRequest.settings.panchangAyanamsaType = AyanamsaType::lahiri;
    lahiriRequest.sunriseDay = false;
    // With a Lahiri panchang the day's own context (and its positions) serves: the second context
    // only finds the solar month and sunsets, which the sunrise-day flag does not touch. Else it
    // shares the day's records, which keep its angles apart.
    PanchangRequest asSecond = request;
    asSecond.sunriseDay = false;
    std::optional<PanchangContext> ownLahiri;
    if (panchangRequestWithDefaults(lahiriRequest) != panchangRequestWithDefaults(asSecond)) {
        ownLahiri.emplace(lahiriRequest, context.records());
    }
    PanchangContext& lahiri = ownLahiri ? *ownLahiri : context;
    const auto lahiriSunsetAfter
        = [&](Moment after) { return lahiri.nextRiseOrSet(after, ephemeris_body::sun, false); };
    day.calendar.tamilSolarDate = solarMonthDateOf(
        lahiri, transitionAt(lahiri, PanchangKind::solar, beforeSunset), *day.sunset, lahiriSunsetAfter);
    context.applyAyanamsa();
    const auto sunsetAfter = [&](Moment after) { return context.nextRiseOrSet(after, ephemeris_body::sun, false); };
    day.vakya.tamilSolarDate
        = solarMonthDateOf(context, vakyaElementAt(QStringLiteral("solar"), beforeSunset), *day.sunset, sunsetAfter);
}

// The Upakarma falls on the day when one of the year's stands at its sunrise.
void addUpakarmaObservances(DailyPanchang& day)
{
    for (const DatedObservance& dated : day.annualRoles.upakarma) {
        const auto apart = std::chrono::duration_cast<seconds>(dated.moment - *day.sunrise);
        if (std::chrono::abs(apart) <= seconds(1)) {
            day.observances.push_back(dated.entry);
        }
    }
}

// The Sun's positions, the Moon's pada and the ayanamsa at the reference moment `m`.
void addPositions(PanchangContext& context, Moment m, DailyPanchang& day)
{
    const AppSettings& settings = context.request().settings;
    Ephemeris& eph = ephemeris();
    const SunMoon sunMoon = context.sunMoonLongitudes(m);
    day.moonPada = nakshatraPadaOfLongitude(sunMoon.moon).pada;
    const double jd = julianDayOf(m);
    day.sunTropical = posMod(eph.calcBody(ephemeris_body::sun, ephemeris_flag::swissEphemeris, jd).longitude, 360.0);
    useOwnMode(context);
    // Shown to the last digit, so the library's own sidereal position, not the searches' one made
    // by subtraction (equal to 1e-13 degrees, not bit for bit).
    day.sunSidereal = eph.calcBody(ephemeris_body::sun, positionFlags(settings) | ephemeris_flag::speed, jd).longitude;
    day.ayanamsa = (settings.ayanamsaType == AyanamsaType::sayana ? 0.0 : eph.ayanamsaAt(jd)) + settings.ayanDiffOffset;
    day.ayanamsaName = enumMemberText(settings.ayanamsaType);
}

// Local noon, and the moonrise and moonset of the day (from its sunrise for a sunrise day).
void addNoonAndMoon(PanchangContext& context, const DayFrame& frame, DailyPanchang& day)
{
    const bool sunriseDay = context.request().sunriseDay;
    day.localNoon = context.nextSolarTransit(frame.dayStart);
    const Moment searchStart = sunriseDay && day.sunrise ? *day.sunrise : frame.dayStart;
    const Moment dayEnd = sunriseDay && day.nextSunrise ? *day.nextSunrise : frame.nextDayStart;
    const auto keepBefore
        = [&](std::optional<Moment> event) { return event && *event < dayEnd ? event : std::nullopt; };
    day.moonrise = keepBefore(context.nextRiseOrSet(searchStart, ephemeris_body::moon, true));
    day.moonset = keepBefore(context.nextRiseOrSet(searchStart, ephemeris_body::moon, false));
}

} // namespace

DailyPanchang dailyPanchangTransitions(PanchangContext& context, const AnnualRolesCache& annualRolesCache)
{
    const PanchangModeScope modeScope;
    const PanchangRequest& request = context.request();

    // The year's role holders (the longest part of a first day) and the day's observances are
    // reckoned on workers meanwhile. A later day of a run (the years met handed in, its lunar month
    // on record) hands nothing over, a new lunar year it meets included: on workers its parts cost
    // half as much CPU again (the waking, each thread's cold library state, contexts without the
    // day's positions) for little wall time. The roles start before the day's sunrise is known, from
    // the moment asked: a lunar year that begins between the two is met below.
    std::optional<PanchangPartsHere> partsHere;
    if (!annualRolesCache.empty() && context.recordedLunarMonth(request.moment)) {
        partsHere.emplace();
    }
    PanchangTask<std::pair<Moment, AnnualRoles>> yearRoles(
        context, [asked = request.moment, &annualRolesCache](PanchangContext& c) {
            recordLunarMonthsAbout(c, asked);
            const Moment yearStart = lunarYearStart(c, asked, 0);
            return std::make_pair(yearStart, annualRolesOf(c, yearStart, annualRolesCache));
        });

    DailyPanchang day;
    const DayFrame frame = dayFrameOf(context, day);
    PanchangTask<std::vector<ObservanceEntry>> dayObservances(
        context, [sunrise = day.sunrise](PanchangContext& c) { return observanceCalendar(c, sunrise); });

    addElements(context, frame, day);
    addAstronomy(context, frame, day);
    addAscendantCrossings(context, frame, day);
    if (frame.fullDay) {
        addPeriods(context, day);
    }
    const Moment yearStart = addCalendarDates(context, frame.moment, day.calendar);
    // The vakya reckoning, on the same day.
    day.vakya = frame.fullDay ? vakyaPanchangTransitions(frame.moment, *day.sunrise, *day.nextSunrise)
                              : vakyaPanchangTransitions(frame.moment);
    if (day.sunrise && day.sunset) {
        addTamilSolarDates(context, day);
    }

    // The year's role holders and the day's observances.
    auto [rolesYearStart, roles] = yearRoles.take(context);
    day.annualRoles
        = rolesYearStart == yearStart ? std::move(roles) : annualRolesOf(context, yearStart, annualRolesCache);
    day.observances = dayObservances.take(context);
    if (day.sunrise) {
        addUpakarmaObservances(day);
    }

    addPositions(context, frame.moment, day);
    addNoonAndMoon(context, frame, day);
    return day;
}

} // namespace kelvora
