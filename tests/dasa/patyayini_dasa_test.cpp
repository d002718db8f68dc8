/*
 * Tests how a year is shared among seven planets and the Ascendant by their degrees within a sign.
 * The longitudes are reduced to 0 to 30 degrees and sorted, and each step from one degree to the
 * next becomes a period, with the largest degree closing the year. Every period is divided again
 * in the same proportions, starting with its own lord. Ties, zero degrees and unusable input are
 * covered as well.
 */
#include <limits>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "dasa/patyayini_dasa.h"

using namespace kelvora;

namespace {

const Moment kReturn = momentOfUtc(2024, 4, 14, 3, 12, 9, 250);
// The year length in microseconds, the unit in which the periods are compared below.
const std::int64_t kYear = std::llround(365.25 * 86'400'000'000.0);

QString errorOf(const std::vector<double>& longitudes, double ascendant, double yearDays)
{
    try {
        patyayiniDasaPeriods(longitudes, kReturn, ascendant, yearDays);
    } catch (const ArgumentError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(PatyayiniDasa, YearSharedBySortedDegrees)
{
    // In-sign degrees: Sun 15, Moon 10, Mars 1, Mercury 5, Jupiter 8, Venus 20, Saturn 29 (from
    // -1°), Ascendant 22.5 (from 382.5°). Sorted: Mars, Mercury, Jupiter, Moon, Sun, Venus,
    // Ascendant, Saturn.
    const std::vector<double> planets {45.0, 10.0, 61.0, 95.0, 128.0, 200.0, -1.0};
    const auto periods = patyayiniDasaPeriods(planets, kReturn, 382.5, 365.25);
    ASSERT_EQ(periods.size(), 8u);
    // Lords are positions in the planets vector, with a separate constant for the Ascendant.
    const std::int64_t order[] = {2, 3, 4, 1, 0, 5, kPatyayiniAscendant, 6};
    const double degrees[] = {1, 5, 8, 10, 15, 20, 22.5, 29};
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(periods[k].lord, order[k]);
        // Each end is measured from the start of the year by the running degree, not added to the
        // previous end, so rounding errors do not pile up. Venus ends at 20/29 and the Ascendant
        // at 22.5/29, which leaves the Ascendant 2.5/29 of the year.
        EXPECT_EQ(periods[k].end, kReturn + Microseconds(std::llround(static_cast<double>(kYear) * degrees[k] / 29.0)));
        EXPECT_EQ(periods[k].start, k == 0 ? kReturn : periods[k - 1].end);
        const auto& subs = *periods[k].subPeriods;
        ASSERT_EQ(subs.size(), 8u);
        for (std::size_t b = 0; b < 8; ++b) {
            // The sub-periods go round the sorted order from the main lord: Mercury's run from
            // Mercury to Saturn and close with Mars.
            EXPECT_EQ(subs[b].lord, order[(k + b) % 8]);
            EXPECT_EQ(subs[b].start, b == 0 ? periods[k].start : subs[b - 1].end);
            EXPECT_FALSE(subs[b].subPeriods.has_value());
        }
        // The last sub-period must meet the period's end to the microsecond, whatever the shares
        // in between were rounded to.
        EXPECT_EQ(subs[7].end, periods[k].end);
    }
    EXPECT_EQ(periods[7].end, kReturn + Microseconds(kYear));

    // Mercury's period (4/29 of the year) begins with its own share 4/29, then Jupiter's 3/29.
    const auto& mercury = *periods[1].subPeriods;
    const double mercuryLength = static_cast<double>((periods[1].end - periods[1].start).count());
    // The shares apply to the period's length after rounding, and the second end uses the summed
    // share 7/29, not the first end plus another rounded piece.
    EXPECT_EQ(mercury[0].end, periods[1].start + Microseconds(std::llround(mercuryLength * (4.0 / 29.0))));
    EXPECT_EQ(mercury[1].end, periods[1].start + Microseconds(std::llround(mercuryLength * (4.0 / 29.0 + 3.0 / 29.0))));
}

TEST(PatyayiniDasa, EqualAndZeroDegreesGiveEmptyPeriods)
{
    // Sun and Mars both at 12°, Moon at 0° of its sign, Ascendant at 30° (0°), Saturn at 5°.
    const std::vector<double> planets {12.0, 30.0, 72.0, 18.0, 25.0, 141.0, 305.0};
    // The sorted degrees are 0, 0, 5, 12, 12, 18, 21 and 25, so 25 closes the year. Equal degrees
    // keep the input order with the Ascendant after the planets: Moon before Ascendant, Sun before
    // Mars.
    const auto periods = patyayiniDasaPeriods(planets, kReturn, 30.0, 360.0);
    EXPECT_EQ(periods[0].lord, 1);
    EXPECT_EQ(periods[1].lord, kPatyayiniAscendant);
    EXPECT_EQ(periods[0].start, kReturn);
    EXPECT_EQ(periods[0].end, kReturn);
    EXPECT_EQ(periods[1].end, kReturn);
    EXPECT_EQ(periods[2].lord, 6);
    EXPECT_EQ(periods[3].lord, 0);
    EXPECT_EQ(periods[4].lord, 2);
    // The Sun takes the whole step from 5 to 12, 7/25 of 360 days or 100.8 days, and nothing is
    // left for Mars at the same degree.
    EXPECT_LT(periods[3].start, periods[3].end);
    EXPECT_EQ(periods[4].start, periods[4].end);
    // An empty period still carries its sub-periods, all of them empty too.
    for (const auto& sub : *periods[4].subPeriods) {
        EXPECT_EQ(sub.start, sub.end);
    }
    // 395° and 35° are both 5°.
    const std::vector<double> wrapped {395.0, 10.0, 20.0, 40.0, 50.0, 70.0, 80.0};
    const std::vector<double> plain {35.0, 10.0, 20.0, 40.0, 50.0, 70.0, 80.0};
    // Compares the complete results, so a whole turn added to a longitude may not shift even one
    // microsecond.
    EXPECT_EQ(patyayiniDasaPeriods(wrapped, kReturn, 1.0, 365.25), patyayiniDasaPeriods(plain, kReturn, 1.0, 365.25));
}

TEST(PatyayiniDasa, InvalidInputIsRejectedWithItsMessage)
{
    const QString invalid = QStringLiteral("Seven finite longitudes, an Ascendant and positive year length required.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> seven {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(errorOf({1, 2, 3, 4, 5, 6}, 0.0, 365.25), invalid);
    EXPECT_EQ(errorOf({1, 2, 3, 4, 5, 6, 7, 8}, 0.0, 365.25), invalid);
    EXPECT_EQ(errorOf({1, 2, nan, 4, 5, 6, 7}, 0.0, 365.25), invalid);
    EXPECT_EQ(errorOf(seven, inf, 365.25), invalid);
    EXPECT_EQ(errorOf(seven, 0.0, 0.0), invalid);
    EXPECT_EQ(errorOf(seven, 0.0, inf), invalid);
    // These inputs are finite and correct in number, but each is a multiple of 30. The largest
    // degree, by which the shares are divided, is then zero, and this case has its own message.
    EXPECT_EQ(errorOf({0, 30, 60, 90, 120, 150, 180}, 210.0, 365.25),
        QStringLiteral("Patyayini shares are undefined when all degrees are zero."));
}
