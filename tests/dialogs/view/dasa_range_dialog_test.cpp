/*
 * Runs the dasa range dialog in an environment with a fixed today, translations that return their
 * key and a date picker that only records its call. environment() builds these callbacks and
 * Picked carries the picker's arguments back to the test. The dialog is never shown; the tests
 * work on its child widgets and its result directly.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "dialogs/view/dasa_range_dialog.h"

namespace kelvora {
namespace {

using std::chrono::year_month_day;

year_month_day ymd(int y, unsigned m, unsigned d)
{
    return {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

std::shared_ptr<const VimshottariTree> periods()
{
    // Computed on the first call and shared by all tests afterwards; the const tree keeps one test
    // from changing it for another.
    static const auto tree
        = std::make_shared<const VimshottariTree>(natalVimshottariPeriods(momentOfUtc(1990, 3, 1, 6), 126.0, 365.25));
    return tree;
}

// `range` and `initial` mean something only once `calls` is above zero.
struct Picked {
    DatePickerRange range;
    year_month_day initial;
    int calls = 0;
};

// The picker callback writes through a reference to `picked`, which must therefore outlive the
// dialog. `answer` is copied, and an empty one returns no date.
DasaRangeDialog::Environment environment(Picked& picked, std::optional<year_month_day> answer)
{
    DasaRangeDialog::Environment e;
    e.translate = [](const QString& key) { return key; };
    e.today = [] { return ymd(2026, 5, 4); };
    e.pickers.pickDate = [&picked, answer](QWidget*, DatePickerRange range, year_month_day initial) {
        // The old count is read before the assignment replaces the whole struct, so it goes on
        // from call to call.
        picked = {range, initial, picked.calls + 1};
        return answer;
    };
    return e;
}

TEST(DasaRangeDialog, ShowsOnlyTheRequestedLevelsInTheirOrder)
{
    Picked picked;
    // The levels are passed in reverse to show that the dialog sorts them itself.
    DasaRangeDialog dialog({DasaRangeLevel::pran, DasaRangeLevel::anthra}, periods(), environment(picked, {}));
    EXPECT_EQ(dialog.levels(), (std::vector {DasaRangeLevel::anthra, DasaRangeLevel::pran}));
    for (const char* name : {"dasa-range-anthra-date", "dasa-range-anthra-pages", "dasa-range-anthra-picker",
             "dasa-range-pran-date", "dasa-range-confirm"}) {
        EXPECT_TRUE(dialog.findChild<QWidget*>(QLatin1String(name))) << name;
    }
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("dasa-range-shooksma-date")));
    EXPECT_EQ(dialog.dateField(DasaRangeLevel::anthra)->text(), QStringLiteral("04/05/2026"));
    EXPECT_EQ(dialog.pagesField(DasaRangeLevel::pran)->text(), QStringLiteral("1"));

    dialog.findChild<QPushButton*>(QStringLiteral("dasa-range-confirm"))->click();
    ASSERT_TRUE(dialog.result());
    // Nothing was edited, so the result holds the defaults: today, 4 May 2026, and one page.
    EXPECT_EQ(dialog.result()->at(DasaRangeLevel::pran), (DasaRange {ymd(2026, 5, 4), 1}));
}

TEST(DasaRangeDialog, AnUnreadableDateShowsBothErrorsOfItsLevel)
{
    Picked picked;
    DasaRangeDialog dialog({DasaRangeLevel::shooksma, DasaRangeLevel::anthra}, periods(), environment(picked, {}));
    // Without its leading zeros the date is unreadable; 04/05/2026 would be accepted. The pages
    // stay at a valid "1", yet both errors are expected.
    dialog.dateField(DasaRangeLevel::shooksma)->setText(QStringLiteral("4/5/2026"));
    dialog.pagesField(DasaRangeLevel::anthra)->setText(QStringLiteral("0"));
    dialog.confirm();
    EXPECT_FALSE(dialog.result());
    // isVisible() would be false for every label of a dialog that is not shown, so the explicit
    // hidden flag is checked. The second argument selects the date error when true and the pages
    // error when false.
    EXPECT_FALSE(dialog.errorLabel(DasaRangeLevel::shooksma, true)->isHidden());
    EXPECT_FALSE(dialog.errorLabel(DasaRangeLevel::shooksma, false)->isHidden());
    EXPECT_EQ(dialog.errorLabel(DasaRangeLevel::shooksma, true)->text(), QStringLiteral("dasaRangeDateError"));
    EXPECT_EQ(validateDasaRangeInput(dialog, DasaRangeLevel::shooksma, false), QStringLiteral("dasaRangePagesError"));
    EXPECT_TRUE(dialog.errorLabel(DasaRangeLevel::anthra, true)->isHidden());
    EXPECT_EQ(dialog.errorLabel(DasaRangeLevel::anthra, false)->text(), QStringLiteral("dasaRangePagesError"));
}

TEST(DasaRangeDialog, ThePickerOpensInsideTheRangeAndWritesTheDate)
{
    Picked picked;
    DasaRangeDialog dialog({DasaRangeLevel::anthra}, periods(), environment(picked, ymd(2001, 2, 3)));
    // The year 1700 lies before the first period, so the picker has to start at the lower end of
    // its range instead.
    dialog.dateField(DasaRangeLevel::anthra)->setText(QStringLiteral("01/01/1700"));
    dialog.pickerButton(DasaRangeLevel::anthra)->click();
    ASSERT_EQ(picked.calls, 1);
    EXPECT_EQ(picked.initial, picked.range.first);
    // Flooring to days drops the time of day from the period's start.
    EXPECT_EQ(picked.range.first, year_month_day(std::chrono::floor<std::chrono::days>(periods()->front().start)));
    EXPECT_EQ(dialog.dateField(DasaRangeLevel::anthra)->text(), QStringLiteral("03/02/2001"));
}

TEST(DasaRangeDialog, NoPeriodsIsAStateError)
{
    Picked picked;
    try {
        DasaRangeDialog dialog({DasaRangeLevel::anthra}, nullptr, environment(picked, {}));
        // Reached only if the constructor did not throw; without it the test would pass silently
        // in that case.
        ADD_FAILURE() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Vimshottari periods are unavailable."));
    }
}

} // namespace
} // namespace kelvora
