#include "panchang/panchang_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "charts/birth_star.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

// Below this remainder an angle counts as standing on its boundary.
constexpr double kOnBoundary = 1e-7;

constexpr std::array<const char*, 11> kKindKeys = {"tithi", "nakshatra", "yoga", "karana", "lunation", "solar",
    "moonSign", "moonPada", "sunNakshatra", "sunPada", "sunDegree"};

// How a kind's angle moves: its mean motion (degrees a day), which makes the first estimate of a
// crossing, and the longest single step (days) short enough that the angle cannot turn by half a
// circle in it even at twice the fastest real motion, so a difference of angles says how far it
// went. A longer step, to `longestCountedStepDays`, counts the turns from the mean motion, from
// which the angle's motion strays far less than half a turn over that span (a test keeps it so).
struct KindMotion {
    double meanPerDay;
    double longestStepDays;
    double longestCountedStepDays;
};

KindMotion motionOf(PanchangKind kind)
{
    switch (kind) {
    case PanchangKind::tithi:
    case PanchangKind::karana:
    case PanchangKind::lunation:
        return {12.19, 5.0, 60.0};
    case PanchangKind::nakshatra:
    case PanchangKind::moonSign:
    case PanchangKind::moonPada:
        return {13.18, 5.0, 60.0};
    case PanchangKind::yoga:
        return {14.16, 5.0, 60.0};
    case PanchangKind::solar:
    case PanchangKind::sunNakshatra:
    case PanchangKind::sunPada:
    case PanchangKind::sunDegree:
        break;
    }
    return {0.9856, 80.0, 400.0};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The first whole second of UTC at or beyond which `motionAt` (degrees moved from `from` towards
// the target, growing with the distance from `from`) has reached `need`, searching forward or
// backward; none when that is farther than `reach`. Every trial after `from` is a whole second, so
// the answer is the same from wherever the search starts (results found before can serve later
// searches unchanged). Each trial is the whole second next to the secant estimate of the crossing
// from the last two trials (the mean motion for the first), on the side of the crossing not
// reached yet, so that two good estimates close the bracket; once the crossing is bracketed a
// trial outside it, or two trials that did not halve it, give way to a bisection. The angles are
// smooth, so a boundary takes about five positions wherever it lies.
template <typename MotionAt>
std::optional<Moment> searchCrossing(
    Moment from, bool forward, double need, KindMotion kindMotion, Microseconds reach, MotionAt motionAt)
{
    constexpr std::int64_t kSecond = 1'000'000;
    constexpr double kMicrosecondsPerDay = 86'400'000'000.0;
    const std::int64_t longestStep = std::llround(kindMotion.longestCountedStepDays * kMicrosecondsPerDay);
    const std::int64_t limit = reach.count();
    const std::int64_t origin = microsecondsSinceEpoch(from);
    const auto at = [&](std::int64_t x) { return from + Microseconds(forward ? x : -x); };
    // Distances x from `from` grow in the direction of the search; these are the whole seconds
    // nearest to x beyond it (at or beyond it) and short of it (at or short of it).
    const auto secondAtOrBeyond = [&](std::int64_t x) {
        const std::int64_t t = forward ? origin + x : origin - x;
        const std::int64_t down = floorDiv(t, kSecond) * kSecond;
        const std::int64_t whole = forward ? (down == t ? t : down + kSecond) : down;
        return forward ? whole - origin : origin - whole;
    };
    const auto secondAtOrShort = [&](std::int64_t x) {
        const std::int64_t t = forward ? origin + x : origin - x;
        const std::int64_t down = floorDiv(t, kSecond) * kSecond;
        const std::int64_t whole = forward ? down : (down == t ? t : down + kSecond);
        return forward ? whole - origin : origin - whole;
    };

    std::int64_t xLo = 0;
    double mLo = 0;
    std::optional<std::int64_t> xHi;
    // The last two trials, for the secant.
    std::int64_t x1 = 0;
    double m1 = 0;
    std::optional<std::int64_t> x2;
    double m2 = 0;
    bool hiMovedLast = false;
    int poorSteps = 0;
    for (;;) {
        if (xHi && *xHi - xLo <= kSecond) {
            return at(*xHi);
        }
        double estimate = static_cast<double>(xLo) + (need - mLo) / kindMotion.meanPerDay * kMicrosecondsPerDay;
        if (x2 && *x2 != x1) {
            const double slope = (m2 - m1) / static_cast<double>(*x2 - x1);
            if (slope > 0) {
                estimate = static_cast<double>(*x2) + (need - m2) / slope;
            }
        }
        const std::int64_t rounded = std::llround(std::clamp(estimate, -1e17, 1e17));
        std::int64_t x = xHi && hiMovedLast ? secondAtOrShort(rounded) : secondAtOrBeyond(rounded);
        if (xHi) {
            // Whole seconds strictly inside the bracket; there is one, as it is wider than a second.
            const std::int64_t lowest = secondAtOrBeyond(xLo + 1);
            const std::int64_t highest = secondAtOrShort(*xHi - 1);
            if (poorSteps >= 2 || x < lowest || x > highest) {
                x = std::clamp(secondAtOrShort(xLo + (*xHi - xLo) / 2), lowest, highest);
                poorSteps = 0;
            }
        } else {
            const std::int64_t lowest = secondAtOrBeyond(xLo + 1);
            const std::int64_t highest = std::min(secondAtOrShort(xLo + longestStep), limit);
            x = lowest > highest ? limit : std::clamp(x, lowest, highest);
            if (x <= xLo) {
                return std::nullopt; // the reach is used up
            }
        }
        const std::int64_t widthBefore = xHi ? *xHi - xLo : 0;
        const double m = motionAt(at(x), at(xLo), mLo);
        if (m >= need) {
            xHi = x;
            hiMovedLast = true;
        } else {
            xLo = x;
            mLo = m;
            hiMovedLast = false;
            if (!xHi && x >= limit) {
                return std::nullopt;
            }
        }
        if (widthBefore > 0) {
            poorSteps = (*xHi - xLo) * 2 > widthBefore ? poorSteps + 1 : 0;
        }
        x1 = x2.value_or(0);
        m1 = x2 ? m2 : 0;
        x2 = x;
        m2 = m;
    }
}

double sunLongitudeAt(PanchangContext& context, Moment moment)
{
    return context.sunLongitude(moment);
}

// Marks of whole six hours of UTC, at which the Sun and Moon are kept for every day at the place.
constexpr std::int64_t kMarkStep = 6LL * 3600 * 1'000'000;
// A crossing predicted from the marks is looked for only this near (in the kind's mean motion),
// from moments this near the request's (its observance week and a day), reading the marks that
// are missing. Farther, to this reach, it is predicted only from marks that some calculation has
// read (the days about it at the place).
constexpr double kMarkReachDays = 1.5;
constexpr double kMarkLeastDays = 1.0 / 1440;
constexpr Microseconds kMarkedDays = std::chrono::days(4);
constexpr double kKnownMarkReachDays = 4.0;
constexpr int kMostMarks = 18; // before the first mark at or past the target: four days and a half

// The Sun and Moon at a mark: as known to this context or the shared records, else read from the
// library only where `read` allows it.
std::optional<SunMoon> markSunMoon(PanchangContext& context, Moment mark, bool read)
{
    if (std::optional<SunMoon> known = context.knownSunMoon(mark)) {
        return known;
    }
    return read ? std::optional<SunMoon>(context.sunMoonLongitudes(mark)) : std::nullopt;
}

// The angle's motion from `from` towards the target at `moment` (a step of at most a few days,
// far less than half a turn for every kind).
double motionSince(double startAngle, bool forward, double angle)
{
    const double moved = forward ? angle - startAngle : startAngle - angle;
    return posMod(moved + 180.0, 360.0) - 180.0;
}

// The whole second of the crossing that the search from `from` ends on, found without the search:
// the marks about the crossing give its moment through the cubic through four of them, and the
// angle at the whole second on the far side of it and at the one before (or at `from`) confirms
// it, each taken from the cubic where that stands clear of the target by more than its bound, else
// from the library. The search's answer is that whole second wherever its trials fell, the angle
// only growing towards the target, so the answer is the same; none when the marks do not show the
// crossing near or it is not confirmed within a few seconds. `startAngle` may be an estimate
// (`exactStart` false) of an angle at `from` known to be short of the target: the motions and
// `need` are then all measured from it.
std::optional<Moment> crossingFromMarks(PanchangContext& context, PanchangKind kind, Moment from, bool forward,
    double startAngle, double need, bool exactStart)
{
    constexpr std::int64_t kSecond = 1'000'000;
    // The marks pay where the days about the request share them; a crossing seconds away, or one
    // far from the request's days (a year's month or rule) whose marks no day has read, is found
    // sooner by the search itself.
    const double daysAway = need / motionOf(kind).meanPerDay;
    const auto fromRequest = std::chrono::abs(from - context.request().moment);
    if (need >= 90.0 || daysAway < kMarkLeastDays || daysAway > kKnownMarkReachDays) {
        return std::nullopt;
    }
    const bool readMarks = daysAway <= kMarkReachDays && fromRequest <= kMarkedDays;
    const std::int64_t origin = microsecondsSinceEpoch(from);
    const int direction = forward ? 1 : -1;
    const std::int64_t down = floorDiv(origin, kMarkStep) * kMarkStep;
    // The mark at or behind `from` in the search's direction.
    const std::int64_t base = forward || down == origin ? down : down + kMarkStep;
    const auto markAt = [&](int k) { return base + direction * k * kMarkStep; };
    std::array<double, kMostMarks + 3> motion {};
    // The motion at mark k into `motion[k + 1]`; false for a mark not to be read that is unknown.
    const auto motionAtMark = [&](int k) {
        const std::optional<SunMoon> sunMoon = markSunMoon(context, Moment(Microseconds(markAt(k))), readMarks);
        if (sunMoon) {
            motion[static_cast<std::size_t>(k + 1)] = motionSince(startAngle, forward, elementAngleOf(kind, *sunMoon));
        }
        return sunMoon.has_value();
    };
    if (!motionAtMark(-1) || !motionAtMark(0)) {
        return std::nullopt;
    }
    int reached = 0; // index into `motion` of the first mark at or past the target
    const int mostMarks = readMarks ? 9 : kMostMarks;
    for (int k = 1; k <= mostMarks; ++k) {
        if (!motionAtMark(k)) {
            return std::nullopt;
        }
        if (motion[static_cast<std::size_t>(k + 1)] >= need) {
            reached = k + 1;
            break;
        }
    }
    if (reached == 0 || !motionAtMark(reached)) {
        return std::nullopt;
    }
    // The cubic through marks reached-2 … reached+1, in marks from `from`'s mark.
    const double u0 = static_cast<double>(reached - 3);
    const MarksCubic throughMarks(
        {motion[static_cast<std::size_t>(reached - 2)], motion[static_cast<std::size_t>(reached - 1)],
            motion[static_cast<std::size_t>(reached)], motion[static_cast<std::size_t>(reached + 1)]});
    const auto cubic = [&](double u) { return throughMarks(u - u0); };
    double lo = u0 + 1;
    double hi = u0 + 2;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (cubic(mid) >= need ? hi : lo) = mid;
    }
    const std::int64_t predicted = base + direction * std::llround(hi * static_cast<double>(kMarkStep));
    // The whole second on the far side of the prediction, then a step at a time while unconfirmed.
    const std::int64_t downSecond = floorDiv(predicted, kSecond) * kSecond;
    std::int64_t second = forward ? (downSecond == predicted ? predicted : downSecond + kSecond) : downSecond;
    const auto beyond = [&](std::int64_t t) { return forward ? t > origin : t < origin; };
    const double bound = markCubicErrorBound(kind);
    const auto cubicAt = [&](std::int64_t t) {
        return cubic(static_cast<double>(direction * (t - base)) / static_cast<double>(kMarkStep));
    };
    const auto motionAt = [&](std::int64_t t) {
        return motionSince(startAngle, forward, elementAngle(context, kind, Moment(Microseconds(t))));
    };
    // Whether the angle has reached the target at a whole second: the cubic decides where it
    // stands farther from the target than its bound, between the marks it was tested between,
    // else the library's angle does. None for a library angle too near the target to compare
    // with a start angle that is only estimated (the difference of two angles each rounded).
    constexpr double kSecondInMarks = static_cast<double>(kSecond) / static_cast<double>(kMarkStep);
    constexpr double kTie = 1e-9;
    const auto hasReached = [&](std::int64_t t) -> std::optional<bool> {
        const double u = static_cast<double>(direction * (t - base)) / static_cast<double>(kMarkStep) - u0;
        if (u >= 1 - kSecondInMarks && u <= 2 + kSecondInMarks) {
            const double apart = cubicAt(t) - need;
            if (std::fabs(apart) > bound) {
                return apart > 0;
            }
        }
        const double apart = motionAt(t) - need;
        if (!exactStart && std::fabs(apart) < kTie) {
            return std::nullopt;
        }
        return apart >= 0;
    };
    for (int step = 0; step < 4 && beyond(second); ++step) {
        const std::int64_t before = second - direction * kSecond;
        const std::optional<bool> atSecond = hasReached(second);
        if (!atSecond) {
            return std::nullopt;
        }
        if (!*atSecond) {
            second += direction * kSecond;
            continue;
        }
        if (!beyond(before)) {
            return Moment(Microseconds(second)); // the first whole second past `from`
        }
        const std::optional<bool> atBefore = hasReached(before);
        if (!atBefore) {
            return std::nullopt;
        }
        if (!*atBefore) {
            return Moment(Microseconds(second));
        }
        second = before;
    }
    return std::nullopt;
}

// The crossing as `findPanchangBoundary` finds it; with an estimate of the angle at `from` that
// stands clear of the target (as `transitionAt` decides it from the marks), the marks are tried
// first without the library's angle at `from`, which the search itself needs.
Moment findBoundary(PanchangContext& context, PanchangKind kind, Moment from, double targetAngle, bool forward,
    std::optional<double> startEstimate)
{
    const PanchangModeScope modeScope;
    if (startEstimate) {
        const double need = posMod(forward ? targetAngle - *startEstimate : *startEstimate - targetAngle, 360.0);
        if (const std::optional<Moment> predicted
            = crossingFromMarks(context, kind, from, forward, *startEstimate, need, false)) {
            return *predicted;
        }
    }
    const double start = elementAngle(context, kind, from);
    double remaining = posMod(forward ? targetAngle - start : start - targetAngle, 360.0);
    if (remaining < kOnBoundary) {
        remaining = 360.0;
    }
    // As far as 180 steps of 6 hours, or 400 days for the solar month, would have looked.
    const Microseconds reach = kind == PanchangKind::solar ? Microseconds(days(400)) : Microseconds(hours(6 * 180));
    // The motion at `moment`, from that at the near side of the bracket: a short step turns the
    // angle by less than half a circle, so the signed difference of the angles is the motion, and
    // a tiny backward wobble of the positions does not read as a full turn; a longer one (a month
    // searched at once) turns it by the mean motion and less than half a turn more or less.
    const KindMotion kindMotion = motionOf(kind);
    const auto motionAt = [&](Moment moment, Moment near, double nearMotion) {
        const double angle = elementAngle(context, kind, moment);
        const double nearAngle = elementAngle(context, kind, near);
        const double turned = forward ? angle - nearAngle : nearAngle - angle;
        const double stepDays = std::chrono::duration<double, days::period>(std::chrono::abs(moment - near)).count();
        if (stepDays <= kindMotion.longestStepDays) {
            return nearMotion + posMod(turned + 180.0, 360.0) - 180.0;
        }
        const double expected = kindMotion.meanPerDay * stepDays;
        return nearMotion + expected + std::remainder(turned - expected, 360.0);
    };
    if (const std::optional<Moment> predicted
        = crossingFromMarks(context, kind, from, forward, start, remaining, true)) {
        return *predicted;
    }
    if (const std::optional<Moment> found = searchCrossing(from, forward, remaining, kindMotion, reach, motionAt)) {
        return *found;
    }
    throw StateError(QStringLiteral("Panchang boundary not found: ") + panchangKindKey(kind));
}

// The records serve moments more than two seconds inside a span or month; exactly two seconds
// inside (where callers ask, past a start found before) the angle stands a second's motion clear
// of the boundary as well, so a search from there ends on the same whole seconds: the record
// holding the moment a second farther inside serves it too.
template <typename Span, typename Lookup> std::optional<Span> recordedAbout(Moment moment, const Lookup& lookup)
{
    if (std::optional<Span> span = lookup(moment)) {
        return span;
    }
    for (const Microseconds shift : {Microseconds(seconds(1)), -Microseconds(seconds(1))}) {
        std::optional<Span> span = lookup(moment + shift);
        if (span && span->start + seconds(2) <= moment && moment <= span->end - seconds(2)) {
            return span;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> elementAngleFromMarks(PanchangContext& context, PanchangKind kind, Moment moment)
{
    const std::int64_t t = microsecondsSinceEpoch(moment);
    const std::int64_t first = floorDiv(t, kMarkStep) * kMarkStep - kMarkStep;
    // Near the request the boundary searches read these marks anyway; elsewhere they serve only
    // when some calculation has read them.
    const bool read = std::chrono::abs(moment - context.request().moment) <= kMarkedDays;
    std::array<double, 4> angles {};
    for (std::size_t k = 0; k < angles.size(); ++k) {
        const std::optional<SunMoon> sunMoon
            = markSunMoon(context, Moment(Microseconds(first + static_cast<std::int64_t>(k) * kMarkStep)), read);
        if (!sunMoon) {
            return std::nullopt;
        }
        angles[k] = elementAngleOf(kind, *sunMoon);
    }
    std::array<double, 4> motion {};
    for (std::size_t k = 0; k < angles.size(); ++k) {
        motion[k] = std::remainder(angles[k] - angles[0], 360.0);
    }
    const double u = static_cast<double>(t - first) / static_cast<double>(kMarkStep);
    return posMod(angles[0] + MarksCubic(motion)(u), 360.0);
}

double elementMeanMotion(PanchangKind kind)
{
    return motionOf(kind).meanPerDay;
}

double elementLongestCountedStep(PanchangKind kind)
{
    return motionOf(kind).longestCountedStepDays;
}

MarksCubic::MarksCubic(const std::array<double, 4>& values)
{
    // Newton's divided differences over marks one apart.
    const double d01 = values[1] - values[0];
    const double d12 = values[2] - values[1];
    const double d23 = values[3] - values[2];
    const double d012 = (d12 - d01) / 2;
    const double d123 = (d23 - d12) / 2;
    m_coefficients = {values[0], d01, d012, (d123 - d012) / 3};
}

double MarksCubic::operator()(double u) const
{
    return m_coefficients[0] + u * (m_coefficients[1] + (u - 1) * (m_coefficients[2] + (u - 2) * m_coefficients[3]));
}

double markCubicErrorBound(PanchangKind kind)
{
    // The worst measured by the tests: 5.5e-6° for the Moon's kinds, 8.4e-8° for the Sun's.
    constexpr double kSun = 3e-7;
    constexpr double kMoon = 2e-5;
    switch (kind) {
    case PanchangKind::solar:
    case PanchangKind::sunNakshatra:
    case PanchangKind::sunPada:
    case PanchangKind::sunDegree:
        return kSun;
    case PanchangKind::nakshatra:
    case PanchangKind::moonSign:
    case PanchangKind::moonPada:
        return kMoon;
    default:
        return kSun + kMoon;
    }
}

QString panchangKindKey(PanchangKind kind)
{
    return QString::fromLatin1(kKindKeys[static_cast<std::size_t>(kind)]);
}

PanchangKind panchangKindFromKey(const QString& key)
{
    for (std::size_t i = 0; i < kKindKeys.size(); ++i) {
        if (key == QLatin1String(kKindKeys[i])) {
            return static_cast<PanchangKind>(i);
        }
    }
    throw ArgumentError(QStringLiteral("Invalid argument (kind): ") + key);
}

double elementAngleOf(PanchangKind kind, const SunMoon& sunMoon)
{
    switch (kind) {
    case PanchangKind::tithi:
    case PanchangKind::karana:
    case PanchangKind::lunation:
        return posMod(sunMoon.moon - sunMoon.sun, 360.0);
    case PanchangKind::nakshatra:
    case PanchangKind::moonSign:
    case PanchangKind::moonPada:
        return posMod(sunMoon.moon, 360.0);
    case PanchangKind::yoga:
        return posMod(sunMoon.sun + sunMoon.moon, 360.0);
    case PanchangKind::solar:
    case PanchangKind::sunNakshatra:
    case PanchangKind::sunPada:
    case PanchangKind::sunDegree:
        break;
    }
    return posMod(sunMoon.sun, 360.0);
}

double elementAngle(PanchangContext& context, PanchangKind kind, Moment moment)
{
    switch (kind) {
    case PanchangKind::solar:
    case PanchangKind::sunNakshatra:
    case PanchangKind::sunPada:
    case PanchangKind::sunDegree:
        return posMod(context.sunLongitude(moment), 360.0);
    case PanchangKind::nakshatra:
    case PanchangKind::moonSign:
    case PanchangKind::moonPada:
        return posMod(context.moonLongitude(moment), 360.0);
    default:
        return elementAngleOf(kind, context.sunMoonLongitudes(moment));
    }
}

double elementUnit(PanchangKind kind)
{
    switch (kind) {
    case PanchangKind::tithi:
        return 12.0;
    case PanchangKind::karana:
        return 6.0;
    case PanchangKind::nakshatra:
    case PanchangKind::sunNakshatra:
    case PanchangKind::yoga:
        return kNakshatraWidth;
    case PanchangKind::moonPada:
    case PanchangKind::sunPada:
        return 3.3333333333333335;
    case PanchangKind::lunation:
        return 360.0;
    case PanchangKind::sunDegree:
        return 1.0;
    case PanchangKind::solar:
    case PanchangKind::moonSign:
        break;
    }
    return 30.0;
}

int elementIndexOf(PanchangKind kind, const SunMoon& sunMoon)
{
    if (kind == PanchangKind::karana) {
        return karanaIndexOf(sunMoon.sun, sunMoon.moon);
    }
    if (kind == PanchangKind::tithi) {
        return tithiIndex(sunMoon.sun, sunMoon.moon);
    }
    // Not the yoga and pada helpers elsewhere, which multiply by 3/40 and 3/10: at an exact
    // boundary (40°) they give the next value, while the index must agree with the unit targets of
    // the boundary search.
    return static_cast<int>(std::floor(elementAngleOf(kind, sunMoon) / elementUnit(kind)));
}

PanchangTransition transitionAt(PanchangContext& context, PanchangKind kind, Moment moment)
{
    if (const std::optional<PanchangTransition> known = recordedAbout<PanchangTransition>(
            moment, [&](Moment m) { return context.recordedSpan(static_cast<int>(kind), m); })) {
        return *known;
    }
    const PanchangModeScope modeScope;
    const double unit = elementUnit(kind);
    // Where the marks' cubic stands farther than its bound (and the on-boundary margin) from both
    // ends of a unit, the library's angle lies inside that unit too: the value is decided without it.
    std::optional<double> estimate = elementAngleFromMarks(context, kind, moment);
    if (estimate) {
        const double clear = markCubicErrorBound(kind) + 2 * kOnBoundary;
        const double rest = *estimate - std::floor(*estimate / unit) * unit;
        if (rest <= clear || rest >= unit - clear) {
            estimate.reset();
        }
    }
    const double angle = estimate ? *estimate : elementAngle(context, kind, moment);
    const double n = std::floor(angle / unit);
    const double rest = angle - n * unit;
    const bool onBoundary = !estimate && (rest == 0.0 || std::fabs(rest) < kOnBoundary);
    PanchangTransition transition;
    if (onBoundary) {
        transition.start = moment;
    } else if (const auto before = context.recordedSpanEndedBefore(static_cast<int>(kind), moment, seconds(3))) {
        // The value before ended within the last seconds, found as the first whole second past
        // the crossing: the search back from here ends on the second before it. (No value lasts
        // only seconds, so that crossing is this value's start.)
        transition.start = before->end - seconds(1);
    } else {
        transition.start = findBoundary(context, kind, moment, n * unit, false, estimate);
    }
    transition.end = findBoundary(context, kind, moment, n * unit + unit, true, estimate);
    // The karana is a function of the half-tithi alone.
    transition.index = kind == PanchangKind::karana ? karanaIndexOf(0.0, (n + 0.5) * unit) : static_cast<int>(n);
    // A span that starts at the asked moment itself is not what a search from inside would find.
    if (!onBoundary) {
        context.recordSpan(static_cast<int>(kind), transition);
    }
    return transition;
}

Moment findPanchangBoundary(PanchangContext& context, PanchangKind kind, Moment from, double targetAngle, bool forward)
{
    return findBoundary(context, kind, from, targetAngle, forward, std::nullopt);
}

LunarMonthInfo lunarMonthAt(PanchangContext& context, Moment moment)
{
    if (const LunarMonthInfo* known = context.lunarMonthComputedAt(moment)) {
        return *known;
    }
    if (const std::optional<LunarMonthInfo> recorded
        = recordedAbout<LunarMonthInfo>(moment, [&](Moment m) { return context.recordedLunarMonth(m); })) {
        return *recorded;
    }
    const PanchangModeScope modeScope;
    const double elongation = elementAngle(context, PanchangKind::lunation, moment);
    const bool atNewMoon = elongation < kOnBoundary;
    const Moment start = atNewMoon ? moment : findPanchangBoundary(context, PanchangKind::lunation, moment, 0.0, false);
    const LunarMonthInfo month
        = lunarMonthBetween(context, start, findPanchangBoundary(context, PanchangKind::lunation, moment, 0.0, true));
    context.keepLunarMonthComputedAt(moment, month);
    if (!atNewMoon) {
        context.recordLunarMonth(month);
    }
    return month;
}

LunarMonthInfo lunarMonthBetween(PanchangContext& context, Moment start, Moment end)
{
    LunarMonthInfo month;
    month.start = start;
    month.end = end;
    const int a = static_cast<int>(std::floor(sunLongitudeAt(context, month.start + seconds(2)) / 30.0));
    const int b = static_cast<int>(std::floor(sunLongitudeAt(context, month.end + seconds(2)) / 30.0));
    const int ingresses = posMod(b - a, 12);
    month.monthIndex = (a + 1) % 12;
    month.adhika = ingresses == 0;
    if (ingresses >= 2) {
        month.kshayaMonthIndex = (a + 2) % 12;
    }
    return month;
}

Moment lunarYearStart(PanchangContext& context, Moment moment, int monthIndex)
{
    const PanchangModeScope modeScope;
    // Every day of the lunar year looks back through the same months: `lunarMonthAt` takes them
    // from the recorded ones.
    LunarMonthInfo month = lunarMonthAt(context, moment);
    for (int i = 0;; ++i) {
        if (month.monthIndex == monthIndex && !month.adhika) {
            return month.start;
        }
        if (i == 14) {
            break;
        }
        month = lunarMonthAt(context, month.start - seconds(2));
    }
    throw StateError(QStringLiteral("Lunar year start not found"));
}

int kartikadiYear(PanchangContext& context, Moment moment)
{
    return static_cast<int>(context.localDate(lunarYearStart(context, moment, 7)).year());
}

PanchangInterval fractionOfSpan(Moment spanStart, Moment spanEnd, double from, double to)
{
    const double length = static_cast<double>((spanEnd - spanStart).count());
    return {spanStart + Microseconds(std::llround(from * length)), spanStart + Microseconds(std::llround(to * length))};
}

} // namespace kelvora
