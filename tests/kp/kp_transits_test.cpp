/*
 * Checks the transit search and the lookup of KP divisions by comparing what they return with
 * states recomputed at the same instants. Crossings are probed just before and exactly at their
 * instant, so a test covers both sides of a boundary. The generic search runs on a fixed longitude
 * and a counting step, while the other tests that need positions take them from a calculator for a
 * real body. The fixture loads the division tables before any test runs.
 */
#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "astro/kp_horary_tables.h"
#include "common/errors.h"
#include "kp/kp_transits.h"
#include "transit_fixture.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

using test::lahiriSettings;

class KpTransits : public ::testing::Test {
protected:
    // Runs once for the whole suite, before its first test; tests that read kpSubTable() or
    // kpSubSubTable() depend on it.
    static void SetUpTestSuite() { loadKpHoraryTables(QStringLiteral(":/"), KpHoraryTableSet::without19689); }
};

// The sign and lords of the body at an instant.
std::pair<int, std::vector<int>> stateAt(
    BodyTransitCalculator& calculator, Moment instant, TransitResolution resolution)
{
    // The instant is left out of the pair, so states taken at different instants can be compared
    // directly.
    const TransitRow row = transitRowAt(instant, calculator.positionAt(instant).longitude, resolution);
    return {row.sign, row.lords};
}

std::pair<int, std::vector<int>> stateOf(const TransitRow& row)
{
    return {row.sign, row.lords};
}

// Each crossing shows its change at the precision of its resolution: just before it the body is
// still in the previous row's state, at it in the state the row claims.
TEST_F(KpTransits, EveryCrossingChangesWithinItsPrecision)
{
    struct Case {
        int body;
        TransitResolution resolution;
        Microseconds span;
        Microseconds precision;
    };
    // Each span must be long enough for at least two crossings: the Sun moves about 1° a day, so
    // 70 days take it over two or more 30° sign boundaries.
    const Case cases[] = {
        {body::moon, TransitResolution::sub3, 1h, 1us},
        {body::moon, TransitResolution::sub5, 10min, 1us},
        {body::mercury, TransitResolution::star, Microseconds(std::chrono::days(60)), 1ms},
        {body::ascendant, TransitResolution::subSub, 2h, 1ms},
        {body::sun, TransitResolution::sign, Microseconds(std::chrono::days(70)), 1ms},
    };
    const Moment start = momentOfUtc(2025, 1, 1, 6, 30, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(transitResolutionName(c.resolution).toStdString() + " body " + std::to_string(c.body));
        const std::vector<TransitRow> rows
            = searchTransitsForBody(c.body, start, start + c.span, c.resolution, lahiriSettings());
        // More than two rows means the loop below compares at least two crossings; the assertion
        // also guards front() against an empty list.
        ASSERT_GT(rows.size(), 2u);
        EXPECT_EQ(rows.front().instant, start);
        // A separate calculator recomputes the states, so the rows are not merely compared with
        // themselves.
        BodyTransitCalculator check(c.body, lahiriSettings(), nullptr, 1us);
        EXPECT_EQ(stateAt(check, start, c.resolution), stateOf(rows.front()));
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_LT(rows[i - 1].instant, rows[i].instant);
            // The end of the range is exclusive: a crossing exactly at start + span would not
            // belong to the result.
            EXPECT_LT(rows[i].instant, start + c.span);
            EXPECT_EQ(rows[i].lords.size(), std::size_t(transitLevel(c.resolution)));
            // For a precision of 1ms, a row at t must still show the previous row's state at t -
            // 1ms and its own at t. This holds only while neighbouring crossings lie further apart
            // than the precision.
            EXPECT_EQ(stateAt(check, rows[i].instant - c.precision, c.resolution), stateOf(rows[i - 1])) << i;
            EXPECT_EQ(stateAt(check, rows[i].instant, c.resolution), stateOf(rows[i])) << i;
            EXPECT_NE(stateOf(rows[i]), stateOf(rows[i - 1])) << i;
        }
    }
}

TEST_F(KpTransits, TheSearchRefusesABackwardRangeStopsWhenCancelledAndReportsProgress)
{
    const Moment start = momentOfUtc(2025, 1, 1);
    // The longitude never changes, yet rows are still expected: the generic search adds a row for
    // each step and leaves finding real changes to the step function.
    const auto longitude = [](Moment) { return 10.0; };
    int steps = 0;
    const auto step = [&steps](Moment t, TransitResolution) {
        ++steps;
        return t + 1min;
    };
    try {
        // Equal start and end count as a wrong range too, so an empty range throws instead of
        // giving an empty list.
        searchTransits(start, start, longitude, step, TransitResolution::sign);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("End must be after start"));
    }
    // No step was taken, so the range is checked before the search begins.
    EXPECT_EQ(steps, 0);

    std::vector<int> reports;
    int yields = 0;
    TransitSearchHooks hooks;
    hooks.progress = [&reports](int rows) { reports.push_back(rows); };
    hooks.yield = [&yields] { ++yields; };
    const std::vector<TransitRow> rows
        = searchTransits(start, start + 70min, longitude, step, TransitResolution::sign, hooks);
    // One row at the start and one for each minute up to +69min make 70; the step that lands on
    // +70min reaches the end and adds none.
    EXPECT_EQ(rows.size(), 70u);
    EXPECT_TRUE(rows.back().lords.empty());
    // Progress comes after every 32 rows, with a yield each time; the last 6 of the 70 rows bring
    // no closing report.
    EXPECT_EQ(reports, (std::vector<int> {32, 64}));
    EXPECT_EQ(yields, 2);

    // The cancel is read before every row, also after a yield.
    bool cancel = false;
    // The flag starts false, so rows are collected until the first yield raises it; the search
    // then throws and hands back no partial list.
    hooks.yield = [&cancel] { cancel = true; };
    hooks.cancelled = [&cancel] { return cancel; };
    try {
        searchTransits(start, start + 70min, longitude, step, TransitResolution::sign, hooks);
        FAIL() << "not cancelled";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Transit report cancelled"));
    }

    // A step that returns its own argument would keep the search at one instant forever, so
    // standing still is an error.
    try {
        searchTransits(
            start, start + 1h, longitude, [](Moment t, TransitResolution) { return t; }, TransitResolution::sign);
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Transit search did not advance"));
    }
    EXPECT_THROW(searchTransitsForBody(body::fortuna, start, start + 1h, TransitResolution::sign, lahiriSettings()),
        ArgumentError);
}

TEST_F(KpTransits, TheBoundaryBeforeMirrorsTheBoundaryAfter)
{
    for (const int body : {body::moon, body::mercury, body::ascendant}) {
        SCOPED_TRACE(body);
        BodyTransitCalculator calculator(body, lahiriSettings());
        const Moment start = momentOfUtc(2023, 4, 25, 3, 0, 0); // Mercury retrograde
        // With false the numbers are those of kpSubTable(); without it, divisionAt numbers the
        // finer divisions of kpSubSubTable().
        const TransitDivisionAt entered = nextKpDivision(calculator, start, false);
        EXPECT_EQ(entered.number, divisionAt(calculator, entered.instant, false).number);
        EXPECT_NE(entered.number, divisionAt(calculator, start, false).number);
        // The step must stay inside the division just entered. The ascendant turns about 15° an
        // hour, so 20s is roughly 0.08°, while slow Mercury can take a full hour.
        const Moment inside = entered.instant + (body == body::mercury ? Microseconds(1h) : Microseconds(20s));
        ASSERT_EQ(divisionAt(calculator, inside, false).number, entered.number);
        const TransitDivisionAt before = previousKpBoundary(calculator, inside);
        // The boundary found backwards carries the number of the division that starts there, not
        // of the one left behind, and may lie up to 3ms early.
        EXPECT_EQ(before.number, entered.number);
        EXPECT_LE(before.instant, entered.instant);
        EXPECT_LT(entered.instant - before.instant, 3ms);
    }
}

TEST_F(KpTransits, UpcomingSubPeriodsStartAtTheInstantThenAtSubBoundaries)
{
    BodyTransitCalculator moon(body::moon, lahiriSettings());
    const Moment start = momentOfUtc(2025, 3, 14, 17, 42, 11);
    const std::vector<KpSubTransit> subs = kpSubTransits(moon, start);
    ASSERT_EQ(subs.size(), 10u);
    EXPECT_EQ(subs.front().instant, start);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        SCOPED_TRACE(i);
        const KpSubTransit& sub = subs[i];
        const KpSubEntry row = *tableEntryByNumber(kpSubTable(), divisionAt(moon, sub.instant, false).number);
        EXPECT_EQ(std::make_tuple(sub.signLord, sub.starLord, sub.subLord),
            std::make_tuple(row.signLord, row.starLord, row.subLord));
        // Only the children carry a sub-sub lord; at the sub level it stays unset.
        EXPECT_FALSE(sub.subSubLord);
        ASSERT_FALSE(sub.children.empty());
        EXPECT_EQ(sub.children.front().instant, sub.instant);
        // The first sub is skipped because it starts at the requested instant, which need not be a
        // boundary.
        if (i > 0) {
            EXPECT_GT(sub.instant, subs[i - 1].instant);
            EXPECT_NE(divisionAt(moon, sub.instant - 1ms, false).number, divisionAt(moon, sub.instant, false).number);
        }
        for (std::size_t k = 0; k < sub.children.size(); ++k) {
            const KpSubTransit& child = sub.children[k];
            EXPECT_EQ(std::make_tuple(child.signLord, child.starLord, child.subLord),
                std::make_tuple(sub.signLord, sub.starLord, sub.subLord));
            ASSERT_TRUE(child.subSubLord);
            if (k == 0 && i > 0) {
                // Moving forward the Moon enters a sub at its first sub-sub, ruled by the sub lord,
                // even where the sub-sub table's stored start lies a moment after the sub's.
                EXPECT_EQ(*child.subSubLord, sub.subLord);
            } else {
                // The first child of the first sub is checked here too: it may start in the middle
                // of a sub, so its lord need not be the sub lord.
                const KpSubSubEntry at = *tableEntryByNumber(kpSubSubTable(), divisionAt(moon, child.instant).number);
                EXPECT_EQ(*child.subSubLord, at.subSubLord);
            }
            if (k > 0) {
                EXPECT_GT(child.instant, sub.children[k - 1].instant);
            }
        }
        // The sub-sub periods fill their sub: the last one runs up to the next sub (the two tables'
        // stored starts differ in their last decimals, a few milliseconds of the Moon's motion).
        if (i + 1 < subs.size()) {
            EXPECT_LT(std::chrono::abs(nextKpDivision(moon, sub.children.back().instant).instant - subs[i + 1].instant),
                100ms);
        }
    }
}

TEST_F(KpTransits, PagingForwardThenBackReturnsToTheBoundaryStart)
{
    BodyTransitCalculator moon(body::moon, lahiriSettings());
    // The walk starts on a boundary because paging back lands on one; from the middle of a sub it
    // could not return to the same instant.
    const Moment first = nextKpDivision(moon, momentOfUtc(2025, 6, 1), false).instant;
    const Moment next = upcomingTransitsPageStart(moon, first, +1);
    Moment walked = first;
    // A page is ten subs, the same number kpSubTransits() returns.
    for (int i = 0; i < 10; ++i) {
        walked = nextKpDivision(moon, walked, false).instant;
    }
    EXPECT_EQ(next, walked);
    const Moment back = upcomingTransitsPageStart(moon, next, -1);
    EXPECT_LT(std::chrono::abs(back - first), 3ms);
    // A few milliseconds of drift are allowed, but not a slip into the preceding sub.
    EXPECT_EQ(divisionAt(moon, back, false).number, divisionAt(moon, first, false).number);
}

TEST_F(KpTransits, ChoosingALevelClearsTheDeeperOnesAndFindsTheDivision)
{
    const std::vector<KpSubSubEntry>& table = kpSubSubTable();
    TransitDivisionChoice choice;
    // Twelve signs give only seven lords, since the nodes own none and some planets own two.
    EXPECT_EQ(transitLevelOptions(choice, 0).size(), 7u); // the sign lords
    EXPECT_TRUE(transitLevelOptions(choice, 1).empty());
    const KpSubSubEntry& target = table[500];
    chooseTransitLevel(choice, 0, target.signLord);
    chooseTransitLevel(choice, 1, target.starLord);
    chooseTransitLevel(choice, 2, target.subLord);
    // Three lords are not enough; the division is set only once the fourth level is chosen.
    EXPECT_FALSE(choice.chosenDivision);
    const std::vector<int> last = transitLevelOptions(choice, 3);
    EXPECT_NE(std::find(last.begin(), last.end(), target.subSubLord), last.end());
    chooseTransitLevel(choice, 3, target.subSubLord);
    ASSERT_TRUE(choice.chosenDivision);
    EXPECT_EQ(choice.chosenDivision->signLord, target.signLord);
    EXPECT_EQ(choice.chosenDivision->subSubLord, target.subSubLord);

    // Switches to 0, or to 2 if the target's sign lord is already 0, so the top level really
    // changes.
    chooseTransitLevel(choice, 0, target.signLord == 0 ? 2 : 0);
    EXPECT_FALSE(choice.chosenDivision);
    EXPECT_FALSE(choice.levelChoices[1] || choice.levelChoices[2] || choice.levelChoices[3]);
    EXPECT_TRUE(transitLevelOptions(choice, 2).empty());
}

TEST_F(KpTransits, EntryIntoASubSubDivision)
{
    BodyTransitCalculator moon(body::moon, lahiriSettings());
    const Moment start = momentOfUtc(2025, 2, 10, 12, 0, 0);
    const int here = divisionAt(moon, start).number;
    // When the body already stands in the wanted division, the answer is the start itself, not the
    // next entry a turn later.
    EXPECT_EQ(findKpSubdivisionEntry(moon, start, here), start);

    // A division a little further on, and one just behind (reached after a whole turn).
    const std::vector<KpSubSubEntry>& table = kpSubSubTable();
    const auto index
        = std::find_if(table.begin(), table.end(), [here](const auto& e) { return e.number == here; }) - table.begin();
    for (const long offset : {5L, -1L}) {
        SCOPED_TRACE(offset);
        // Adding 2193 before the modulo keeps the index from going negative: index 0 with offset
        // -1 wraps to 2192, the last division before 0° Aries.
        const int number = table[std::size_t((index + offset + 2193) % 2193)].number;
        const Moment entered = findKpSubdivisionEntry(moon, start, number);
        EXPECT_GT(entered, start);
        EXPECT_EQ(divisionAt(moon, entered).number, number);
        EXPECT_NE(divisionAt(moon, entered - 1ms).number, number);
        // Five divisions ahead take the Moon less than a day, but the one just behind needs almost
        // a full turn of about 27 days, hence the limit of 30.
        EXPECT_LT(entered - start, Microseconds(std::chrono::days(offset > 0 ? 1 : 30)));
    }
    try {
        findKpSubdivisionEntry(moon, start, 999999);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unknown subdivision"));
    }
}

} // namespace
} // namespace kelvora
