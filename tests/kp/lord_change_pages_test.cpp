/*
 * Checks the paged list of lord changes at two levels: the rows computed from a body's motion, and
 * the pager that stores pages and says which start still needs computing. The row tests recompute
 * the lords around each row's end, so that rows must join without gaps. The pager tests do no
 * astronomy. They play the caller: they read the pending start, then hand made-up rows to finish()
 * or a message to fail() under the start they answer.
 */
#include <gtest/gtest.h>

#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/kp_lord_chain.h"
#include "kp/lord_change_pages.h"
#include "transit_fixture.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

using test::lahiriSettings;

// The lords a table of `levels` levels shows for the body at `instant`.
std::vector<int> shownLords(BodyTransitCalculator& calculator, Moment instant, int levels)
{
    const double x = calculator.positionAt(instant).longitude;
    std::vector<int> lords {signLordOfLongitude(x)};
    const std::vector<int> chain = kpLordChain(9, x).lords;
    // The sign lord takes one level, so 6 levels add the first 5 chain lords and 10 levels add all
    // 9. More than 10 would read past the chain's end.
    lords.insert(lords.end(), chain.begin(), chain.begin() + (levels - 1));
    return lords;
}

// Cut the same way as shownLords, so that the two lists compare element by element.
std::vector<int> rowLords(const LordChangeRow& row, int levels)
{
    std::vector<int> lords {row.signLord};
    lords.insert(lords.end(), row.chain.begin(), row.chain.begin() + (levels - 1));
    return lords;
}

TEST(LordChangePages, EveryRowEndsWhenAShownLordChangesAndTheNextStartsThere)
{
    for (const int levels : {6, 10}) {
        SCOPED_TRACE(levels);
        BodyTransitCalculator moon(body::moon, lahiriSettings());
        const Moment start = momentOfUtc(2025, 1, 1, 6, 30, 0);
        const std::vector<LordChangeRow> rows = computeLordChangePage(moon, start, levels);
        ASSERT_EQ(rows.size(), 15u);
        Moment from = start;
        for (const LordChangeRow& row : rows) {
            EXPECT_GT(row.end, from);
            // All nine lords are compared even when only 6 levels are shown: a row carries the
            // full chain of its start.
            const std::vector<int> nine = kpLordChain(9, moon.positionAt(from).longitude).lords;
            EXPECT_TRUE(std::equal(nine.begin(), nine.end(), row.chain.begin())) << "the lords of the row's start";
            // The end belongs to the next row: one millisecond earlier the shown lords still hold,
            // at the end itself at least one differs.
            EXPECT_EQ(shownLords(moon, row.end - 1ms, levels), rowLords(row, levels));
            EXPECT_NE(shownLords(moon, row.end, levels), rowLords(row, levels));
            from = row.end;
        }
    }
}

TEST(LordChangePages, ARetrogradeBodyLeavesThroughTheSpansStart)
{
    // Mercury is retrograde from 21 April to 15 May 2023.
    BodyTransitCalculator mercury(body::mercury, lahiriSettings());
    const Moment start = momentOfUtc(2023, 4, 25);
    ASSERT_LT(mercury.positionAt(start).speed, 0);
    // Five chain lords plus the sign lord make the six levels asked for below. With the longitude
    // falling, the body leaves this span below its start, not above its end.
    const DegreeSpan span = kpLordChain(5, mercury.positionAt(start).longitude).span;
    const LordChangeRow row = lordChangeRowAt(mercury, start, 6);
    EXPECT_LT(mercury.positionAt(row.end).longitude, span.start);
    EXPECT_GE(mercury.positionAt(row.end - 1ms).longitude, span.start);
}

// Only the end is set, since the pager tests read nothing else of a row.
LordChangeRow rowEnding(Moment end)
{
    LordChangeRow row;
    row.end = end;
    return row;
}

TEST(LordChangePager, CachesPagesAndComputesOnlyAStartWithoutOne)
{
    const Moment now = momentOfUtc(2025, 1, 1);
    LordChangePager pager;
    pager.start(now);
    EXPECT_TRUE(pager.calculating());
    EXPECT_EQ(pager.pending(), now);
    EXPECT_EQ(pager.rowsShown(), nullptr);
    pager.finish(now, {rowEnding(now + 1h), rowEnding(now + 2h)});
    EXPECT_FALSE(pager.calculating());
    EXPECT_EQ(pager.currentIndex(), 0);

    // ">>" on the last page computes the page from its last row's end.
    pager.next(now);
    EXPECT_EQ(pager.pending(), now + 2h);
    pager.finish(now + 2h, {rowEnding(now + 3h)});
    EXPECT_EQ(pager.currentIndex(), 1);

    // "<<" shows the stored page; ">>" from there moves through the cache.
    pager.previous();
    EXPECT_EQ(pager.currentIndex(), 0);
    EXPECT_FALSE(pager.calculating());
    EXPECT_EQ(pager.rowsShown()->back().end, now + 2h);
    pager.next(now);
    EXPECT_FALSE(pager.calculating());
    EXPECT_EQ(pager.currentIndex(), 1);
    // The second call finds no earlier page and leaves the index at 0.
    pager.previous();
    pager.previous();
    EXPECT_EQ(pager.currentIndex(), 0);

    // A level change drops the pages and starts at now.
    const Moment later = now + 24h;
    pager.changeLevel(9, later);
    EXPECT_EQ(pager.levelCount(), 9);
    EXPECT_TRUE(pager.pages().empty());
    EXPECT_EQ(pager.currentIndex(), -1);
    EXPECT_EQ(pager.pending(), later);
    // The computation it overtook ends without effect.
    pager.finish(now + 3h, {rowEnding(now + 4h)});
    EXPECT_TRUE(pager.pages().empty());
    EXPECT_TRUE(pager.calculating());
}

TEST(LordChangePager, AFailureClearsTheFlagAndNextThenLoadsFromNow)
{
    const Moment now = momentOfUtc(2025, 1, 1);
    LordChangePager pager;
    pager.start(now);
    pager.fail(now, QStringLiteral("No transit found within 274 years"));
    EXPECT_FALSE(pager.calculating());
    EXPECT_EQ(pager.error(), QStringLiteral("No transit found within 274 years"));
    EXPECT_EQ(pager.currentIndex(), -1);
    const Moment later = now + 1h;
    // With no page stored there is no last row to continue from, so the moment passed in becomes
    // the start.
    pager.next(later);
    EXPECT_TRUE(pager.calculating());
    EXPECT_EQ(pager.pending(), later);
    pager.finish(later, {});
    EXPECT_TRUE(pager.pages().empty()) << "an empty list adds no page";
    EXPECT_FALSE(pager.error());
}

} // namespace
} // namespace kelvora
