/*
 * Reckons tithi, karana, nakshatra, yoga and solar month from two fixed tables. A moment becomes a
 * day count, the day count becomes a Sun and a Moon longitude, and the two are combined into one
 * angle per element kind. Dividing that angle by the kind's span gives the element, and a stepping
 * and halving search in time finds where it starts and ends. The public functions turn the kind's
 * name into an enum once and pass it to the internal helpers. Nothing is kept between calls: the
 * small Moon cache lives for one search or one reading.
 */
#include "panchang/vakya_panchang.h"

#include <array>
#include <cmath>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// The Moon's accumulated motion in arc-minutes (mod 21600) for each day of the 248-day
// anomalistic cycle; entry 248 closes the cycle and is never read.
constexpr std::array<int, 249> kMoonTable = {0, 723, 1449, 2182, 2924, 3679, 4449, 5233, 6033, 6849, 7678, 8518, 9368,
    10225, 11084, 11942, 12795, 13642, 14477, 15301, 16109, 16902, 17680, 18443, 19192, 19930, 20659, 21384, 506, 1230,
    1958, 2695, 3443, 4204, 4980, 5772, 6579, 7401, 8235, 9080, 9933, 10791, 11650, 12507, 13357, 14199, 15030, 15847,
    16649, 17435, 18206, 18962, 19706, 20440, 21166, 289, 1012, 1738, 2470, 3211, 3965, 4732, 5515, 6314, 7127, 7955,
    8794, 9644, 10499, 11358, 12216, 13071, 13918, 14755, 15580, 16390, 17185, 17964, 18728, 19479, 20218, 20948, 73,
    795, 1519, 2247, 2983, 3730, 4489, 5263, 6053, 6858, 7678, 8512, 9356, 10208, 11066, 11925, 12782, 13633, 14477,
    15308, 16127, 16930, 17718, 18491, 19248, 19994, 20728, 21456, 579, 1301, 2026, 2758, 3498, 4250, 5016, 5797, 6594,
    7406, 8232, 9071, 9919, 10774, 11632, 12490, 13345, 14193, 15032, 15858, 16670, 17467, 18248, 19014, 19766, 20506,
    21238, 363, 1085, 1808, 2536, 3270, 4016, 4773, 5546, 6334, 7137, 7956, 8777, 9631, 10482, 11339, 12198, 13056,
    13908, 14752, 15586, 16406, 17211, 18001, 18775, 19534, 20281, 21017, 145, 869, 1591, 2316, 3046, 3785, 4536, 5300,
    6079, 6874, 7684, 8509, 9346, 10193, 11048, 11906, 12765, 13620, 14470, 15309, 16137, 16950, 17749, 18532, 19299,
    20053, 20794, 21526, 652, 1375, 2098, 2824, 3558, 4302, 5058, 5829, 6615, 7417, 8234, 9065, 9907, 10757, 11614,
    12473, 13331, 14184, 15029, 15863, 16685, 17492, 18284, 19060, 19821, 20569, 21306, 434, 1158, 1880, 2605, 3334,
    4072, 4821, 5584, 6362, 7155, 7963, 8787, 9622, 10469, 11322, 12180, 13039, 13896, 14746, 15586, 16415, 17231,
    18031, 18815, 19585, 20340, 21082, 215, 941, 1664};

// The Sun's equation in arc-minutes for every ten days since its mean entry into Aries.
constexpr std::array<int, 38> kSunTable = {0, 14, 32, 54, 78, 105, 133, 163, 194, 224, 254, 284, 311, 335, 358, 376,
    391, 403, 411, 415, 416, 412, 406, 398, 386, 374, 361, 347, 334, 322, 311, 303, 297, 295, 296, 301, 309, 322};

// In degrees: an angle this close to a boundary counts as lying on it. Both the search and the
// start of an element depend on the same tolerance.
constexpr double kOnBoundary = 1e-8;

enum class VakyaKind { tithi, karana, nakshatra, yoga, solar };

// The match is exact and case-sensitive; the name itself goes into the error text.
VakyaKind vakyaKind(const QString& kind)
{
    if (kind == QLatin1String("tithi")) {
        return VakyaKind::tithi;
    }
    if (kind == QLatin1String("karana")) {
        return VakyaKind::karana;
    }
    if (kind == QLatin1String("nakshatra")) {
        return VakyaKind::nakshatra;
    }
    if (kind == QLatin1String("yoga")) {
        return VakyaKind::yoga;
    }
    if (kind == QLatin1String("solar")) {
        return VakyaKind::solar;
    }
    throw ArgumentError(QStringLiteral("Invalid argument (kind): ") + kind);
}

// Tithi and karana share one angle and differ only in span. The wrap keeps it in 0 to 360: Moon 10
// and Sun 350 give -340, read as 20, which is tithi index 1.
double valueOf(VakyaKind kind, const VakyaSunMoon& sunMoon)
{
    switch (kind) {
    case VakyaKind::tithi:
    case VakyaKind::karana:
        return posMod(sunMoon.moon - sunMoon.sun, 360.0);
    case VakyaKind::nakshatra:
        return sunMoon.moon;
    case VakyaKind::yoga:
        return posMod(sunMoon.moon + sunMoon.sun, 360.0);
    case VakyaKind::solar:
        break;
    }
    return sunMoon.sun;
}

// In degrees. Each span divides the circle into whole parts (30 tithis, 60 karanas, 12 solar
// months), so the last element ends exactly at 360.
double spanOf(VakyaKind kind)
{
    switch (kind) {
    case VakyaKind::tithi:
        return 12.0;
    case VakyaKind::karana:
        return 6.0;
    case VakyaKind::nakshatra:
    case VakyaKind::yoga:
        return kNakshatraWidth;
    case VakyaKind::solar:
        break;
    }
    return 30.0;
}

// The Moon at the vakya days last read: a boundary's steps and halvings read the same one or two
// days again and again.
class MoonDays {
public:
    // Looks through the slots first and computes the Moon only on a miss.
    double at(std::int64_t day)
    {
        for (std::size_t i = 0; i < m_days.size(); ++i) {
            if (m_known[i] && m_days[i] == day) {
                return m_moons[i];
            }
        }
        // Slots are refilled in turn. A six-hour bracket that crosses a whole day count reads
        // three consecutive days, which just fit.
        const std::size_t slot = m_next;
        m_next = (m_next + 1) % m_days.size();
        m_days[slot] = day;
        m_known[slot] = true;
        m_moons[slot] = vakyaMoonAtDay(day);
        return m_moons[slot];
    }

private:
    std::array<std::int64_t, 3> m_days {};
    std::array<double, 3> m_moons {};
    // Marks filled slots; without it a zeroed slot would pass for a cached day 0.
    std::array<bool, 3> m_known {};
    std::size_t m_next = 0;
};

// Interpolates linearly along the forward motion. The inner wrap handles a day that crosses 0:
// from 355 to 8 is 13 degrees, so half a day gives 361.5, read as 1.5. Flooring keeps the fraction
// in 0 to 1 for negative day counts too.
template <typename MoonAtDay> double moonBetweenDays(double dayCount, MoonAtDay moonAtDay)
{
    const double whole = std::floor(dayCount);
    const auto day = static_cast<std::int64_t>(whole);
    const double m0 = moonAtDay(day);
    const double m1 = moonAtDay(day + 1);
    return posMod(m0 + posMod(m1 - m0, 360.0) * (dayCount - whole), 360.0);
}

double valueAt(VakyaKind kind, Moment moment, MoonDays& moonDays)
{
    const double x = vakyaDayCount(moment);
    // Deferred, so that the solar branch computes no Moon.
    const auto moon = [&] { return moonBetweenDays(x, [&](std::int64_t day) { return moonDays.at(day); }); };
    // The solar month reads no Moon and the nakshatra no Sun: one body alone, the same value.
    switch (kind) {
    case VakyaKind::solar:
        return vakyaSunLongitude(x);
    case VakyaKind::nakshatra:
        return moon();
    default:
        return valueOf(kind, {vakyaSunLongitude(x), moon()});
    }
}

double valueAt(VakyaKind kind, Moment moment)
{
    MoonDays moonDays;
    return valueAt(kind, moment, moonDays);
}

// Walks from `from` in fixed steps, taking each step's motion off the angle still to cover, and
// halves the first step that covers the rest. With 8 degrees to go and 3 per step, the third step
// holds the boundary. `key` serves only the error text.
Moment boundary(VakyaKind kind, const QString& key, Moment from, bool forward, double target)
{
    MoonDays moonDays;
    // Motion in the search direction, never negative. A value that ran the other way would read as
    // almost a full turn, so steps must stay shorter than one turn of the angle.
    const auto motion = [forward](double later, double earlier) {
        return posMod(forward ? later - earlier : earlier - later, 360.0);
    };
    double vCurrent = valueAt(kind, from, moonDays);
    double remaining = motion(target, vCurrent);
    // Starting on the target means searching for its next occurrence, a whole turn away, not
    // returning `from`.
    if (remaining < kOnBoundary) {
        remaining = 360.0;
    }
    const bool solar = kind == VakyaKind::solar;
    const Microseconds step = (forward ? 1 : -1) * Microseconds(hours(solar ? 24 : 6));
    // 400 days and 45 days: each is longer than one full turn of the angles searched, about 365.26
    // days for the Sun and about 29.5 for Moon less Sun.
    const int maxSteps = solar ? 400 : 180;
    Moment current = from;
    for (int i = 0; i < maxSteps; ++i) {
        Moment next = current + step;
        const double v = valueAt(kind, next, moonDays);
        const double moved = motion(v, vCurrent);
        if (remaining <= moved) {
            // `vCurrent` stays the value at the start of the step while `current` moves, because
            // `remaining` is measured from there. The halving also works backward, where `next` is
            // the earlier moment.
            while (std::chrono::abs(next - current) > seconds(1)) {
                const Moment mid = current + (next - current) / 2;
                if (motion(valueAt(kind, mid, moonDays), vCurrent) >= remaining) {
                    next = mid;
                } else {
                    current = mid;
                }
            }
            // Both choices are the later end of the bracket, so the result lies just after the
            // boundary in either direction.
            return forward ? next : current;
        }
        remaining -= moved;
        current = next;
        vCurrent = v;
    }
    throw StateError(QStringLiteral("Vakya boundary not found: ") + key);
}

// Without `withStart` the start is left at `moment`: a run of elements takes each start from the
// end before it.
PanchangTransition elementAt(VakyaKind kind, const QString& key, Moment moment, bool withStart = true)
{
    // For a tithi angle of 100 the index is 8 and the rest 4, so the start is sought at 96 and the
    // end at 108. For the last element the end target is 360, which the search treats as 0.
    const VakyaSunMoon sunMoon = vakyaSunMoon(moment);
    const double span = spanOf(kind);
    const double value = valueOf(kind, sunMoon);
    const double index = std::floor(value / span);
    const double rest = value - index * span;
    PanchangTransition transition;
    // On a boundary the backward search would go a full turn back, so the moment itself is the
    // start. The absolute value admits a rest that rounding pushed slightly below zero.
    transition.start
        = !withStart || std::fabs(rest) < kOnBoundary ? moment : boundary(kind, key, moment, false, index * span);
    transition.end = boundary(kind, key, moment, true, index * span + span);
    // The karana index comes from karanaIndexOf, not from the 0 to 59 count that placed its
    // boundaries.
    transition.index = kind == VakyaKind::karana ? karanaIndexOf(sunMoon.sun, sunMoon.moon) : static_cast<int>(index);
    return transition;
}

} // namespace

// 2440587.5 is the Julian day of the Unix epoch, whose day count comes to about 1852121.9605.
double vakyaDayCount(Moment moment)
{
    const double days = static_cast<double>(microsecondsSinceEpoch(moment)) / 86'400'000'000.0;
    return days + 2440587.5 - 588465.5 - 0.25 + 0.21046296296296296;
}

// Splits the days into runs of 12372, 3031 and 248, adds a fixed advance for each, then the table
// entry for the day left over. Day 1852122 gives d 20, e 1, q 2 and g 171.
double vakyaMoonAtDay(std::int64_t dayCount)
{
    std::int64_t a = dayCount - 1600984;
    // Floored, not truncated, so earlier days also leave a remainder of 0 to 12371. Day 1600983
    // gives d -1 and remainder 12371, hence g 247; the table index therefore stays within 0 to
    // 247.
    const auto d = static_cast<std::int64_t>(std::floor(static_cast<double>(a) / 12372.0));
    a -= d * 12372;
    const std::int64_t e = a / 3031;
    const std::int64_t f = a % 3031;
    const std::int64_t g = f % 248;
    const std::int64_t q = f / 248;
    const std::int64_t base = d * 1072090 + e * 1215061 + q * 99846 + 763207; // arc-seconds
    // The day's motion in arc-minutes; the cycle's first day takes the table's first step.
    const int motion = g == 0 ? 723 : posMod(kMoonTable[g] - kMoonTable[g - 1], 21600);
    // In arc-seconds, like `base`. A motion of 723 with q 2 and e 1 gives (12.05 - 13.1833) * 56,
    // about -63.5.
    const double correction
        = (static_cast<double>(motion) / 60.0 - 13.183333333333334) * static_cast<double>(q * 32 - e * 8);
    return posMod((static_cast<double>(base) + correction) / 3600.0 + kMoonTable[g] / 60.0, 360.0);
}

double vakyaMoonLongitude(double dayCount)
{
    return moonBetweenDays(dayCount, vakyaMoonAtDay);
}

// `x` is the days into the current year, from 0 to just under 365.26, so `i` is at most 36 and `i
// + 1` stays inside the table. At x = 15 the correction is halfway between 14 and 32, 23
// arc-minutes, giving about 14.617 degrees. At the year's end it is about 5.26 degrees, which
// brings the Sun back to nearly 360.
double vakyaSunLongitude(double dayCount)
{
    constexpr double kYear = 365.25868055555554;
    constexpr double kOffset = 2.1475694444444446;
    const double x = dayCount - (std::floor((dayCount + kOffset) / kYear) * kYear - kOffset);
    const double a = x / 10.0;
    const auto i = static_cast<std::size_t>(std::floor(a));
    const double correction = kSunTable[i] + (kSunTable[i + 1] - kSunTable[i]) * (a - static_cast<double>(i));
    return posMod(x - correction / 60.0, 360.0);
}

VakyaSunMoon vakyaSunMoon(Moment moment)
{
    const double x = vakyaDayCount(moment);
    return {vakyaSunLongitude(x), vakyaMoonLongitude(x)};
}

double vakyaElementValue(const QString& kind, Moment moment)
{
    return valueAt(vakyaKind(kind), moment);
}

double vakyaElementSpan(const QString& kind)
{
    return spanOf(vakyaKind(kind));
}

Moment findVakyaBoundary(const QString& kind, Moment from, bool forward, double target)
{
    return boundary(vakyaKind(kind), kind, from, forward, target);
}

PanchangTransition vakyaElementAt(const QString& kind, Moment moment)
{
    return elementAt(vakyaKind(kind), kind, moment);
}

VakyaPanchang vakyaPanchangTransitions(Moment moment, std::optional<Moment> rangeStart, std::optional<Moment> rangeEnd)
{
    VakyaPanchang result;
    // Runs parallel to `keys`; the two must keep the same order.
    const std::array<VakyaKind, 4> kinds = {VakyaKind::tithi, VakyaKind::nakshatra, VakyaKind::yoga, VakyaKind::karana};
    const std::array<const char*, 4> keys = {"tithi", "nakshatra", "yoga", "karana"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const QString key = QString::fromLatin1(keys[k]);
        result.values.emplace_back(key, elementAt(kinds[k], key, moment));
        std::vector<PanchangTransition> list;
        // With either end missing the key is still added, with an empty list.
        if (rangeStart && rangeEnd) {
            Moment cursor = *rangeStart;
            while (cursor < *rangeEnd) {
                // Only the first record searches backward, so its start may precede the range; the
                // last may end after it.
                PanchangTransition t = elementAt(kinds[k], key, cursor, list.empty());
                if (!list.empty()) {
                    t.start = list.back().end;
                }
                list.push_back(t);
                // Steps clear of the boundary, so the next reading falls inside the following
                // element.
                cursor = t.end + seconds(2);
                // Checked after the push: ten records pass and the eleventh throws.
                if (list.size() > 10) {
                    throw StateError(QStringLiteral("Too many daily Vakya transitions"));
                }
            }
        }
        result.transitions.emplace_back(key, std::move(list));
    }
    result.moonPada = nakshatraPadaOfLongitude(vakyaSunMoon(moment).moon).pada;
    return result;
}

} // namespace kelvora
