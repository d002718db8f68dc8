/*
 * Computes forty chart points as longitudes by adding, subtracting and offsetting planets, house
 * points and sign lords. Each entry passes through the local `form`, which swaps the first two
 * operands for a night chart where the rule asks for it, and then through `sahamValue`, which may
 * add 30 degrees and wraps the result. The first two results are operands of later ones, so they
 * must be computed first. The order of the assignments matches the order of the key table, and the
 * two must change together.
 */
#include "vedic/sahams.h"

#include <utility>

#include "astro/astro_names.h"
#include "common/math_util.h"

namespace kelvora {

const std::array<const char*, kSahamCount> sahamKeys {"punya", "guru", "yasha", "mitra", "mahatmya", "aasha", "rajya",
    "pitru", "samarthya", "bhratru", "gaurava", "matru", "putra", "jeeva", "karma", "roga", "kali", "shashtra",
    "bandhu", "mrityuSaham", "deshantara", "artha", "paradara", "vanija", "karya", "vivaha", "santapa", "shraddha",
    "prasava", "preeti", "labha", "vyapara", "jalghata", "jadya", "satru", "jalapatan", "bandhana", "aparmrityu",
    "krishi", "ashwa"};

namespace {

enum class Night { same, reversed };
enum class Correction { none, thirty };

// added − subtracted + base, with the Tajika correction: 30 more unless the base lies on the arc
// from the subtracted point forward to the added point (the base equal to the subtracted point is
// on it, equal to the added point is not).
double sahamValue(double added, double subtracted, double base, Correction correction)
{
    // With 10 added, 350 subtracted and base 20, the arc runs from 350 to 370 and the base counts
    // as 380, so it lies outside: -320 + 30 wraps to 70.
    double value = added - subtracted + base;
    if (correction == Correction::thirty) {
        // Both ends are lifted past 360 when they fall below the subtracted point, so an arc
        // through 0 degrees can be tested as one plain range. Equal added and subtracted points
        // give an empty arc, and the 30 degrees are then added.
        const double p = added < subtracted ? added + 360.0 : added;
        const double c = base < subtracted ? base + 360.0 : base;
        if (!(subtracted <= c && c < p)) {
            value += 30.0;
        }
    }
    return posMod(value, 360.0);
}

} // namespace

std::array<double, kSahamCount> sahamLongitudes(const SahamInput& input)
{
    const auto& pl = input.planets;
    const double sun = pl[0], moon = pl[1], mars = pl[2], mercury = pl[3], jupiter = pl[4], venus = pl[5],
                 saturn = pl[6];
    const double asc = input.bhavaPoints[0];
    const double h2 = input.bhavaPoints[1], h6 = input.bhavaPoints[5], h8 = input.bhavaPoints[7],
                 h9 = input.bhavaPoints[8], h11 = input.bhavaPoints[10];
    const double kp1 = input.kpCusps[0], kp8 = input.kpCusps[7];
    // Gives the longitude of the planet ruling the sign, not the sign itself. The lord's index
    // must be 0 to 6 to fit the planet array.
    const auto lordOf = [&](double longitude) { return pl[signLordOfLongitude(longitude)]; };

    std::array<double, kSahamCount> sahams {};
    const auto form = [&](double a, double b, double c, Night night, Correction correction) {
        // The swap comes before the correction, so the arc is reversed as well. By night with Moon
        // 100, Sun 40 and ascendant 200, punya is 40 - 100 + 200 = 140, and the base lies on the
        // arc from 100 to 400, so nothing is added.
        if (!input.dayChart && night == Night::reversed) {
            std::swap(a, b);
        }
        return sahamValue(a, b, c, correction);
    };
    constexpr auto same = Night::same, rev = Night::reversed;
    constexpr auto plain = Correction::none, thirty = Correction::thirty;

    sahams[0] = form(moon, sun, asc, rev, thirty); // punya
    sahams[1] = form(sun, moon, asc, rev, thirty); // guru
    // These already carry the day or night reversal, so the formulas below that use them depend on
    // the time of birth twice when they are reversed themselves.
    const double punya = sahams[0], guru = sahams[1];
    sahams[2] = form(jupiter, punya, asc, rev, thirty);
    sahams[3] = form(guru, punya, asc, rev, thirty);
    sahams[4] = form(punya, mars, asc, rev, thirty);
    sahams[5] = form(saturn, venus, asc, rev, thirty);
    sahams[6] = form(sun, saturn, asc, rev, thirty);
    sahams[7] = form(saturn, sun, asc, rev, thirty);
    sahams[8] = form(mars, lordOf(asc), asc, rev, thirty);
    sahams[9] = form(jupiter, saturn, asc, same, thirty);
    // By night both the subtracted point and the base change, which a swap cannot express, so the
    // two cases are written out.
    sahams[10] = input.dayChart ? form(jupiter, moon, asc, same, thirty) : form(jupiter, sun, moon, same, plain);
    sahams[11] = form(moon, venus, asc, rev, thirty);
    sahams[12] = form(jupiter, moon, asc, same, thirty);
    sahams[13] = form(saturn, jupiter, asc, rev, thirty);
    sahams[14] = form(mars, mercury, asc, rev, thirty);
    sahams[15] = form(kp1, moon, asc, same, thirty);
    sahams[16] = form(jupiter, mars, asc, rev, thirty);
    sahams[17] = form(jupiter, saturn, mercury, rev, thirty);
    sahams[18] = form(mercury, moon, asc, rev, thirty);
    sahams[19] = form(h8, moon, saturn, rev, plain);
    // Deshantara takes the lord of the second house's point, as artha does.
    sahams[20] = form(h9, lordOf(h2), asc, same, thirty);
    sahams[21] = form(h2, lordOf(h2), asc, same, thirty);
    sahams[22] = form(venus, sun, asc, same, thirty);
    sahams[23] = form(moon, mercury, asc, same, thirty);
    // Karya's base is the lord of the sign the Moon (by day) or Mars (by night) stands in.
    sahams[24]
        = input.dayChart ? form(saturn, sun, lordOf(moon), same, plain) : form(moon, saturn, lordOf(mars), same, plain);
    sahams[25] = form(venus, saturn, asc, same, thirty);
    sahams[26] = form(saturn, moon, h6, same, plain);
    sahams[27] = form(venus, mars, asc, same, thirty);
    sahams[28] = form(jupiter, mercury, asc, rev, thirty);
    // Has the same operands as entry 3 but keeps their order by night, so the two agree in day
    // charts only by rule.
    sahams[29] = form(guru, punya, asc, same, thirty);
    sahams[30] = form(h11, lordOf(h11), asc, same, thirty);
    sahams[31] = form(mars, mercury, asc, same, thirty);
    sahams[32] = form(jupiter, punya, asc, same, thirty);
    sahams[33] = form(mars, saturn, mercury, rev, plain);
    sahams[34] = form(mars, saturn, asc, rev, thirty);
    sahams[35] = form(105.0, saturn, asc, rev, thirty); // 15° of Cancer
    sahams[36] = form(punya, saturn, asc, rev, thirty);
    sahams[37] = form(kp8, mars, asc, same, thirty);
    sahams[38] = form(mars, saturn, asc, same, thirty);
    sahams[39] = form(punya, sun, h11, rev, plain);
    return sahams;
}

} // namespace kelvora
