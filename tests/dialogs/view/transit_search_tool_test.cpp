#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "astro/body_index.h"
#include "astro/kp_horary_tables.h"
#include "common/errors.h"
#include "dialogs/view/transit_search_tool.h"
#include "kp/transit_report.h"
#include "settings/app_settings.h"

using namespace kelvora;

namespace {

// A fixed clock keeps the default search start the same on each run. The time is deliberately not
// midnight, so a search that should start at midnight can be told from one that starts now.
const LocalDateTime kNow {std::chrono::year(2025) / 1 / 1, 10, 20, 30, 250000};

struct SearchFixture {
    AppSettings settings;
    std::optional<std::chrono::year_month_day> pickedDate;
    std::vector<DatePickerRange> ranges;
    struct Call {
        int body;
        Moment from;
        int number;
    };
    std::vector<Call> calls;
    // Left empty, the search echoes its start moment, as if the body already stood in the
    // division. A test sets it to make the search fail.
    std::function<Moment(int, Moment, int)> answer;

    // The tables have to be loaded before a test reads kpSubSubTable(), so each test builds its
    // fixture first.
    SearchFixture() { loadKpHoraryTables(QStringLiteral(":/"), KpHoraryTableSet::without19689); }

    AstronomyToolEnvironment environment(bool large)
    {
        AstronomyToolEnvironment e;
        e.settings = &settings;
        e.now = [] { return kNow; };
        e.large = large;
        e.pickers.pickDate = [this](QWidget*, DatePickerRange range, std::chrono::year_month_day) {
            // The offered range is recorded even when no date is scripted, in which case the
            // picker returns nothing.
            ranges.push_back(range);
            return pickedDate;
        };
        return e;
    }
    TransitSearchTool::Find find()
    {
        return [this](int body, Moment from, int number) {
            calls.push_back({body, from, number});
            return answer ? answer(body, from, number) : from;
        };
    }
};

// Chooses the four lords of a table entry through the drop-downs.
void chooseEntry(TransitSearchTool& tool, const KpSubSubEntry& entry)
{
    const int lords[] = {entry.signLord, entry.starLord, entry.subLord, entry.subSubLord};
    // The order matters: a box becomes enabled only after the level above it has a lord, so the
    // lords are set from sign down to sub-sub.
    for (int level = 0; level < 4; ++level) {
        QComboBox* box = tool.levelBox(level);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // an incomplete choice.
        ASSERT_TRUE(box->isEnabled()) << level;
        box->setCurrentIndex(box->findData(lords[level]));
    }
}

TEST(TransitSearchTool, ANewSignLordClearsTheDeeperChoices)
{
    SearchFixture fixture;
    TransitSearchTool tool(fixture.environment(false), fixture.find());
    EXPECT_TRUE(tool.levelBox(0)->isEnabled());
    EXPECT_FALSE(tool.levelBox(1)->isEnabled());
    EXPECT_FALSE(tool.calculateButton()->isEnabled());
    const KpSubSubEntry entry = kpSubSubTable()[700];
    chooseEntry(tool, entry);
    ASSERT_TRUE(tool.choice().chosenDivision);
    EXPECT_EQ(tool.choice().chosenDivision->number, entry.number);
    EXPECT_TRUE(tool.calculateButton()->isEnabled());

    QComboBox* signLords = tool.levelBox(0);
    // Picks a sign lord that surely differs from the current one: 2 when the entry has 0,
    // otherwise 0. Setting the same index again would emit no change.
    signLords->setCurrentIndex(signLords->findData(entry.signLord == 0 ? 2 : 0));
    EXPECT_FALSE(tool.choice().chosenDivision);
    for (int level = 1; level < 4; ++level) {
        EXPECT_EQ(tool.levelBox(level)->currentIndex(), 0) << level;
    }
    // Level 2 depends on level 1, which was just reset, so it has to be disabled again.
    EXPECT_FALSE(tool.levelBox(2)->isEnabled());
    EXPECT_FALSE(tool.calculateButton()->isEnabled());
    // Called directly because the disabled button would swallow a click; the method itself has to
    // refuse an incomplete choice.
    tool.calculateNextTransit();
    EXPECT_TRUE(fixture.calls.empty());
}

TEST(TransitSearchTool, SearchesThePickedDayFromLocalMidnightAndTheAscendantAsBody13)
{
    SearchFixture fixture;
    TransitSearchTool tool(fixture.environment(true), fixture.find());
    EXPECT_EQ(tool.planetBox()->currentData().toString(), QStringLiteral("ascendant"));
    const KpSubSubEntry entry = kpSubSubTable()[10];
    chooseEntry(tool, entry);
    fixture.pickedDate = std::chrono::year(2026) / 3 / 15;
    tool.dateButton()->click();
    ASSERT_EQ(fixture.ranges.size(), 1u);
    EXPECT_EQ(fixture.ranges[0].first, std::chrono::year(1900) / 1 / 1);
    EXPECT_EQ(fixture.ranges[0].last, std::chrono::year(2100) / 1 / 1);
    EXPECT_EQ(tool.dateButton()->text(), QStringLiteral("15/03/2026"));
    tool.calculateButton()->click();
    ASSERT_EQ(fixture.calls.size(), 1u);
    EXPECT_EQ(fixture.calls[0].body, body::ascendant);
    EXPECT_EQ(fixture.calls[0].number, entry.number);
    const LocalDateTime midnight {std::chrono::year(2026) / 3 / 15, 0, 0, 0, 0};
    // The picked day replaces the clock's date and its time of day as well: 10:20:30 must not leak
    // into the start.
    EXPECT_EQ(fixture.calls[0].from, momentOfSystemLocal(midnight));
    // Inside the division already: the answer is the search date itself.
    EXPECT_EQ(tool.resultLabel()->text(), QStringLiteral("15/03/2026 00:00:00"));

    tool.planetBox()->setCurrentIndex(tool.planetBox()->findData(QStringLiteral("moon")));
    EXPECT_EQ(tool.bodyIndex(), body::moon);
}

TEST(TransitSearchTool, AFailedSearchIsShownAndKeepsThePreviousResult)
{
    SearchFixture fixture;
    TransitSearchTool tool(fixture.environment(true), fixture.find());
    chooseEntry(tool, kpSubSubTable()[5]);
    // No answer is scripted yet, so this search succeeds and leaves a text that the failing one
    // must not erase.
    tool.calculateNextTransit();
    const QString previous = tool.resultLabel()->text();
    ASSERT_FALSE(previous.isEmpty());
    fixture.answer
        = [](int, Moment, int) -> Moment { throw StateError(QStringLiteral("No transit found within 274 years")); };
    tool.calculateNextTransit();
    EXPECT_EQ(tool.resultLabel()->text(), previous);
    EXPECT_EQ(tool.failureText(), QStringLiteral("No transit found within 274 years"));

    // The real search: the Moon into a division a few away from where it stands.
    TransitSearchTool real(fixture.environment(true));
    real.planetBox()->setCurrentIndex(real.planetBox()->findData(QStringLiteral("moon")));
    BodyTransitCalculator moon(body::moon, transitSettingsOf(fixture.settings));
    const Moment from = momentOfSystemLocal(kNow);
    const auto& table = kpSubSubTable();
    const int here = divisionAt(moon, from).number;
    // Looks up the position by division number instead of deriving it from the number.
    const auto index
        = std::find_if(table.begin(), table.end(), [here](const auto& e) { return e.number == here; }) - table.begin();
    // The remainder wraps past the end: position 2191 gives 2194 % 2193 = 1.
    chooseEntry(real, table[std::size_t((index + 3) % 2193)]);
    real.calculateNextTransit();
    ASSERT_TRUE(real.nextTransitAt());
    // The tool reports local time, so it is converted back before being compared with the start
    // moment.
    const Moment entered = momentOfSystemLocal(*real.nextTransitAt());
    EXPECT_GT(entered, from);
    EXPECT_TRUE(real.failureText().isEmpty());
}

} // namespace
