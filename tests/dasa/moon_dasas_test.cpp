#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "common/errors.h"
#include "dasa/moon_dasas.h"

using namespace kelvora;

namespace {

const Moment kBirth = momentOfUtc(1987, 11, 2, 23, 15, 40);
constexpr double kYear = 365.25 * 86'400'000'000.0;
constexpr int kBhramari = 3, kBhadrika = 4;

Moment afterYears(Moment start, double years)
{
    return start + Microseconds(std::llround(years * kYear));
}

// Periods follow each other without gap, every main period has eight sub-periods of which the
// first is its own lord's, they fill it exactly and carry no further level.
void checkContiguous(const std::vector<DasaPeriod>& periods)
{
    for (std::size_t k = 0; k < periods.size(); ++k) {
        const DasaPeriod& main = periods[k];
        if (k > 0) {
            EXPECT_EQ(main.start, periods[k - 1].end);
        }
        ASSERT_TRUE(main.subPeriods.has_value());
        const auto& subs = *main.subPeriods;
        ASSERT_EQ(subs.size(), 8u);
        EXPECT_EQ(subs.front().lord, main.lord);
        EXPECT_EQ(subs.front().start, main.start);
        for (std::size_t i = 1; i < 8; ++i) {
            EXPECT_EQ(subs[i].start, subs[i - 1].end);
        }
        EXPECT_EQ(subs.back().end, main.end);
        for (const auto& sub : subs) {
            EXPECT_FALSE(sub.subPeriods.has_value());
        }
    }
}

} // namespace

TEST(AshtottariDasa, FirstPeriodFromTheMoonsSegment)
{
    // Ardra begins the Sun's group: a Moon at its first degree starts a whole Sun period at birth.
    const auto ardra = ashtottariDasaPeriods(kBirth, 5 * 360.0 / 27.0, 365.25);
    ASSERT_EQ(ardra.size(), 8u);
    EXPECT_EQ(ardra[0].lord, body::sun);
    EXPECT_EQ(ardra[0].start, kBirth);
    EXPECT_EQ(ardra[0].end, afterYears(kBirth, 6.0));
    EXPECT_EQ(ardra[1].lord, body::moon);
    EXPECT_EQ(ardra[7].lord, body::venus);
    EXPECT_EQ(ardra[7].end, afterYears(kBirth, 108.0));
    checkContiguous(ardra);

    // 278° lies in Abhijit, the third segment of Saturn's group.
    const auto abhijit = ashtottariDasaPeriods(kBirth, 278.0, 365.25);
    const double elapsed = 10.0 * (2.0 + (278.0 - 276.6666666666667) / (280.8888888888889 - 276.6666666666667)) / 4.0;
    EXPECT_NEAR(elapsed, 10.0 * (2.0 + 1.3333333333333333 / 4.2222222222222222) / 4.0, 1e-12);
    const Moment dasaStart = kBirth - Microseconds(std::llround(elapsed * kYear));
    EXPECT_EQ(abhijit[0].lord, body::saturn);
    EXPECT_EQ(abhijit[0].start, dasaStart);
    EXPECT_EQ(abhijit[0].end, afterYears(dasaStart, 10.0));
    // Saturn's sub-periods: Saturn 10, Jupiter 19 … of 108 parts.
    EXPECT_EQ((*abhijit[0].subPeriods)[1].start, afterYears(dasaStart, 10.0 * 10.0 / 108.0));
    checkContiguous(abhijit);

    // Revati, the last segment, is the second of Rahu's group; 360° reads as 0° (Ashwini, third).
    const auto revati = ashtottariDasaPeriods(kBirth, 355.0, 365.25);
    const double revatiStart = 26 * 360.0 / 27.0;
    EXPECT_EQ(revati[0].lord, body::rahu);
    EXPECT_EQ(revati[0].start,
        kBirth
            - Microseconds(std::llround(12.0 * (1.0 + (355.0 - revatiStart) / (360.0 - revatiStart)) / 4.0 * kYear)));
    const auto full = ashtottariDasaPeriods(kBirth, 360.0, 365.25);
    EXPECT_EQ(full[0].lord, body::rahu);
    EXPECT_EQ(full[0].start, kBirth - Microseconds(std::llround(12.0 * 2.0 / 4.0 * kYear)));
}

TEST(YoginiDasa, FirstYoginiFromTheMoonsNakshatra)
{
    const auto ashwini = yoginiDasaPeriods(kBirth, 0.0, 365.25);
    ASSERT_EQ(ashwini.size(), 24u);
    EXPECT_EQ(ashwini[0].lord, kBhramari);
    EXPECT_EQ(ashwini[0].start, kBirth);
    EXPECT_EQ(ashwini[0].end, afterYears(kBirth, 4.0));
    EXPECT_EQ(ashwini[23].end, afterYears(kBirth, 108.0));
    for (std::size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(ashwini[k].lord, static_cast<std::int64_t>((kBhramari + k) % 8));
    }
    checkContiguous(ashwini);

    // 14° is in Bharani, 0.05 of it behind: Bhadrika's 5 years began a quarter year before birth.
    const auto bharani = yoginiDasaPeriods(kBirth, 14.0, 360.0);
    const double year360 = 360.0 * 86'400'000'000.0;
    const double n = 14.0 * 27.0 / 360.0;
    const Moment dasaStart = kBirth - Microseconds(std::llround((n - 1.0) * 5.0 * year360));
    EXPECT_EQ(bharani[0].lord, kBhadrika);
    EXPECT_EQ(bharani[0].start, dasaStart);
    // Bhadrika's second sub-period (Ulka, 6 of 36 parts) begins 5 × 5 / 36 years in.
    EXPECT_EQ((*bharani[0].subPeriods)[1].start, dasaStart + Microseconds(std::llround(5.0 * 5.0 / 36.0 * year360)));
    checkContiguous(bharani);
}

TEST(MoonDasas, InvalidInputIsRejectedWithItsMessage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double moon;
        double yearDays;
    };
    const Case cases[] = {{nan, 365.25}, {inf, 365.25}, {10.0, nan}, {10.0, inf}, {10.0, 0.0}, {10.0, -360.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moon << " " << c.yearDays);
        try {
            ashtottariDasaPeriods(kBirth, c.moon, c.yearDays);
            ADD_FAILURE() << "Ashtottari accepted the input";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Finite Moon longitude and positive year length required."));
        }
        try {
            yoginiDasaPeriods(kBirth, c.moon, c.yearDays);
            ADD_FAILURE() << "Yogini accepted the input";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A finite Moon longitude and positive year length are required."));
        }
    }
}
