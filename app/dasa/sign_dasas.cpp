/*
 * Builds trees of periods ruled by signs. One general builder walks the zodiac from a start sign
 * and takes the years of each sign, the direction and the sub-period order from its caller. The
 * Sthira variant feeds it a fixed table, while the Chara variant derives the table from the natal
 * planets by choosing a lord for each sign and counting the signs between them. Nothing is kept
 * between calls.
 */
#include "dasa/sign_dasas.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/varga.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "vedic/chara_karakas.h"

namespace kelvora {

namespace {

constexpr int scorpio = 7;
constexpr int aquarius = 10;
using namespace body;

void requireSignAndYearLength(int sign, double yearDays)
{
    if (sign < 0 || sign > 11 || !std::isfinite(yearDays) || yearDays <= 0.0) {
        throw ArgumentError(QStringLiteral("A valid sign and positive Dasa year length are required."));
    }
}

// Indexes without a bounds check, so callers run requireNineNatalPositions first.
int signOf(std::span<const ChartPoint> planets, int planet)
{
    return signIndexOfLongitude(planets[static_cast<std::size_t>(planet)].longitude);
}

int planetsInSign(std::span<const ChartPoint> planets, int sign)
{
    int count = 0;
    for (int planet = 0; planet < 9; ++planet) {
        count += signOf(planets, planet) == sign ? 1 : 0;
    }
    return count;
}

} // namespace

bool isDirectSign(int sign)
{
    switch (sign) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
        return true;
    default:
        return false;
    }
}

std::vector<DasaPeriod> signDasaPeriods(int startSign, int direction, Moment start,
    const std::array<int, 12>& signYears, int count, const SignSubOrder& subOrder, double yearDays)
{
    requireSignAndYearLength(startSign, yearDays);
    const double yearMicroseconds = yearDays * static_cast<double>(kMicrosecondsPerDay);

    std::vector<DasaPeriod> periods;
    periods.reserve(static_cast<std::size_t>(std::max(count, 0)));
    double elapsed = 0.0; // years before the current main period
    for (int j = 0; j < count; ++j) {
        // posMod brings backward steps into 0..11: from sign 1 with direction -1, step 2 gives -1
        // and so 11.
        const int sign = posMod(startSign + j * direction, 12);
        const int years = signYears[static_cast<std::size_t>(sign)];
        DasaPeriod period;
        period.lord = sign;
        period.start = momentAfterDasaYears(start, elapsed, yearMicroseconds);
        period.end = momentAfterDasaYears(start, elapsed + years, yearMicroseconds);

        const std::array<int, 12> order = subOrder(sign);
        std::vector<DasaPeriod> subPeriods(12);
        for (int i = 0; i < 12; ++i) {
            DasaPeriod& sub = subPeriods[static_cast<std::size_t>(i)];
            sub.lord = order[static_cast<std::size_t>(i)];
            // The start here and the end below both form the integer product before dividing, so
            // sub-period i + 1 starts on exactly the value where i ends. At i = 11 the end is
            // years * 12 / 12.0, which equals the main period's end. For 7 years, the third
            // sub-period ends 1.75 years in.
            sub.start = momentAfterDasaYears(start, elapsed + i * years / 12.0, yearMicroseconds);
            sub.end = momentAfterDasaYears(start, elapsed + years * (i + 1) / 12.0, yearMicroseconds);
        }
        period.subPeriods = std::move(subPeriods);
        periods.push_back(std::move(period));
        elapsed += years;
    }
    return periods;
}

std::vector<DasaPeriod> sthiraDasaPeriods(int startSign, Moment start, double yearDays)
{
    requireSignAndYearLength(startSign, yearDays);
    std::array<int, 12> years {};
    for (int sign = 0; sign < 12; ++sign) {
        years[static_cast<std::size_t>(sign)] = 7 + sign % 3;
    }
    // Indexes count from 0, so an even index is an odd-numbered sign: Aries (0) runs forward,
    // Taurus (1) backward.
    const int direction = startSign % 2 == 0 ? 1 : -1;
    const auto forwardFromItself = [](int sign) {
        std::array<int, 12> order {};
        for (int i = 0; i < 12; ++i) {
            order[static_cast<std::size_t>(i)] = posMod(sign + i, 12);
        }
        return order;
    };
    return signDasaPeriods(startSign, direction, start, years, 12, forwardFromItself, yearDays);
}

std::vector<DasaPeriod> charaDasaPeriods(
    int ascendantSign, std::span<const ChartPoint> planets, Moment start, double yearDays)
{
    // Both checks come before the call because its arguments already read the planets; with both
    // inputs bad, the planets' error is the one thrown.
    requireNineNatalPositions(planets);
    requireSignAndYearLength(ascendantSign, yearDays);
    return signDasaPeriods(
        ascendantSign, charaDirection(ascendantSign), start, charaSignYears(planets), 36, charaSubOrder, yearDays);
}

std::array<int, 12> charaSignYears(std::span<const ChartPoint> planets)
{
    requireNineNatalPositions(planets);
    std::array<int, 12> years {};
    for (int sign = 0; sign < 12; ++sign) {
        years[static_cast<std::size_t>(sign)] = charaYearsFromLord(sign, signOf(planets, charaSignLord(sign, planets)));
    }
    return years;
}

int charaSignLord(int sign, std::span<const ChartPoint> planets)
{
    const int lord = signLordOfLongitude(sign * 30.0);
    // The other ten signs return without touching `planets`, so the list is required only for
    // these two.
    if (sign != scorpio && sign != aquarius) {
        return lord;
    }
    requireNineNatalPositions(planets);
    const int second = sign == scorpio ? ketu : rahu;
    const int a = signOf(planets, lord);
    const int b = signOf(planets, second);
    if (a == sign && b != sign) {
        return second;
    }
    // Equal signs cover both lords standing in the sign itself as well as both standing together
    // elsewhere; the first lord wins either way.
    if ((b == sign && a != sign) || a == b) {
        return lord;
    }
    // From here the lords stand in two different signs, neither of them `sign`. Each count
    // includes the lord itself.
    const int inA = planetsInSign(planets, a);
    const int inB = planetsInSign(planets, b);
    if (inA != inB) {
        return inA > inB ? lord : second;
    }
    // The remainder by 3 ranks the signs: 0 movable, 1 fixed, 2 dual.
    const int modalityA = posMod(a, 3);
    const int modalityB = posMod(b, 3);
    if (modalityA != modalityB) {
        return modalityA > modalityB ? lord : second;
    }
    // Different lord signs give different year counts, so this settles it. For Scorpio (7), a
    // first lord in Leo (4) gives 9 years and a second in Aquarius (10) gives 3, so the first is
    // returned.
    return charaYearsFromLord(sign, b) > charaYearsFromLord(sign, a) ? second : lord;
}

int charaYearsFromLord(int sign, int lordSign)
{
    // Aries (0, direct) with its lord in Capricorn (9) gives 9; Cancer (3, not direct) with its
    // lord in Aries gives 3 - 0 = 3. A remainder of 0 means the lord is in the sign and becomes
    // 12, so no period is empty.
    const int years = posMod(isDirectSign(sign) ? lordSign - sign : sign - lordSign, 12);
    return years == 0 ? 12 : years;
}

int charaDirection(int sign)
{
    // Adding 8 reaches the ninth sign, counting the sign itself as first. Aries gives 8, which is
    // direct, so forward; Taurus gives 9, so backward.
    return isDirectSign(posMod(sign + 8, 12)) ? 1 : -1;
}

std::array<int, 12> charaSubOrder(int sign)
{
    const int direction = charaDirection(sign);
    std::array<int, 12> order {};
    for (int i = 0; i < 12; ++i) {
        // The offset i + 1 puts the sign last: Aries yields 1, 2 .. 11, 0 and Taurus yields 0, 11
        // .. 2, 1.
        order[static_cast<std::size_t>(i)] = posMod(sign + direction * (i + 1), 12);
    }
    return order;
}

} // namespace kelvora
