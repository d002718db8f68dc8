#include <gtest/gtest.h>

#include "dasa/kp_dasa_periods.h"
#include "support/test_support.h"

namespace kelvora {
namespace {

constexpr int Su = 0, Mo = 1, Ma = 2, Me = 3, Ju = 4, Ve = 5, Sa = 6, Ra = 7, Ke = 8;

// A birth with the Moon at 20° (Bharani, Venus's nakshatra): the cycle opens with Venus.
const VimshottariTree& venusBirth()
{
    static const VimshottariTree tree = natalVimshottariPeriods(momentOfUtc(1990, 5, 23, 10, 0, 0), 20.0, 365.25);
    return tree;
}

TEST(KpDasaPeriods, VimshottariIndexesMapBodiesBothWaysWithKetuAtZero)
{
    const int bodies[] = {Ke, Ve, Su, Mo, Ma, Ra, Ju, Sa, Me};
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(bodyOfVimshottariIndex(index), bodies[index]);
        EXPECT_EQ(vimshottariIndexOfBody(bodies[index]), index);
    }
    EXPECT_EQ(vimshottariIndexOfBody(9), 0);
    EXPECT_EQ(vimshottariIndexOfBody(-1), 0);
    EXPECT_EQ(bodyOfVimshottariIndex(9), Su);
}

TEST(KpDasaPeriods, BhuktisFollowTheMahadasasFromTheBirthLordWithTheBodyInEach)
{
    const auto mahadasas = venusBirth().mainPeriods();
    const std::vector<BhuktiEntry> venus = bhuktisOfBody(mahadasas, Ve);
    ASSERT_EQ(venus.size(), 9u);
    const int lords[] = {Ve, Su, Mo, Ma, Ra, Ju, Sa, Me, Ke};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(bodyOfVimshottariIndex(venus[i].mahadasaLord), lords[i]);
    }
    // The birth lord's own bhukti opens its mahadasa, which began before birth.
    EXPECT_EQ(venus[0].range, formatKpPeriodDateRange(mahadasas[0].subPeriods[0]));
    EXPECT_EQ(mahadasaRangeOfBody(mahadasas, Ve), formatKpPeriodDateRange(mahadasas[0]));
    EXPECT_LT(mahadasas[0].start, momentOfUtc(1990, 5, 23, 10, 0, 0));
    // Ketu is found through index 0: its mahadasa is the ninth, its bhukti the ninth of Venus's.
    EXPECT_EQ(mahadasaRangeOfBody(mahadasas, Ke), formatKpPeriodDateRange(mahadasas[8]));
    EXPECT_EQ(bhuktisOfBody(mahadasas, Ke)[0].range, formatKpPeriodDateRange(mahadasas[0].subPeriods[8]));
    EXPECT_EQ(mahadasaRangeOfBody({}, Ve), QString());
    EXPECT_TRUE(bhuktisOfBody({}, Ve).empty());
}

TEST(KpDasaPeriods, RangesReadDayFirst)
{
    VimshottariPeriod period;
    period.start = momentOfUtc(2001, 2, 25, 23, 59, 59);
    period.end = momentOfUtc(2012, 11, 3, 0, 0, 0);
    EXPECT_EQ(formatKpPeriodDateRange(period), QStringLiteral("25/02/2001 - 03/11/2012"));
}

} // namespace
} // namespace kelvora
