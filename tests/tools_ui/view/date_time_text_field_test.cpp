/*
 * Exercises the date and time text field in real widgets: keys, Enter, focus changes, picker
 * choices and validation of a whole window. `FieldWindow` supplies settings, a fixed present time
 * and optional fake pickers, so results do not depend on the machine's clock or on a dialog. Texts
 * set by code may be partial or impossible, while typed keys go through the formatter; Enter,
 * leaving the field and validation complete what can be completed. Messages and focus arrive on a
 * later turn of the event loop, so tests call `settle` before looking at them. The closing tests
 * use the real modal pickers and answer them from a queued callback.
 */
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QScopeGuard>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "common/view/tool_panel_host.h"
#include "settings/app_settings.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// A shown window holding date and time fields over one settings record; today is 15 May 2024.
class FieldWindow {
public:
    explicit FieldWindow(AppSettings settings = {})
        : m_settings(settings)
    {
        // A layout constructed with a widget installs itself there and is owned by it, so the
        // pointer need not be kept.
        new QVBoxLayout(&m_window);
        m_window.show();
    }

    // The window owns the returned field. Its environment points to `m_settings` of this object,
    // so the field must not be used after the `FieldWindow` is gone.
    DateTimeTextField* add(bool dateMode, const QString& text = {}, DateTimePickers pickers = {})
    {
        DateTimeFieldEnvironment environment;
        environment.settings = &m_settings;
        environment.now = [] {
            return LocalDateTime {year_month_day {year {2024}, month {5}, day {15}}, 10, 20, 30, 0};
        };
        environment.pickers = std::move(pickers);
        auto* field = new DateTimeTextField(dateMode, environment, &m_window);
        m_window.layout()->addWidget(field);
        field->setText(text);
        // The window is already shown when fields are added, and Qt does not show a child added
        // later by itself.
        field->show();
        return field;
    }

    QWidget& window() { return m_window; }
    AppSettings& settings() { return m_settings; }

private:
    // Declared before the window so that it is destroyed after it: the fields die with the window
    // while the settings they point to still exist.
    AppSettings m_settings;
    QWidget m_window;
};

// Runs the event queue twice, so that work queued during the first pass also gets its turn before
// the test looks.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

TEST(DateTimeTextField, NowIsThePresentInstantOnTheDefaultPlacesClock)
{
    // 2027-01-01 19:14 UTC is 00:44 the next day in Chennai, the default place.
    fixPresentInstant(momentOfUtc(2027, 1, 1, 19, 14, 0));
    // The fixed instant is state shared beyond this test, so the guard clears it on whichever path
    // the test ends.
    const auto unfix = qScopeGuard([] { fixPresentInstant(std::nullopt); });
    // Built without an environment, so the field's own clock is tested and not the fixed one of
    // `FieldWindow`.
    const DateTimeTextField field(true);
    const LocalDateTime now = field.now();
    EXPECT_EQ(
        now.date, std::chrono::year_month_day(std::chrono::year(2027), std::chrono::January, std::chrono::day(2)));
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 44);
}

TEST(DateTimeTextField, ArrowKeysStepTheUnitUnderTheCaret)
{
    struct Case {
        bool dateMode;
        const char* text;
        int caret;
        Qt::Key key;
        const char* shown;
    };
    // Time steps by the unit at the caret, carries and wraps at midnight: caret 4 in "10:59:30" is
    // in the minutes, so Up gives "11:00:30". The date rows step by one day whether the caret is
    // at 0, 3 or 10, and stop at the first and last date instead of wrapping.
    const Case cases[] = {
        {false, "23:59:59", 8, Qt::Key_Up, "00:00:00"},
        {false, "00:00:00", 0, Qt::Key_Down, "23:00:00"},
        {false, "10:59:30", 4, Qt::Key_Up, "11:00:30"},
        {false, "9", 1, Qt::Key_Up, "10:00:00"}, // completed first, then an hour on
        {true, "31/12/9999", 0, Qt::Key_Up, "31/12/9999"},
        {true, "01/01/0001", 10, Qt::Key_Down, "01/01/0001"},
        {true, "28/02/2024", 3, Qt::Key_Up, "29/02/2024"},
        {true, "31/12/2023", 10, Qt::Key_Up, "01/01/2024"},
    };
    FieldWindow window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTimeTextField* field = window.add(c.dateMode, QString::fromLatin1(c.text));
        field->setCursorPosition(c.caret);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text().toStdString(), c.shown);
        // Rows stopped at a limit keep their text, and the caret is compared just for those that
        // changed.
        if (std::string(c.shown) != c.text) {
            EXPECT_EQ(field->cursorPosition(), c.caret); // the selection is kept
        }
    }
}

TEST(DateTimeTextField, StepsADateInTheUsersOrder)
{
    AppSettings settings;
    settings.monthFirstDate = true;
    FieldWindow window(settings);
    // 2023 is no leap year, so the day after 02/28 is 03/01; read with the day first, the text
    // would not be a date at all.
    DateTimeTextField* field = window.add(true, QStringLiteral("02/28/2023"));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), QStringLiteral("03/01/2023"));
    QTest::keyClick(field, Qt::Key_Up, Qt::ShiftModifier); // arrows with a modifier do not step
    EXPECT_EQ(field->text(), QStringLiteral("03/01/2023"));
}

TEST(DateTimeTextField, TypedKeysPassTheFormatterAndARefusalShowsTheMessage)
{
    FieldWindow window;
    DateTimeTextField* date = window.add(true);
    QTest::keyClicks(date, QStringLiteral("3102202"));
    EXPECT_EQ(date->text(), QStringLiteral("31/02/202"));
    // Without this turn of the loop the missing message would prove nothing, as a message shows up
    // late even when there is one.
    settle();
    EXPECT_FALSE(date->errorMessageShown());
    // The eighth digit completes 31 February, so the formatter refuses it: the text and the caret
    // at its end stay, and the message is due.
    QTest::keyClick(date, Qt::Key_4);
    EXPECT_EQ(date->text(), QStringLiteral("31/02/202"));
    EXPECT_EQ(date->cursorPosition(), 9);
    EXPECT_FALSE(date->errorMessageShown()); // after the next frame, not at once
    settle();
    EXPECT_TRUE(date->errorMessageShown());
    // The text is read as a Qt property, so the test does not depend on the class of the message
    // widget.
    EXPECT_EQ(date->findChild<QWidget*>(QStringLiteral("dateTimeFieldError"))->property("text").toString(),
        QStringLiteral("Enter a valid date (DD/MM/YYYY)"));

    DateTimeTextField* time = window.add(false);
    // The letter is dropped and the two digits close the hour group. Backspace then takes the 2
    // along with the separator, which would otherwise come straight back.
    QTest::keyClicks(time, QStringLiteral("1x2"));
    EXPECT_EQ(time->text(), QStringLiteral("12:"));
    QTest::keyClick(time, Qt::Key_Backspace);
    EXPECT_EQ(time->text(), QStringLiteral("1"));
    EXPECT_EQ(time->placeholderText(), QStringLiteral("HH:MM:SS"));
    EXPECT_EQ(time->errorMessage(), QStringLiteral("Enter a valid 24-hour time (HH:MM:SS)"));
}

TEST(DateTimeTextField, EnterCompletesAndReportsOnlyAnAcceptedText)
{
    FieldWindow window;
    // Set by code, so it is not regrouped: the field holds "5:3" until Enter pads it and fills in
    // the missing seconds.
    DateTimeTextField* field = window.add(false, QStringLiteral("5:3"));
    QStringList submitted;
    field->setOnSubmitted([&](const QString& text) { submitted << text; });
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("05:03:00"));
    EXPECT_EQ(field->cursorPosition(), 8);

    // Minute 60 cannot be completed, so the text is left for the user to correct, the message
    // appears and nothing more is submitted.
    field->setText(QStringLiteral("7:60"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("7:60"));
    settle();
    EXPECT_TRUE(field->errorMessageShown());
    EXPECT_EQ(submitted, QStringList {QStringLiteral("05:03:00")});

    // The missing year is taken from the field's present date, 2024 here. This part also uses the
    // keypad's Enter, a different key code from Return.
    DateTimeTextField* date = window.add(true, QStringLiteral("5/2"));
    QTest::keyClick(date, Qt::Key_Enter);
    EXPECT_EQ(date->text(), QStringLiteral("05/02/2024"));
}

TEST(DateTimeTextField, LeavingTheFieldCompletesItButLeavesAnEmptyOneEmpty)
{
    FieldWindow window;
    DateTimeTextField* empty = window.add(false);
    DateTimeTextField* typed = window.add(false, QStringLiteral("9"));
    DateTimeTextField* last = window.add(true);
    window.window().activateWindow();
    // Keyboard focus needs an active window; without it the checks on `hasFocus` and on leaving a
    // field would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.window()));
    empty->setFocus();
    QTest::keyClick(empty, Qt::Key_Tab);
    // Gives a message time to appear, so that its absence on the empty field is a real result.
    settle();
    EXPECT_TRUE(typed->hasFocus());
    EXPECT_EQ(empty->text(), QString());
    EXPECT_FALSE(empty->errorMessageShown());
    QTest::keyClick(typed, Qt::Key_Tab);
    EXPECT_TRUE(last->hasFocus());
    // A lone 9 is taken as the hour and completed when the focus moves on.
    EXPECT_EQ(typed->text(), QStringLiteral("09:00:00"));
}

TEST(DateTimeTextField, PickerButtonOnlyWithTheSetting)
{
    FieldWindow off;
    EXPECT_EQ(off.add(true)->pickerAction(), nullptr);
    // The field has no actions whatever with the setting off, so no hidden or disabled button
    // remains either.
    EXPECT_TRUE(off.add(false)->actions().isEmpty());

    AppSettings settings;
    settings.showDateTimePickers = true;
    FieldWindow on(settings);
    DateTimeTextField* date = on.add(true);
    ASSERT_NE(date->pickerAction(), nullptr);
    EXPECT_EQ(date->pickerAction()->toolTip(), QStringLiteral("Choose date"));
    EXPECT_EQ(on.add(false)->pickerAction()->toolTip(), QStringLiteral("Choose time"));
}

TEST(DateTimeTextField, PickedTimeKeepsTheSecondsOfAValidText)
{
    std::vector<ClockTime> initials;
    DateTimePickers pickers;
    pickers.pickTime = [&](QWidget*, ClockTime initial) -> std::optional<ClockTime> {
        initials.push_back(initial);
        // The fake picker returns 0 seconds whatever it was given, so the 31 expected below can
        // come just from the field's old text.
        return ClockTime {7, 5, 0};
    };
    FieldWindow window;
    window.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.window()));
    DateTimeTextField* valid = window.add(false, QStringLiteral("10:20:31"), pickers);
    // "1:2" does not count as a full time: the picker opens at the present time and no seconds are
    // kept, so the result ends in 00.
    DateTimeTextField* partial = window.add(false, QStringLiteral("1:2"), pickers);
    QStringList picked;
    valid->setOnPicked([&](const QString& text) { picked << text; });
    valid->pick();
    partial->pick();
    EXPECT_EQ(valid->text(), QStringLiteral("07:05:31"));
    EXPECT_EQ(partial->text(), QStringLiteral("07:05:00"));
    // One entry, although two fields were picked in, because the callback was set on the first one
    // alone.
    EXPECT_EQ(picked, QStringList {QStringLiteral("07:05:31")});
    ASSERT_EQ(initials.size(), 2U);
    EXPECT_EQ(initials[0], (ClockTime {10, 20, 31}));
    EXPECT_EQ(initials[1], (ClockTime {10, 20, 30})); // now, the text being no valid time
    // Focus returns to the field after the picker on a later turn of the loop, with the caret
    // behind the last character.
    settle();
    EXPECT_TRUE(partial->hasFocus());
    EXPECT_EQ(partial->cursorPosition(), 8);
}

TEST(DateTimeTextField, PickedDateInTheUsersOrderAndAClosedPickerChangesNothing)
{
    std::optional<year_month_day> answer = year_month_day {year {2024}, month {2}, day {29}};
    std::vector<std::pair<DatePickerRange, year_month_day>> asked;
    DateTimePickers pickers;
    pickers.pickDate = [&](QWidget*, DatePickerRange range, year_month_day initial) {
        asked.emplace_back(range, initial);
        return answer;
    };
    AppSettings settings;
    settings.monthFirstDate = true;
    FieldWindow window(settings);
    DateTimeTextField* field = window.add(true, QStringLiteral("12/25/2023"), pickers);
    field->pick();
    EXPECT_EQ(field->text(), QStringLiteral("02/29/2024"));
    // An empty optional stands for a picker closed without a choice; even the incomplete "7" must
    // survive it unchanged.
    answer.reset();
    field->setText(QStringLiteral("7"));
    field->pick();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].first.first, (year_month_day {year {1}, month {1}, day {1}}));
    EXPECT_EQ(asked[0].first.last, (year_month_day {year {9999}, month {12}, day {31}}));
    // The text is read in the user's order, so 12/25 opens the picker on 25 December.
    EXPECT_EQ(asked[0].second, (year_month_day {year {2023}, month {12}, day {25}}));
    EXPECT_EQ(asked[1].second, (year_month_day {year {2024}, month {5}, day {15}})); // today
}

TEST(DateTimeTextField, APickerInsideAToolbarPopupRunsWithThePopupHidden)
{
    FieldWindow window;
    int hidden = 0;
    std::vector<int> hiddenWhileOpen;
    // Stands in for the toolbar popup: the counter is 1 just while the action runs, so a picker
    // that reads 1 was opened through the scope.
    auto* scope = new ToolbarPanelScope(
        [&](const std::function<void()>& action) {
            ++hidden;
            action();
            --hidden;
        },
        &window.window());
    window.window().layout()->addWidget(scope);
    DateTimePickers pickers;
    pickers.pickTime = [&](QWidget*, ClockTime) -> std::optional<ClockTime> {
        hiddenWhileOpen.push_back(hidden);
        return ClockTime {7, 5, 0};
    };
    DateTimeFieldEnvironment environment;
    environment.pickers = pickers;
    auto* inside = new DateTimeTextField(false, environment, scope);
    scope->layout()->addWidget(inside);
    // A valid text, so the field does not need a present time, which this environment leaves
    // unset.
    inside->setText(QStringLiteral("10:20:30"));
    scope->show();
    inside->pick();
    EXPECT_EQ(inside->text(), QStringLiteral("07:05:30"));
    // Outside a popup the picker runs directly.
    window.add(false, QStringLiteral("1:2"), pickers)->pick();
    // The first entry comes from the field inside the scope, the second from the one outside it.
    EXPECT_EQ(hiddenWhileOpen, (std::vector<int> {1, 0}));
}

TEST(ValidateDateTimeFields, RejectedFieldsAllShowTheirMessageAndGoodOnesAreRewritten)
{
    FieldWindow window;
    auto* group = new QWidget(&window.window());
    window.window().layout()->addWidget(group);
    group->show();
    DateTimeTextField* badTime = window.add(false, QStringLiteral("7:60"));
    DateTimeTextField* good = window.add(false, QStringLiteral("9:5"));
    // Placed one level down, so validation has to search below the direct children of the window.
    auto* badDate = new DateTimeTextField(true, {}, group); // nested below another widget
    // The formatter would refuse this date while typing; `setText` lets it in, so validation has
    // to find it.
    badDate->setText(QStringLiteral("31/02/2024"));
    badDate->show();

    // A rejected field does not end the check: the bad time comes first, yet the good field is
    // still completed and the nested date still gets its message.
    EXPECT_FALSE(validateDateTimeFields(&window.window()));
    EXPECT_EQ(good->text(), QStringLiteral("09:05:00"));
    EXPECT_EQ(badTime->text(), QStringLiteral("7:60"));
    EXPECT_EQ(badDate->text(), QStringLiteral("31/02/2024"));
    settle();
    EXPECT_TRUE(badTime->errorMessageShown());
    EXPECT_TRUE(badDate->errorMessageShown());
    EXPECT_FALSE(good->errorMessageShown());

    QWidget none;
    // With no fields there is nothing to reject, so a window without them passes.
    EXPECT_TRUE(validateDateTimeFields(&none));
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

// Answers the modal picker that opens next: checks what it offers and chooses in it.
template <typename Content> void whenPickerOpens(const std::function<void(Content&)>& choose, bool accept = true)
{
    // Must be called before the picker, whose call blocks until the dialog closes; the queued
    // callback then runs inside the dialog's own event loop. It captures copies because this
    // function has returned by then. The content is found by its type, so a picker built on
    // another widget fails here.
    QTimer::singleShot(0, [choose, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Content* content = dialog->findChild<Content*>();
        ASSERT_NE(content, nullptr);
        choose(*content);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(DateTimePickerDialogs, CalendarFromYear1To9999AndAClockOf24Hours)
{
    const DateTimePickers pickers = DateTimePickers::dialogs();
    whenPickerOpens<QCalendarWidget>([](QCalendarWidget& calendar) {
        EXPECT_EQ(calendar.minimumDate(), QDate(1, 1, 1));
        EXPECT_EQ(calendar.maximumDate(), QDate(9999, 12, 31));
        EXPECT_EQ(calendar.selectedDate(), QDate(2024, 2, 28));
        // 29 February 2024 is the day after the one offered, so the result shows that the choice
        // is returned and not the initial date.
        calendar.setSelectedDate(QDate(2024, 2, 29));
    });
    EXPECT_EQ(pickers.pickDate(nullptr, dateFieldPickerRange(), year_month_day {year {2024}, month {2}, day {28}}),
        (year_month_day {year {2024}, month {2}, day {29}}));

    whenPickerOpens<QTimeEdit>([](QTimeEdit& clock) {
        EXPECT_EQ(clock.displayFormat(), QStringLiteral("HH:mm"));
        // The clock has no seconds: 10:20:30 is offered as 10:20, and the picked time comes back
        // with 0 seconds. Keeping the old seconds is left to the field.
        EXPECT_EQ(clock.time(), QTime(10, 20));
        clock.setTime(QTime(19, 5));
    });
    EXPECT_EQ(pickers.pickTime(nullptr, ClockTime {10, 20, 30}), (ClockTime {19, 5, 0}));

    // The dialog is rejected here, and that must give an empty result rather than the initial
    // time.
    whenPickerOpens<QTimeEdit>([](QTimeEdit&) {}, false);
    EXPECT_FALSE(pickers.pickTime(nullptr, ClockTime {}).has_value());
}

} // namespace
} // namespace kelvora
