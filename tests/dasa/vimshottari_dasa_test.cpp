#include <gtest/gtest.h>

#include "astro/nakshatra.h"
#include "common/errors.h"
#include "dasa/dasa_period.h"
#include "dasa/vimshottari_dasa.h"

using namespace kelvora;
using namespace std::chrono;

namespace {

constexpr int kKetu = 0, kVenus = 1, kSun = 2, kMercury = 8;

Microseconds dhms(int days, int hours, int minutes = 0, int secs = 0)
{
    return duration_cast<Microseconds>(std::chrono::days(days) + std::chrono::hours(hours)
        + std::chrono::minutes(minutes) + std::chrono::seconds(secs));
}

VimshottariPeriod mainPeriod(int lord, double yearDays)
{
    VimshottariPeriod period;
    period.lord = lord;
    period.start = momentOfUtc(1990, 5, 17, 4, 31, 7);
    period.end = period.start + durationOfDasaDays(kVimshottariYears[static_cast<std::size_t>(lord)] * yearDays);
    return period;
}

// The tree of one main period.
VimshottariTree treeOf(const VimshottariPeriod& period, double yearDays)
{
    return VimshottariTree(std::span(&period, 1), yearDays);
}

template <typename Period> Microseconds length(const Period& p)
{
    return p.end - p.start;
}

// Walks a tree and checks what holds at every level: children follow each other without gap,
// the first has the parent's lord and the order goes on cyclically, the ninth ends at the
// parent's end. Counts the records of each level.
void checkChildren(const VimshottariPeriod& parent, int level, std::vector<int>& counts)
{
    const auto& children = parent.subPeriods;
    ASSERT_EQ(children.size(), 9u);
    counts[static_cast<std::size_t>(level)] += 9;
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(children[k].lord, (parent.lord + static_cast<std::int64_t>(k)) % 9);
        EXPECT_EQ(children[k].start, k == 0 ? parent.start : children[k - 1].end);
        EXPECT_LE(children[k].start, children[k].end);
        if (level < 4) {
            checkChildren(children[k], level + 1, counts);
        } else {
            EXPECT_TRUE(children[k].subPeriods.empty());
        }
    }
    EXPECT_EQ(children[8].end, parent.end);
}

} // namespace

TEST(DasaDuration, DaysTruncatedStepByStep)
{
    struct Case {
        double days;
        Microseconds expected;
    };
    const Case cases[] = {
        {147.0, dhms(147, 0)},
        {7.0 * 365.25, dhms(2556, 18)},
        // 7 × 7 × 7 / 14,400 × 365.25 = 8.7000520833… days: 16.80125 h, 48.075 min, 4.5 s.
        {7.0 * 7.0 * 7.0 / 14'400.0 * 365.25, dhms(8, 16, 48, 4)},
        {0.5 / 86'400.0, Microseconds(0)},
        {-0.25, -dhms(1, 0) + dhms(0, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(durationOfDasaDays(c.days), c.expected);
    }
}

TEST(DasaDuration, YearLengthBySetting)
{
    EXPECT_EQ(dasaYearDays(u"days360"), 360.0);
    EXPECT_EQ(dasaYearDays(u"days365"), 365.25);
    EXPECT_EQ(dasaYearDays(u"days327"), 327.85);
    EXPECT_EQ(dasaYearDays(u"days400"), 327.85);
}

TEST(VimshottariSubPeriods, LengthsOfTheTraditionalExamples)
{
    const VimshottariTree ketu360 = treeOf(mainPeriod(kKetu, 360.0), 360.0);
    EXPECT_EQ(length(ketu360.front().subPeriods.front()), dhms(147, 0));

    const VimshottariTree venus = treeOf(mainPeriod(kVenus, 365.25), 365.25);
    EXPECT_EQ(length(venus.front().subPeriods.front()), dhms(1217, 12));

    const VimshottariTree ketu = treeOf(mainPeriod(kKetu, 365.25), 365.25);
    EXPECT_EQ(length(ketu.front()), dhms(2556, 18));
    const VimshottariPeriod& anthra = ketu.front().subPeriods.front().subPeriods.front();
    EXPECT_EQ(anthra.lord, kKetu);
    EXPECT_EQ(length(anthra), dhms(8, 16, 48, 4));
    // 7^5 / 207,360,000 × 365.25 = 0.0296044… days at the deepest level.
    const VimshottariPeriod& pran = anthra.subPeriods.front().subPeriods.front();
    EXPECT_EQ(length(pran), dhms(0, 0, 42, 37));
}

TEST(VimshottariSubPeriods, TreeOfFourLevelsBelowEachMainPeriod)
{
    for (const double yearDays : {360.0, 365.25, 327.85}) {
        for (const int lord : {kKetu, kSun, kMercury}) {
            SCOPED_TRACE(testing::Message() << yearDays << " lord " << lord);
            const VimshottariTree tree = treeOf(mainPeriod(lord, yearDays), yearDays);
            ASSERT_EQ(tree.size(), 1u);
            std::vector<int> counts(5, 0);
            checkChildren(tree.front(), 1, counts);
            EXPECT_EQ(counts, (std::vector<int> {0, 9, 81, 729, 6561}));
            EXPECT_EQ(tree.allPeriods().size(), 7381u);
        }
    }
    // After Mercury comes Ketu.
    const VimshottariTree mercury = treeOf(mainPeriod(kMercury, 365.25), 365.25);
    EXPECT_EQ(mercury.front().subPeriods[1].lord, kKetu);
}

TEST(VimshottariSubPeriods, NinthAbsorbsTheTruncation)
{
    // A main period that ends half a day late: the ninth bhukti takes the whole surplus, so the
    // eight before it keep their computed lengths.
    VimshottariPeriod period = mainPeriod(kVenus, 365.25);
    period.end += dhms(0, 12);
    const VimshottariTree tree = treeOf(period, 365.25);
    const auto& bhuktis = tree.front().subPeriods;
    EXPECT_EQ(length(bhuktis[0]), dhms(1217, 12));
    EXPECT_EQ(bhuktis[8].end, period.end);
    EXPECT_EQ(length(bhuktis[8]), durationOfDasaDays(20.0 * 7.0 / 120.0 * 365.25) + dhms(0, 12));
}

TEST(MuddhaSubPeriods, OneHundredTwentiethOfTheNatalBhukti)
{
    DasaPeriod sun;
    sun.lord = kSun;
    sun.start = momentOfUtc(2024, 8, 3, 10, 0, 0);
    sun.end = sun.start + durationOfDasaDays(6.0 * 365.25 / 120.0);
    sun.subPeriods.emplace();
    splitIntoSubPeriods(sun, 365.25);
    const auto& subs = *sun.subPeriods;
    ASSERT_EQ(subs.size(), 9u);
    // 6 × 6 / 120 × 3.04375 = 0.913125 days; the product of doubles lies just below, so the
    // truncation at every step gives 53 seconds, not 54.
    EXPECT_EQ(length(subs[0]), dhms(0, 21, 54, 53));
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(subs[k].lord, (kSun + static_cast<int>(k)) % 9);
        EXPECT_EQ(subs[k].start, k == 0 ? sun.start : subs[k - 1].end);
        EXPECT_FALSE(subs[k].subPeriods.has_value());
    }
    EXPECT_EQ(subs[8].end, sun.end);
}

TEST(VimshottariSubPeriods, LordOutsideTheCycleIsRejected)
{
    VimshottariPeriod period = mainPeriod(kKetu, 365.25);
    period.lord = 9;
    EXPECT_THROW(treeOf(period, 365.25), ArgumentError);
    DasaPeriod muddha;
    muddha.lord = -1;
    muddha.subPeriods.emplace();
    EXPECT_THROW(splitIntoSubPeriods(muddha, 365.25), ArgumentError);
}

TEST(NatalVimshottari, MainPeriodsFromTheMoonsNakshatra)
{
    const Moment birth = momentOfUtc(1984, 6, 21, 11, 42, 5);
    // At the first degree of Ashwini a whole Ketu period begins at birth; of Bharani, Venus.
    const auto ketu = natalVimshottariPeriods(birth, 0.0, 365.25);
    ASSERT_EQ(ketu.size(), 9u);
    EXPECT_EQ(ketu[0].lord, kKetu);
    EXPECT_EQ(ketu[0].start, birth);
    EXPECT_EQ(length(ketu[0]), dhms(2556, 18));
    const auto venus = natalVimshottariPeriods(birth, 40.0 / 3.0, 360.0);
    EXPECT_EQ(venus[0].lord, kVenus);
    EXPECT_EQ(venus[0].start, birth);
    EXPECT_EQ(length(venus[0]), dhms(7200, 0));

    // Half way through Bharani (Venus's): 10 of 20 years lie before birth, and the fraction of a
    // second of the birth moment is dropped first.
    const auto half = natalVimshottariPeriods(birth + Microseconds(999'999), 20.0, 365.25);
    EXPECT_EQ(half[0].lord, kVenus);
    EXPECT_EQ(half[0].start, birth - dhms(3652, 12));
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(half[k].lord, (kVenus + static_cast<int>(k)) % 9);
        EXPECT_EQ(half[k].start, k == 0 ? half[0].start : half[k - 1].end);
        EXPECT_EQ(
            length(half[k]), durationOfDasaDays(kVimshottariYears[static_cast<std::size_t>(half[k].lord)] * 365.25));
    }
}

TEST(NatalVimshottari, BalanceAtBirthIsThePartOfTheNakshatraAhead)
{
    struct Case {
        double moon;
        int lord;
        double remainingFraction, remainingYears;
    };
    const Case cases[] = {
        {0.0, kKetu, 1.0, 7.0}, // first degree of Ashwini: the whole Ketu period
        {20.0, kVenus, 0.5, 10.0}, // half way through Bharani
        {30.0, kSun, 0.75, 4.5}, // Krittika (26°40' to 40°), a quarter crossed
        {360.0 - 10.0 / 3.0, kMercury, 0.25, 4.25}, // last pada of Revati
        {-10.0 / 3.0, kMercury, 0.25, 4.25}, // the same longitude, not reduced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moon);
        const VimshottariBalance balance = vimshottariBalanceAtBirth(c.moon);
        EXPECT_EQ(balance.lord, c.lord);
        EXPECT_NEAR(balance.remainingFraction, c.remainingFraction, 1e-12);
        EXPECT_NEAR(balance.elapsedFraction, 1.0 - c.remainingFraction, 1e-12);
        EXPECT_NEAR(balance.remainingYears, c.remainingYears, 1e-11);
    }

    // The first period runs out when the balance does (to the whole second the durations keep).
    const Moment birth = momentOfUtc(1984, 6, 21, 11, 42, 5);
    const VimshottariBalance balance = vimshottariBalanceAtBirth(301.7);
    const auto periods = natalVimshottariPeriods(birth, 301.7, 365.25);
    EXPECT_EQ(periods[0].lord, balance.lord);
    const double daysLeft = duration<double, std::ratio<86400>>(periods[0].end - birth).count();
    EXPECT_NEAR(daysLeft, balance.remainingYears * 365.25, 2.0 / 86400.0);
}

// Records of a tree's level `depth` (0: the main periods), in time order.
std::vector<const VimshottariPeriod*> levelOf(const VimshottariTree& tree, int depth)
{
    std::vector<const VimshottariPeriod*> level;
    for (const VimshottariPeriod& period : tree) {
        level.push_back(&period);
    }
    for (int d = 0; d < depth; ++d) {
        std::vector<const VimshottariPeriod*> next;
        for (const VimshottariPeriod* parent : level) {
            for (const VimshottariPeriod& child : parent->subPeriods) {
                next.push_back(&child);
            }
        }
        level = std::move(next);
    }
    return level;
}

TEST(NatalVimshottari, FewerLevelsAreTheUpperLevelsOfTheFullTree)
{
    const Moment birth = momentOfUtc(2001, 2, 3, 4, 5, 6);
    // A year length no other test uses: the shallow trees are made before the full one, which
    // must not take their shorter shapes, and again after it, from its shapes.
    const double yearDays = 351.5;
    std::vector<VimshottariTree> before;
    for (int levels = 1; levels < kVimshottariLevels; ++levels) {
        before.push_back(natalVimshottariPeriods(birth, 301.7, yearDays, levels));
    }
    const VimshottariTree full = natalVimshottariPeriods(birth, 301.7, yearDays);
    EXPECT_EQ(full.levels(), kVimshottariLevels);
    EXPECT_EQ(levelOf(full, 4).size(), 59'049u);
    for (int levels = 1; levels < kVimshottariLevels; ++levels) {
        SCOPED_TRACE(levels);
        const VimshottariTree after = natalVimshottariPeriods(birth, 301.7, yearDays, levels);
        for (const VimshottariTree* tree :
            {static_cast<const VimshottariTree*>(&before[static_cast<std::size_t>(levels - 1)]), &after}) {
            EXPECT_EQ(tree->levels(), levels);
            std::size_t records = 0;
            for (int depth = 0; depth < levels; ++depth) {
                const auto shallow = levelOf(*tree, depth), deep = levelOf(full, depth);
                ASSERT_EQ(shallow.size(), deep.size());
                records += shallow.size();
                for (std::size_t k = 0; k < shallow.size(); ++k) {
                    EXPECT_EQ(shallow[k]->lord, deep[k]->lord);
                    EXPECT_EQ(shallow[k]->start, deep[k]->start);
                    EXPECT_EQ(shallow[k]->end, deep[k]->end);
                    EXPECT_EQ(shallow[k]->subPeriods.empty(), depth == levels - 1);
                }
            }
            EXPECT_EQ(tree->allPeriods().size(), records);
        }
    }
    EXPECT_THROW(natalVimshottariPeriods(birth, 301.7, yearDays, 0), ArgumentError);
    EXPECT_THROW(natalVimshottariPeriods(birth, 301.7, yearDays, kVimshottariLevels + 1), ArgumentError);
}

TEST(NatalVimshottari, FiveLevelsOfRecords)
{
    auto periods = natalVimshottariPeriods(momentOfUtc(2001, 2, 3, 4, 5, 6), 301.7, 327.85);
    std::vector<int> counts(5, 0);
    counts[0] = static_cast<int>(periods.size());
    for (const auto& period : periods) {
        checkChildren(period, 1, counts);
    }
    EXPECT_EQ(counts, (std::vector<int> {9, 81, 729, 6561, 59049}));
    EXPECT_EQ(periods.allPeriods().size(), 66'429u);

    // The ranges still point into the array after the tree has moved.
    const VimshottariTree moved = std::move(periods);
    EXPECT_EQ(moved.front().subPeriods.data(), moved.allPeriods().data() + 9);
    EXPECT_EQ(moved[8].subPeriods.back().subPeriods.back().subPeriods.back().subPeriods.data(),
        moved.allPeriods().data() + 66'429 - 9);
}
