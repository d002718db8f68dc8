#include "panchang/panchang_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "charts/birth_star.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/astro_names.h"

namespace kelvora {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

// Below this remainder an angle counts as standing on its boundary.
constexpr double kOnBoundary = 1e-7;

constexpr std::array<const char*, 11> kKindKeys = {"tithi", "nakshatra", "yoga", "karana", "lunation", "solar",
    "moonSign", "moonPada", "sunNakshatra", "sunPada", "sunDegree"};

// Narrows a step in which the motion reaches `need` (motion 0 at `nearSide`, `farMotion` ≥ need at
// `farSide`) to at most one second and returns the bound beyond the crossing. Each trial point is
// the linear estimate of the crossing, set half a second past it towards the bound that has not
// moved yet, so that two good estimates close the bracket; after two trials that did not halve it,
// one bisection. The angles are smooth over a step, so this takes about 4 positions where halving
// 6 hours down to a second takes 15.
template <typename MotionAt>
Moment refineCrossing(Moment nearSide, Moment farSide, double farMotion, double need, bool forward, MotionAt motionAt)
{
    const Microseconds half = forward ? Microseconds(500'000) : Microseconds(-500'000);
    Moment lo = nearSide;
    Moment hi = farSide;
    double motionLo = 0;
    double motionHi = farMotion;
    enum class Moved { none, lo, hi } moved = Moved::none;
    int poorSteps = 0;
    while (std::chrono::abs(hi - lo) > seconds(1)) {
        const std::int64_t width = (hi - lo).count();
        std::int64_t offset = 0;
        if (poorSteps >= 2) {
            offset = width / 2;
            poorSteps = 0;
        } else {
            offset = std::llround((need - motionLo) / (motionHi - motionLo) * static_cast<double>(width));
            if (moved == Moved::hi) {
                offset -= half.count();
            } else if (moved == Moved::lo) {
                offset += half.count();
            }
        }
        // Strictly inside the bracket.
        offset = forward ? std::clamp<std::int64_t>(offset, 1, width - 1)
                         : std::clamp<std::int64_t>(offset, width + 1, -1);
        const Moment trial = lo + Microseconds(offset);
        const double motionTrial = motionAt(trial);
        if (need <= motionTrial) {
            hi = trial;
            motionHi = motionTrial;
            moved = Moved::hi;
        } else {
            lo = trial;
            motionLo = motionTrial;
            moved = Moved::lo;
        }
        poorSteps = std::chrono::abs(hi - lo).count() * 2 > std::abs(width) ? poorSteps + 1 : 0;
    }
    return hi;
}

double sunLongitudeAt(PanchangContext& context, Moment moment)
{
    return context.sunMoonLongitudes(moment).sun;
}

} // namespace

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
    return elementAngleOf(kind, context.sunMoonLongitudes(moment));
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
        return 13.333333333333334;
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
    const PanchangModeScope modeScope;
    const double unit = elementUnit(kind);
    const SunMoon sunMoon = context.sunMoonLongitudes(moment);
    const double angle = elementAngleOf(kind, sunMoon);
    const double n = std::floor(angle / unit);
    const double rest = angle - n * unit;
    PanchangTransition transition;
    transition.start = (rest == 0.0 || std::fabs(rest) < kOnBoundary)
        ? moment
        : findPanchangBoundary(context, kind, moment, n * unit, false);
    transition.end = findPanchangBoundary(context, kind, moment, n * unit + unit, true);
    transition.index = kind == PanchangKind::karana ? karanaIndexOf(sunMoon.sun, sunMoon.moon) : static_cast<int>(n);
    return transition;
}

Moment findPanchangBoundary(PanchangContext& context, PanchangKind kind, Moment from, double targetAngle, bool forward)
{
    const PanchangModeScope modeScope;
    const auto motion = [forward](double later, double earlier) {
        return posMod(forward ? later - earlier : earlier - later, 360.0);
    };
    const double start = elementAngle(context, kind, from);
    double remaining = motion(targetAngle, start);
    if (remaining < kOnBoundary) {
        remaining = 360.0;
    }
    const bool solar = kind == PanchangKind::solar;
    const Microseconds step = (forward ? 1 : -1) * (solar ? Microseconds(days(1)) : Microseconds(hours(6)));
    const int maxSteps = solar ? 400 : 180;

    double previous = start;
    double covered = 0;
    Moment r = from;
    for (int i = 0; i < maxSteps; ++i) {
        Moment next = r + step;
        const double g = elementAngle(context, kind, next);
        const double coveredNext = covered + motion(g, previous);
        if (remaining <= coveredNext) {
            return refineCrossing(r, next, coveredNext - covered, remaining - covered, forward,
                [&](Moment m) { return motion(elementAngle(context, kind, m), previous); });
        }
        r = next;
        covered = coveredNext;
        previous = g;
    }
    throw StateError(QStringLiteral("Panchang boundary not found: ") + panchangKindKey(kind));
}

LunarMonthInfo lunarMonthAt(PanchangContext& context, Moment moment)
{
    if (const LunarMonthInfo* known = context.lunarMonthComputedAt(moment)) {
        return *known;
    }
    const PanchangModeScope modeScope;
    LunarMonthInfo month;
    const double elongation = elementAngle(context, PanchangKind::lunation, moment);
    month.start
        = elongation < kOnBoundary ? moment : findPanchangBoundary(context, PanchangKind::lunation, moment, 0.0, false);
    month.end = findPanchangBoundary(context, PanchangKind::lunation, moment, 0.0, true);
    const int a = static_cast<int>(std::floor(sunLongitudeAt(context, month.start + seconds(2)) / 30.0));
    const int b = static_cast<int>(std::floor(sunLongitudeAt(context, month.end + seconds(2)) / 30.0));
    const int ingresses = posMod(b - a, 12);
    month.monthIndex = (a + 1) % 12;
    month.adhika = ingresses == 0;
    if (ingresses >= 2) {
        month.kshayaMonthIndex = (a + 2) % 12;
    }
    context.keepLunarMonthComputedAt(moment, month);
    return month;
}

Moment lunarYearStart(PanchangContext& context, Moment moment, int monthIndex)
{
    const PanchangModeScope modeScope;
    // The month of `moment` itself is found afresh; the earlier ones, which every day of the lunar
    // year passes through, are taken from the months recorded before when one holds the moment.
    LunarMonthInfo month = lunarMonthAt(context, moment);
    if (!context.recordedLunarMonth(month.start + (month.end - month.start) / 2)) {
        context.recordLunarMonth(month);
    }
    for (int i = 0;; ++i) {
        if (month.monthIndex == monthIndex && !month.adhika) {
            return month.start;
        }
        if (i == 14) {
            break;
        }
        const Moment before = month.start - seconds(2);
        if (std::optional<LunarMonthInfo> recorded = context.recordedLunarMonth(before)) {
            month = *recorded;
        } else {
            month = lunarMonthAt(context, before);
            context.recordLunarMonth(month);
        }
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
