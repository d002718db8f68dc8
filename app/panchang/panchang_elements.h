#pragma once

#include <array>
#include <optional>

#include <QString>

#include "common/moment.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_records.h"

// The panchang elements are angles of the sidereal Sun and Moon cut into equal units. Here they
// are measured at a moment, their changes found, and the lunar months derived from new moons and
// solar ingresses.

namespace kelvora {

enum class PanchangKind {
    tithi,
    nakshatra,
    yoga,
    karana,
    lunation,
    solar,
    moonSign,
    moonPada,
    sunNakshatra,
    sunPada,
    sunDegree,
};

// "tithi", "nakshatra", … as the kinds are keyed in the panchang's maps and messages.
QString panchangKindKey(PanchangKind kind);
// Fails with ArgumentError "Invalid argument (kind): <key>" for a key that names no kind.
PanchangKind panchangKindFromKey(const QString& key);

// The angle of a kind from the Sun and Moon longitudes (degrees in [0, 360)): the elongation for
// tithi, karana and lunation, the Moon for nakshatra, moon sign and moon pada, the sum for yoga,
// the Sun for the rest.
double elementAngleOf(PanchangKind kind, const SunMoon& sunMoon);
double elementAngle(PanchangContext& context, PanchangKind kind, Moment moment);
// Degrees of one value: tithi 12, karana 6, nakshatras and yoga 40/3, padas 10/3, lunation 360,
// sun degree 1, signs 30.
double elementUnit(PanchangKind kind);
// The value index: whole units of the angle, except the karana number of the half-tithi (10 for
// the first half-tithi, 7 to 9 for the last three, else 0 to 6 with 6 Vishti).
int elementIndexOf(PanchangKind kind, const SunMoon& sunMoon);

// The cubic through `values` at marks 0 to 3, read at `u` marks from the first: a boundary search
// predicts a crossing from it between the middle two of four six-hour marks of the Sun and Moon.
class MarksCubic {
public:
    explicit MarksCubic(const std::array<double, 4>& values);
    double operator()(double u) const;

private:
    std::array<double, 4> m_coefficients {};
};
// Degrees by which that cubic of a kind's angle may miss the library's angle between the middle
// two marks: far above the worst measured over years of moments (a test keeps it so), so a second
// at which the cubic stands farther than this from a boundary falls on the same side of it.
double markCubicErrorBound(PanchangKind kind);

// The kind's angle at `moment` (degrees in [0, 360)) from the cubic through the marks about it
// (the two either side), within `markCubicErrorBound` of the library's; none when the marks are
// not at hand (they are read within the request's marked days, elsewhere only taken when known).
std::optional<double> elementAngleFromMarks(PanchangContext& context, PanchangKind kind, Moment moment);

// The kind's mean motion (degrees a day) from which a boundary search estimates a crossing, and
// the longest step (days) over which it counts the angle's turns from that motion: the angle's
// real motion over such a step strays from it by far less than half a turn (a test keeps it so).
double elementMeanMotion(PanchangKind kind);
double elementLongestCountedStep(PanchangKind kind);

// The span in which the value holding at `moment` holds; its start is `moment` itself when the
// angle stands on a unit boundary (within 1e-7°). Taken from the context's records when one holds
// the moment, and recorded when found. Fails like `findPanchangBoundary`.
PanchangTransition transitionAt(PanchangContext& context, PanchangKind kind, Moment moment);

// The moment, within one second and on the far side from `from`, at which the kind's angle reaches
// `targetAngle`, searching forward or backward: the angles only grow, so each trial is the estimate
// of the crossing from the motion seen so far, and the bracket around it is closed to a second. A
// target equal to the angle at `from` is a full turn away. Fails with StateError "Panchang
// boundary not found: <key>" when the crossing lies beyond 45 days (400 days for "solar").
Moment findPanchangBoundary(PanchangContext& context, PanchangKind kind, Moment from, double targetAngle, bool forward);

// The amanta month (new moon to new moon) holding `moment`: named after the sign the Sun enters in
// it, adhika when it enters none, and naming the skipped month when it enters two. Taken from the
// context's records when one holds the moment, and recorded when found.
LunarMonthInfo lunarMonthAt(PanchangContext& context, Moment moment);

// The amanta month from the new moon `start` to the next one `end`, named as `lunarMonthAt` names
// it (both as the month's searches find them: the whole second at or before the first crossing,
// at or after the second).
LunarMonthInfo lunarMonthBetween(PanchangContext& context, Moment start, Moment end);

// The start of the latest non-adhika month `monthIndex` at or before the month of `moment`,
// looking back at most 15 months; else StateError "Lunar year start not found".
Moment lunarYearStart(PanchangContext& context, Moment moment, int monthIndex);

// The local calendar year in which the Kartika (month 7) year holding `moment` began.
int kartikadiYear(PanchangContext& context, Moment moment);

// The part [from, to] of a span given as fractions of it, each end rounded to the microsecond.
PanchangInterval fractionOfSpan(Moment spanStart, Moment spanEnd, double from, double to);

} // namespace kelvora
