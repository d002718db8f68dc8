/*
 * Checks the date and time input formatters as pure functions from the old value and the proposed
 * value to the value to show. The helpers build the proposed value that a key, a paste or a
 * backspace would produce, and `shownWhileTyping` feeds each result back as the next old value, as
 * a text field would. A refusal shows as the old value coming back, caret included. One formatter
 * clamps instead of refusing, and one wraps another to report its refusals.
 */
#include <gtest/gtest.h>

#include "tools_ui/input_formatters.h"

namespace kelvora {
namespace {

// A keystroke or paste at the caret of a collapsed value.
EditValue typed(const EditValue& value, const QString& inserted)
{
    const int caret = value.caret();
    return EditValue::collapsed(
        value.text.left(caret) + inserted + value.text.mid(caret), caret + static_cast<int>(inserted.size()));
}

// Needs a caret of at least 1. From "12/05/" with the caret at 6 it gives "12/05" with the caret
// at 5.
EditValue backspaced(const EditValue& value)
{
    const int caret = value.caret();
    return EditValue::collapsed(value.text.left(caret - 1) + value.text.mid(caret), caret - 1);
}

EditValue atEnd(const QString& text)
{
    return EditValue::collapsed(text, static_cast<int>(text.size()));
}

// Types each character in turn and records what the field shows after it.
std::vector<std::string> shownWhileTyping(const InputFormatter& formatter, const QString& keys, EditValue value = {})
{
    // `typed` splits the text at the caret, and `QString::left` with a negative length returns the
    // whole text, so a value without a caret is first replaced by an empty one with the caret at
    // 0.
    if (value.caret() < 0) {
        value = EditValue::collapsed({}, 0);
    }
    std::vector<std::string> shown;
    for (const QChar key : keys) {
        value = formatter.formatEdit(value, typed(value, key));
        shown.push_back(value.text.toStdString());
    }
    return shown;
}

// A full group brings its separator at once: 3, then 1, gives "31/". The pair 31/02 is still
// accepted while the year is incomplete; the eighth digit makes a full date that does not exist,
// so the 4 is refused and the last two entries are equal.
TEST(DateInputFormatter, DayFirstGroupsDigitsAndRefusesFebruary31)
{
    const DateInputFormatter formatter([] { return false; });
    const std::vector<std::string> expected
        = {"3", "31/", "31/0", "31/02/", "31/02/2", "31/02/20", "31/02/202", "31/02/202"};
    EXPECT_EQ(shownWhileTyping(formatter, QStringLiteral("31022024"), {}), expected);
}

TEST(DateInputFormatter, ImpossibleDayAndMonthGroupsAreRefusedInEitherOrder)
{
    struct Case {
        bool monthFirst;
        const char* keys;
        const char* shown;
    };
    // Each row gives the text after its last key. For "0113" the steps are "0", "01/", "01/1", and
    // then 3 would make month 13, so "01/1" stays.
    const Case cases[] = {
        {false, "00", "0"}, // a day of 00, while a lone 0 may still become 01..09
        {false, "0", "0"},
        {false, "0113", "01/1"}, // month 13
        {false, "0112", "01/12/"},
        {true, "13", "1"}, // month first: 13 is no month
        {true, "1231", "12/31/"}, // and 31 a day
        {true, "1232", "12/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const DateInputFormatter formatter([&] { return c.monthFirst; });
        EXPECT_EQ(shownWhileTyping(formatter, QString::fromLatin1(c.keys)).back(), c.shown);
    }
}

// The order comes from a callback, so one formatter must follow a changed setting: 1 and 3 make
// day 13 with the day first, but are refused as a month once the flag is turned.
TEST(DateInputFormatter, OrderIsReadAtEveryKeystroke)
{
    bool monthFirst = false;
    const DateInputFormatter formatter([&] { return monthFirst; });
    const EditValue value = atEnd(QStringLiteral("1"));
    EXPECT_EQ(formatter.formatEdit(value, typed(value, QStringLiteral("3"))).text, QStringLiteral("13/"));
    monthFirst = true;
    EXPECT_EQ(formatter.formatEdit(value, typed(value, QStringLiteral("3"))), value);
}

TEST(GroupedDigits, DigitsBeyondTheLastGroupAreRefusedWithTheCaretKept)
{
    const DateInputFormatter date([] { return false; });
    // Typing 7 at caret 3 proposes nine digits where a date holds eight. The old value returns
    // with its caret still at 3, neither moved on nor sent to the end.
    const EditValue fullDate = EditValue::collapsed(QStringLiteral("12/05/2024"), 3);
    EXPECT_EQ(date.formatEdit(fullDate, typed(fullDate, QStringLiteral("7"))), fullDate);

    const TimeInputFormatter time;
    const EditValue fullTime = EditValue::collapsed(QStringLiteral("12:30:45"), 8);
    EXPECT_EQ(time.formatEdit(fullTime, typed(fullTime, QStringLiteral("1"))), fullTime);
}

TEST(GroupedDigits, PasteKeepsTheDigitsAndPutsTheCaretAfterTheLast)
{
    const DateInputFormatter formatter([] { return false; });
    const EditValue empty = EditValue::collapsed({}, 0);
    // The hyphens are dropped and the eight digits regrouped; the caret is at 10, which is eight
    // digits and two slashes.
    EXPECT_EQ(formatter.formatEdit(empty, typed(empty, QStringLiteral("12-05-2024"))),
        EditValue::collapsed(QStringLiteral("12/05/2024"), 10));
}

TEST(GroupedDigits, BackspaceOverASeparatorTakesTheDigitBeforeIt)
{
    const DateInputFormatter date([] { return false; });
    // Removing just the slash leaves the digits 1205, and regrouping would put the slash straight
    // back, so the key would seem dead. The formatter therefore takes the 5 as well and leaves
    // "12/0".
    const EditValue dateValue = atEnd(QStringLiteral("12/05/"));
    EXPECT_EQ(date.formatEdit(dateValue, backspaced(dateValue)), EditValue::collapsed(QStringLiteral("12/0"), 4));

    const TimeInputFormatter time;
    const EditValue timeValue = atEnd(QStringLiteral("12:"));
    EXPECT_EQ(time.formatEdit(timeValue, backspaced(timeValue)), EditValue::collapsed(QStringLiteral("1"), 1));

    // A digit deleted in the middle regroups the rest, caret after the digits before it.
    const EditValue middle = EditValue::collapsed(QStringLiteral("12:34:5"), 4);
    // Deleting the 3 leaves the digits 1245. Two of them stand before the caret, and the caret
    // goes past the separator that follows them, to 3.
    EXPECT_EQ(time.formatEdit(middle, backspaced(middle)), EditValue::collapsed(QStringLiteral("12:45:"), 3));
}

TEST(GroupedDigits, LettersAreDroppedAndAMissingCaretCountsNoDigits)
{
    const DateInputFormatter date([] { return false; });
    // The proposed text is "12x/0" with the caret at 3. Two digits precede it, so after dropping
    // the letter the caret lands beyond the slash.
    const EditValue value = EditValue::collapsed(QStringLiteral("12/0"), 2);
    EXPECT_EQ(
        date.formatEdit(value, typed(value, QStringLiteral("x"))), EditValue::collapsed(QStringLiteral("12/0"), 3));

    const TimeInputFormatter time;
    const EditValue noCaret = EditValue::collapsed(QStringLiteral("1234"), -1);
    EXPECT_EQ(time.formatEdit({}, noCaret), EditValue::collapsed(QStringLiteral("12:34:"), 0));
}

TEST(TimeInputFormatter, HoursAbove23AndMinutesAbove59AreRefused)
{
    const TimeInputFormatter formatter;
    EXPECT_EQ(shownWhileTyping(formatter, QStringLiteral("24")).back(), "2");
    // The 6 is accepted alone, and 0 would make minute 60, so the text stays at "23:6".
    EXPECT_EQ(shownWhileTyping(formatter, QStringLiteral("2360")).back(), "23:6");
    // The last group gets no separator after it, unlike the two before it.
    EXPECT_EQ(shownWhileTyping(formatter, QStringLiteral("235959")).back(), "23:59:59");
    EXPECT_EQ(shownWhileTyping(formatter, QStringLiteral("000000")).back(), "00:00:00");
}

TEST(ClampingTimeFormatter, ClampsEveryFullGroupTo59AndKeepsTheCaretAtTheEnd)
{
    const ClampingTimeFormatter formatter;
    const std::pair<const char*, const char*> cases[] = {
        {"999999", "59:59:59"},
        {"75", "59:"},
        {"25", "25:"}, // the first group's limit is 59 too
        {"1234", "12:34:"},
        {"1234567", "12:34:56"}, // a seventh digit is dropped
        {"12", "12:"}, // the trailing separator of 12: deleted comes back
        {"1a2", "12:"},
    };
    for (const auto& [input, shown] : cases) {
        SCOPED_TRACE(input);
        const QString text = QString::fromLatin1(input);
        // The input caret is 0 in every row while the result has it at the end, so the position
        // passed in has no influence here.
        EXPECT_EQ(formatter.formatEdit({}, EditValue::collapsed(text, 0)), atEnd(QString::fromLatin1(shown)));
    }
}

TEST(RefusalNotifyingFormatter, ReportsEachRefusedDigitAndNeverACaretMove)
{
    int refusals = 0;
    const RefusalNotifyingFormatter formatter(std::make_shared<TimeInputFormatter>(), [&] { ++refusals; });
    // The first 2 is accepted. Each later digit is tried against that same 2, giving 24, 29 and
    // 29, and each try is refused.
    shownWhileTyping(formatter, QStringLiteral("2499"));
    EXPECT_EQ(refusals, 3); // 4, 9 and 9 after the lone 2

    refusals = 0;
    const EditValue value = atEnd(QStringLiteral("23:59:59"));
    const EditValue caretMoved = EditValue::collapsed(value.text, 2);
    // Here the result differs from what was proposed, since the caret moves from 2 past the
    // separator to 3, yet the digits are unchanged and no refusal may be counted.
    EXPECT_EQ(formatter.formatEdit(value, caretMoved), EditValue::collapsed(value.text, 3));
    EXPECT_EQ(formatter.formatEdit(value, typed(value, QStringLiteral("1"))), value);
    EXPECT_EQ(refusals, 1);
}

} // namespace
} // namespace kelvora
